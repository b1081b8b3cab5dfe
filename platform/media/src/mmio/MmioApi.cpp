// Buffered reading of RIFF files (mmio): an open file keeps an MMIOINFO
// whose buffer pointers the caller may take over (mmioGetInfo), move along
// itself, refill (mmioAdvance) and hand back (mmioSetInfo), and chunk
// navigation over it (mmioDescend, mmioAscend). Files are outside input:
// every size read from one is checked before it moves a position.
#include <fileapi.h>
#include <winioctl.h>
#include <mmsystem.h>
#include <platform/kernel_object.h>
#include <winbase.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr FOURCC FOURCC_DOS = mmioFOURCC('D', 'O', 'S', ' ');
// File offsets are 32-bit LONGs.
constexpr long long MAX_OFFSET = 0x7FFFFFFF;

// One open file and its read state. When buffered, pchBuffer <= pchNext <= pchEndRead holds, and
// lBufOffset is the file offset of pchBuffer; without a buffer, lDiskOffset alone is the position.
// The object owns the file handle and closes it in its destructor. The size is taken once, at
// opening.
class CMmioFile final : public platform::KernelObject {
public:
    CMmioFile(HANDLE file, LONG size) : m_hFile(file), m_lSize(size) {}
    ~CMmioFile() override { CloseHandle(m_hFile); }

    // A buffer of our own (MMIO_ALLOCBUF) or the caller's.
    void UseBuffer(char* buffer, LONG size)
    {
        // A caller's buffer is used in place and is not freed here, so it must outlive the open
        // file. Our own lives in m_aBuffer, which must not be resized later because m_Info points
        // into it.
        if (!buffer) {
            m_aBuffer.assign(static_cast<size_t>(size), '\0');
            buffer = m_aBuffer.data();
        }
        // With all pointers equal the buffer counts as empty, so the first Read fills it and
        // opening reads nothing.
        m_Info.pchBuffer = m_Info.pchNext = m_Info.pchEndRead = m_Info.pchEndWrite = buffer;
        m_Info.cchBuffer = size;
    }
    bool IsBuffered() const { return m_Info.pchBuffer != nullptr; }
    MMIOINFO& Info() { return m_Info; }

    LONG Position() const
    {
        // With lBufOffset 4096 and pchNext 100 bytes into the buffer, the position is 4196. A
        // caller's own moves of pchNext therefore count as soon as they are handed back.
        return IsBuffered() ? m_Info.lBufOffset + static_cast<LONG>(m_Info.pchNext - m_Info.pchBuffer)
                            : m_Info.lDiskOffset;
    }

    // Fills the buffer from `position`; false on a read error.
    bool Fill(LONG position)
    {
        DWORD read = 0;
        // The state changes only after a successful read, so a failure leaves the old buffer and
        // position usable. At the end of the file the read succeeds with 0 bytes and leaves an
        // empty buffer.
        if (!ReadAt(position, m_Info.pchBuffer, static_cast<DWORD>(m_Info.cchBuffer), &read))
            return false;
        m_Info.lBufOffset = position;
        m_Info.pchNext = m_Info.pchBuffer;
        m_Info.pchEndRead = m_Info.pchBuffer + read;
        m_Info.lDiskOffset = position + static_cast<LONG>(read);
        return true;
    }

    LONG Read(char* out, LONG count)
    {
        // Returns the bytes copied, 0 at the end of the file, or -1 on an error. A request may
        // span several fills: with a 4096-byte buffer, 5000 bytes from offset 0 are copied as
        // 4096, then 904 after a refill at 4096.
        if (count < 0)
            return -1;
        if (!IsBuffered()) {
            DWORD read = 0;
            if (!ReadAt(m_Info.lDiskOffset, out, static_cast<DWORD>(count), &read))
                return -1;
            m_Info.lDiskOffset += static_cast<LONG>(read);
            return static_cast<LONG>(read);
        }
        LONG done = 0;
        while (done < count) {
            LONG available = static_cast<LONG>(m_Info.pchEndRead - m_Info.pchNext);
            if (available == 0) {
                // Here pchNext equals pchEndRead, so Position() is the first byte not yet
                // buffered. If an error follows some copied bytes, the short count is returned, as
                // those bytes have already been consumed.
                if (!Fill(Position()))
                    return done > 0 ? done : -1;
                available = static_cast<LONG>(m_Info.pchEndRead - m_Info.pchNext);
                if (available == 0)
                    break; // the end of the file
            }
            const LONG take = std::min(available, count - done);
            std::memcpy(out + done, m_Info.pchNext, static_cast<size_t>(take));
            m_Info.pchNext += take;
            done += take;
        }
        return done;
    }

