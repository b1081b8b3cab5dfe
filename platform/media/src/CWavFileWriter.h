// The built-in WAV file writer: one input pin "Input" that takes PCM and
// writes it as a RIFF WAVE file, on a thread of its own so that upstream
// work goes on while the file is written. The file is written beside its
// final name, made durable and renamed over it when the stream ends or the
// graph stops, so the name only ever holds a whole file. It is a renderer:
// the end of its stream completes the graph (EC_COMPLETE).
#pragma once

#include "CSampleQueue.h"

#include <streams.h>

#include <string>

class CWavFileWriter;

class CWavWriterPin : public CBaseInputPin {
public:
    CWavWriterPin(CWavFileWriter* pFilter, CCritSec* pLock, HRESULT* phr);

    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT Active() override;
    HRESULT Inactive() override;
    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;

private:
    CWavFileWriter* m_pWriter;
    CCritSec m_csReceive;
    CSampleQueue m_queue;
};

class CWavFileWriter : public CBaseFilter, public IFileSinkFilter, public IAMFilterMiscFlags {
public:
    static CUnknown* CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    ~CWavFileWriter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override { return n == 0 ? m_pPin : nullptr; }

    STDMETHODIMP SetFileName(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    // --- The file, for the pin ---
    HRESULT BeginFile(const WAVEFORMATEX& format);
    HRESULT AppendData(const BYTE* data, size_t size);
    // Completes the header and puts the file in place; once per file.
    HRESULT FinishFile();
    // Throws away an unfinished file (after a write error).
    void AbandonFile();

private:
    CWavFileWriter(LPUNKNOWN pUnk, HRESULT* phr);

    CCritSec m_csFilter;
    CWavWriterPin* m_pPin;
    std::u16string m_fileName;
    std::string m_hostPath;
    std::string m_partialPath;
    int m_fd = -1;
    uint64_t m_dataBytes = 0;
    uint64_t m_flushStartedBytes = 0; // data whose writing to disk has been started
    WAVEFORMATEX m_format{};
};
