// The output tap: the card's six outputs (front left, front right, centre,
// LFE, rear left, rear right) written to a 16-bit PCM WAV file as the
// engine renders them, so that a test or a person can check which speaker
// sounded and what it played.
//
// The header's sizes are brought up to date after every batch, so the file
// is a whole WAV file of everything rendered so far at any moment. A change
// of the card's rate starts the file again at the new rate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace driver {

class COutputTap {
public:
    static constexpr int CHANNELS = 6;

    explicit COutputTap(std::string path);
    ~COutputTap();
    COutputTap(const COutputTap&) = delete;
    COutputTap& operator=(const COutputTap&) = delete;

    // Queues `count` frames (full scale 1.0; beyond it is clipped).
    void Append(const float* const afOutputs[CHANNELS], size_t count, uint32_t sampleRate);
    // Writes what is queued and the header.
    void Flush();

private:
    bool Begin(uint32_t sampleRate);

    std::string m_strPath;
    int m_fd = -1;
    bool m_bFailed = false;
    uint32_t m_dwRate = 0;
    uint64_t m_qwDataBytes = 0;
    std::vector<int16_t> m_aPending;
};

} // namespace driver
