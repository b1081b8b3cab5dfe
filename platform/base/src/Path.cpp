/*
 * Converts paths between backslashes and slashes, splits them, and finds the file on disk that a
 * path means when its case differs. Conversion and splitting work on text alone; ResolveHost
 * consults the file system. It returns a path that exists as written at once, and otherwise walks
 * it from the left, with FindCaseless correcting each name that Exists does not find.
 */
#include <platform/module.h>
#include <platform/path.h>

#include <algorithm>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace platform::path {

std::string ToHost(std::string_view platformPath)
{
    std::string host(platformPath);
    std::replace(host.begin(), host.end(), '\\', '/');
    return host;
}

std::string FromHost(std::string_view hostPath)
{
    std::string out(hostPath);
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

std::string_view FileName(std::string_view path)
{
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// The separator is dropped, so a file directly under the root gives an empty folder, just as a
// bare name does.
std::string_view Folder(std::string_view path)
{
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string_view::npos ? std::string_view{} : path.substr(0, cut);
}

} // namespace platform::path

namespace {

bool Exists(const std::string& hostPath)
{
    struct stat info;
    // lstat does not follow links, so a dangling symbolic link still counts as existing.
    return lstat(hostPath.c_str(), &info) == 0;
}

// The entry of `folder` whose name equals `name` without case, or empty.
std::string FindCaseless(const std::string& folder, const std::string& name)
{
    // An empty folder stands for the root, because the walk of an absolute path starts with an
    // empty prefix.
    DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir)
        return {};
    std::string found;
    while (dirent* entry = readdir(dir)) {
        // If several names differ only in case, the first one the directory lists wins.
        if (strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

} // namespace

namespace platform::path {

std::string ResolveHost(std::string_view platformPath)
{
    const std::string exact = ToHost(platformPath);
    if (exact.empty() || Exists(exact))
        return exact;
    // The program as the platform presents it ("...\vantor.exe").
    const std::string presented = platform::module::PresentedProgramPath();
    if (strcasecmp(exact.c_str(), presented.c_str()) == 0)
        return platform::module::ProgramPath();
    // Walk the path name by name, keeping what exists and matching the rest.
    std::string resolved;
    size_t start = 0;
    if (exact[0] == '/') {
        start = 1;
    } else {
        resolved = ".";
    }
    while (start <= exact.size()) {
        size_t end = exact.find('/', start);
        if (end == std::string::npos)
            end = exact.size();
        const std::string name = exact.substr(start, end - start);
        start = end + 1;
        // Doubled and trailing slashes give empty names, which are skipped.
        if (name.empty())
            continue;
        std::string candidate = resolved + "/" + name;
        if (!Exists(candidate)) {
            const std::string match = FindCaseless(resolved, name);
            // One unmatched name returns the path as given, without the corrections made so far.
            if (match.empty())
                return exact;
            candidate = resolved + "/" + match;
        }
        resolved = std::move(candidate);
    }
    // Takes off the "./" that a relative walk began with.
    return exact[0] == '/' ? resolved : resolved.substr(2);
}

} // namespace platform::path
