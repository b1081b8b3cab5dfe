// The capture filter of a wave device: one output pin "Capture" of the
// capture category that offers 16-bit PCM of the device's record source
// (IAMStreamConfig chooses the format) and, while the graph runs, delivers
// what the card captured every 20 ms of the platform clock from a
// streaming thread of its own. Under the virtual clock it streams as fast
// as the clock is advanced.
#pragma once

#include "CStreamingPin.h"
#include "CWaveConnection.h"

#include <memory>

class CWaveCaptureFilter;

class CWaveCapturePin : public CStreamingPin, public IAMStreamConfig, public IKsPropertySet {
public:
    CWaveCapturePin(CWaveCaptureFilter* pFilter, CCritSec* pLock, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProperties) override;
    // Opens the card's capture stream and starts the streaming thread;
    // Inactive stops the thread and closes the stream.
    HRESULT Active() override;
    HRESULT Inactive() override;
    HRESULT Run(REFERENCE_TIME tStart) override;

    // --- IAMStreamConfig ---
    STDMETHODIMP SetFormat(AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP GetFormat(AM_MEDIA_TYPE** ppmt) override;
    STDMETHODIMP GetNumberOfCapabilities(int* piCount, int* piSize) override;
    STDMETHODIMP GetStreamCaps(int iIndex, AM_MEDIA_TYPE** ppmt, BYTE* pSCC) override;

    // --- IKsPropertySet: the pin category ---
    STDMETHODIMP Set(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData, DWORD cbInstanceData,
                     LPVOID pPropData, DWORD cbPropData) override;
    STDMETHODIMP Get(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData, DWORD cbInstanceData,
                     LPVOID pPropData, DWORD cbPropData, DWORD* pcbReturned) override;
    STDMETHODIMP QuerySupported(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport) override;

private:
    WAVEFORMATEX Format() const;
    void Stream() override;

    CWaveCaptureFilter* m_pCapture;
    bool m_bFormatSet = false;
    WAVEFORMATEX m_SetFormat{};
    DWORD m_dwStream = 0;
};

class CWaveCaptureFilter : public CBaseFilter, public IAMFilterMiscFlags {
public:
    // A filter on one device (the connection may be null: every stream
    // then fails to start).
    static CWaveCaptureFilter* Create(std::shared_ptr<platform::media::CWaveConnection> connection);
    ~CWaveCaptureFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override { return n == 0 ? m_pPin : nullptr; }
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_SOURCE; }

    platform::media::CWaveConnection* Connection() const { return m_pConnection.get(); }

private:
    explicit CWaveCaptureFilter(std::shared_ptr<platform::media::CWaveConnection> connection);

    CCritSec m_csFilter;
    std::shared_ptr<platform::media::CWaveConnection> m_pConnection;
    CWaveCapturePin* m_pPin;
};
