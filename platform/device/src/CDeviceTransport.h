// How an open device handle reaches its driver: in this process or over the
// daemon's socket. Both carry a request's bytes and answer with the
// driver's status and the reply bytes, and both know the request rules the
// driver declared (platform/device_driver.h).
#pragma once

#include <platform/device_driver.h>
#include <windef.h>
#include <winerror.h>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform::device {

class CDeviceTransport {
public:
    CDeviceTransport() = default;
    CDeviceTransport(const CDeviceTransport&) = delete;
    CDeviceTransport& operator=(const CDeviceTransport&) = delete;
    virtual ~CDeviceTransport() = default;

    // 0 or the failure status; *pdwReturned = reply bytes written to out.
    virtual DWORD Control(DWORD code, const void* in, DWORD inLength, void* out, DWORD outLength,
                          DWORD* pdwReturned) = 0;

    // The rule for a request into *pRule; false when the request goes to the
    // driver as it is.
    bool FindRule(DWORD code, const void* in, DWORD inLength, DEVICE_REQUEST_RULE* pRule) const;
    // The request that tells the driver of a system restart, when it asked
    // for one (DEVICE_RULE_HEAR_SYSTEM_RESTART).
    std::optional<DWORD> SystemRestartCode() const;
    // Whether the driver runs in another process (a daemon).
    virtual bool IsRemote() const = 0;

protected:
    // Takes over the driver's rules (a reconnected daemon declares them
    // again); false, keeping the old ones, when they are unsound.
    bool SetRules(const DEVICE_REQUEST_RULE* rules, size_t count);

private:
    mutable std::mutex m_rulesMutex;
    std::vector<DEVICE_REQUEST_RULE> m_aRules;
};

// The daemon's transport when a daemon answers the name (with
// mayStartDaemon, one is started when none listens). Otherwise nullptr with
// *pdwError: ERROR_FILE_NOT_FOUND when nothing serves the name, or the
// daemon's reason for refusing the open.
std::unique_ptr<CDeviceTransport> ConnectDaemon(const char* deviceName, bool mayStartDaemon, DWORD* pdwError);

// The in-process driver, or nullptr with *pdwError set.
std::unique_ptr<CDeviceTransport> OpenEmbedded(const char* deviceName, DWORD* pdwError);

} // namespace platform::device
