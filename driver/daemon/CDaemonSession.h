// The protocol of one daemon connection, apart from the socket: bytes in,
// reply bytes out. The first frame must open the device name the daemon
// serves (the answer carries the driver's request rules); every later frame
// is handled by the handler of its kind (FRAME_CONTROL: one request to the
// driver). A malformed frame
// is answered with an error and ends the connection (the stream cannot be
// resynchronised); other connections are not affected.
#pragma once

#include "CDaemonLog.h"

#include <driver/CSimulatedDriver.h>
#include <platform/device_protocol.h>

#include <vector>

namespace driver {

class CDaemonSession {
public:
    CDaemonSession(CSimulatedDriver& driver, CDaemonLog& log, int connectionId);

    // Handles the received bytes; appends the replies to `out`. False when
    // the connection must close after `out` is sent.
    bool Receive(const BYTE* data, size_t size, std::vector<BYTE>& out);
    // The peer closed; logs a frame it cut short.
    void EndOfStream();

private:
    void AppendReply(std::vector<BYTE>& out, DWORD sequence, DWORD status, const BYTE* data, DWORD size);
    // One handler per frame kind; false when the connection must close.
    bool HandleFrame(const platform::device::tagDEVICE_FRAME& frame, std::vector<BYTE>& out);
    bool HandleOpen(const platform::device::tagDEVICE_FRAME& frame, std::vector<BYTE>& out);
    bool HandleControl(const platform::device::tagDEVICE_FRAME& frame, std::vector<BYTE>& out);

    CSimulatedDriver& m_Driver;
    CDaemonLog& m_Log;
    const int m_nConnectionId;
    bool m_bOpened = false;
    platform::device::CFrameReader m_Reader;
    std::vector<BYTE> m_abOutput;
};

} // namespace driver
