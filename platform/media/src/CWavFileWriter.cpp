/*
 * Writes received PCM to a WAV file by way of a partial file that is renamed at the end. Active()
 * calls BeginFile(), which writes a header with a zero length, and then starts the queue, whose
 * callback appends the data. EndOfStream() and Inactive() let the queue empty before FinishFile()
 * rewrites the header, syncs and renames, while a failed queue makes Inactive() call
 * AbandonFile(). The steps share m_fd: below zero no file is open, and finishing or abandoning
 * again does nothing.
 */
#include "CWavFileWriter.h"

#include <MediaText.h>
#include <platform/path.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// RIFF header, "fmt " chunk with the 16-byte PCM format, "data" header.
constexpr size_t WAV_HEADER_BYTES = 44;
// 4194304 bytes, or about 24 seconds of 16-bit stereo at 44.1 kHz.
constexpr uint64_t WRITEBACK_CHUNK_BYTES = 4u << 20;
// The 32-bit RIFF size counts the data plus the 36 header bytes that follow it, which leaves
// 4294967295 - 36 = 4294967259 bytes for data.
constexpr uint64_t WAV_MAX_DATA_BYTES = 0xFFFFFFFFull - (WAV_HEADER_BYTES - 8);

void PutLe32(BYTE* p, uint32_t value)
{
    p[0] = static_cast<BYTE>(value);
    p[1] = static_cast<BYTE>(value >> 8);
    p[2] = static_cast<BYTE>(value >> 16);
    p[3] = static_cast<BYTE>(value >> 24);
}

void PutLe16(BYTE* p, uint16_t value)
{
    p[0] = static_cast<BYTE>(value);
    p[1] = static_cast<BYTE>(value >> 8);
}

// Used twice per file: BeginFile() passes 0 to reserve the space, FinishFile() the real count. For
// 1000 data bytes, offset 4 holds 1036 and offset 40 holds 1000.
void BuildHeader(const WAVEFORMATEX& format, uint32_t dataBytes, BYTE* header)
{
    std::memcpy(header, "RIFF", 4);
    PutLe32(header + 4, static_cast<uint32_t>(WAV_HEADER_BYTES - 8) + dataBytes);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    PutLe32(header + 16, 16);
    PutLe16(header + 20, WAVE_FORMAT_PCM);
    PutLe16(header + 22, format.nChannels);
    PutLe32(header + 24, format.nSamplesPerSec);
    PutLe32(header + 28, format.nAvgBytesPerSec);
    PutLe16(header + 32, format.nBlockAlign);
    PutLe16(header + 34, format.wBitsPerSample);
    std::memcpy(header + 36, "data", 4);
    PutLe32(header + 40, dataBytes);
}

// Call it right after the failure, before another system call can change errno.
HRESULT FromErrno()
{
    return errno == ENOSPC ? STG_E_MEDIUMFULL : HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
}

// pwrite may take fewer bytes than asked, so the loop goes on from where it stopped and retries
// after a signal. The explicit offset lets FinishFile() rewrite the header without seeking.
bool WriteAll(int fd, const BYTE* data, size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t written = pwrite(fd, data, size, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
        offset += written;
    }
    return true;
}

void SyncFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // A bare name lies in the current folder. For "/a.wav" the slash is at 0, and cutting there
    // would leave an empty path, hence the separate "/" case.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

} // namespace

// --- Input pin ---

CWavWriterPin::CWavWriterPin(CWavFileWriter* pFilter, CCritSec* pLock, HRESULT* phr)
    : CBaseInputPin("WAV writer pin", pFilter, pLock, phr, u"Input")
    , m_pWriter(pFilter)
{
}

