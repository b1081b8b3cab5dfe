// The card's audio engine: every input side produces its signal, the codec
// gain, fader (volume and mute) and pan act on it, the channels are summed
// to the output pair and the master acts on that. The peak meters hold the
// highest level of each point since they were last read.
//
// Time is the platform clock: the engine renders exactly the samples that
// the clock says have passed at the current rate, so under the virtual clock
// 80 ms at 48 kHz is always 3840 samples.
#pragma once

#include "CSignalSource.h"
#include "CWaveStream.h"

#include <windef.h>

#include <array>
#include <cstdint>
#include <memory>

namespace driver {

// The mixer settings the engine applies, as linear gains.
struct tagMIX_PARAMS {
    float afInputGain[10][2] = {};  // codec gain of the input, before the meter
    float afFaderGain[10][2] = {};  // volume and mute
    float afToLeft[10][2] = {};     // pan: share of each side in the left output...
    float afToRight[10][2] = {};    // ...and in the right output
    float afMasterGain[2] = {};
    float afOutputGain[SPEAKERS] = {}; // the six outputs' own levels and mutes, after the master
    BOOL bPostFader = FALSE;        // channel meters after the fader instead of before
};

// The card's wave device as the engine sees it: its streams and the
// output tap. Called from inside the render, under the card's lock.
class CEngineWave {
public:
    virtual ~CEngineWave() = default;
    // Adds the playing streams to the six speaker buses (zeroed by the
    // engine); false when nothing plays, so the buses are silent.
    virtual bool RenderPlayback(size_t count, uint32_t sampleRate, float* const afSpeakers[SPEAKERS]) = 0;
    // The record source: a channel index (its input after the codec gain,
    // before the fader), or -1 for the output mix.
    virtual int RecordChannel() const = 0;
    virtual bool IsCapturing() const = 0;
    virtual void Capture(size_t count, uint32_t sampleRate, const float* afLeft, const float* afRight) = 0;
    // With an output tap every sample must be rendered, none skipped.
    virtual bool WantsOutput() const = 0;
    virtual void Output(size_t count, uint32_t sampleRate, const float* const afOutputs[SPEAKERS]) = 0;
    virtual void EndRender() = 0;
};

class CAudioEngine {
public:
    static constexpr int METERS = 22;

    CAudioEngine();
    CAudioEngine(const CAudioEngine&) = delete;
    CAudioEngine& operator=(const CAudioEngine&) = delete;

    void SetSource(int channel, int side, std::unique_ptr<CSignalSource> source);
    // The wave device whose streams enter the mixer (channel 0 and the
    // speaker outputs); not owned.
    void SetWave(CEngineWave* pWave) { m_pWave = pWave; }

    // Starts counting samples from now at the given rate, nothing rendered.
    void Start(uint32_t sampleRate, uint64_t nowMicroseconds);

    // Renders every sample up to `nowMicroseconds` with the given settings.
    // Call it before a setting changes, so earlier samples keep the old one.
    void RenderUntil(uint64_t nowMicroseconds, const tagMIX_PARAMS& params);

    // Whether RenderUntil(now) would render anything (a cheap test that
    // spares building the parameters).
    bool HasSamplesDue(uint64_t nowMicroseconds) const { return SamplesAt(nowMicroseconds) > m_qwRendered; }

    // Renders up to now at the old rate, then continues at the new one.
    void ChangeRate(uint32_t sampleRate, uint64_t nowMicroseconds, const tagMIX_PARAMS& params);

    // Meters 0..255 (left/right of channels 0..9, then the output pair) since
    // the last call; the peaks start again from silence.
    std::array<LONG, METERS> TakePeaks(BOOL bPostFader);

    uint32_t SampleRate() const { return m_dwSampleRate; }
    uint64_t RenderedSamples() const { return m_qwRendered; }

private:
    static constexpr size_t BLOCK = 256;

    uint64_t SamplesAt(uint64_t nowMicroseconds) const;
    void RenderBlock(uint64_t firstSample, size_t count, const tagMIX_PARAMS& params);

    std::unique_ptr<CSignalSource> m_apSources[10][2];
    uint32_t m_dwSampleRate = 48000;
    uint64_t m_qwAnchorMicroseconds = 0; // clock time at which m_qwAnchorSample was due
    uint64_t m_qwAnchorSample = 0;
    uint64_t m_qwRendered = 0;           // samples due so far (rendered or skipped)
    float m_afPrePeak[10][2] = {};
    float m_afPostPeak[10][2] = {};
    float m_afOutputPeak[2] = {};
    CEngineWave* m_pWave = nullptr;
    float m_afBuffer[BLOCK] = {};
    float m_afOut[2][BLOCK] = {};
    float m_afSpeakers[SPEAKERS][BLOCK] = {};
    float m_afRecord[2][BLOCK] = {};
};

} // namespace driver
