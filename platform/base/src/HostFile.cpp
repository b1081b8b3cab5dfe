// Ordinary files behind HANDLEs: CreateFileA's host-file half, ReadFile,
// WriteFile and the file-pointer calls, over POSIX descriptors.
#include <fileapi.h>
#include <platform/kernel_object.h>
#include <platform/path.h>
#include <winbase.h>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owns the descriptor and closes it on destruction. The access asked for at opening is kept beside
// it, because the read and write calls check it themselves before they touch the descriptor.
class CHostFile : public platform::KernelObject {
public:
    CHostFile(int descriptor, DWORD access) : m_nDescriptor(descriptor), m_dwAccess(access) {}
    ~CHostFile() override { close(m_nDescriptor); }

    int Descriptor() const { return m_nDescriptor; }
    // Only the generic bits count. A file opened with access 0 has a read-only descriptor, yet
    // ReadFile refuses it, while GetFileSize still works.
    bool CanRead() const { return m_dwAccess & (GENERIC_READ | GENERIC_ALL); }
    bool CanWrite() const { return m_dwAccess & (GENERIC_WRITE | GENERIC_ALL); }

private:
    int m_nDescriptor;
    DWORD m_dwAccess;
};

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

bool Exists(const std::string& hostPath)
{
    struct stat info;
    return stat(hostPath.c_str(), &info) == 0;
}

} // namespace

namespace platform::files {

// Turns errno into the nearest Win32 code, with ERROR_GEN_FAILURE for the rest. ENOENT is reported
// as a missing file; OpenHostFile itself works out whether the folder is missing.
DWORD ErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    default: return ERROR_GEN_FAILURE;
    }
}

