/*
 * Hands out a fixed set of media samples cut from one memory block and lets callers wait for one
 * to come back. SetProperties must come first; then Commit builds the block and its samples,
 * GetBuffer takes from the free list and ReleaseBuffer puts back. One mutex guards the lists, the
 * properties and the commit flag, and a condition variable links returned buffers and Decommit to
 * blocked callers. The memory goes away once the allocator is decommitted and the last sample is
 * back, whichever comes second.
 */
#include <CMemAllocator.h>

#include <algorithm>
#include <new>

CMemAllocator::CMemAllocator(const char* pName, LPUNKNOWN pUnk, HRESULT* phr)
    : CUnknown(pName, pUnk)
{
    if (phr)
        *phr = S_OK;
}

CMemAllocator::~CMemAllocator() = default;

STDMETHODIMP CMemAllocator::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (IsEqualGUID(riid, IID_IMemAllocator))
        return GetInterface(static_cast<IMemAllocator*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CMemAllocator::SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual)
{
    if (!pRequest || !pActual)
        return E_POINTER;
    std::lock_guard lock(m_mutex);
    if (m_bCommitted)
        return VFW_E_ALREADY_COMMITTED;
    // After a decommit, samples still out keep the old block and its layout in use, so the sizes
    // stay fixed until they are back.
    if (m_free.size() != m_samples.size())
        return VFW_E_BUFFERS_OUTSTANDING;
    if (pRequest->cBuffers <= 0 || pRequest->cbBuffer <= 0 || pRequest->cbPrefix < 0)
        return E_INVALIDARG;
    const LONG align = pRequest->cbAlign <= 0 ? 1 : pRequest->cbAlign;
    // A power of two shares no bits with its predecessor: 16 & 15 is 0, while 12 & 11 is 8 and is
    // refused.
    if ((align & (align - 1)) != 0)
        return VFW_E_BADALIGN;
    m_props = *pRequest;
    m_props.cbAlign = align;
    // Each buffer's size is rounded up so that every buffer starts aligned.
    m_props.cbBuffer = (pRequest->cbBuffer + align - 1) / align * align;
    m_bPropertiesSet = true;
    *pActual = m_props;
    return S_OK;
}

STDMETHODIMP CMemAllocator::GetProperties(ALLOCATOR_PROPERTIES* pProps)
{
    if (!pProps)
        return E_POINTER;
    std::lock_guard lock(m_mutex);
    *pProps = m_props;
    return S_OK;
}

STDMETHODIMP CMemAllocator::Commit()
{
    std::lock_guard lock(m_mutex);
    if (!m_bPropertiesSet)
        return VFW_E_SIZENOTSET;
    if (m_bCommitted)
        return S_OK;
    // Samples left from an earlier commit are used again; SetProperties has refused changes
    // meanwhile, so they still match m_props.
    if (m_samples.empty()) {
        const size_t stride = static_cast<size_t>(m_props.cbPrefix) + static_cast<size_t>(m_props.cbBuffer);
        // The extra cbAlign bytes leave room to move the base up: with alignment 16 and a first
        // address 8 past a multiple, it shifts by 8.
        const size_t total = stride * static_cast<size_t>(m_props.cBuffers) + static_cast<size_t>(m_props.cbAlign);
        m_pMemory.reset(new (std::nothrow) BYTE[total]);
        if (!m_pMemory)
            return E_OUTOFMEMORY;
        BYTE* base = m_pMemory.get();
        const uintptr_t misalign = reinterpret_cast<uintptr_t>(base + m_props.cbPrefix) % static_cast<uintptr_t>(m_props.cbAlign);
        if (misalign != 0)
            base += m_props.cbAlign - static_cast<LONG>(misalign);
        for (LONG i = 0; i < m_props.cBuffers; ++i) {
            BYTE* buffer = base + static_cast<size_t>(i) * stride + m_props.cbPrefix;
            m_samples.push_back(std::make_unique<CMediaSample>(this, buffer, m_props.cbBuffer));
            m_free.push_back(m_samples.back().get());
        }
    }
    m_bCommitted = true;
    return S_OK;
}

STDMETHODIMP CMemAllocator::Decommit()
{
    std::lock_guard lock(m_mutex);
    if (!m_bCommitted)
        return S_OK;
    m_bCommitted = false;
    FreeIfIdle();
    m_bufferReturned.notify_all();
    return S_OK;
}

// Expects the caller to hold m_mutex, as it compares and clears both lists.
void CMemAllocator::FreeIfIdle()
{
    if (m_bCommitted || m_free.size() != m_samples.size())
        return;
    m_free.clear();
    m_samples.clear();
    m_pMemory.reset();
}

STDMETHODIMP CMemAllocator::GetBuffer(IMediaSample** ppBuffer, REFERENCE_TIME*, REFERENCE_TIME*, DWORD dwFlags)
{
    if (!ppBuffer)
        return E_POINTER;
    *ppBuffer = nullptr;
    CMediaSample* sample = nullptr;
    {
        std::unique_lock lock(m_mutex);
        // A wake-up proves nothing by itself: another caller may have taken the buffer or a
        // decommit may have come, so both are checked again.
        for (;;) {
            if (!m_bCommitted)
                return VFW_E_NOT_COMMITTED;
            if (!m_free.empty())
                break;
            if (dwFlags & AM_GBF_NOWAIT)
                return VFW_E_TIMEOUT;
            m_bufferReturned.wait(lock);
        }
        sample = m_free.back();
        m_free.pop_back();
    }
    // Each sample out holds the allocator, so it outlives its buffers.
    NonDelegatingAddRef();
    sample->ResetProperties();
    sample->AddRef();
    *ppBuffer = sample;
    return S_OK;
}

STDMETHODIMP CMemAllocator::ReleaseBuffer(IMediaSample* pBuffer)
{
    if (!pBuffer)
        return E_POINTER;
    {
        std::lock_guard lock(m_mutex);
        auto owned = std::find_if(m_samples.begin(), m_samples.end(),
                                  [pBuffer](const auto& sample) { return static_cast<IMediaSample*>(sample.get()) == pBuffer; });
        if (owned == m_samples.end())
            return E_INVALIDARG;
        CMediaSample* sample = owned->get();
        if (std::find(m_free.begin(), m_free.end(), sample) == m_free.end())
            m_free.push_back(sample);
        FreeIfIdle();
        m_bufferReturned.notify_one();
    }
    // The lock's scope has ended by now, because this may drop the last reference and destroy the
    // mutex with the allocator.
    NonDelegatingRelease();
    return S_OK;
}