    LONG Seek(LONG offset, int origin)
    {
        // An unknown origin gives base -1, which is refused below. SEEK_END counts from the size:
        // offset -10 in a 100-byte file gives 90.
        const long long base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? Position() : origin == SEEK_END ? m_lSize : -1;
        // Added in 64 bits so that a large offset cannot wrap before the range check. A target
        // past the file's end is allowed; reads there return 0 bytes.
        const long long target = base + offset;
        if (base < 0 || target < 0 || target > MAX_OFFSET)
            return -1;
        const LONG position = static_cast<LONG>(target);
        if (!IsBuffered()) {
            m_Info.lDiskOffset = position;
            return position;
        }
        const LONG buffered = static_cast<LONG>(m_Info.pchEndRead - m_Info.pchBuffer);
        // The upper bound is inclusive: with 4096 bytes buffered from offset 0, position 4096 just
        // puts pchNext at pchEndRead, and the next read refills from there. A seek within the
        // buffer does not touch the disk.
        if (position >= m_Info.lBufOffset && position <= m_Info.lBufOffset + buffered) {
            m_Info.pchNext = m_Info.pchBuffer + (position - m_Info.lBufOffset);
        } else {
            // Outside what is buffered: the next read fills from there.
            m_Info.lBufOffset = position;
            m_Info.pchNext = m_Info.pchEndRead = m_Info.pchBuffer;
        }
        return position;
    }

private:
    bool ReadAt(LONG position, void* out, DWORD count, DWORD* pRead)
    {
        *pRead = 0;
        // Reading at or past the end is success with no bytes. Callers tell the end of the file
        // from an error by this.
        if (position >= m_lSize)
            return true;
        // INVALID_SET_FILE_POINTER is 0xFFFFFFFF, above any position allowed here, so it can only
        // mean failure and needs no GetLastError check.
        if (SetFilePointer(m_hFile, position, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
            return false;
        return ReadFile(m_hFile, out, count, pRead, nullptr) != FALSE;
    }

    HANDLE m_hFile;
    LONG m_lSize;
    MMIOINFO m_Info{};
    std::vector<char> m_aBuffer;
};

// The returned reference keeps the file object alive for the length of the call, even if the
// handle is released meanwhile. An empty result is what the entry points below report as a bad
// handle.
std::shared_ptr<CMmioFile> Lookup(HMMIO hmmio)
{
    return platform::LookupHandleAs<CMmioFile>(reinterpret_cast<HANDLE>(hmmio));
}

// mmioOpenA can return only a handle or null, so the reason for a failure travels in wErrorRet
// when the caller passed a structure.
HMMIO Fail(LPMMIOINFO info, UINT error)
{
    if (info)
        info->wErrorRet = error;
    return nullptr;
}

DWORD LittleEndian(const char* bytes)
{
    // Copied rather than read through a cast pointer, since the header bytes need not be aligned
    // for a DWORD. The bytes 24 08 00 00 (hex) give 0x0824, or 2084.
    DWORD value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Checks a structure handed back by the caller: it must name the same buffer, and pchNext must lie
// in the filled part. pchNext equal to pchEndRead is valid and means that everything was consumed.
bool TakesPointer(const MMIOINFO& own, const MMIOINFO& given)
{
    return given.pchBuffer == own.pchBuffer && given.pchNext >= own.pchBuffer && given.pchNext <= own.pchEndRead;
}

} // namespace

extern "C" HMMIO WINAPI mmioOpenA(LPSTR pszFileName, LPMMIOINFO pmmioinfo, DWORD fdwOpen)
{
    if (fdwOpen & (MMIO_PARSE | MMIO_DELETE | MMIO_EXIST | MMIO_GETTEMP))
        return Fail(pmmioinfo, MMSYSERR_INVALFLAG);
    if ((fdwOpen & MMIO_RWMODE) != MMIO_READ || (fdwOpen & MMIO_CREATE))
        return Fail(pmmioinfo, MMIOERR_CANNOTWRITE);
    if (pmmioinfo && (pmmioinfo->pIOProc || (pmmioinfo->fccIOProc != 0 && pmmioinfo->fccIOProc != FOURCC_DOS)))
        return Fail(pmmioinfo, MMIOERR_CANNOTOPEN); // only files on disk are offered
    if (!pszFileName || !*pszFileName)
        return Fail(pmmioinfo, MMIOERR_FILENOTFOUND);
    HANDLE file = CreateFileA(pszFileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return Fail(pmmioinfo, error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? MMIOERR_FILENOTFOUND
                                                                                             : MMIOERR_CANNOTOPEN);
    }
    DWORD high = 0;
    const DWORD low = GetFileSize(file, &high);
    // A low half of INVALID_FILE_SIZE is an error only if GetLastError says so. Files above
    // 0x7FFFFFFF bytes are refused because positions are LONGs. No object owns the handle yet, so
    // this path closes it itself.
    if ((low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) || high != 0 || low > MAX_OFFSET) {
        CloseHandle(file);
        return Fail(pmmioinfo, MMIOERR_CANNOTOPEN);
    }
    auto object = std::make_shared<CMmioFile>(file, static_cast<LONG>(low));
    // MMIO_ALLOCBUF wins over a buffer in the structure, and then cchBuffer only gives the size,
    // or the default if it is not positive. A caller's buffer needs both a pointer and a positive
    // size. In the remaining cases the file stays unbuffered.
    const LONG wanted = pmmioinfo && pmmioinfo->cchBuffer > 0 ? pmmioinfo->cchBuffer : MMIO_DEFAULTBUFFER;
    if (pmmioinfo && pmmioinfo->pchBuffer && pmmioinfo->cchBuffer > 0 && !(fdwOpen & MMIO_ALLOCBUF))
        object->UseBuffer(pmmioinfo->pchBuffer, pmmioinfo->cchBuffer);
    else if (fdwOpen & MMIO_ALLOCBUF)
        object->UseBuffer(nullptr, wanted);
    object->Info().dwFlags = fdwOpen;
    HMMIO handle = reinterpret_cast<HMMIO>(platform::RegisterHandle(object));
    // The handle exists only after registration, so it is stored afterwards; mmioGetInfo then
    // copies it out with the rest.
    object->Info().hmmio = handle;
    if (pmmioinfo)
        pmmioinfo->wErrorRet = 0;
    return handle;
}

extern "C" MMRESULT WINAPI mmioClose(HMMIO hmmio, UINT)
{
    if (!Lookup(hmmio))
        return MMSYSERR_INVALHANDLE;
    // This gives up the handle's reference. The file itself is closed when the last reference to
    // the object goes.
    platform::ReleaseHandle(reinterpret_cast<HANDLE>(hmmio));
    return MMSYSERR_NOERROR;
}

extern "C" LONG WINAPI mmioRead(HMMIO hmmio, HPSTR pch, LONG cch)
{
    const auto file = Lookup(hmmio);
    if (!file || (!pch && cch > 0))
        return -1;
    return file->Read(pch, cch);
}

extern "C" LONG WINAPI mmioSeek(HMMIO hmmio, LONG lOffset, int iOrigin)
{
    const auto file = Lookup(hmmio);
    return file ? file->Seek(lOffset, iOrigin) : -1;
}

extern "C" MMRESULT WINAPI mmioGetInfo(HMMIO hmmio, LPMMIOINFO pmmioinfo, UINT)
{
    const auto file = Lookup(hmmio);
    if (!file)
        return MMSYSERR_INVALHANDLE;
    // The copied structure points into the live buffer, not into a copy of the data. A later Fill
    // overwrites what those pointers show, so the caller must fetch the information again or use
    // the copy mmioAdvance returns.
    if (!pmmioinfo)
        return MMSYSERR_INVALPARAM;
    *pmmioinfo = file->Info();
    return MMSYSERR_NOERROR;
}

extern "C" MMRESULT WINAPI mmioSetInfo(HMMIO hmmio, LPCMMIOINFO pmmioinfo, UINT)
{
    const auto file = Lookup(hmmio);
    if (!file)
        return MMSYSERR_INVALHANDLE;
    if (!pmmioinfo || (file->IsBuffered() && !TakesPointer(file->Info(), *pmmioinfo)))
        return MMSYSERR_INVALPARAM;
    // Only pchNext is taken over; changes to other fields are ignored. For an unbuffered file
    // there is nothing to take, and the call succeeds.
    if (file->IsBuffered())
        file->Info().pchNext = pmmioinfo->pchNext;
    return MMSYSERR_NOERROR;
}

extern "C" MMRESULT WINAPI mmioAdvance(HMMIO hmmio, LPMMIOINFO pmmioinfo, UINT fuAdvance)
{
    const auto file = Lookup(hmmio);
    if (!file)
        return MMSYSERR_INVALHANDLE;
    if (!file->IsBuffered())
        return MMIOERR_UNBUFFERED;
    if (fuAdvance != MMIO_READ)
        return MMIOERR_CANNOTWRITE; // files here are opened for reading
    // The caller's pchNext must be taken before the refill, since Fill starts at Position().
    // Unread bytes are not lost: with pchNext at 4000 of 4096, the refill starts at file offset
    // 4000 and those 96 bytes come first in the new buffer.
    if (pmmioinfo) {
        if (!TakesPointer(file->Info(), *pmmioinfo))
            return MMSYSERR_INVALPARAM;
        file->Info().pchNext = pmmioinfo->pchNext;
    }
    // At the end of the file this still succeeds; the caller sees the end by pchNext being equal
    // to pchEndRead.
    if (!file->Fill(file->Position()))
        return MMIOERR_CANNOTREAD;
    if (pmmioinfo)
        *pmmioinfo = file->Info();
    return MMSYSERR_NOERROR;
}

extern "C" MMRESULT WINAPI mmioDescend(HMMIO hmmio, LPMMCKINFO pmmcki, const MMCKINFO* pmmckiParent, UINT fuDescend)
{
    // Searches forward from the current position among chunks on one level, without entering those
    // it skips. On success the position is at the chunk's data, or just after the form type for
    // RIFF and LIST. A failed search leaves pmmcki unchanged but may have moved the position.
    const auto file = Lookup(hmmio);
    if (!file)
        return MMSYSERR_INVALHANDLE;
    if (!pmmcki)
        return MMSYSERR_INVALPARAM;
    const UINT find = fuDescend & (MMIO_FINDCHUNK | MMIO_FINDRIFF | MMIO_FINDLIST);
    // Clearing the lowest set bit leaves something only if two or more were set, so at most one
    // kind of search is accepted: 0x30 & 0x2F is 0x20, while 0x20 & 0x1F is 0.
    if (find & (find - 1))
        return MMSYSERR_INVALFLAG;
    const FOURCC wantedId = pmmcki->ckid;
    const FOURCC wantedType = pmmcki->fccType;
    // Only the parent's data is searched, and never past the file's end.
    long long end = MAX_OFFSET;
    // Summed in 64 bits, because cksize comes from the file and may be as large as 0xFFFFFFFF.
    if (pmmckiParent)
        end = static_cast<long long>(pmmckiParent->dwDataOffset) + pmmckiParent->cksize;
    for (;;) {
        const long long start = file->Position();
        // The whole 8-byte header must fit in the parent. With parent data at 20 and size 100, the
        // end is 120 and the last possible start is 112.
        if (start + 8 > end)
            return MMIOERR_CHUNKNOTFOUND;
        char header[12];
        if (file->Read(header, 8) != 8)
            return MMIOERR_CHUNKNOTFOUND;
        MMCKINFO chunk{};
        chunk.ckid = LittleEndian(header);
        chunk.cksize = LittleEndian(header + 4);
        chunk.dwDataOffset = static_cast<DWORD>(start + 8);
        const bool container = chunk.ckid == FOURCC_RIFF || chunk.ckid == FOURCC_LIST;
        // Only RIFF and LIST carry a four-byte type after the header. It is part of cksize, so
        // dwDataOffset stays at start + 8, before the type.
        if (container) {
            if (file->Read(header + 8, 4) != 4)
                return MMIOERR_CHUNKNOTFOUND;
            chunk.fccType = LittleEndian(header + 8);
        }
        const bool match = find == 0 || (find == MMIO_FINDCHUNK && chunk.ckid == wantedId) ||
                           (find == MMIO_FINDRIFF && chunk.ckid == FOURCC_RIFF && chunk.fccType == wantedType) ||
                           (find == MMIO_FINDLIST && chunk.ckid == FOURCC_LIST && chunk.fccType == wantedType);
        if (match) {
            *pmmcki = chunk;
            return MMSYSERR_NOERROR;
        }
        // On to the next chunk: data and the pad byte of an odd size.
        const long long next = start + 8 + static_cast<long long>(chunk.cksize) + (chunk.cksize & 1);
        // The next position is counted from start, so the type bytes already read for a container
        // do not matter. A chunk at 12 with size 5 leads to 12 + 8 + 5 + 1 = 26. Each round moves
        // on by at least 8 bytes, so the loop ends even on zero-sized chunks.
        if (next > MAX_OFFSET || file->Seek(static_cast<LONG>(next), SEEK_SET) < 0)
            return MMIOERR_CHUNKNOTFOUND;
    }
}

extern "C" MMRESULT WINAPI mmioAscend(HMMIO hmmio, LPMMCKINFO pmmcki, UINT)
{
    const auto file = Lookup(hmmio);
    if (!file)
        return MMSYSERR_INVALHANDLE;
    if (!pmmcki)
        return MMSYSERR_INVALPARAM;
    // Computed from the chunk alone, so it works wherever the position is now. Data at 20 with
    // size 7 leads to 28, past the pad byte. The structure must be as mmioDescend filled it.
    const long long next = static_cast<long long>(pmmcki->dwDataOffset) + pmmcki->cksize + (pmmcki->cksize & 1);
    if (next > MAX_OFFSET || file->Seek(static_cast<LONG>(next), SEEK_SET) < 0)
        return MMIOERR_CANNOTSEEK;
    return MMSYSERR_NOERROR;
}
