// Helpers of the driver tests: request blocks, typed requests through
// DeviceIoControl, and a daemon process that a test starts on its own
// runtime folder and always stops.
#pragma once

#include <sndhw/SndHw.h>
#include <windows.h>

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace driver_test {

tagMIXER_REQUEST MixerRequest(DWORD card, DWORD channel = 0, DWORD value = 0);
tagCUSTOM_REQUEST CustomRequest(DWORD function, DWORD card, DWORD p1 = 0, DWORD p2 = 0, DWORD p3 = 0);

// 0 when DeviceIoControl succeeded, else its last error.
DWORD Ioctl(HANDLE device, DWORD code, const void* in, DWORD inLength, void* out = nullptr, DWORD outLength = 0,
            DWORD* returned = nullptr);

template <typename T>
DWORD Send(HANDLE device, DWORD code, const T& request, void* out = nullptr, DWORD outLength = 0)
{
    return Ioctl(device, code, &request, sizeof request, out, outLength);
}

std::vector<DWORD> EnumCards(HANDLE device);
tagHW_INFO ReadHwInfo(HANDLE device, DWORD card);
tagCUST_HW_INSTANCE_DATA ReadInstance(HANDLE device, DWORD card);
HANDLE OpenNtDevice(DWORD access = GENERIC_READ | GENERIC_WRITE);
// The first card's tagHW_INFO through a handle of its own (zeros when it fails).
tagHW_INFO ReadFirstCardHwInfo();

// The 20 fader sides of the ten input channels: side n is channel n / 2,
// left for an even n.
DWORD FaderSideChannel(int side);
LONG FaderSideVolume(const tagHW_INFO& info, int side);

// A vantor-driverd of this test, on a fresh runtime folder that becomes
// this process's XDG_RUNTIME_DIR. Its log and trace go to LogPath().
class CDaemonProcess {
public:
    // Options go to the daemon; it runs with --no-persist unless they hold
    // "--persist".
    explicit CDaemonProcess(const std::vector<std::string>& options);
    ~CDaemonProcess();
    CDaemonProcess(const CDaemonProcess&) = delete;
    CDaemonProcess& operator=(const CDaemonProcess&) = delete;

    // Starts it again on the same runtime folder (after Kill or Stop).
    void Start();
    bool IsReady() const { return m_bReady; }
    // SIGTERM and wait; returns the exit status (-1 when it had to be killed).
    int Stop();
    void Kill();
    void Pause();
    void Resume();
    pid_t Pid() const { return m_pid; }
    const std::string& RuntimeFolder() const { return m_strRuntime; }
    const std::string& LogPath() const { return m_strLog; }
    // The log written since the last Start.
    std::string Log() const;
    // Waits (bounded, real time) until the log holds `text`.
    bool WaitForLog(const std::string& text) const;

private:
    std::vector<std::string> m_aOptions;
    std::string m_strRuntime;
    std::string m_strLog;
    size_t m_nLogOffset = 0;
    pid_t m_pid = -1;
    bool m_bReady = false;
};

// Starts the card with these options ("Name=value") on one transport: the
// daemon (returned) or the card embedded in this process. The other one is
// made absent, so a success proves the right one answered.
std::unique_ptr<CDaemonProcess> StartCardOn(bool bDaemon, const std::vector<std::string>& options);

} // namespace driver_test
