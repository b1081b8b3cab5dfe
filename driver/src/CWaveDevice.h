// The wave device of one card: its Windows mixer, its PCM streams and the
// output tap, reached through the wave-driver requests. Lives inside its
// card and runs under the card's lock.
#pragma once

#include "CAudioEngine.h"
#include "CHostOutput.h"
#include "COutputTap.h"
#include "CWaveMixer.h"
#include "CWaveStream.h"

#include <map>
#include <memory>
#include <string>

namespace driver {

class CWaveDevice final : public CEngineWave {
public:
    // tapPath: where the output tap writes, empty for none.
    CWaveDevice(const tagCARD_STATE& state, ECardModel eModel, BOOL bDigitalLine, DWORD digitalChannel,
                BOOL bExtensiblePrimary, const std::string& tapPath, const std::string& hostDevice);
    // Whether the card plays on the host's sound device (and so must render
    // continuously, not only when asked).
    bool HasHostOutput() const { return m_pHost != nullptr; }

    // One wave-driver request (IOCTL_WAVE_*); 0 or the failure status.
    DWORD Request(tagDEVICE_REQUEST& request, tagCARD_STATE& state);
    bool HasOpenStreams() const { return !m_apStreams.empty(); }
    void CloseAllStreams() { m_apStreams.clear(); }

    // --- CEngineWave ---
    bool RenderPlayback(size_t count, uint32_t sampleRate, float* const afSpeakers[SPEAKERS]) override;
    int RecordChannel() const override;
    bool IsCapturing() const override;
    void Capture(size_t count, uint32_t sampleRate, const float* afLeft, const float* afRight) override;
    bool WantsOutput() const override;
    void Output(size_t count, uint32_t sampleRate, const float* const afOutputs[SPEAKERS]) override;
    void EndRender() override;

private:
    DWORD StreamRequest(tagDEVICE_REQUEST& request);

    const tagCARD_STATE& m_State;
    const ECardModel m_eModel;
    const DWORD m_dwDigitalChannel;
    const BOOL m_bExtensiblePrimary;
    CWaveMixer m_Mixer;
    std::map<DWORD, std::unique_ptr<CWaveStream>> m_apStreams;
    DWORD m_dwNextStream = 1;
    std::unique_ptr<COutputTap> m_pTap;
    std::unique_ptr<CHostOutput> m_pHost;
};

} // namespace driver
