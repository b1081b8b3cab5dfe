/*
 * A media sample that wraps one buffer of an allocator and carries its times, flags, data length
 * and optional media type. References are counted here, but the last Release returns the sample to
 * its allocator instead of deleting it. Because a sample can be used again, ResetProperties puts
 * its per-use state back to the defaults. Optional values are guarded by validity flags, which the
 * getters test before reading.
 */
#include <CMediaSample.h>
#include <CMemAllocator.h>

CMediaSample::CMediaSample(CMemAllocator* pAllocator, BYTE* pBuffer, LONG length)
    : m_pAllocator(pAllocator)
    , m_pBuffer(pBuffer)
    , m_cbBuffer(length)
    , m_lActual(length)
{
}

CMediaSample::~CMediaSample()
{
    // Only the media type copy is freed; the sample does not free the buffer it points to.
    DeleteMediaType(m_pMediaType);
}

void CMediaSample::ResetProperties()
{
    // The whole buffer counts as data until SetActualDataLength says otherwise.
    m_lActual = m_cbBuffer;
    m_bTimeValid = m_bStopValid = m_bMediaTimeValid = false;
    m_bSyncPoint = m_bPreroll = m_bDiscontinuity = false;
    DeleteMediaType(m_pMediaType);
    m_pMediaType = nullptr;
}

STDMETHODIMP CMediaSample::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IMediaSample))
        return GetInterface(static_cast<IMediaSample*>(this), ppv);
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CMediaSample::AddRef()
{
    return static_cast<ULONG>(++m_cRef);
}

STDMETHODIMP_(ULONG) CMediaSample::Release()
{
    // The count is kept in a local because, once ReleaseBuffer has run, the allocator may give the
    // sample to another user, so members must not be read after it.
    const LONG count = --m_cRef;
    if (count == 0)
        m_pAllocator->ReleaseBuffer(this);
    return static_cast<ULONG>(count);
}

STDMETHODIMP CMediaSample::GetPointer(BYTE** ppBuffer)
{
    if (!ppBuffer)
        return E_POINTER;
    *ppBuffer = m_pBuffer;
    return S_OK;
}

STDMETHODIMP_(LONG) CMediaSample::GetSize()
{
    return m_cbBuffer;
}

STDMETHODIMP CMediaSample::GetTime(REFERENCE_TIME* pTimeStart, REFERENCE_TIME* pTimeEnd)
{
    if (!pTimeStart || !pTimeEnd)
        return E_POINTER;
    if (!m_bTimeValid)
        return VFW_E_SAMPLE_TIME_NOT_SET;
    *pTimeStart = m_tStart;
    *pTimeEnd = m_bStopValid ? m_tStop : m_tStart + 1;
    // With a start but no stop time, the end is reported as start + 1: a start of 1000 gives 1001
    // and VFW_S_NO_STOP_TIME, which is still a success code.
    return m_bStopValid ? S_OK : VFW_S_NO_STOP_TIME;
}

STDMETHODIMP CMediaSample::SetTime(REFERENCE_TIME* pTimeStart, REFERENCE_TIME* pTimeEnd)
{
    // A null start clears both times; a null end alone clears only the stop time.
    if (!pTimeStart) {
        m_bTimeValid = m_bStopValid = false;
        return S_OK;
    }
    m_tStart = *pTimeStart;
    m_bTimeValid = true;
    m_bStopValid = pTimeEnd != nullptr;
    if (pTimeEnd)
        m_tStop = *pTimeEnd;
    return S_OK;
}

STDMETHODIMP CMediaSample::IsSyncPoint()
{
    return m_bSyncPoint ? S_OK : S_FALSE;
}

STDMETHODIMP CMediaSample::SetSyncPoint(BOOL bIsSyncPoint)
{
    // Any non-zero BOOL counts as true, so 2 is stored as true.
    m_bSyncPoint = bIsSyncPoint != FALSE;
    return S_OK;
}

STDMETHODIMP CMediaSample::IsPreroll()
{
    return m_bPreroll ? S_OK : S_FALSE;
}

STDMETHODIMP CMediaSample::SetPreroll(BOOL bIsPreroll)
{
    m_bPreroll = bIsPreroll != FALSE;
    return S_OK;
}

STDMETHODIMP_(LONG) CMediaSample::GetActualDataLength()
{
    return m_lActual;
}

STDMETHODIMP CMediaSample::SetActualDataLength(LONG length)
{
    // Zero and the full buffer size are both allowed. For a 4096-byte buffer, 4096 passes and 4097
    // is refused, leaving the old length in place.
    if (length < 0 || length > m_cbBuffer)
        return VFW_E_BUFFER_OVERFLOW;
    m_lActual = length;
    return S_OK;
}

STDMETHODIMP CMediaSample::GetMediaType(AM_MEDIA_TYPE** ppMediaType)
{
    if (!ppMediaType)
        return E_POINTER;
    // No type set is a normal state, reported by S_FALSE and a null pointer. Otherwise the caller
    // gets its own copy and frees it with DeleteMediaType.
    if (!m_pMediaType) {
        *ppMediaType = nullptr;
        return S_FALSE;
    }
    *ppMediaType = CreateMediaType(m_pMediaType);
    return *ppMediaType ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CMediaSample::SetMediaType(AM_MEDIA_TYPE* pMediaType)
{
    AM_MEDIA_TYPE* copy = nullptr;
    if (pMediaType) {
        // The copy is made before the old type is freed, so running out of memory leaves the
        // sample unchanged. A null argument simply removes the type.
        copy = CreateMediaType(pMediaType);
        if (!copy)
            return E_OUTOFMEMORY;
    }
    DeleteMediaType(m_pMediaType);
    m_pMediaType = copy;
    return S_OK;
}

STDMETHODIMP CMediaSample::IsDiscontinuity()
{
    return m_bDiscontinuity ? S_OK : S_FALSE;
}

STDMETHODIMP CMediaSample::SetDiscontinuity(BOOL bDiscontinuity)
{
    m_bDiscontinuity = bDiscontinuity != FALSE;
    return S_OK;
}

STDMETHODIMP CMediaSample::GetMediaTime(LONGLONG* pTimeStart, LONGLONG* pTimeEnd)
{
    if (!pTimeStart || !pTimeEnd)
        return E_POINTER;
    if (!m_bMediaTimeValid)
        return VFW_E_MEDIA_TIME_NOT_SET;
    *pTimeStart = m_llMediaStart;
    *pTimeEnd = m_llMediaStop;
    return S_OK;
}

STDMETHODIMP CMediaSample::SetMediaTime(LONGLONG* pTimeStart, LONGLONG* pTimeEnd)
{
    // Media times are valid only as a pair, so one missing pointer clears both.
    if (!pTimeStart || !pTimeEnd) {
        m_bMediaTimeValid = false;
        return S_OK;
    }
    m_llMediaStart = *pTimeStart;
    m_llMediaStop = *pTimeEnd;
    m_bMediaTimeValid = true;
    return S_OK;
}
