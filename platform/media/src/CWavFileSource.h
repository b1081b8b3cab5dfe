// The built-in WAV file source: one output pin "Output" that offers the
// file's PCM format and, while the graph runs, delivers the samples from a
// streaming thread of its own, then the end of the stream.
#pragma once

#include "CStreamingPin.h"

#include <platform/CWavFileReader.h>

class CWavFileSource;

class CWavSourcePin : public CStreamingPin {
public:
    CWavSourcePin(CWavFileSource* pFilter, CCritSec* pLock, HRESULT* phr);

    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProperties) override;
    // Starts the streaming thread from the first sample.
    HRESULT Active() override;

private:
    void Stream() override;

    CWavFileSource* m_pSource;
};

class CWavFileSource : public CBaseFilter, public IFileSourceFilter, public IAMFilterMiscFlags {
public:
    static CUnknown* CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    ~CWavFileSource() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override { return n == 0 ? m_pPin : nullptr; }

    // HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when the file cannot be
    // opened, VFW_E_INVALID_FILE_FORMAT when it is no PCM WAVE file (the
    // reason goes to the trace), VFW_E_WRONG_STATE while connected.
    STDMETHODIMP Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_SOURCE; }

    CWavFileReader& Reader() { return m_reader; }
    bool IsLoaded() const { return m_bLoaded; }

private:
    CWavFileSource(LPUNKNOWN pUnk, HRESULT* phr);

    CCritSec m_csFilter;
    CWavSourcePin* m_pPin;
    CWavFileReader m_reader;
    std::u16string m_fileName;
    bool m_bLoaded = false;
};
