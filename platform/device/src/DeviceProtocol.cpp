/*
 * Cuts a byte stream into device request frames, tests the request rules of drivers and builds the
 * socket path of a device. CFrameReader collects bytes in Feed and hands out whole frames in Next,
 * which puts each header through CheckFrameHeader before it relies on the length in it. The first
 * bad header is kept in m_eError and ends the reading for good.
 */
#include <platform/device_protocol.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace platform::device {

const char* FrameErrorText(EFrameError error)
{
    switch (error) {
    case EFrameError::None: return "no error";
    case EFrameError::BadMagic: return "bad frame magic";
    case EFrameError::BadKind: return "unknown frame kind";
    case EFrameError::Oversized: return "frame length out of bounds";
    }
    return "unknown";
}

// Returns null for a kind without a row, so the table doubles as the list of known kinds. The rows
// are static, so the pointer stays valid.
const tagFRAME_KIND_LIMITS* FrameKindLimits(DWORD kind)
{
    // An open frame needs at least one byte of input; a control frame may come without any.
    static constexpr tagFRAME_KIND_LIMITS KINDS[] = {
        {FRAME_OPEN, 1, MAX_DEVICE_NAME, MAX_OPEN_REPLY},
        {FRAME_CONTROL, 0, MAX_FRAME_INPUT, MAX_FRAME_OUTPUT},
    };
    for (const tagFRAME_KIND_LIMITS& limits : KINDS) {
        if (limits.dwKind == kind)
            return &limits;
    }
    return nullptr;
}

// The kind is looked up before the lengths are tested because the bounds differ by kind.
EFrameError CheckFrameHeader(const tagDEVICE_FRAME_HEADER& header)
{
    if (header.dwMagic != FRAME_MAGIC)
        return EFrameError::BadMagic;
    const tagFRAME_KIND_LIMITS* limits = FrameKindLimits(header.dwKind);
    if (!limits)
        return EFrameError::BadKind;
    if (header.cbIn < limits->cbMinIn || header.cbIn > limits->cbMaxIn || header.cbOut > limits->cbMaxOut)
        return EFrameError::Oversized;
    return EFrameError::None;
}

bool CheckRequestRules(const DEVICE_REQUEST_RULE* rules, size_t count)
{
    // An empty list may come with a null pointer, a longer one may not.
    if (count > DEVICE_MAX_RULES || (count > 0 && !rules))
        return false;
    // A word at `offset` lies inside a block of `size` bytes.
    auto inside = [](DWORD offset, DWORD words, DWORD size) {
        // Testing offset against size first keeps the subtraction from wrapping. In a block of 144
        // bytes, two words at 140 fail (4 bytes left, 8 needed), and offset 0xFFFFFFF0 fails the
        // first test.
        return offset <= size && size - offset >= words * sizeof(DWORD);
    };
    for (size_t i = 0; i < count; ++i) {
        const DEVICE_REQUEST_RULE& rule = rules[i];
        // A restart notice is judged by its code alone; its block fields may stay zero.
        if (rule.dwKind == DEVICE_RULE_HEAR_SYSTEM_RESTART) {
            if (rule.dwCode == 0)
                return false;
            continue;
        }
        if (rule.dwKind != DEVICE_RULE_CARRY_CALLER_BYTES)
            return false;
        // The block and the carried bytes share one frame's input, so their sum is held to
        // MAX_FRAME_INPUT. The subtraction cannot wrap, as cbBlock was bounded just before it.
        if (rule.cbBlock == 0 || rule.cbBlock > MAX_FRAME_INPUT || rule.cbMaxLength == 0 ||
            rule.cbMaxLength > MAX_FRAME_INPUT - rule.cbBlock)
            return false;
        // The selector and the copy of the address are optional, and DEVICE_NO_OFFSET switches
        // them off. The address and the length are required.
        if (rule.cbSelectorOffset != DEVICE_NO_OFFSET && !inside(rule.cbSelectorOffset, 1, rule.cbBlock))
            return false;
        if (rule.cbAddressCopyOffset != DEVICE_NO_OFFSET && !inside(rule.cbAddressCopyOffset, 1, rule.cbBlock))
            return false;
        if (!inside(rule.cbAddressOffset, 2, rule.cbBlock) || !inside(rule.cbLengthOffset, 1, rule.cbBlock))
            return false;
    }
    return true;
}

void CFrameReader::Feed(const BYTE* data, size_t size)
{
    if (m_eError != EFrameError::None || size == 0)
        return;
    // Drop what was consumed before growing, so the buffer stays one frame big.
    if (m_cbConsumed > 0) {
        // Next only moves m_cbConsumed forward; the bytes themselves are removed here, once per
        // Feed.
        m_abBuffer.erase(m_abBuffer.begin(), m_abBuffer.begin() + static_cast<std::ptrdiff_t>(m_cbConsumed));
        m_cbConsumed = 0;
    }
    m_abBuffer.insert(m_abBuffer.end(), data, data + size);
}

// Gives nullopt both when more bytes are needed and when the stream is broken; the stored error
// tells the two apart. One Feed may complete several frames, so call it until it gives nothing.
std::optional<tagDEVICE_FRAME> CFrameReader::Next()
{
    if (m_eError != EFrameError::None || Pending() < sizeof(tagDEVICE_FRAME_HEADER))
        return std::nullopt;
    tagDEVICE_FRAME frame;
    // Copied rather than cast, because a header can start at any offset in the buffer.
    std::memcpy(&frame.Header, m_abBuffer.data() + m_cbConsumed, sizeof frame.Header);
    m_eError = CheckFrameHeader(frame.Header);
    if (m_eError != EFrameError::None)
        return std::nullopt;
    // Nothing is consumed yet, so the next call starts again from the same header.
    if (Pending() < sizeof frame.Header + frame.Header.cbIn)
        return std::nullopt;
    const BYTE* body = m_abBuffer.data() + m_cbConsumed + sizeof frame.Header;
    frame.abInput.assign(body, body + frame.Header.cbIn);
    m_cbConsumed += sizeof frame.Header + frame.Header.cbIn;
    return frame;
}

// The name becomes a file name, so separators and a leading dot are refused, as are null, empty
// and overlong names.
bool IsPlainDeviceName(const char* deviceName)
{
    const size_t length = deviceName ? std::strlen(deviceName) : 0;
    if (length == 0 || length > MAX_DEVICE_NAME || deviceName[0] == '.')
        return false;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(deviceName[i]);
        if (!std::isalnum(c) && c != '.' && c != '_' && c != '-')
            return false;
    }
    return true;
}

std::string DeviceSocketPath(const char* deviceName)
{
    if (!IsPlainDeviceName(deviceName))
        return {};
    // The same folder as the platform's other per-user runtime files.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime && *runtime ? std::string(runtime) + "/vantor"
                                                   : "/tmp/vantor-" + std::to_string(getuid());
    std::string name(deviceName);
    // Names that differ only in case lead to the same socket.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folder + "/" + name + ".sock";
}

} // namespace platform::device
