// Reads little-endian values from a bounded buffer. A read past the end
// marks the reader failed and gives 0 (or nothing); every later read fails
// too, so a parser can check once after a group of reads.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace platform::user {

class CByteReader {
public:
    CByteReader(const BYTE* data, size_t size) : m_pData(data), m_nSize(size) {}

    BYTE Byte() { return static_cast<BYTE>(Bytes(1)); }
    WORD Word() { return static_cast<WORD>(Bytes(2)); }
    DWORD Dword() { return static_cast<DWORD>(Bytes(4)); }
    bool Failed() const { return m_bFailed; }
    size_t Offset() const { return m_nOffset; }
    size_t Remaining() const { return m_bFailed ? 0 : m_nSize - m_nOffset; }

    // UTF-16 up to its terminator, which is read but not kept.
    std::u16string String()
    {
        std::u16string text;
        for (;;) {
            const WORD unit = Word();
            if (m_bFailed || unit == 0)
                return text;
            text.push_back(static_cast<char16_t>(unit));
        }
    }

    // The next `count` bytes in place, or nullptr past the end.
    const BYTE* Take(size_t count)
    {
        if (m_bFailed || count > m_nSize - m_nOffset) {
            m_bFailed = true;
            return nullptr;
        }
        const BYTE* at = m_pData + m_nOffset;
        m_nOffset += count;
        return at;
    }

    // Skips to the next multiple of `alignment` (counted from the start);
    // padding that would end past the data fails.
    void Align(size_t alignment)
    {
        const size_t padding = (alignment - m_nOffset % alignment) % alignment;
        Take(padding);
    }

private:
    uint64_t Bytes(size_t count)
    {
        const BYTE* at = Take(count);
        uint64_t value = 0;
        for (size_t i = 0; at && i < count; ++i)
            value |= static_cast<uint64_t>(at[i]) << (8 * i);
        return value;
    }

    const BYTE* m_pData;
    size_t m_nSize;
    size_t m_nOffset = 0;
    bool m_bFailed = false;
};

} // namespace platform::user
