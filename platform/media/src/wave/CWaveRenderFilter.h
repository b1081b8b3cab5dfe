// The render filter of a wave device: one input pin "Audio Input pin" that
// takes 16-bit PCM (1 to 6 channels) and plays every sample it receives on
// the card through a playback FIFO. A full FIFO makes Receive wait on the
// platform clock until the card has played enough, so the stream runs at
// the card's pace. IBasicAudio scales the samples. The end of the stream
// completes the graph once the card has played what was queued.
#pragma once

#include "CWaveConnection.h"

#include <control.h>
#include <streams.h>

#include <atomic>
#include <memory>
#include <vector>

class CWaveRenderFilter;

class CWaveRenderPin : public CBaseInputPin {
public:
    CWaveRenderPin(CWaveRenderFilter* pFilter, CCritSec* pLock, HRESULT* phr);

    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT Active() override;
    HRESULT Inactive() override;
    HRESULT Run(REFERENCE_TIME tStart) override;
    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP EndOfStream() override;

private:
    // Writes all of the bytes, waiting for room; false when stopping or the
    // card failed.
    bool WriteAll(const BYTE* data, DWORD size);

    CWaveRenderFilter* m_pRender;
    CCritSec m_csReceive;
    DWORD m_dwStream = 0;
    std::atomic<bool> m_bStopping{false};
    std::vector<int16_t> m_aScaled;
};

class CWaveRenderFilter : public CBaseFilter, public IBasicAudio, public IAMFilterMiscFlags {
public:
    static CWaveRenderFilter* Create(std::shared_ptr<platform::media::CWaveConnection> connection, REFCLSID clsid);
    ~CWaveRenderFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override { return n == 0 ? m_pPin : nullptr; }
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    // --- IBasicAudio ---
    STDMETHODIMP put_Volume(LONG lVolume) override;
    STDMETHODIMP get_Volume(LONG* plVolume) override;
    STDMETHODIMP put_Balance(LONG lBalance) override;
    STDMETHODIMP get_Balance(LONG* plBalance) override;

    platform::media::CWaveConnection* Connection() const { return m_pConnection.get(); }
    // The linear gains of the left and right side; both 1 at full volume
    // and centre balance.
    void Gains(float* pfLeft, float* pfRight) const;

private:
    CWaveRenderFilter(std::shared_ptr<platform::media::CWaveConnection> connection, REFCLSID clsid);

    CCritSec m_csFilter;
    std::shared_ptr<platform::media::CWaveConnection> m_pConnection;
    CWaveRenderPin* m_pPin;
    std::atomic<LONG> m_lVolume{0};
    std::atomic<LONG> m_lBalance{0};
};
