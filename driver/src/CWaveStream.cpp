/*
 * Holds the samples of one stream and converts between its rate and the card's by linear
 * interpolation. A playback buffer is a fixed block with a cursor; the other kinds use the storage
 * as a two-second ring described by m_nReadFrame and m_nQueued, filled by Write and emptied by
 * Render, or filled by Capture and emptied by Read. IsValidOpen has to accept a request before a
 * stream is built from it, because later divisions and the table of default masks rest on its
 * limits.
 */
#include "CWaveStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace driver {

namespace {

constexpr uint32_t MIN_RATE = 8000;
constexpr uint32_t MAX_RATE = 192000;
constexpr DWORD MAX_BUFFER_BYTES = 16u << 20;
constexpr uint32_t FIFO_SECONDS = 2;

// Full scale 1.0 becomes 32768 and is cut to 32767. The clamp comes before the cast, since
// converting a float outside the range of int16_t is undefined.
int16_t ToSample(float value)
{
    const float scaled = std::round(value * 32768.0f);
    return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

} // namespace

bool CWaveStream::IsValidOpen(const tagWAVE_OPEN_REQUEST& open)
{
    if (open.nSamplesPerSec < MIN_RATE || open.nSamplesPerSec > MAX_RATE)
        return false;
    switch (open.dwKind) {
    case WAVE_STREAM_PLAYBACK_FIFO:
        return open.nChannels >= 1 && open.nChannels <= 6 && open.cbBuffer == 0;
    case WAVE_STREAM_PLAYBACK_BUFFER:
        // The buffer must consist of whole frames of 16-bit samples: with 6 channels its size is a
        // multiple of 12.
        return open.nChannels >= 1 && open.nChannels <= 6 && open.cbBuffer > 0 &&
               open.cbBuffer <= MAX_BUFFER_BYTES && open.cbBuffer % (open.nChannels * 2) == 0;
    case WAVE_STREAM_CAPTURE:
        return (open.nChannels == 1 || open.nChannels == 2) && open.cbBuffer == 0;
    case WAVE_STREAM_CAPTURE_OUTPUTS:
        return open.nChannels == SPEAKERS && open.cbBuffer == 0;
    default:
        return false;
    }
}

CWaveStream::CWaveStream(const tagWAVE_OPEN_REQUEST& open)
    : m_dwKind(open.dwKind), m_nChannels(open.nChannels), m_dwRate(open.nSamplesPerSec)
{
    const size_t frames = m_dwKind == WAVE_STREAM_PLAYBACK_BUFFER ? open.cbBuffer / FrameBytes()
                                                                  : size_t{FIFO_SECONDS} * m_dwRate;
    m_aSamples.assign(frames * m_nChannels, 0);
    DWORD mask = open.dwChannelMask & 0x3F;
    if (mask == 0) {
        // Without a mask the channels take the usual speakers of their
        // count; a mono stream sounds on both front speakers.
        constexpr DWORD DEFAULT_MASKS[] = {0, 0x3, 0x3, 0x7, 0x33, 0x37, 0x3F};
        mask = DEFAULT_MASKS[m_nChannels];
    }
    if (m_nChannels == 1) {
        m_adwBusesOf[0] = mask; // one sound, every speaker of the mask
        return;
    }
    // Channels take the set bits from the lowest up: two channels with mask 0x30 give 0x10 to
    // channel 0 and 0x20 to channel 1.
    DWORD channel = 0;
    for (int speaker = 0; speaker < SPEAKERS && channel < m_nChannels; ++speaker) {
        if (mask & (1u << speaker))
            m_adwBusesOf[channel++] = 1u << speaker;
    }
}

size_t CWaveStream::QueuedFrames() const { return m_nQueued; }

long CWaveStream::Write(const BYTE* data, DWORD size, DWORD offset)
{
    if (IsCapture())
        return -1;
    const size_t frames = Frames();
    if (m_dwKind == WAVE_STREAM_PLAYBACK_BUFFER) {
        const size_t bytes = m_aSamples.size() * sizeof(int16_t);
        // Testing offset first keeps bytes - offset from wrapping, and this form avoids an
        // overflow of offset + size.
        if (offset > bytes || size > bytes - offset)
            return -1;
        std::memcpy(reinterpret_cast<BYTE*>(m_aSamples.data()) + offset, data, size);
        return static_cast<long>(size);
    }
    // Takes whole frames only, as many as there is room for: 10 bytes of stereo give 2 frames and
    // a result of 8. The offset plays no part for a FIFO.
    const size_t take = std::min<size_t>(size / FrameBytes(), frames - m_nQueued);
    for (size_t i = 0; i < take; ++i) {
        const size_t slot = (m_nReadFrame + m_nQueued + i) % frames;
        std::memcpy(&m_aSamples[slot * m_nChannels], data + i * FrameBytes(), FrameBytes());
    }
    m_nQueued += take;
    return static_cast<long>(take * FrameBytes());
}

// Works on a stopped stream too, so what was captured before Stop can still be fetched.
DWORD CWaveStream::Read(BYTE* out, DWORD size)
{
    if (!IsCapture())
        return 0;
    const size_t frames = Frames();
    const size_t take = std::min<size_t>(size / FrameBytes(), m_nQueued);
    for (size_t i = 0; i < take; ++i) {
        const size_t slot = (m_nReadFrame + i) % frames;
        std::memcpy(out + i * FrameBytes(), &m_aSamples[slot * m_nChannels], FrameBytes());
    }
    m_nReadFrame = (m_nReadFrame + take) % frames;
    m_nQueued -= take;
    return static_cast<DWORD>(take * FrameBytes());
}

void CWaveStream::Play(bool bLooping)
{
    if (m_dwKind == WAVE_STREAM_PLAYBACK_BUFFER) {
        // Continue from the play cursor.
        const DWORD position = State().dwPosition;
        m_qwStartFrame = position / FrameBytes();
        m_qwCardSamples = m_qwCountedFrames = 0;
    }
    m_bLooping = bLooping;
    m_bPlaying = true;
}

void CWaveStream::Stop()
{
    if (m_dwKind == WAVE_STREAM_PLAYBACK_BUFFER) {
        // State must be asked before the counters it computes from are cleared. A FIFO skips this
        // and keeps its queue, so a later Play goes on with the frames already written.
        m_qwStartFrame = State().dwPosition / FrameBytes();
        m_qwCardSamples = m_qwCountedFrames = 0;
    }
    m_bPlaying = false;
}

bool CWaveStream::SetPosition(DWORD dwBytes)
{
    if (m_dwKind != WAVE_STREAM_PLAYBACK_BUFFER || dwBytes >= m_aSamples.size() * sizeof(int16_t))
        return false;
    // A position inside a frame moves down to its start: byte 7 of a stereo buffer becomes frame
    // 1.
    m_qwStartFrame = dwBytes / FrameBytes();
    m_qwCardSamples = m_qwCountedFrames = 0;
    return true;
}

tagWAVE_STREAM_STATE CWaveStream::State() const
{
    tagWAVE_STREAM_STATE state{};
    state.bPlaying = m_bPlaying;
    state.qwFrames = m_qwFrames;
    // At 44100 Hz on a 48000 Hz card, 24000 card samples after frame 0 lead to frame 22050, which
    // is byte 88200 in stereo, wrapped at the buffer's end.
    if (m_dwKind == WAVE_STREAM_PLAYBACK_BUFFER) {
        // The cursor is where the next sample would be taken from.
        state.dwPosition = static_cast<DWORD>((m_qwStartFrame + m_qwCardSamples * m_dwRate / m_dwCardRate) % Frames() *
                                              FrameBytes());
    } else {
        state.cbQueued = static_cast<DWORD>(m_nQueued * FrameBytes());
    }
    return state;
}

float CWaveStream::SampleAt(size_t frame, DWORD channel) const
{
    return static_cast<float>(m_aSamples[frame * m_nChannels + channel]) * (1.0f / 32768.0f);
}

// Adds to the speaker buffers and does not clear them, so several streams can be mixed in turn.
void CWaveStream::Render(size_t count, uint32_t cardRate, float* const afSpeakers[SPEAKERS])
{
    if (IsCapture() || !m_bPlaying)
        return;
    if (cardRate != m_dwCardRate) {
        // Keep the cursor where it is across a change of the card's rate.
        if (m_dwKind == WAVE_STREAM_PLAYBACK_BUFFER)
            m_qwStartFrame += m_qwCardSamples * m_dwRate / m_dwCardRate;
        m_qwCardSamples = m_qwCountedFrames = 0;
        m_dwCardRate = cardRate;
    }
    const size_t frames = Frames();
    const bool bBuffer = m_dwKind == WAVE_STREAM_PLAYBACK_BUFFER;
    for (size_t i = 0; i < count; ++i) {
        // Stream time of this card sample, in 1/cardRate frames.
        const uint64_t time = m_qwCardSamples * m_dwRate;
        // For a 44100 Hz stream on a 48000 Hz card, card sample 3 has time 132300: whole frame 2,
        // and 0.756 of the way to frame 3.
        const uint64_t whole = time / cardRate;
        const float frac = static_cast<float>(time % cardRate) / static_cast<float>(cardRate);
        size_t frame, next;
        if (bBuffer) {
            const uint64_t absolute = m_qwStartFrame + whole;
            // A buffer that does not loop stops itself at its end and rewinds, so the next Play
            // starts at the beginning. The rest of the block stays as it was.
            if (!m_bLooping && absolute >= frames) {
                m_bPlaying = false;
                m_qwStartFrame = 0;
                m_qwCardSamples = m_qwCountedFrames = 0;
                return;
            }
            frame = static_cast<size_t>(absolute % frames);
            // A loop blends its last frame into the first; otherwise the last frame is blended
            // with itself.
            next = m_bLooping ? (frame + 1) % frames : std::min(frame + 1, frames - 1);
        } else {
            if (whole >= m_nQueued)
                break; // underrun: the stream waits for data, silent meanwhile
            frame = (m_nReadFrame + whole) % frames;
            // The slot after the last queued frame holds nothing queued, so that frame is blended
            // with itself.
            next = whole + 1 < m_nQueued ? (frame + 1) % frames : frame;
        }
        for (DWORD channel = 0; channel < m_nChannels; ++channel) {
            const float a = SampleAt(frame, channel);
            const float value = a + (SampleAt(next, channel) - a) * frac;
            // Visits each set bit once: __builtin_ctz finds the lowest and the step clears it. The
            // loop ends at 0, for which __builtin_ctz is undefined.
            for (DWORD buses = m_adwBusesOf[channel]; buses; buses &= buses - 1)
                afSpeakers[__builtin_ctz(buses)][i] += value;
        }
        ++m_qwCardSamples;
    }
    const uint64_t consumed = m_qwCardSamples * m_dwRate / cardRate;
    m_qwFrames += consumed - m_qwCountedFrames;
    m_qwCountedFrames = consumed;
    if (!bBuffer) {
        // Drop the frames the cursor has passed; what remains of the
        // position is kept as a remainder in card samples.
        const uint64_t whole = std::min<uint64_t>(consumed, m_nQueued);
        // The cursor can run past the queue when the stream is faster than the card: with 3 frames
        // queued at twice the card's rate, consumed reaches 4. The minimum above keeps m_nQueued
        // from wrapping below 0.
        m_nReadFrame = (m_nReadFrame + whole) % frames;
        m_nQueued -= whole;
        const uint64_t remainder = m_qwCardSamples * m_dwRate - whole * cardRate;
        m_qwCardSamples = remainder / m_dwRate;
        m_qwCountedFrames = m_qwCardSamples * m_dwRate / cardRate;
    }
}

void CWaveStream::PushCaptured(const float* afFrame, DWORD nSources)
{
    const size_t frames = Frames();
    if (m_nQueued == frames) {
        // Nobody read for two seconds: the oldest frame makes room.
        m_nReadFrame = (m_nReadFrame + 1) % frames;
        --m_nQueued;
    }
    int16_t* slot = &m_aSamples[(m_nReadFrame + m_nQueued) % frames * m_nChannels];
    // Two sources are averaged into mono. Otherwise each channel takes the source of its own
    // number, and channels beyond the sources repeat the last one.
    if (m_nChannels == 1 && nSources == 2) {
        slot[0] = ToSample((afFrame[0] + afFrame[1]) * 0.5f);
    } else {
        for (DWORD channel = 0; channel < m_nChannels; ++channel)
            slot[channel] = ToSample(afFrame[std::min(channel, nSources - 1)]);
    }
    ++m_nQueued;
    ++m_qwFrames;
}

void CWaveStream::Capture(size_t count, uint32_t cardRate, const float* const* afSources, DWORD nSources)
{
    if (!IsCapture() || !m_bPlaying)
        return;
    if (cardRate != m_dwCardRate) {
        m_qwCardSamples = m_qwCountedFrames = 0;
        m_qwCaptureFrames = 0;
        m_dwCardRate = cardRate;
    }
    float frame[SPEAKERS];
    for (size_t i = 0; i < count; ++i) {
        const uint64_t n = m_qwCardSamples;
        // Stream frame k falls at card time k * cardRate / rate; each one in
        // (n - 1, n] is interpolated between the previous and this sample.
        while (m_qwCaptureFrames * cardRate <= n * m_dwRate) {
            // The fraction is the frame's card time minus (n - 1). At 44100 Hz on a 48000 Hz card,
            // frame 1 falls at 1.088, so sample 2 yields it with (48000 + 44100 - 88200) / 44100 =
            // 0.088. At 96000 Hz, sample 1 yields two frames, at 0.5 and 1. Sample 0 has no
            // predecessor and is used as it is.
            const float frac = n == 0 ? 1.0f
                                      : static_cast<float>(m_qwCaptureFrames * cardRate + m_dwRate - n * m_dwRate) /
                                            static_cast<float>(m_dwRate);
            for (DWORD source = 0; source < nSources; ++source)
                frame[source] = m_afPrevious[source] + (afSources[source][i] - m_afPrevious[source]) * frac;
            PushCaptured(frame, nSources);
            ++m_qwCaptureFrames;
        }
        for (DWORD source = 0; source < nSources; ++source)
            m_afPrevious[source] = afSources[source][i];
        ++m_qwCardSamples;
    }
}

} // namespace driver
