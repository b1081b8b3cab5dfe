// Plays a WAV file in a loop on one speaker of a wave device through
// DirectSound: the file is read with mmio, mixed to mono and put in one
// buffer whose channel mask names the speaker.
#pragma once

#include <dsound.h>

#include <string>

class CSpeakerPlayer {
public:
    CSpeakerPlayer() = default;
    ~CSpeakerPlayer();
    CSpeakerPlayer(const CSpeakerPlayer&) = delete;
    CSpeakerPlayer& operator=(const CSpeakerPlayer&) = delete;

    // Opens the DirectSound device whose description holds `device`, loads
    // the file (8 or 16-bit PCM, any channel count) and starts it looping
    // on the speaker `mask`; false with a message saying why not.
    [[nodiscard]] bool Start(const std::string& device, const std::string& file, DWORD mask, std::string* error);
    void Stop();

private:
    IDirectSound* m_pSound = nullptr;
    IDirectSoundBuffer* m_pBuffer = nullptr;
};
