// A WAVE reader written against mmio as a program of the system reads its
// test sound: open buffered, descend into RIFF/WAVE, find "fmt " (PCM: 18
// bytes with cbSize 0; other tags: 18 + cbSize bytes), ascend, then find
// "data" after the form type and read it through the I/O buffer directly
// (mmioGetInfo, mmioAdvance, mmioSetInfo). Shared by the mmio tests and
// fuzz targets.
#pragma once

#include <mmsystem.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace media_test {

// Writes a fuzz input to this process's scratch file and returns its path;
// empty when it cannot be written.
inline std::string WriteFuzzFile(const char* stem, const uint8_t* data, size_t size)
{
    const std::string path = "/tmp/" + std::string(stem) + "-" + std::to_string(getpid()) + ".wav";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return {};
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written ? path : std::string();
}

class CMmioWaveReader {
public:
    ~CMmioWaveReader() { Close(); }

    bool Open(const char* path)
    {
        Close();
        m_hFile = mmioOpenA(const_cast<LPSTR>(path), nullptr, MMIO_ALLOCBUF | MMIO_READ);
        if (!m_hFile)
            return false;
        if (mmioDescend(m_hFile, &m_Riff, nullptr, 0) != 0 || m_Riff.ckid != FOURCC_RIFF ||
            m_Riff.fccType != mmioFOURCC('W', 'A', 'V', 'E'))
            return Fail();
        MMCKINFO chunk{};
        chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
        if (mmioDescend(m_hFile, &chunk, &m_Riff, MMIO_FINDCHUNK) != 0 || chunk.cksize < 16)
            return Fail();
        WAVEFORMATEX head{};
        if (mmioRead(m_hFile, reinterpret_cast<HPSTR>(&head), 16) != 16)
            return Fail();
        WORD extra = 0;
        if (head.wFormatTag != WAVE_FORMAT_PCM && mmioRead(m_hFile, reinterpret_cast<HPSTR>(&extra), 2) != 2)
            return Fail();
        m_aFormat.assign(sizeof(WAVEFORMATEX) + extra, 0);
        head.cbSize = extra;
        std::memcpy(m_aFormat.data(), &head, sizeof head);
        if (extra && mmioRead(m_hFile, reinterpret_cast<HPSTR>(m_aFormat.data() + sizeof head), extra) != extra)
            return Fail();
        if (mmioAscend(m_hFile, &chunk, 0) != 0)
            return Fail();
        return Reset() || Fail();
    }

    bool Reset()
    {
        if (mmioSeek(m_hFile, static_cast<LONG>(m_Riff.dwDataOffset + 4), SEEK_SET) < 0)
            return false;
        m_Data.ckid = mmioFOURCC('d', 'a', 't', 'a');
        return mmioDescend(m_hFile, &m_Data, &m_Riff, MMIO_FINDCHUNK) == 0;
    }

    // Up to `size` bytes of the data that is left; false when the buffer
    // ran dry before the chunk said it would.
    bool Read(UINT size, BYTE* out, UINT* read)
    {
        *read = 0;
        MMIOINFO info{};
        if (mmioGetInfo(m_hFile, &info, 0) != 0)
            return false;
        const UINT count = size < m_Data.cksize ? size : m_Data.cksize;
        m_Data.cksize -= count;
        for (UINT i = 0; i < count; ++i) {
            if (info.pchNext == info.pchEndRead) {
                if (mmioAdvance(m_hFile, &info, MMIO_READ) != 0 || info.pchNext == info.pchEndRead)
                    return false;
            }
            out[i] = static_cast<BYTE>(*info.pchNext++);
            ++*read;
        }
        return mmioSetInfo(m_hFile, &info, 0) == 0;
    }

    void Close()
    {
        if (m_hFile)
            mmioClose(m_hFile, 0);
        m_hFile = nullptr;
    }

    const WAVEFORMATEX* Format() const
    {
        return m_aFormat.empty() ? nullptr : reinterpret_cast<const WAVEFORMATEX*>(m_aFormat.data());
    }
    size_t FormatSize() const { return m_aFormat.size(); }
    DWORD DataLeft() const { return m_Data.cksize; }

private:
    bool Fail()
    {
        m_aFormat.clear();
        Close();
        return false;
    }

    HMMIO m_hFile = nullptr;
    std::vector<BYTE> m_aFormat;
    MMCKINFO m_Riff{};
    MMCKINFO m_Data{};
};

} // namespace media_test
