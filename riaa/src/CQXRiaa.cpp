/*
 * Puts the RIAA equaliser into a DirectShow graph as a filter that rewrites audio samples in
 * place. CheckInputType admits the formats the equaliser can handle, SetMediaType stores the
 * agreed format and selects coefficients, and Transform passes the buffers through. SetMediaType,
 * SetHighQuality and Transform take the same lock, so coefficients and filter state change between
 * buffers, not within one.
 */
#include "CQXRiaa.h"

#include <platform/trace.h>

#include <new>

CUnknown* CQXRiaa::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    auto* filter = new (std::nothrow) CQXRiaa(pUnk, phr);
    if (!filter && phr)
        *phr = E_OUTOFMEMORY;
    return filter;
}

CQXRiaa::CQXRiaa(LPUNKNOWN pUnk, HRESULT* phr)
    : CTransInPlaceFilter(nullptr, pUnk, CLSID_RiaaFilter, phr)
    , CPersistStream(pUnk, phr)
{
}

STDMETHODIMP CQXRiaa::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    // Each cast selects the base whose vtable matches the requested interface, which matters under
    // multiple inheritance. GetInterface adds the caller's reference.
    if (IsEqualGUID(riid, IID_IRiaaQuality))
        return GetInterface(static_cast<IRiaaQuality*>(this), ppv);
    if (IsEqualGUID(riid, IID_ISpecifyPropertyPages))
        return GetInterface(static_cast<ISpecifyPropertyPages*>(this), ppv);
    if (IsEqualGUID(riid, IID_IPersistStream))
        return GetInterface(static_cast<IPersistStream*>(this), ppv);
    return CTransInPlaceFilter::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CQXRiaa::CheckInputType(const CMediaType* mtIn)
{
    // The block is checked before it is read. Sixteen bytes is a WAVEFORMATEX without its trailing
    // cbSize, which PCM formats may omit.
    if (!IsEqualGUID(*mtIn->Type(), MEDIATYPE_Audio) || !IsEqualGUID(*mtIn->FormatType(), FORMAT_WaveFormatEx) ||
        mtIn->FormatLength() < 16 || !mtIn->Format())
        return VFW_E_TYPE_NOT_ACCEPTED;
    const WAVEFORMATEX format = WaveFormatOf(*mtIn);
    const DWORD rate = format.nSamplesPerSec;
    const bool rateAccepted = rate == 44100 || rate == 48000 || rate == 88200 || rate == 96000;
    if (format.wFormatTag != WAVE_FORMAT_PCM || format.wBitsPerSample != 16 ||
        (format.nChannels != 2 && format.nChannels != 4) || !rateAccepted)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CQXRiaa::SetMediaType(PIN_DIRECTION direction, const CMediaType* pmt)
{
    const WAVEFORMATEX format = WaveFormatOf(*pmt);
    Trace(TraceChannel::Riaa, "CQXRiaa::SetMediaType %d Hz, %d channels (HiQual = %d)",
          static_cast<int>(format.nSamplesPerSec), static_cast<int>(format.nChannels), static_cast<int>(m_bHighQuality));

    // The output must carry what the input receives: a different type on
    // the output side makes the upstream connection renegotiate.
    if (direction == PINDIR_OUTPUT && m_pInput->IsConnected() && m_pOutput->IsConnected() &&
        *pmt != m_pInput->CurrentMediaType())
        ReconnectPin(m_pInput, pmt);

    // Taken only after the reconnect, which therefore runs without the processing lock held.
    CAutoLock lock(&m_csProcessing);
    m_nChannels = format.nChannels;
    m_nSampleRate = static_cast<int>(format.nSamplesPerSec);
    // 16 bits give 2, the value Transform insists on. Until a type is set the field is 0 and
    // buffers pass unchanged.
    m_nBytesPerSample = format.wBitsPerSample / 8;
    ChooseCoefficients();
    return S_OK;
}

void CQXRiaa::ChooseCoefficients()
{
    m_equalizer.SetCoefficients(CRiaaCoefficients::ForSampleRate(m_nSampleRate, m_bHighQuality));
}

HRESULT CQXRiaa::Transform(IMediaSample* pSample)
{
    BYTE* data = nullptr;
    if (FAILED(pSample->GetPointer(&data)))
        return S_OK;
    const LONG length = pSample->GetActualDataLength();
    CAutoLock lock(&m_csProcessing);
    // Bytes become samples here: 4096 bytes are 2048 samples, or 1024 stereo frames.
    if (length > 0 && m_nBytesPerSample == 2)
        m_equalizer.ProcessBuffer(reinterpret_cast<int16_t*>(data), static_cast<size_t>(length) / 2, m_nChannels);
    return S_OK;
}

STDMETHODIMP CQXRiaa::GetClassID(CLSID* pClsid)
{
    if (!pClsid)
        return E_POINTER;
    *pClsid = CLSID_RiaaFilter;
    return S_OK;
}

STDMETHODIMP CQXRiaa::GetPages(CAUUID* pPages)
{
    if (!pPages)
        return E_POINTER;
    // By COM convention the caller frees this array with CoTaskMemFree, so it must come from the
    // matching allocator.
    pPages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
    if (!pPages->pElems) {
        pPages->cElems = 0;
        return E_OUTOFMEMORY;
    }
    pPages->cElems = 1;
    pPages->pElems[0] = CLSID_RiaaPropertyPage;
    return S_OK;
}

STDMETHODIMP CQXRiaa::SetHighQuality(BOOL on)
{
    CAutoLock lock(&m_csProcessing);
    m_bHighQuality = on;
    // Runs even when the flag is unchanged, so repeating a setting also clears the equaliser's
    // history.
    ChooseCoefficients();
    return S_OK;
}

STDMETHODIMP CQXRiaa::GetHighQuality(BOOL* on)
{
    if (!on)
        return E_POINTER;
    *on = m_bHighQuality;
    return S_OK;
}