HRESULT CWavWriterPin::CheckMediaType(const CMediaType* pmt)
{
    if (!IsEqualGUID(pmt->majortype, MEDIATYPE_Audio) || !IsEqualGUID(pmt->subtype, MEDIASUBTYPE_PCM) ||
        !IsEqualGUID(pmt->formattype, FORMAT_WaveFormatEx) || pmt->cbFormat < 16 || !pmt->pbFormat)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const WAVEFORMATEX format = WaveFormatOf(*pmt);
    // BuildHeader() copies these fields unchanged, so they must agree with each other: 16-bit
    // stereo needs a block align of 2 * 16 / 8 = 4.
    const bool sane = format.wFormatTag == WAVE_FORMAT_PCM && format.nChannels > 0 && format.nSamplesPerSec > 0 &&
                      format.wBitsPerSample % 8 == 0 && format.wBitsPerSample > 0 &&
                      format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8;
    return sane ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CWavWriterPin::Active()
{
    WAVEFORMATEX format = WaveFormatOf(m_mt);
    format.cbSize = 0;
    // The file must be open before the queue starts, because AppendData() refuses data without
    // one.
    const HRESULT hr = m_pWriter->BeginFile(format);
    if (FAILED(hr))
        return hr;
    CWavFileWriter* writer = m_pWriter;
    m_queue.Start([writer](IMediaSample* sample) {
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        const HRESULT hr = writer->AppendData(data, static_cast<size_t>(sample->GetActualDataLength()));
        if (FAILED(hr))
            writer->NotifyEvent(EC_ERRORABORT, hr, 0);
        return hr;
    });
    return S_OK;
}

HRESULT CWavWriterPin::Inactive()
{
    CBaseInputPin::Inactive();
    // Waits for a Receive() or EndOfStream() in progress, so that no sample is pushed while the
    // queue is being stopped.
    CAutoLock lock(&m_csReceive);
    // Stopping before the end of the stream keeps what arrived, as a whole
    // file; after a write error there is no whole file to keep.
    if (FAILED(m_queue.Stop()) || m_bRunTimeError) {
        // The callback has already told the graph about a failed write, so the stop itself reports
        // success.
        m_pWriter->AbandonFile();
        return S_OK;
    }
    return m_pWriter->FinishFile();
}

STDMETHODIMP CWavWriterPin::Receive(IMediaSample* pSample)
{
    CAutoLock lock(&m_csReceive);
    const HRESULT hr = CBaseInputPin::Receive(pSample);
    // The base class answers S_FALSE during a flush; such a sample must not reach the queue.
    if (hr != S_OK)
        return hr;
    return m_queue.Push(pSample);
}

// The base class enters the flushing state first, so Receive() turns later samples away while the
// queued ones are written.
STDMETHODIMP CWavWriterPin::BeginFlush()
{
    // What was received stays in the file, as when it was written at once.
    const HRESULT hr = CBaseInputPin::BeginFlush();
    (void)m_queue.Drain();
    return hr;
}

STDMETHODIMP CWavWriterPin::EndOfStream()
{
    CAutoLock lock(&m_csReceive);
    const HRESULT streaming = CheckStreaming();
    if (streaming != S_OK)
        return streaming;
    // The queue's callback uses m_fd and raises m_dataBytes, so it must be done before
    // FinishFile() puts that count in the header and closes the file.
    const HRESULT written = m_queue.Drain();
    if (FAILED(written))
        return written; // reported by the queue when the write failed
    const HRESULT hr = m_pWriter->FinishFile();
    if (FAILED(hr)) {
        // From here CheckStreaming() turns away further samples.
        m_bRunTimeError = TRUE;
        m_pWriter->NotifyEvent(EC_ERRORABORT, hr, 0);
        return hr;
    }
    // Sent after the rename, so an application that hears it finds the whole file under its final
    // name.
    m_pWriter->NotifyEvent(EC_COMPLETE, S_OK, 0);
    return S_OK;
}

// --- Filter ---

CUnknown* CWavFileWriter::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    return new CWavFileWriter(pUnk, phr);
}

CWavFileWriter::CWavFileWriter(LPUNKNOWN pUnk, HRESULT* phr)
    : CBaseFilter("WAV file writer", pUnk, &m_csFilter, CLSID_WavFileWriter)
    , m_pPin(new CWavWriterPin(this, &m_csFilter, phr))
{
}

CWavFileWriter::~CWavFileWriter()
{
    AbandonFile();
    delete m_pPin;
}

STDMETHODIMP CWavFileWriter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (IsEqualGUID(riid, IID_IFileSinkFilter))
        return GetInterface(static_cast<IFileSinkFilter*>(this), ppv);
    if (IsEqualGUID(riid, IID_IAMFilterMiscFlags))
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CWavFileWriter::SetFileName(LPCOLESTR pszFileName, const AM_MEDIA_TYPE*)
{
    if (!pszFileName)
        return E_POINTER;
    CAutoLock lock(&m_csFilter);
    if (!IsStopped())
        return VFW_E_WRONG_STATE;
    const std::string path = platform::media::NarrowText(pszFileName);
    if (path.empty())
        return E_INVALIDARG;
    m_fileName = pszFileName;
    m_hostPath = platform::path::ToHost(path);
    return S_OK;
}