HANDLE OpenHostFile(LPCSTR path, DWORD desiredAccess, DWORD creationDisposition, DWORD flagsAndAttributes)
{
    // The dispositions run from CREATE_NEW to TRUNCATE_EXISTING without gaps, so two comparisons
    // cover them. Truncating needs write access, since O_TRUNC on a read-only descriptor has no
    // defined result.
    if (!path || !*path || creationDisposition < CREATE_NEW || creationDisposition > TRUNCATE_EXISTING ||
        (creationDisposition == TRUNCATE_EXISTING && !(desiredAccess & (GENERIC_WRITE | GENERIC_ALL)))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (flagsAndAttributes & FILE_FLAG_OVERLAPPED) {
        SetLastError(ERROR_NOT_SUPPORTED); // every file here is synchronous
        return INVALID_HANDLE_VALUE;
    }
    const std::string host = platform::path::ResolveHost(path);
    const bool read = desiredAccess & (GENERIC_READ | GENERIC_ALL);
    const bool write = desiredAccess & (GENERIC_WRITE | GENERIC_ALL);
    int flags = O_CLOEXEC | (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY);
    switch (creationDisposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: break;
    }
    // Must be asked before open, which may create the file and so hide that it was not there.
    const bool existed = Exists(host);
    const int descriptor = open(host.c_str(), flags, 0644);
    if (descriptor < 0) {
        // Read errno first: the Exists call below runs stat, which can overwrite it.
        DWORD error = ErrorFromErrno(errno);
        // A missing folder on the way is "path not found", as on the platform.
        if (error == ERROR_FILE_NOT_FOUND && !Exists(std::string(platform::path::Folder(host))))
            error = ERROR_PATH_NOT_FOUND;
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    struct stat info;
    // POSIX lets a directory be opened read-only, so that case gets past open and has to be
    // refused here.
    if (fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(descriptor);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // CREATE_ALWAYS and OPEN_ALWAYS succeed on an existing file and say so.
    const bool reportsExisting = existed && (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS);
    HANDLE handle = platform::RegisterHandle(std::make_shared<CHostFile>(descriptor, desiredAccess));
    // Set last, so that nothing done while registering the handle can replace the code the caller
    // reads.
    SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

} // namespace platform::files

extern "C" BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                               LPOVERLAPPED lpOverlapped)
{
    const auto file = platform::LookupHandleAs<CHostFile>(hFile);
    if (!file)
        return Fail(ERROR_INVALID_HANDLE);
    // Unlike in WriteFile, the count pointer is required: without an overlapped structure it is
    // the only way to see a short read at the end of the file.
    if (lpOverlapped || !lpNumberOfBytesRead)
        return Fail(ERROR_INVALID_PARAMETER);
    *lpNumberOfBytesRead = 0;
    if (!file->CanRead())
        return Fail(ERROR_ACCESS_DENIED);
    if (nNumberOfBytesToRead > 0 && !lpBuffer)
        return Fail(ERROR_NOACCESS);
    auto* out = static_cast<char*>(lpBuffer);
    DWORD done = 0;
    // One read may return less than asked, so the loop goes on until the buffer is full or the
    // file ends. Asking for 100 bytes with 40 left gives 40, then 0, and the call returns TRUE
    // with a count of 40.
    while (done < nNumberOfBytesToRead) {
        const ssize_t got = read(file->Descriptor(), out + done, nNumberOfBytesToRead - done);
        if (got < 0 && errno == EINTR)
            continue;
        // The bytes already read stay in the buffer and are counted, even though the call fails.
        if (got < 0) {
            *lpNumberOfBytesRead = done;
            return Fail(platform::files::ErrorFromErrno(errno));
        }
        if (got == 0)
            break; // end of file: success with fewer bytes
        done += static_cast<DWORD>(got);
    }
    *lpNumberOfBytesRead = done;
    return TRUE;
}

extern "C" BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                                LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped)
{
    const auto file = platform::LookupHandleAs<CHostFile>(hFile);
    if (!file)
        return Fail(ERROR_INVALID_HANDLE);
    if (lpOverlapped)
        return Fail(ERROR_INVALID_PARAMETER);
    if (lpNumberOfBytesWritten)
        *lpNumberOfBytesWritten = 0;
    if (!file->CanWrite())
        return Fail(ERROR_ACCESS_DENIED);
    if (nNumberOfBytesToWrite > 0 && !lpBuffer)
        return Fail(ERROR_NOACCESS);
    const auto* in = static_cast<const char*>(lpBuffer);
    DWORD done = 0;
    while (done < nNumberOfBytesToWrite) {
        const ssize_t put = write(file->Descriptor(), in + done, nNumberOfBytesToWrite - done);
        if (put < 0 && errno == EINTR)
            continue;
        // A write that returns 0 sets no errno and would keep the loop going forever, so it ends
        // as ERROR_WRITE_FAULT. The count still tells how much was written before the failure.
        if (put <= 0) {
            if (lpNumberOfBytesWritten)
                *lpNumberOfBytesWritten = done;
            return Fail(put < 0 ? platform::files::ErrorFromErrno(errno) : ERROR_WRITE_FAULT);
        }
        done += static_cast<DWORD>(put);
    }
    if (lpNumberOfBytesWritten)
        *lpNumberOfBytesWritten = done;
    return TRUE;
}

extern "C" DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                                      DWORD dwMoveMethod)
{
    const auto file = platform::LookupHandleAs<CHostFile>(hFile);
    // The range check also guards the index into kWhence below.
    if (!file || dwMoveMethod > FILE_END) {
        SetLastError(file ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    // Without the high part the distance is a signed 32-bit value; with it,
    // the two halves make one signed 64-bit distance.
    const int64_t distance = lpDistanceToMoveHigh
                                 ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*lpDistanceToMoveHigh)) << 32) |
                                                        static_cast<uint32_t>(lDistanceToMove))
                                 : lDistanceToMove;
    // Indexed by FILE_BEGIN, FILE_CURRENT and FILE_END, which are 0, 1 and 2, so the order
    // matters.
    static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    const off_t at = lseek(file->Descriptor(), static_cast<off_t>(distance), kWhence[dwMoveMethod]);
    if (at < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    // Offset 0x100000005 is returned as 5 with 1 in the high part. Without a high part the largest
    // result is 0xFFFFFFFE, because 0xFFFFFFFF would look like INVALID_SET_FILE_POINTER.
    if (lpDistanceToMoveHigh)
        *lpDistanceToMoveHigh = static_cast<LONG>(static_cast<uint64_t>(at) >> 32);
    else if (at > static_cast<off_t>(UINT32_MAX - 1)) {
        SetLastError(ERROR_INVALID_PARAMETER); // the result would not fit
        return INVALID_SET_FILE_POINTER;
    }
    SetLastError(ERROR_SUCCESS); // INVALID_SET_FILE_POINTER can be a real offset
    return static_cast<DWORD>(at);
}

