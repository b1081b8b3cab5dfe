/*
 * Plays six output channels through ALSA as 16-bit stereo, with the device in non-blocking mode.
 * Append folds the samples down and queues them, configuring the device when the rate changes;
 * Flush writes the queue and throws away what the device does not take. Once opening or
 * configuring the device has failed, both do nothing.
 */
#include "CHostOutput.h"

#include <platform/trace.h>

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>

namespace driver {

namespace {

constexpr unsigned LATENCY_MICROSECONDS = 200000;
constexpr float HALF_POWER = 0.70710678f;

int16_t ToSample(float value)
{
    // 1.0 would give 32768, one more than fits, so it is clamped to 32767; louder sums clip the
    // same way.
    return static_cast<int16_t>(std::clamp(std::round(value * 32768.0f), -32768.0f, 32767.0f));
}

} // namespace

CHostOutput::CHostOutput(std::string device) : m_strDevice(std::move(device))
{
    const int status = snd_pcm_open(&m_pPcm, m_strDevice.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (status < 0) {
        Trace(TraceChannel::Driver, "host output %s: %s", m_strDevice.c_str(), snd_strerror(status));
        m_pPcm = nullptr;
    }
}

CHostOutput::~CHostOutput()
{
    if (m_pPcm)
        snd_pcm_close(m_pPcm);
}

bool CHostOutput::Configure(uint32_t sampleRate)
{
    const int status = snd_pcm_set_params(m_pPcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 2, sampleRate,
                                          1, LATENCY_MICROSECONDS);
    if (status < 0) {
        Trace(TraceChannel::Driver, "host output %s at %u Hz: %s", m_strDevice.c_str(), sampleRate,
              snd_strerror(status));
        // After one refused rate nothing is tried again, even if a later rate would work.
        m_bFailed = true;
        return false;
    }
    m_dwRate = sampleRate;
    return true;
}

void CHostOutput::Append(const float* const afOutputs[6], size_t count, uint32_t sampleRate)
{
    if (!m_pPcm || m_bFailed)
        return;
    if (sampleRate != m_dwRate) {
        // What is queued has the old rate, so it must go out before the device is set to the new
        // one.
        Flush();
        m_aPending.clear();
        if (!Configure(sampleRate))
            return;
    }
    for (size_t i = 0; i < count; ++i) {
        // Outputs 2 and 3 go to both sides at about -3 dB: 0.5 on output 2 alone adds 0.354 left
        // and right.
        const float shared = (afOutputs[2][i] + afOutputs[3][i]) * HALF_POWER;
        m_aPending.push_back(ToSample(afOutputs[0][i] + shared + afOutputs[4][i]));
        m_aPending.push_back(ToSample(afOutputs[1][i] + shared + afOutputs[5][i]));
    }
}

void CHostOutput::Flush()
{
    if (!m_pPcm || m_bFailed || m_aPending.empty())
        return;
    const snd_pcm_uframes_t frames = m_aPending.size() / 2;
    snd_pcm_sframes_t written = snd_pcm_writei(m_pPcm, m_aPending.data(), frames);
    if (written == -EPIPE || written == -ESTRPIPE) {
        // An underrun (the card was idle) or a suspend: start the stream again.
        if (snd_pcm_recover(m_pPcm, static_cast<int>(written), 1) == 0)
            written = snd_pcm_writei(m_pPcm, m_aPending.data(), frames);
    }
    // A full device buffer gives -EAGAIN, which is expected here and so not traced.
    if (written > 0)
        m_qwWritten += static_cast<uint64_t>(written);
    else if (written < 0 && written != -EAGAIN)
        Trace(TraceChannel::Driver, "host output %s: %s", m_strDevice.c_str(), snd_strerror(static_cast<int>(written)));
    // What the device had no room for is dropped: the card never waits.
    m_aPending.clear();
}

} // namespace driver
