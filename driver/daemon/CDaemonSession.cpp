/*
 * Turns the bytes of one connection into driver calls and reply bytes, without touching the
 * socket. Received bytes go to the frame reader, and each complete frame is dispatched by kind,
 * with its reply appended to the caller's buffer. An open frame must succeed before control frames
 * are accepted, and that state lasts as long as the session. A false result travels up to the
 * caller, which should send what has been appended and then close.
 */
#include "CDaemonSession.h"

#include <cstring>
#include <string>

namespace driver {

using namespace platform::device;

CDaemonSession::CDaemonSession(CSimulatedDriver& driver, CDaemonLog& log, int connectionId)
    : m_Driver(driver), m_Log(log), m_nConnectionId(connectionId)
{
}

void CDaemonSession::AppendReply(std::vector<BYTE>& out, DWORD sequence, DWORD status, const BYTE* data, DWORD size)
{
    const tagDEVICE_REPLY_HEADER header{REPLY_MAGIC, sequence, status, size};
    // The header goes out as its in-memory bytes, so the struct's layout is the wire format.
    const BYTE* raw = reinterpret_cast<const BYTE*>(&header);
    out.insert(out.end(), raw, raw + sizeof header);
    if (size > 0)
        out.insert(out.end(), data, data + size);
}

bool CDaemonSession::Receive(const BYTE* data, size_t size, std::vector<BYTE>& out)
{
    m_Reader.Feed(data, size);
    // One read may hold several frames or only part of one. Three complete frames give three
    // replies in order, while an incomplete tail waits in the reader for the next call.
    while (auto frame = m_Reader.Next()) {
        if (!HandleFrame(*frame, out))
            return false;
    }
    // The loop also ends when the reader meets a bad frame, so the error has to be checked after
    // it. The reply carries sequence 0 instead of a number taken from the bad frame.
    if (m_Reader.Error() != EFrameError::None) {
        m_Log.Write("connection %d: malformed frame (%s), closing it", m_nConnectionId,
                    FrameErrorText(m_Reader.Error()));
        AppendReply(out, 0, ERROR_INVALID_PARAMETER, nullptr, 0);
        return false;
    }
    return true;
}

bool CDaemonSession::HandleFrame(const tagDEVICE_FRAME& frame, std::vector<BYTE>& out)
{
    // Open frames are handled before the m_bOpened check, since that check would otherwise refuse
    // the very first frame.
    if (frame.Header.dwKind == FRAME_OPEN)
        return HandleOpen(frame, out);
    if (!m_bOpened) {
        m_Log.Write("connection %d: request before the device was opened, closing it", m_nConnectionId);
        AppendReply(out, frame.Header.dwSequence, ERROR_INVALID_PARAMETER, nullptr, 0);
        return false;
    }
    switch (frame.Header.dwKind) {
    case FRAME_CONTROL:
        return HandleControl(frame, out);
    default:
        // The reader lets through only the kinds the protocol knows; one
        // without a handler here is refused without ending the connection.
        AppendReply(out, frame.Header.dwSequence, ERROR_NOT_SUPPORTED, nullptr, 0);
        return true;
    }
}

bool CDaemonSession::HandleOpen(const tagDEVICE_FRAME& frame, std::vector<BYTE>& out)
{
    const tagDEVICE_FRAME_HEADER& header = frame.Header;
    const std::string name(reinterpret_cast<const char*>(frame.abInput.data()), frame.abInput.size());
    // The name arrives with a length and no terminator. An embedded NUL would cut it short at
    // c_str(), so that only its front part would be compared. A second open on the same connection
    // is refused here too.
    if (m_bOpened || name.find('\0') != std::string::npos) {
        m_Log.Write("connection %d: malformed open frame, closing it", m_nConnectionId);
        AppendReply(out, header.dwSequence, ERROR_INVALID_PARAMETER, nullptr, 0);
        return false;
    }
    if (!m_Driver.AnswersTo(name.c_str())) {
        AppendReply(out, header.dwSequence, ERROR_FILE_NOT_FOUND, nullptr, 0);
        return false;
    }
    // The answer declares what the client's device layer must do for us.
    const std::vector<DEVICE_REQUEST_RULE> rules = CSimulatedDriver::RequestRules();
    const DWORD size = static_cast<DWORD>(rules.size() * sizeof(DEVICE_REQUEST_RULE));
    // The rules are sent whole or not at all: a client that offers less room than they need gets
    // an error, and the session stays unopened.
    if (size > header.cbOut) {
        AppendReply(out, header.dwSequence, ERROR_INSUFFICIENT_BUFFER, nullptr, 0);
        return false;
    }
    m_bOpened = true;
    AppendReply(out, header.dwSequence, ERROR_SUCCESS, reinterpret_cast<const BYTE*>(rules.data()), size);
    return true;
}

bool CDaemonSession::HandleControl(const tagDEVICE_FRAME& frame, std::vector<BYTE>& out)
{
    const tagDEVICE_FRAME_HEADER& header = frame.Header;
    // The buffer is refilled with zeros for each request, so bytes from an earlier reply cannot
    // show through.
    m_abOutput.assign(header.cbOut, 0);
    DWORD returned = 0;
    const DWORD status = m_Driver.Control(header.dwCode, frame.abInput.empty() ? nullptr : frame.abInput.data(),
                                          static_cast<DWORD>(frame.abInput.size()),
                                          m_abOutput.empty() ? nullptr : m_abOutput.data(), header.cbOut, &returned);
    // A failed request sends its status without data. It still keeps the connection open, because
    // the stream itself is intact.
    AppendReply(out, header.dwSequence, status, m_abOutput.data(), status == ERROR_SUCCESS ? returned : 0);
    return true;
}

void CDaemonSession::EndOfStream()
{
    if (m_Reader.Error() == EFrameError::None && m_Reader.Pending() > 0)
        m_Log.Write("connection %d: truncated frame (%zu bytes) at end of stream", m_nConnectionId, m_Reader.Pending());
}

} // namespace driver
