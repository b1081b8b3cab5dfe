// CreateFileA on device names and DeviceIoControl: the open handle, its
// access rights, and the checks the platform applies before a driver sees a
// request (its own, and the request rules the driver declared).
#include "CDeviceTransport.h"
#include "RequestRules.h"

#include <platform/device_mode.h>
#include <platform/device_protocol.h>
#include <platform/kernel_object.h>
#include <platform/shutdown.h>
#include <platform/trace.h>
#include <winbase.h>
#include <winioctl.h>

#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform::device {

namespace {

class CDeviceFile;

// The device files open in this process, for the system restart below.
struct tagOPEN_FILES {
    std::mutex mutex;
    std::set<CDeviceFile*> files;
};

tagOPEN_FILES& OpenFiles()
{
    static tagOPEN_FILES* open = new tagOPEN_FILES;   // outlives the handles closed at exit
    return *open;
}

class CDeviceFile final : public platform::KernelObject {
public:
    CDeviceFile(std::string name, std::unique_ptr<CDeviceTransport> transport, DWORD access)
        : m_strName(std::move(name)), m_pTransport(std::move(transport)), m_dwAccess(access)
    {
        std::lock_guard lock(OpenFiles().mutex);
        OpenFiles().files.insert(this);
    }
    ~CDeviceFile() override
    {
        std::lock_guard lock(OpenFiles().mutex);
        OpenFiles().files.erase(this);
    }

    const std::string& Name() const { return m_strName; }

    CDeviceTransport& Transport() { return *m_pTransport; }
    // Whether the handle's access covers the access bits of a request code.
    bool Allows(DWORD code) const
    {
        const DWORD required = (code >> 14) & 3;
        const bool canRead = (m_dwAccess & (GENERIC_READ | GENERIC_ALL)) != 0;
        const bool canWrite = (m_dwAccess & (GENERIC_WRITE | GENERIC_ALL)) != 0;
        return (!(required & FILE_READ_ACCESS) || canRead) && (!(required & FILE_WRITE_ACCESS) || canWrite);
    }

private:
    std::string m_strName;
    std::unique_ptr<CDeviceTransport> m_pTransport;
    DWORD m_dwAccess;
};

// A program that restarts the system tells the drivers that run in a daemon,
// once per device, before it ends; a driver inside the program hears of it
// by itself.
const int g_nSystemRestartHandler = platform::shutdown::AddHandler([](UINT flags) {
    if (!(flags & EWX_REBOOT))
        return;
    std::lock_guard lock(OpenFiles().mutex);
    std::set<std::string> told;
    for (CDeviceFile* file : OpenFiles().files) {
        const std::optional<DWORD> code = file->Transport().SystemRestartCode();
        if (!code || !file->Transport().IsRemote() || !told.insert(file->Name()).second)
            continue;
        DWORD returned = 0;
        if (const DWORD status = file->Transport().Control(*code, nullptr, 0, nullptr, 0, &returned))
            Trace(TraceChannel::Driver, "%s did not take the system restart: status %lu", file->Name().c_str(),
                  static_cast<unsigned long>(status));
    }
});

// "\\.\NAME" with either separator -> "NAME"; empty when it is no device path.
std::string DeviceNameOf(const char* path)
{
    auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    if (!path || std::strlen(path) < 5 || !isSeparator(path[0]) || !isSeparator(path[1]) || path[2] != '.' ||
        !isSeparator(path[3]))
        return {};
    return path + 4;
}

} // namespace

} // namespace platform::device

using namespace platform::device;

extern "C" HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD /*dwShareMode*/,
                                     LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, DWORD dwCreationDisposition,
                                     DWORD dwFlagsAndAttributes, HANDLE /*hTemplateFile*/)
{
    if (!lpFileName || dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string name = DeviceNameOf(lpFileName);
    if (name.empty())
        return platform::files::OpenHostFile(lpFileName, dwDesiredAccess, dwCreationDisposition,
                                             dwFlagsAndAttributes);
    if (!IsPlainDeviceName(name.c_str()) || (dwFlagsAndAttributes & FILE_FLAG_OVERLAPPED)) {
        SetLastError(IsPlainDeviceName(name.c_str()) ? ERROR_NOT_SUPPORTED : ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // One transport by the mode, never a fall from one to the other.
    DWORD error = ERROR_SUCCESS;
    std::unique_ptr<CDeviceTransport> transport;
    const EDeviceMode mode = CurrentDeviceMode();
    if (mode == EDeviceMode::Embedded)
        transport = OpenEmbedded(name.c_str(), &error);
    else
        transport = ConnectDaemon(name.c_str(), mode == EDeviceMode::Shared, &error);
    if (!transport) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    Trace(TraceChannel::Driver, "opened %s", lpFileName);
    SetLastError(ERROR_SUCCESS);
    return platform::RegisterHandle(std::make_shared<CDeviceFile>(name, std::move(transport), dwDesiredAccess));
}

extern "C" BOOL WINAPI DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer, DWORD nInBufferSize,
                                       LPVOID lpOutBuffer, DWORD nOutBufferSize, LPDWORD lpBytesReturned,
                                       LPOVERLAPPED lpOverlapped)
{
    auto fail = [](DWORD error) {
        SetLastError(error);
        return FALSE;
    };
    const auto file = platform::LookupHandleAs<CDeviceFile>(hDevice);
    if (!file)
        return fail(ERROR_INVALID_HANDLE);
    if (!lpBytesReturned || lpOverlapped)
        return fail(ERROR_INVALID_PARAMETER);
    *lpBytesReturned = 0;
    if ((nInBufferSize > 0 && !lpInBuffer) || (nOutBufferSize > 0 && !lpOutBuffer))
        return fail(ERROR_NOACCESS);
    if (nInBufferSize > MAX_FRAME_INPUT || nOutBufferSize > MAX_FRAME_OUTPUT)
        return fail(ERROR_INVALID_PARAMETER);
    if (!file->Allows(dwIoControlCode))
        return fail(ERROR_ACCESS_DENIED);
    const void* in = lpInBuffer;
    DWORD inLength = nInBufferSize;
    std::vector<BYTE> carried;
    DEVICE_REQUEST_RULE rule;
    if (file->Transport().FindRule(dwIoControlCode, in, inLength, &rule)) {
        if (const DWORD status = CarryCallerBytes(rule, in, inLength, &carried))
            return fail(status);
        in = carried.data();
        inLength = static_cast<DWORD>(carried.size());
    }
    DWORD returned = 0;
    const DWORD status =
        file->Transport().Control(dwIoControlCode, in, inLength, lpOutBuffer, nOutBufferSize, &returned);
    if (status != ERROR_SUCCESS)
        return fail(status);
    *lpBytesReturned = returned;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