extern "C" DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh)
{
    const auto file = platform::LookupHandleAs<CHostFile>(hFile);
    struct stat info;
    if (!file || fstat(file->Descriptor(), &info) != 0) {
        SetLastError(file ? platform::files::ErrorFromErrno(errno) : ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    const auto size = static_cast<uint64_t>(info.st_size);
    // A size of 5 GiB, 0x140000000, gives 1 here and 0x40000000 as the result. A caller that
    // passes no high part gets the low 32 bits alone.
    if (lpFileSizeHigh)
        *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
    // A low half of 0xFFFFFFFF equals INVALID_FILE_SIZE; the cleared error code tells such a size
    // from a failure.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size);
}

// Makes the current file pointer the new end, so callers position it with SetFilePointer first.
// With the pointer at 40 a file of 100 bytes is cut to 40; at 150 it grows, and the added bytes
// read as zero.
extern "C" BOOL WINAPI SetEndOfFile(HANDLE hFile)
{
    const auto file = platform::LookupHandleAs<CHostFile>(hFile);
    if (!file)
        return Fail(ERROR_INVALID_HANDLE);
    if (!file->CanWrite())
        return Fail(ERROR_ACCESS_DENIED);
    const off_t at = lseek(file->Descriptor(), 0, SEEK_CUR);
    if (at < 0 || ftruncate(file->Descriptor(), at) != 0)
        return Fail(platform::files::ErrorFromErrno(errno));
    return TRUE;
}

// Needs write access, as on Windows, and returns once fsync has finished.
extern "C" BOOL WINAPI FlushFileBuffers(HANDLE hFile)
{
    const auto file = platform::LookupHandleAs<CHostFile>(hFile);
    if (!file)
        return Fail(ERROR_INVALID_HANDLE);
    if (!file->CanWrite())
        return Fail(ERROR_ACCESS_DENIED);
    return fsync(file->Descriptor()) == 0 ? TRUE : Fail(platform::files::ErrorFromErrno(errno));
}

extern "C" BOOL WINAPI DeleteFileA(LPCSTR lpFileName)
{
    if (!lpFileName || !*lpFileName)
        return Fail(ERROR_INVALID_PARAMETER);
    const std::string host = platform::path::ResolveHost(lpFileName);
    struct stat info;
    // Uses lstat so that a symbolic link to a directory counts as a link: unlink then removes the
    // link and leaves the directory alone.
    if (lstat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    return unlink(host.c_str()) == 0 ? TRUE : Fail(platform::files::ErrorFromErrno(errno));
}

extern "C" DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName)
{
    if (!lpFileName || !*lpFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    struct stat info;
    if (stat(platform::path::ResolveHost(lpFileName).c_str(), &info) != 0) {
        SetLastError(platform::files::ErrorFromErrno(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = 0;
    if (S_ISDIR(info.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    // Read-only means that nobody has a write bit, whatever this process may do: mode 0444 sets
    // the attribute, 0644 does not.
    if (!(info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        attributes |= FILE_ATTRIBUTE_READONLY;
    // Follows the Unix custom of hiding dot files, judged by the name the caller passed and not by
    // the resolved host path.
    if (platform::path::FileName(lpFileName).starts_with("."))
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    // FILE_ATTRIBUTE_NORMAL is valid only on its own, so it stands in when no other attribute was
    // set.
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}
