#include <platform/path.h>

#include <algorithm>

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

std::string_view Folder(std::string_view path)
{
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string_view::npos ? std::string_view{} : path.substr(0, cut);
}

} // namespace platform::path
