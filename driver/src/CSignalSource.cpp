/*
 * Makes the signals fed to the card's inputs: silence, a sine, hashed noise or a looped WAV file.
 * Create picks the generator from a spec; for a file it loads the whole image, has ParseWav
 * extract one channel as floats, and moves those samples into the source. No generator keeps a
 * playing position: Render works out each sample from its absolute index, so calls may come in any
 * order.
 */
#include "CSignalSource.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>

namespace driver {

namespace {

// Decibels relative to full scale: 0 gives 1.0, -20 gives 0.1.
double Amplitude(double levelDb) { return std::pow(10.0, levelDb / 20.0); }

class CSilence final : public CSignalSource {
public:
    void Render(uint64_t, size_t count, uint32_t, float* out) override { std::fill(out, out + count, 0.0f); }
    bool IsSilent() const override { return true; }
};

class CSine final : public CSignalSource {
public:
    CSine(double frequencyHz, double levelDb) : m_dFrequencyHz(frequencyHz), m_dAmplitude(Amplitude(levelDb)) {}
    void Render(uint64_t firstSample, size_t count, uint32_t sampleRate, float* out) override
    {
        // The phase of each sample comes from its index modulo one period in
        // samples, so precision does not drift over hours of samples.
        for (size_t i = 0; i < count; ++i) {
            // At 1000 Hz and a rate of 48000, sample 60 is 1.25 cycles in; 0.25 is kept and the
            // sine is at its peak.
            const double cycles = std::fmod(static_cast<double>(firstSample + i) * m_dFrequencyHz / sampleRate, 1.0);
            out[i] = static_cast<float>(m_dAmplitude * std::sin(cycles * 2.0 * std::numbers::pi));
        }
    }

private:
    double m_dFrequencyHz;
    double m_dAmplitude;
};

class CNoise final : public CSignalSource {
public:
    // Setting the low bit keeps the seed from being zero. With a zero seed, index 0 would stay 0
    // through every step of Hash and come out as full negative amplitude.
    CNoise(double levelDb, uint32_t seed) : m_dAmplitude(Amplitude(levelDb)), m_dwSeed(seed | 1u) {}
    void Render(uint64_t firstSample, size_t count, uint32_t, float* out) override
    {
        for (size_t i = 0; i < count; ++i)
            out[i] = static_cast<float>(m_dAmplitude * (Hash(firstSample + i) * 2.0 - 1.0));
    }

private:
    // Uniform in [0, 1] from the sample index: the same index always gives
    // the same value, whatever was rendered before.
    double Hash(uint64_t index) const
    {
        uint64_t x = index * 0x9E3779B97F4A7C15ull ^ m_dwSeed;
        x ^= x >> 33;
        x *= 0xFF51AFD7ED558CCDull;
        x ^= x >> 33;
        x *= 0xC4CEB9FE1A85EC53ull;
        x ^= x >> 33;
        // The top 53 bits fit a double exactly. Dividing by the largest 53-bit value makes both 0
        // and 1 reachable, which Render stretches to -1 and 1.
        return static_cast<double>(x >> 11) / static_cast<double>((1ull << 53) - 1);
    }

    double m_dAmplitude;
    uint64_t m_dwSeed;
};

// Loops the file; the file's own rate is mapped onto the card's rate by
// picking the nearest earlier sample.
class CWavSource final : public CSignalSource {
public:
    explicit CWavSource(tagWAV_CHANNEL channel) : m_Channel(std::move(channel)) {}
    void Render(uint64_t firstSample, size_t count, uint32_t sampleRate, float* out) override
    {
        const size_t length = m_Channel.aSamples.size();
        for (size_t i = 0; i < count; ++i) {
            // The product is taken in 128 bits so that a large index times the file's rate cannot
            // wrap. A 44100 Hz file on a 48000 Hz card gives 3 * 44100 / 48000 = 2.75, so sample 3
            // plays file sample 2. ParseWav refuses files without frames, so length is not zero.
            const unsigned __int128 position =
                static_cast<unsigned __int128>(firstSample + i) * m_Channel.dwSampleRate / sampleRate;
            out[i] = m_Channel.aSamples[static_cast<size_t>(position % length)];
        }
    }

private:
    tagWAV_CHANNEL m_Channel;
};

// The top byte is widened to unsigned first, since a value of 0x80 or more shifted by 24 would
// overflow an int.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint16_t WAVE_FORMAT_IEEE_FLOAT = 3;
constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

float DecodeSample(const uint8_t* p, uint16_t bits, bool isFloat)
{
    if (isFloat) {
        float value;
        // Copied rather than cast, because a sample inside the image need not be aligned for a
        // float.
        std::memcpy(&value, p, 4);
        return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    }
    switch (bits) {
    case 8:
        // 8-bit WAV samples are unsigned around 128: 0 becomes -1.0 and 128 becomes 0.
        return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
        return static_cast<int16_t>(Le16(p)) / 32768.0f;
    case 24: {
        // The three bytes are placed at the top of the word so that the shift back down carries
        // the sign: FF FF FF becomes -1, not 16777215.
        const int32_t value = static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24)) >> 8;
        return value / 8388608.0f;
    }
    default:
        return static_cast<float>(static_cast<int32_t>(Le32(p)) / 2147483648.0);
    }
}

} // namespace

