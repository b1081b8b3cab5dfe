// Small WAVE files for the media tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace media_test {

// Appends the low `bytes` bytes of value, lowest first, and drops the rest: 44100 (0xAC44) in two
// bytes becomes 44 AC.
inline void PutLe(std::string* out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A "fmt " chunk body for PCM.
inline std::string PcmFormat(int channels, int rate, int bits)
{
    std::string chunk;
    PutLe(&chunk, 1, 2);
    PutLe(&chunk, static_cast<uint32_t>(channels), 2);
    PutLe(&chunk, static_cast<uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame: stereo 16-bit at 44100 gives 176400 and 4.
    PutLe(&chunk, static_cast<uint32_t>(rate * channels * bits / 8), 4);
    PutLe(&chunk, static_cast<uint32_t>(channels * bits / 8), 2);
    PutLe(&chunk, static_cast<uint32_t>(bits), 2);
    return chunk;
}

// The id must have at least four characters. claimedSize lets a test lie about the length;
// UINT32_MAX stands for the real size and so cannot itself be claimed.
inline std::string Chunk(const char* id, const std::string& body, uint32_t claimedSize = UINT32_MAX)
{
    std::string chunk(id, 4);
    PutLe(&chunk, claimedSize == UINT32_MAX ? static_cast<uint32_t>(body.size()) : claimedSize, 4);
    chunk += body;
    // RIFF chunks start at even offsets. The pad byte is not counted in the size: "abc" is stored
    // as size 3 but takes 12 bytes with its header.
    if (body.size() % 2)
        chunk.push_back('\0');
    return chunk;
}

// The size leaves out the 8 bytes of id and size but counts "WAVE", so an empty form has size 4.
inline std::string Riff(const std::string& chunks)
{
    std::string file = "RIFF";
    PutLe(&file, static_cast<uint32_t>(4 + chunks.size()), 4);
    return file + "WAVE" + chunks;
}

// Copies the samples in the host's byte order, which matches the file format on little-endian
// machines.
inline std::string Samples(const std::vector<int16_t>& samples)
{
    return std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
}

// The temporary stream closes at the end of the statement, so the file is complete when a test
// opens it.
inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace media_test
