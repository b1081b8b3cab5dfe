/*
 * Finds the PCM samples in a RIFF WAVE file and serves them in whole blocks. Open() checks the
 * file through ParseLayout(), which walks the chunks with a read callback and yields a format and
 * a data range. They replace the reader's previous file only on success. Read() then moves
 * m_position through that range with pread, so the descriptor's own offset plays no part.
 */
#include <platform/CWavFileReader.h>

#include <platform/path.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

#define WAVE_FORMAT_EXTENSIBLE 0xFFFE

// The subformat of an extensible format block whose samples are PCM.
constexpr BYTE PCM_SUBFORMAT[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                    0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Builds the value byte by byte, so neither the host's byte order nor the alignment of p matters:
// 44 AC 00 00 gives 44100.
uint32_t Le32(const BYTE* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint16_t Le16(const BYTE* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

bool ParseFormat(const BYTE* chunk, uint32_t size, WAVEFORMATEX* format, std::string* error)
{
    if (size < 16) {
        *error = "the format chunk is too short";
        return false;
    }
    WORD tag = Le16(chunk);
    if (tag == WAVE_FORMAT_EXTENSIBLE) {
        // The compare covers bytes 24 to 39, so the chunk must hold at least 40 bytes first.
        if (size < 40 || std::memcmp(chunk + 24, PCM_SUBFORMAT, sizeof PCM_SUBFORMAT) != 0) {
            *error = "the samples are not PCM";
            return false;
        }
        tag = WAVE_FORMAT_PCM;
    }
    if (tag != WAVE_FORMAT_PCM) {
        *error = "the samples are not PCM (format tag " + std::to_string(tag) + ")";
        return false;
    }
    format->wFormatTag = WAVE_FORMAT_PCM;
    format->nChannels = Le16(chunk + 2);
    format->nSamplesPerSec = Le32(chunk + 4);
    format->wBitsPerSample = Le16(chunk + 14);
    format->cbSize = 0;
    const WORD bits = format->wBitsPerSample;
    if (format->nChannels == 0 || format->nSamplesPerSec == 0 || (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        *error = "the format chunk names no usable channel count, rate or sample size";
        return false;
    }
    // Computed rather than trusted: the file's own block align may be wrong.
    const uint32_t blockAlign = static_cast<uint32_t>(format->nChannels) * (bits / 8u);
    // nBlockAlign has 16 bits: 65535 channels of 8 bits still fit, while 32768 channels of 16 bits
    // give 65536 and are refused.
    if (blockAlign > 0xFFFF) {
        *error = "too many channels";
        return false;
    }
    format->nBlockAlign = static_cast<WORD>(blockAlign);
    format->nAvgBytesPerSec = format->nSamplesPerSec * blockAlign;
    return true;
}

} // namespace

bool CWavFileReader::ParseLayout(const ReadAt& readAt, uint64_t fileSize, tagWAV_LAYOUT* layout, std::string* error)
{
    BYTE header[12];
    if (fileSize < sizeof header || !readAt(0, header, sizeof header) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        *error = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    uint64_t offset = sizeof header;
    // A chunk header takes 8 bytes; a shorter tail ends the walk and is reported as missing data
    // or a missing format.
    while (offset + 8 <= fileSize) {
        BYTE chunkHeader[8];
        if (!readAt(offset, chunkHeader, sizeof chunkHeader))
            break;
        const uint32_t chunkSize = Le32(chunkHeader + 4);
        const uint64_t body = offset + 8;
        if (std::memcmp(chunkHeader, "fmt ", 4) == 0) {
            // Checked before the read, because the chunk must fit the fixed buffer below as well
            // as the file.
            if (chunkSize > 4096 || body + chunkSize > fileSize) {
                *error = "the format chunk is damaged";
                return false;
            }
            BYTE chunk[4096];
            if (!readAt(body, chunk, chunkSize) || !ParseFormat(chunk, chunkSize, &layout->format, error)) {
                // ParseFormat() sets a reason of its own, so an empty one means that readAt
                // failed. This needs the caller to pass in an empty string, as Open() does.
                if (error->empty())
                    *error = "the format chunk cannot be read";
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(chunkHeader, "data", 4) == 0) {
            if (!haveFormat) {
                *error = "the sample data comes before the format chunk";
                return false;
            }
            const uint64_t available = fileSize - body;
            // A declared size that runs past the end of the file is cut to what is there, then to
            // whole blocks: 1003 bytes left with 4-byte blocks give 1000.
            const uint64_t bytes = chunkSize < available ? chunkSize : available;
            layout->dataOffset = body;
            layout->dataBytes = bytes - bytes % layout->format.nBlockAlign;
            return true;
        }
        // Chunks are padded to an even length.
        offset = body + chunkSize + (chunkSize & 1u);
    }
    *error = haveFormat ? "the file has no sample data" : "the file has no format chunk";
    return false;
}

CWavFileReader::~CWavFileReader()
{
    if (m_fd >= 0)
        close(m_fd);
}

CWavFileReader::EOpenResult CWavFileReader::Open(const std::string& path, std::string* error)
{
    const std::string hostPath = platform::path::ToHost(path);
    const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot open " + path + ": " + std::strerror(errno);
        return EOpenResult::Unreadable;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = path + " is not a file";
        close(fd);
        return EOpenResult::Unreadable;
    }
    const ReadAt readAt = [fd](uint64_t offset, void* buffer, size_t size) {
        // A short read counts as a failure, so ParseLayout() does not go on with a partly filled
        // buffer.
        return pread(fd, buffer, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
    };
    tagWAV_LAYOUT layout;
    std::string reason;
    if (!ParseLayout(readAt, static_cast<uint64_t>(info.st_size), &layout, &reason)) {
        *error = path + ": " + reason;
        close(fd);
        return EOpenResult::NotPcmWave;
    }
    // The old file is closed only here, after the new one has passed, so a failed Open() leaves
    // the earlier file and its position as they were.
    if (m_fd >= 0)
        close(m_fd);
    m_fd = fd;
    m_layout = layout;
    m_position = 0;
    return EOpenResult::Opened;
}

// Returns the bytes read, 0 at the end of the data or when size is below one block, and -1 on
// failure or with no file open. The position moves only on success, and by whole blocks.
long CWavFileReader::Read(void* buffer, size_t size)
{
    if (m_fd < 0)
        return -1;
    const uint64_t left = m_layout.dataBytes - m_position;
    size_t wanted = size < left ? size : static_cast<size_t>(left);
    wanted -= wanted % m_layout.format.nBlockAlign;
    size_t done = 0;
    while (done < wanted) {
        const ssize_t got = pread(m_fd, static_cast<BYTE*>(buffer) + done, wanted - done,
                                  static_cast<off_t>(m_layout.dataOffset + m_position + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return -1; // the file shrank or failed under us
        done += static_cast<size_t>(got);
    }
    m_position += done;
    return static_cast<long>(done);
}
