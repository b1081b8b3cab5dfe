// The frames of the device channel between a process and the driver daemon
// (one Unix stream socket per device name). A client sends one request and
// waits for its reply; every length is bounded before anything is read.
//
//   request: tagDEVICE_FRAME_HEADER, then cbIn bytes
//   reply:   tagDEVICE_REPLY_HEADER, then cbReturned bytes of output
//
// The frame kinds, with what their input and reply hold:
//   FRAME_OPEN     the device name        the device's request rules
//                                         (tagDEVICE_REQUEST_RULE[], device_driver.h)
//   FRAME_CONTROL  the input buffer       the output buffer
//
// A new kind is a value in EFrameKind, its bounds in FrameKindLimits() and
// its handler in the daemon's session; everything else carries it as it is.
#pragma once

#include <platform/device_driver.h>
#include <windef.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::device {

// A daemon started with --ready-fd=N writes one line there once it knows:
//   "serving NAME"        it listens for NAME;
//   "served NAME"         another daemon serves NAME already (it ends);
//   "failed STATUS TEXT"  it does not serve: the Win32 status an open gets,
//                         and the reason for a person.
#define DEVICE_DAEMON_READY_SERVING "serving"
#define DEVICE_DAEMON_READY_SERVED "served"
#define DEVICE_DAEMON_READY_FAILED "failed"

inline constexpr DWORD FRAME_MAGIC = 0x32464456;  // "VDF2"
inline constexpr DWORD REPLY_MAGIC = 0x32524456;  // "VDR2"
inline constexpr DWORD MAX_FRAME_INPUT = 8192;    // request block plus carried bytes
inline constexpr DWORD MAX_FRAME_OUTPUT = 65536;
inline constexpr DWORD MAX_DEVICE_NAME = 64;
inline constexpr DWORD MAX_OPEN_REPLY = DEVICE_MAX_RULES * sizeof(DEVICE_REQUEST_RULE);

enum EFrameKind : DWORD { FRAME_OPEN = 1, FRAME_CONTROL = 2 };

// What a frame of one kind may hold.
struct tagFRAME_KIND_LIMITS {
    DWORD dwKind;
    DWORD cbMinIn;
    DWORD cbMaxIn;
    DWORD cbMaxOut;
};
// The limits of a kind, or nullptr for a kind the channel does not know.
const tagFRAME_KIND_LIMITS* FrameKindLimits(DWORD kind);

struct tagDEVICE_FRAME_HEADER {
    DWORD dwMagic;
    DWORD dwKind;
    DWORD dwSequence;
    DWORD dwCode;   // request code (FRAME_CONTROL)
    DWORD cbIn;
    DWORD cbOut;    // size of the caller's output buffer
};
static_assert(sizeof(tagDEVICE_FRAME_HEADER) == 24);

struct tagDEVICE_REPLY_HEADER {
    DWORD dwMagic;
    DWORD dwSequence;
    DWORD dwStatus;    // 0 or the driver's status
    DWORD cbReturned;  // output bytes that follow
};
static_assert(sizeof(tagDEVICE_REPLY_HEADER) == 16);

struct tagDEVICE_FRAME {
    tagDEVICE_FRAME_HEADER Header;
    std::vector<BYTE> abInput;
};

enum class EFrameError { None, BadMagic, BadKind, Oversized };
const char* FrameErrorText(EFrameError error);

// Cuts a byte stream into request frames. A header that breaks the rules
// stops the reader for good (the stream cannot be resynchronised).
class CFrameReader {
public:
    void Feed(const BYTE* data, size_t size);
    // The next complete frame, or nullopt when more bytes are needed or the
    // stream is broken (then Error() says why).
    std::optional<tagDEVICE_FRAME> Next();
    EFrameError Error() const { return m_eError; }
    // Bytes held of a frame not yet complete (a stream that ends here was cut).
    size_t Pending() const { return m_abBuffer.size() - m_cbConsumed; }

private:
    std::vector<BYTE> m_abBuffer;
    size_t m_cbConsumed = 0;
    EFrameError m_eError = EFrameError::None;
};

// Checks a header on its own (both ends use the same rules).
EFrameError CheckFrameHeader(const tagDEVICE_FRAME_HEADER& header);

// Whether a set of request rules is sound: known kinds, every offset inside
// the block, blocks and carried bytes within MAX_FRAME_INPUT. The device
// layer refuses a driver whose rules are not.
bool CheckRequestRules(const DEVICE_REQUEST_RULE* rules, size_t count);

// The socket that answers a device name: <runtime folder>/<name>.sock, the
// name in lower case (device names are case-insensitive). The runtime folder
// is $XDG_RUNTIME_DIR/vantor, or /tmp/vantor-<uid> without XDG_RUNTIME_DIR.
// Empty when the name is not a plain device name.
std::string DeviceSocketPath(const char* deviceName);
bool IsPlainDeviceName(const char* deviceName);

} // namespace platform::device
