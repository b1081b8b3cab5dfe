/*
 * Enumerators over a filter's pins and over a pin's media types. Each holds a reference to its
 * source and a zero-based position, and asks the source for items as Next and Skip advance.
 * Neither takes a snapshot, so changes in the source show up in later calls. Clone starts a second
 * enumerator at the same position.
 */
#include <CBaseFilter.h>
#include <CEnumPins.h>

// --- CEnumPins ---

CEnumPins::CEnumPins(CBaseFilter* pFilter, ULONG position)
    : m_pFilter(pFilter)
    , m_position(position)
{
    m_pFilter->AddRef();
}

CEnumPins::~CEnumPins()
{
    m_pFilter->Release();
}

STDMETHODIMP CEnumPins::Next(ULONG cPins, IPin** ppPins, ULONG* pcFetched)
{
    if (!ppPins)
        return E_POINTER;
    // Without a fetched count, a caller asking for several items could not tell how many slots
    // were filled.
    if (cPins > 1 && !pcFetched)
        return E_INVALIDARG;
    ULONG fetched = 0;
    const ULONG count = static_cast<ULONG>(m_pFilter->GetPinCount());
    while (fetched < cPins && m_position < count) {
        CBasePin* pin = m_pFilter->GetPin(static_cast<int>(m_position++));
        // A null pin uses up its position but no output slot.
        if (!pin)
            continue;
        ppPins[fetched] = pin;
        pin->AddRef();
        ++fetched;
    }
    if (pcFetched)
        *pcFetched = fetched;
    // With three pins and the position at 2, a request for two yields one pin and S_FALSE.
    return fetched == cPins ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumPins::Skip(ULONG cPins)
{
    const ULONG count = static_cast<ULONG>(m_pFilter->GetPinCount());
    // Skipping too far parks the position at the end: from 2 of 3, skipping 2 gives 3 and S_FALSE.
    if (m_position + cPins > count) {
        m_position = count;
        return S_FALSE;
    }
    m_position += cPins;
    return S_OK;
}

STDMETHODIMP CEnumPins::Reset()
{
    m_position = 0;
    return S_OK;
}

STDMETHODIMP CEnumPins::Clone(IEnumPins** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = new CEnumPins(m_pFilter, m_position);
    return S_OK;
}

// --- CEnumMediaTypes ---

CEnumMediaTypes::CEnumMediaTypes(CBasePin* pPin, ULONG position)
    : m_pPin(pPin)
    , m_position(position)
{
    m_pPin->AddRef();
}

CEnumMediaTypes::~CEnumMediaTypes()
{
    m_pPin->Release();
}

STDMETHODIMP CEnumMediaTypes::Next(ULONG cMediaTypes, AM_MEDIA_TYPE** ppMediaTypes, ULONG* pcFetched)
{
    if (!ppMediaTypes)
        return E_POINTER;
    if (cMediaTypes > 1 && !pcFetched)
        return E_INVALIDARG;
    ULONG fetched = 0;
    while (fetched < cMediaTypes) {
        CMediaType type;
        // The pin gives no count of its types, so the first answer other than S_OK marks the end
        // of the list.
        if (m_pPin->GetMediaType(static_cast<int>(m_position), &type) != S_OK)
            break;
        ++m_position;
        ppMediaTypes[fetched] = CreateMediaType(&type);
        if (!ppMediaTypes[fetched])
            break;
        ++fetched;
    }
    if (pcFetched)
        *pcFetched = fetched;
    return fetched == cMediaTypes ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumMediaTypes::Skip(ULONG cMediaTypes)
{
    for (ULONG i = 0; i < cMediaTypes; ++i) {
        CMediaType type;
        // Each step has to probe the pin for the same reason. On S_FALSE the position rests on the
        // first index without a type.
        if (m_pPin->GetMediaType(static_cast<int>(m_position), &type) != S_OK)
            return S_FALSE;
        ++m_position;
    }
    return S_OK;
}

STDMETHODIMP CEnumMediaTypes::Reset()
{
    m_position = 0;
    return S_OK;
}

STDMETHODIMP CEnumMediaTypes::Clone(IEnumMediaTypes** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = new CEnumMediaTypes(m_pPin, m_position);
    return S_OK;
}
