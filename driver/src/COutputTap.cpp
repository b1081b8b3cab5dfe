/*
 * Turns float frames into a growing interleaved 16-bit buffer and writes it behind a 44-byte WAV
 * header. Append starts the file through Begin when the rate differs from the current one, then
 * only converts and queues, while Flush does the disk writes. The first failure sets m_bFailed,
 * after which Append and Flush return at once.
 */
#include "COutputTap.h"

#include <platform/trace.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace driver {

namespace {

constexpr size_t HEADER_BYTES = 44;
constexpr uint64_t MAX_DATA_BYTES = 0xFFFFFFFFull - HEADER_BYTES; // what a RIFF size can count

void PutLe(uint8_t* out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// pwrite may take fewer bytes than asked, so the rest is sent from where it stopped, and EINTR
// just repeats the call. With explicit offsets there is no file position to restore after the
// header at offset 0 is rewritten.
bool WriteAll(int fd, const void* data, size_t size, off_t offset)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t written = pwrite(fd, bytes, size, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<size_t>(written);
        offset += written;
    }
    return true;
}

} // namespace

COutputTap::COutputTap(std::string path) : m_strPath(std::move(path)) {}

COutputTap::~COutputTap()
{
    Flush();
    if (m_fd >= 0)
        close(m_fd);
}

bool COutputTap::Begin(uint32_t sampleRate)
{
    if (m_fd < 0)
        m_fd = open(m_strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    else if (ftruncate(m_fd, 0) != 0)
        m_fd = -1;
    if (m_fd < 0) {
        Trace(TraceChannel::Driver, "output tap %s: %s", m_strPath.c_str(), std::strerror(errno));
        m_bFailed = true;
        return false;
    }
    m_dwRate = sampleRate;
    m_qwDataBytes = 0;
    m_aPending.clear();
    return true;
}

void COutputTap::Append(const float* const afOutputs[CHANNELS], size_t count, uint32_t sampleRate)
{
    if (m_bFailed)
        return;
    if (sampleRate != m_dwRate) {
        Flush();
        if (!Begin(sampleRate))
            return;
    }
    const size_t first = m_aPending.size();
    m_aPending.resize(first + count * CHANNELS);
    int16_t* out = m_aPending.data() + first;
    for (size_t i = 0; i < count; ++i) {
        for (int channel = 0; channel < CHANNELS; ++channel) {
            // 1.0 scales to 32768 and is held at 32767, while -1.0 reaches -32768 exactly.
            const float scaled = std::round(afOutputs[channel][i] * 32768.0f);
            *out++ = static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
        }
    }
}

void COutputTap::Flush()
{
    if (m_fd < 0 || m_bFailed)
        return;
    const uint64_t bytes = std::min<uint64_t>(m_aPending.size() * sizeof(int16_t), MAX_DATA_BYTES - m_qwDataBytes);
    // Samples go out before the header, so a failed write leaves the old header describing only
    // data that was stored.
    if (bytes > 0 && !WriteAll(m_fd, m_aPending.data(), bytes, static_cast<off_t>(HEADER_BYTES + m_qwDataBytes))) {
        Trace(TraceChannel::Driver, "output tap %s: write failed, tap stopped", m_strPath.c_str());
        m_bFailed = true;
        return;
    }
    m_qwDataBytes += bytes;
    m_aPending.clear();
    uint8_t header[HEADER_BYTES];
    std::memcpy(header, "RIFF", 4);
    // 36 is the header without the RIFF tag and this size field: 1200 data bytes give 1236.
    PutLe(header + 4, static_cast<uint32_t>(36 + m_qwDataBytes), 4);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    PutLe(header + 16, 16, 4);
    PutLe(header + 20, 1, 2); // PCM
    PutLe(header + 22, CHANNELS, 2);
    PutLe(header + 24, m_dwRate, 4);
    // Bytes per second: 48000 * 6 * 2 = 576000 at 48 kHz.
    PutLe(header + 28, m_dwRate * CHANNELS * 2, 4);
    PutLe(header + 32, CHANNELS * 2, 2);
    PutLe(header + 34, 16, 2);
    std::memcpy(header + 36, "data", 4);
    PutLe(header + 40, static_cast<uint32_t>(m_qwDataBytes), 4);
    if (!WriteAll(m_fd, header, sizeof header, 0)) {
        m_bFailed = true;
        Trace(TraceChannel::Driver, "output tap %s: header not written, tap stopped", m_strPath.c_str());
    }
}

} // namespace driver
