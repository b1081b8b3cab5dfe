// One PCM stream of the card's wave device: a playback FIFO, a playback
// sound buffer (played once or in a loop, as a DMA buffer is), or a capture
// FIFO. Samples are 16-bit at the stream's own rate; the engine side works
// at the card's rate and converts by linear interpolation, which is exact
// when the two rates are equal.
//
// Positions are counted in whole samples on both sides, so the conversion
// has no drift however long a stream runs.
#pragma once

#include <platform/wave_driver.h>

#include <cstdint>
#include <vector>

namespace driver {

// The card's six outputs, in the order of the speaker mask bits.
enum ESpeaker { SPK_FRONT_LEFT, SPK_FRONT_RIGHT, SPK_CENTRE, SPK_LFE, SPK_REAR_LEFT, SPK_REAR_RIGHT, SPEAKERS };

class CWaveStream {
public:
    // The request must have passed IsValidOpen.
    explicit CWaveStream(const tagWAVE_OPEN_REQUEST& open);
    CWaveStream(const CWaveStream&) = delete;
    CWaveStream& operator=(const CWaveStream&) = delete;

    static bool IsValidOpen(const tagWAVE_OPEN_REQUEST& open);

    bool IsCapture() const { return m_dwKind == WAVE_STREAM_CAPTURE || m_dwKind == WAVE_STREAM_CAPTURE_OUTPUTS; }
    bool IsOutputCapture() const { return m_dwKind == WAVE_STREAM_CAPTURE_OUTPUTS; }
    bool IsPlaying() const { return m_bPlaying; }
    DWORD FrameBytes() const { return m_nChannels * 2; }

    // FIFO: appends whole frames up to the free space; sound buffer: writes
    // at `offset` (the bytes must lie inside the buffer). Returns the bytes
    // taken, or -1 when the write is refused.
    long Write(const BYTE* data, DWORD size, DWORD offset);
    // Capture: takes up to `size` bytes of whole frames.
    DWORD Read(BYTE* out, DWORD size);
    void Play(bool bLooping);
    void Stop();
    [[nodiscard]] bool SetPosition(DWORD dwBytes);
    tagWAVE_STREAM_STATE State() const;

    // --- Engine side, at the card's rate ---
    // Adds `count` samples of this playback stream to the speaker buses.
    void Render(size_t count, uint32_t cardRate, float* const afSpeakers[SPEAKERS]);
    // Feeds `count` card samples to a capture stream: the record source's
    // two sides, or the six outputs.
    void Capture(size_t count, uint32_t cardRate, const float* const* afSources, DWORD nSources);

private:
    size_t Frames() const { return m_aSamples.size() / m_nChannels; }
    size_t QueuedFrames() const;
    float SampleAt(size_t frame, DWORD channel) const;
    void PushCaptured(const float* afFrame, DWORD nSources);

    const DWORD m_dwKind;
    const DWORD m_nChannels;
    const uint32_t m_dwRate;
    DWORD m_adwBusesOf[6] = {}; // speaker buses of each channel (bit n: speaker n)
    std::vector<int16_t> m_aSamples; // ring (FIFO) or the whole sound buffer
    size_t m_nReadFrame = 0;   // FIFO: oldest queued frame in the ring
    size_t m_nQueued = 0;      // FIFO: frames queued
    bool m_bPlaying = false;
    bool m_bLooping = false;
    uint64_t m_qwCardSamples = 0;  // card samples since playback (re)started at m_qwStartFrame
    uint64_t m_qwStartFrame = 0;   // sound buffer: frame the play cursor started from
    uint64_t m_qwFrames = 0;       // frames played or captured
    uint64_t m_qwCountedFrames = 0; // playback: frames of m_qwCardSamples already in m_qwFrames
    uint32_t m_dwCardRate = 48000;  // the rate the card samples are counted at
    uint64_t m_qwCaptureFrames = 0; // capture: stream frames produced
    float m_afPrevious[SPEAKERS] = {}; // capture: the previous card sample
};

} // namespace driver
