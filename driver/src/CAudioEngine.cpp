/*
 * Turns clock time into a number of audio samples and mixes that many from the input sides and
 * wave playback. Start and ChangeRate set an anchor, a clock time paired with a sample number;
 * RenderUntil works out from it what is due and passes it to RenderBlock in pieces of at most 256
 * samples. RenderBlock also feeds capture and the output tap, and raises the peaks that TakePeaks
 * reads and clears. The mixer settings come in with each call and are not kept.
 */
#include "CAudioEngine.h"

#include <algorithm>
#include <cmath>

namespace driver {

CAudioEngine::CAudioEngine()
{
    // Every slot gets a source here because RenderBlock dereferences each one without a null
    // check.
    for (auto& channel : m_apSources) {
        for (auto& side : channel)
            side = CSignalSource::Create(tagSIGNAL_SPEC{}, 0, 0, nullptr);
    }
}

void CAudioEngine::SetSource(int channel, int side, std::unique_ptr<CSignalSource> source)
{
    m_apSources[channel][side] = std::move(source);
}

void CAudioEngine::Start(uint32_t sampleRate, uint64_t nowMicroseconds)
{
    m_dwSampleRate = sampleRate;
    m_qwAnchorMicroseconds = nowMicroseconds;
    // Sample numbers go on from the last rendered one instead of returning to 0, so nothing is due
    // at the moment of the call.
    m_qwAnchorSample = m_qwRendered;
}

uint64_t CAudioEngine::SamplesAt(uint64_t nowMicroseconds) const
{
    if (nowMicroseconds <= m_qwAnchorMicroseconds)
        return m_qwAnchorSample;
    // The product can outgrow 64 bits after a long run. 80 ms at 48 kHz gives 80000 * 48000 /
    // 1000000 = 3840; the fraction is cut off, but counting from the anchor each time keeps that
    // loss from adding up.
    const unsigned __int128 elapsed = nowMicroseconds - m_qwAnchorMicroseconds;
    return m_qwAnchorSample + static_cast<uint64_t>(elapsed * m_dwSampleRate / 1000000u);
}

void CAudioEngine::RenderUntil(uint64_t nowMicroseconds, const tagMIX_PARAMS& params)
{
    const uint64_t due = SamplesAt(nowMicroseconds);
    if (due <= m_qwRendered)
        return;
    // After a long gap only the last second is rendered: the sources are
    // indexed by sample number, so skipping costs nothing and a steady
    // signal shows the same peaks. An output tap gets every sample.
    const bool every = m_pWave && m_pWave->WantsOutput();
    // After 5 s without a render at 48 kHz, 240000 samples are due, min() picks 48000 and
    // rendering starts at due - 48000. A gap under a second starts at m_qwRendered.
    const uint64_t oldest = every ? m_qwRendered : due - std::min<uint64_t>(due - m_qwRendered, m_dwSampleRate);
    for (uint64_t first = oldest; first < due; first += BLOCK)
        RenderBlock(first, static_cast<size_t>(std::min<uint64_t>(BLOCK, due - first)), params);
    // Skipped samples count as rendered too, or the next call would take them up again.
    m_qwRendered = due;
    if (m_pWave)
        m_pWave->EndRender();
}

void CAudioEngine::ChangeRate(uint32_t sampleRate, uint64_t nowMicroseconds, const tagMIX_PARAMS& params)
{
    // Samples already due belong to the old rate, so this must come before the rate is replaced.
    // The new anchor keeps that time from being counted again.
    RenderUntil(nowMicroseconds, params);
    m_dwSampleRate = sampleRate;
    m_qwAnchorMicroseconds = nowMicroseconds;
    m_qwAnchorSample = m_qwRendered;
}

void CAudioEngine::RenderBlock(uint64_t firstSample, size_t count, const tagMIX_PARAMS& params)
{
    std::fill(m_afOut[0], m_afOut[0] + count, 0.0f);
    std::fill(m_afOut[1], m_afOut[1] + count, 0.0f);
    float* speakers[SPEAKERS];
    for (int speaker = 0; speaker < SPEAKERS; ++speaker) {
        speakers[speaker] = m_afSpeakers[speaker];
        std::fill(speakers[speaker], speakers[speaker] + count, 0.0f);
    }
    const bool playing = m_pWave && m_pWave->RenderPlayback(count, m_dwSampleRate, speakers);
    const bool capturing = m_pWave && m_pWave->IsCapturing();
    // -2 matches neither a channel nor the output mix, so no Capture call is made below.
    const int record = capturing ? m_pWave->RecordChannel() : -2;
    if (record >= 0) {
        // The loop skips a silent source, so without this the recording would repeat samples of an
        // earlier block.
        std::fill(m_afRecord[0], m_afRecord[0] + count, 0.0f);
        std::fill(m_afRecord[1], m_afRecord[1] + count, 0.0f);
    }
    for (int channel = 0; channel < 10; ++channel) {
        // Wave playback enters the mixer as channel 0, beside its own source.
        const bool wave = playing && channel == 0;
        for (int side = 0; side < 2; ++side) {
            CSignalSource& source = *m_apSources[channel][side];
            if (source.IsSilent() && !wave)
                continue;
            // m_afBuffer may still hold the side rendered before, so it is cleared before the wave
            // samples are added.
            if (source.IsSilent())
                std::fill(m_afBuffer, m_afBuffer + count, 0.0f);
            else
                source.Render(firstSample, count, m_dwSampleRate, m_afBuffer);
            if (wave) {
                for (size_t i = 0; i < count; ++i)
                    m_afBuffer[i] += m_afSpeakers[side][i];
            }
            const float input = params.afInputGain[channel][side];
            const float fader = params.afFaderGain[channel][side];
            const float toLeft = params.afToLeft[channel][side] * fader;
            const float toRight = params.afToRight[channel][side] * fader;
            float pre = m_afPrePeak[channel][side];
            for (size_t i = 0; i < count; ++i) {
                const float sample = m_afBuffer[i] * input;
                pre = std::max(pre, std::fabs(sample));
                m_afOut[0][i] += sample * toLeft;
                m_afOut[1][i] += sample * toRight;
            }
            if (channel == record) {
                for (size_t i = 0; i < count; ++i)
                    m_afRecord[side][i] = m_afBuffer[i] * input;
            }
            m_afPrePeak[channel][side] = pre;
            m_afPostPeak[channel][side] = std::max(m_afPostPeak[channel][side], pre * fader);
        }
    }
    for (int side = 0; side < 2; ++side) {
        float peak = m_afOutputPeak[side];
        const float master = params.afMasterGain[side];
        for (size_t i = 0; i < count; ++i) {
            m_afOut[side][i] *= master;
            peak = std::max(peak, std::fabs(m_afOut[side][i]));
        }
        m_afOutputPeak[side] = peak;
    }
    if (record == -1)
        m_pWave->Capture(count, m_dwSampleRate, m_afOut[0], m_afOut[1]);
    else if (record >= 0)
        m_pWave->Capture(count, m_dwSampleRate, m_afRecord[0], m_afRecord[1]);
    if (!m_pWave || !m_pWave->WantsOutput())
        return;
    // The front pair is the mixer's output; the other speakers carry only
    // what wave playback sent them, with the master applied.
    const float master = (params.afMasterGain[0] + params.afMasterGain[1]) * 0.5f;
    for (int speaker = 0; speaker < SPEAKERS; ++speaker) {
        float* out = speakers[speaker];
        // Speakers 0 and 1 already went into the mixer through channel 0, so the mix replaces
        // their buses instead of being added. It carries the master by now, hence the factor 1;
        // the others get the mean of both sides, 0.75 for 1.0 and 0.5.
        const float* from = speaker < 2 ? m_afOut[speaker] : out;
        const float gain = params.afOutputGain[speaker] * (speaker < 2 ? 1.0f : master);
        for (size_t i = 0; i < count; ++i)
            out[i] = from[i] * gain;
    }
    m_pWave->Output(count, m_dwSampleRate, speakers);
}

std::array<LONG, CAudioEngine::METERS> CAudioEngine::TakePeaks(BOOL bPostFader)
{
    // A peak above 1.0 reads 255, and 0.5 gives 127.5, rounded to 128.
    auto toMeter = [](float peak) { return static_cast<LONG>(std::lround(std::min(peak, 1.0f) * 255.0f)); };
    std::array<LONG, METERS> meters{};
    for (int channel = 0; channel < 10; ++channel) {
        for (int side = 0; side < 2; ++side) {
            meters[channel * 2 + side] =
                toMeter(bPostFader ? m_afPostPeak[channel][side] : m_afPrePeak[channel][side]);
            m_afPrePeak[channel][side] = 0.0f;
            m_afPostPeak[channel][side] = 0.0f;
        }
    }
    meters[20] = toMeter(m_afOutputPeak[0]);
    meters[21] = toMeter(m_afOutputPeak[1]);
    m_afOutputPeak[0] = m_afOutputPeak[1] = 0.0f;
    return meters;
}

} // namespace driver
