// The host output: the card's outputs played on the computer's own sound
// device through ALSA, so that a person at the machine hears the speaker
// test and the turntable. The six outputs are folded to the host's stereo
// pair (centre and LFE into both sides at -3 dB, the rears into their
// side). Writes never block the card: when the host device is behind, the
// samples it has no room for are dropped, and an underrun is recovered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef struct _snd_pcm snd_pcm_t;

namespace driver {

class CHostOutput {
public:
    // An ALSA device name ("default", "hw:0", "null"...). A device that
    // cannot be opened is traced; the card then plays without it.
    explicit CHostOutput(std::string device);
    ~CHostOutput();
    CHostOutput(const CHostOutput&) = delete;
    CHostOutput& operator=(const CHostOutput&) = delete;

    bool IsOpen() const { return m_pPcm != nullptr; }
    // Frames the host device took so far.
    uint64_t FramesWritten() const { return m_qwWritten; }

    void Append(const float* const afOutputs[6], size_t count, uint32_t sampleRate);
    void Flush();

private:
    bool Configure(uint32_t sampleRate);

    std::string m_strDevice;
    snd_pcm_t* m_pPcm = nullptr;
    uint32_t m_dwRate = 0;
    bool m_bFailed = false;
    uint64_t m_qwWritten = 0;
    std::vector<int16_t> m_aPending;
};

} // namespace driver