STDMETHODIMP CWavFileWriter::GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt)
{
    if (!ppszFileName)
        return E_POINTER;
    CAutoLock lock(&m_csFilter);
    *ppszFileName = nullptr;
    if (m_fileName.empty())
        return E_FAIL;
    *ppszFileName = platform::media::TaskMemText(m_fileName);
    if (!*ppszFileName)
        return E_OUTOFMEMORY;
    // No media type is kept for the file, so the caller gets a zeroed one with no format block to
    // free.
    if (pmt)
        *pmt = AM_MEDIA_TYPE{};
    return S_OK;
}

HRESULT CWavFileWriter::BeginFile(const WAVEFORMATEX& format)
{
    if (m_hostPath.empty())
        return E_UNEXPECTED; // no file name set
    // Removes an unfinished earlier file, whose descriptor and name would otherwise be overwritten
    // below and lost.
    AbandonFile();
    // mkstemp replaces the six X in this string with the name it chose. Staying in the target's
    // folder matters because rename() cannot cross file systems.
    std::string partial = m_hostPath + ".partial-XXXXXX";
    const int fd = mkstemp(partial.data());
    if (fd < 0)
        return HRESULT_FROM_WIN32(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
    // mkstemp makes the file private; the result is an ordinary file.
    fchmod(fd, 0644);
    BYTE header[WAV_HEADER_BYTES];
    BuildHeader(format, 0, header);
    if (!WriteAll(fd, header, sizeof header, 0)) {
        // Taken before close() and unlink(), which may change errno.
        const HRESULT hr = FromErrno();
        close(fd);
        unlink(partial.c_str());
        return hr;
    }
    // The members are set once the header is written, so a failed start leaves no file open.
    m_fd = fd;
    m_partialPath = partial;
    m_format = format;
    m_dataBytes = 0;
    m_flushStartedBytes = 0;
    return S_OK;
}

HRESULT CWavFileWriter::AppendData(const BYTE* data, size_t size)
{
    if (m_fd < 0)
        return E_UNEXPECTED;
    // Refuses the whole block, which keeps m_dataBytes within 32 bits for the cast in
    // FinishFile().
    if (m_dataBytes + size > WAV_MAX_DATA_BYTES)
        return STG_E_MEDIUMFULL;
    if (!WriteAll(m_fd, data, size, static_cast<off_t>(WAV_HEADER_BYTES + m_dataBytes)))
        return FromErrno();
    m_dataBytes += size;
    // Start the disk writing of what is complete as the stream goes, so the
    // flush that makes the finished file durable has little left to wait for.
    if (m_dataBytes - m_flushStartedBytes >= WRITEBACK_CHUNK_BYTES) {
        // This flag starts the write-out without waiting for it; durability still comes from the
        // fsync in FinishFile().
        sync_file_range(m_fd, static_cast<off_t>(WAV_HEADER_BYTES + m_flushStartedBytes),
                        static_cast<off_t>(m_dataBytes - m_flushStartedBytes), SYNC_FILE_RANGE_WRITE);
        m_flushStartedBytes = m_dataBytes;
    }
    return S_OK;
}

HRESULT CWavFileWriter::FinishFile()
{
    if (m_fd < 0)
        return S_FALSE; // finished already (end of stream, then stop)
    BYTE header[WAV_HEADER_BYTES];
    BuildHeader(m_format, static_cast<uint32_t>(m_dataBytes), header);
    HRESULT hr = S_OK;
    // Header and data must reach the disk before the rename, or a crash could leave the final name
    // on an incomplete file.
    if (!WriteAll(m_fd, header, sizeof header, 0) || fsync(m_fd) != 0)
        hr = FromErrno();
    // close() can report a late write error; an earlier failure keeps its own code.
    if (close(m_fd) != 0 && SUCCEEDED(hr))
        hr = FromErrno();
    // Reset even after a failure, so that later calls do not use the closed descriptor.
    m_fd = -1;
    if (SUCCEEDED(hr) && std::rename(m_partialPath.c_str(), m_hostPath.c_str()) != 0)
        hr = HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    if (FAILED(hr))
        unlink(m_partialPath.c_str());
    else
        SyncFolderOf(m_hostPath); // the rename itself survives a crash only once its folder is on disk
    m_partialPath.clear();
    return hr;
}

void CWavFileWriter::AbandonFile()
{
    if (m_fd < 0)
        return;
    close(m_fd);
    m_fd = -1;
    unlink(m_partialPath.c_str());
    m_partialPath.clear();
}
