// One input's signal generator. Sources are indexed by absolute sample
// number, so the engine can skip ahead over a long gap without rendering it
// and a block split differently gives the same samples.
#pragma once

#include <driver/CDriverConfig.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace driver {

class CSignalSource {
public:
    CSignalSource() = default;
    CSignalSource(const CSignalSource&) = delete;
    CSignalSource& operator=(const CSignalSource&) = delete;
    virtual ~CSignalSource() = default;

    // Writes samples firstSample .. firstSample + count - 1 at the given rate,
    // full scale = 1.0.
    virtual void Render(uint64_t firstSample, size_t count, uint32_t sampleRate, float* out) = 0;
    virtual bool IsSilent() const { return false; }

    // The source a spec describes. side 0 takes a WAV file's left channel,
    // side 1 its right (a mono file feeds both). A WAV file that cannot be
    // read is an error naming it; nothing is created then.
    static std::unique_ptr<CSignalSource> Create(const tagSIGNAL_SPEC& spec, int side, uint32_t noiseSeed,
                                                 std::string* pstrError);
};

// The samples of one channel of a PCM WAV file, as floats.
struct tagWAV_CHANNEL {
    uint32_t dwSampleRate = 0;
    std::vector<float> aSamples;
};

// Parses a RIFF WAVE image (PCM 8, 16, 24 or 32 bit, or IEEE float 32) and
// returns the channel asked for (a mono file answers for every channel).
// Every length is checked against the image; a malformed image is an error.
bool ParseWav(const uint8_t* data, size_t size, int channel, tagWAV_CHANNEL* out, std::string* pstrError);

} // namespace driver
