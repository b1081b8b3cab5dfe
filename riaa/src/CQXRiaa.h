// The RIAA phono filter: an in-place transform on 16-bit PCM (2 or 4
// channels at 44.1, 48, 88.2 or 96 kHz) that applies RIAA playback
// equalisation, with a high-quality mode at 44.1 and 48 kHz.
#pragma once

#include "CRiaaEqualizer.h"

#include <IRiaaQuality.h>
#include <streams.h>

class CQXRiaa : public CTransInPlaceFilter, public CPersistStream, public ISpecifyPropertyPages, public IRiaaQuality {
public:
    // Null with E_OUTOFMEMORY when the object cannot be allocated.
    static CUnknown* CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* pmt) override;
    HRESULT Transform(IMediaSample* pSample) override;

    STDMETHODIMP GetClassID(CLSID* pClsid) override;
    int SizeMax() override { return 48; }
    STDMETHODIMP GetPages(CAUUID* pPages) override;

    STDMETHODIMP SetHighQuality(BOOL on) override;
    STDMETHODIMP GetHighQuality(BOOL* on) override;

private:
    CQXRiaa(LPUNKNOWN pUnk, HRESULT* phr);
    // Takes the coefficient set for the current rate and quality and clears
    // the state; with the processing lock held.
    void ChooseCoefficients();

    int m_nSampleRate = 0;
    int m_nBytesPerSample = 0;
    int m_nChannels = 0;
    CRiaaEqualizer m_equalizer;  // the coefficients, the passes and the state of both signals
    CCritSec m_csProcessing;     // a buffer is processed with one coefficient set
    BOOL m_bHighQuality = TRUE;
};
