// Records the six outputs of a wave device (front left, front right,
// centre, LFE, rear left, rear right) from the card's output capture
// stream, and writes them as one 16-bit PCM WAV file, whole or not at all.
#pragma once

#include <windef.h>

#include <string>
#include <vector>

class COutputRecorder {
public:
    static constexpr DWORD RATE = 48000;
    static constexpr DWORD CHANNELS = 6;

    COutputRecorder() = default;
    ~COutputRecorder();
    COutputRecorder(const COutputRecorder&) = delete;
    COutputRecorder& operator=(const COutputRecorder&) = delete;

    // The wave device whose friendly name holds `device`; false with a
    // message.
    [[nodiscard]] bool Start(const std::string& device, std::string* error);
    // Takes what the card captured since the last call.
    [[nodiscard]] bool Poll(std::string* error);
    // Stops and writes the file (a host path).
    [[nodiscard]] bool Finish(const std::string& path, std::string* error);

    const std::vector<int16_t>& Samples() const { return m_aSamples; }

private:
    DWORD Call(DWORD code, DWORD value = 0);

    HANDLE m_hDevice = nullptr;
    DWORD m_dwInstance = 0;
    DWORD m_dwStream = 0;
    std::vector<int16_t> m_aSamples;
};