bool ParseWav(const uint8_t* data, size_t size, int channel, tagWAV_CHANNEL* out, std::string* pstrError)
{
    auto fail = [&](const char* why) {
        if (pstrError)
            *pstrError = why;
        return false;
    };
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return fail("not a RIFF WAVE file");
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    size_t offset = 12;
    // Walks the chunks until the data chunk ends the search, so fmt has to come before it. With
    // data first, format is still 0 and the file is refused below.
    while (offset + 8 <= size) {
        const uint32_t chunkSize = Le32(data + offset + 4);
        const uint8_t* body = data + offset + 8;
        const size_t available = size - offset - 8;
        if (std::memcmp(data + offset, "fmt ", 4) == 0) {
            if (chunkSize < 16 || chunkSize > available)
                return fail("fmt chunk is truncated");
            format = Le16(body);
            channels = Le16(body + 2);
            rate = Le32(body + 4);
            blockAlign = Le16(body + 12);
            bits = Le16(body + 14);
            if (format == WAVE_FORMAT_EXTENSIBLE) {
                if (chunkSize < 26)
                    return fail("extensible fmt chunk is truncated");
                // The real format code is the first two bytes of the sub-format field, at offset
                // 24, hence the minimum of 26 bytes above.
                format = Le16(body + 24);
            }
        } else if (std::memcmp(data + offset, "data", 4) == 0) {
            samples = body;
            sampleBytes = std::min<size_t>(chunkSize, available); // a short last chunk keeps what is there
            break;
        }
        if (chunkSize > available)
            return fail("chunk runs past the end of the file");
        // Chunks are padded to an even length: a 5-byte chunk moves the offset by 8 + 5 + 1 = 14.
        offset += 8 + chunkSize + (chunkSize & 1);
    }
    const bool isFloat = format == WAVE_FORMAT_IEEE_FLOAT;
    if (format != WAVE_FORMAT_PCM && !isFloat)
        return fail("only PCM and IEEE float WAV files are supported");
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return fail("unsupported sample size");
    // With the sample size already checked, this also guarantees a blockAlign of at least 1 for
    // the division below.
    if (channels == 0 || rate < 1000 || rate > 384000 || blockAlign != channels * (bits / 8))
        return fail("inconsistent fmt chunk");
    if (!samples)
        return fail("no data chunk");
    // An incomplete last frame is dropped: 1001 bytes at 4 bytes a frame give 250 frames.
    const size_t frames = sampleBytes / blockAlign;
    if (frames == 0)
        return fail("no samples");
    // A channel the file lacks falls back to the first one. Nothing in *out is touched before this
    // point, so a refused file leaves it as it was.
    const int picked = channel < channels ? channel : 0;
    out->dwSampleRate = rate;
    out->aSamples.resize(frames);
    for (size_t i = 0; i < frames; ++i)
        out->aSamples[i] = DecodeSample(samples + i * blockAlign + picked * (bits / 8), bits, isFloat);
    return true;
}

// The side matters only for WAV files and the seed only for noise. A null result means that no
// source was made; pstrError may be null.
std::unique_ptr<CSignalSource> CSignalSource::Create(const tagSIGNAL_SPEC& spec, int side, uint32_t noiseSeed,
                                                     std::string* pstrError)
{
    switch (spec.eKind) {
    case ESignalKind::Silence:
        return std::make_unique<CSilence>();
    case ESignalKind::Sine:
        return std::make_unique<CSine>(spec.dFrequencyHz, spec.dLevelDb);
    case ESignalKind::Noise:
        return std::make_unique<CNoise>(spec.dLevelDb, noiseSeed);
    case ESignalKind::WavFile: {
        std::ifstream file(spec.strWavPath, std::ios::binary);
        if (!file) {
            if (pstrError)
                *pstrError = "cannot open " + spec.strWavPath;
            return nullptr;
        }
        constexpr size_t MAX_WAV_BYTES = 256u << 20;
        std::vector<uint8_t> image;
        // Stream buffer iterators deliver the raw bytes; formatted extraction would skip those
        // that look like white space.
        image.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (image.size() > MAX_WAV_BYTES) {
            if (pstrError)
                *pstrError = spec.strWavPath + ": larger than 256 MiB";
            return nullptr;
        }
        tagWAV_CHANNEL channel;
        std::string why;
        if (!ParseWav(image.data(), image.size(), side, &channel, &why)) {
            if (pstrError)
                *pstrError = spec.strWavPath + ": " + why;
            return nullptr;
        }
        return std::make_unique<CWavSource>(std::move(channel));
    }
    }
    // Reached only for a kind outside the cases above; no error text is set.
    return nullptr;
}

} // namespace driver
