// Reads the PCM data of a RIFF WAVE file: finds the "fmt " and "data"
// chunks, checks the format, then reads the samples in order. Files are
// outside input: every chunk size is checked against the file, and a data
// chunk that claims more than the file holds is cut to what is there.
#pragma once

#include <mmreg.h>

#include <cstdint>
#include <functional>
#include <string>

struct tagWAV_LAYOUT {
    WAVEFORMATEX format{};   // always WAVE_FORMAT_PCM with cbSize 0
    uint64_t dataOffset = 0; // of the first sample, from the file's start
    uint64_t dataBytes = 0;  // whole frames only
};

class CWavFileReader {
public:
    // Reads `size` bytes at `offset`; false when they are not all there.
    typedef std::function<bool(uint64_t offset, void* buffer, size_t size)> ReadAt;

    // Why a file was refused, in words for the user.
    [[nodiscard]] static bool ParseLayout(const ReadAt& readAt, uint64_t fileSize, tagWAV_LAYOUT* layout,
                                          std::string* error);

    CWavFileReader() = default;
    ~CWavFileReader();
    CWavFileReader(const CWavFileReader&) = delete;
    CWavFileReader& operator=(const CWavFileReader&) = delete;

    enum class EOpenResult { Opened, Unreadable, NotPcmWave };
    // Opens a platform path ('\' or '/'); otherwise a message saying why:
    // the file cannot be read, or it is no 8/16/24/32-bit PCM WAVE file.
    [[nodiscard]] EOpenResult Open(const std::string& path, std::string* error);
    const tagWAV_LAYOUT& Layout() const { return m_layout; }
    // Reads up to `size` bytes of sample data (whole frames); 0 at the end,
    // -1 on a read error.
    long Read(void* buffer, size_t size);
    // Back to the first sample.
    void Rewind() { m_position = 0; }

private:
    int m_fd = -1;
    tagWAV_LAYOUT m_layout;
    uint64_t m_position = 0; // bytes of sample data read so far
};
