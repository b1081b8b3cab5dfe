// An allocator of samples in ordinary memory: a fixed set of buffers
// handed out by GetBuffer (waiting while all are in use) and returned when
// their samples are released.
#pragma once

#include <CMediaSample.h>
#include <CUnknown.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#define AM_GBF_PREVFRAMESKIPPED 1
#define AM_GBF_NOTASYNCPOINT 2
#define AM_GBF_NOWAIT 4

class CMemAllocator : public CUnknown, public IMemAllocator {
public:
    CMemAllocator(const char* pName, LPUNKNOWN pUnk, HRESULT* phr);
    ~CMemAllocator() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // Refused with VFW_E_ALREADY_COMMITTED while committed and with
    // VFW_E_BUFFERS_OUTSTANDING while samples are out.
    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual) override;
    STDMETHODIMP GetProperties(ALLOCATOR_PROPERTIES* pProps) override;
    STDMETHODIMP Commit() override;
    // Wakes every waiting GetBuffer, which then fails with
    // VFW_E_NOT_COMMITTED; the memory goes when the last sample returns.
    STDMETHODIMP Decommit() override;
    STDMETHODIMP GetBuffer(IMediaSample** ppBuffer, REFERENCE_TIME* pStartTime, REFERENCE_TIME* pEndTime,
                           DWORD dwFlags) override;
    STDMETHODIMP ReleaseBuffer(IMediaSample* pBuffer) override;

private:
    void FreeIfIdle(); // with m_mutex held

    std::mutex m_mutex;
    std::condition_variable m_bufferReturned;
    ALLOCATOR_PROPERTIES m_props{};
    bool m_bPropertiesSet = false;
    bool m_bCommitted = false;
    std::unique_ptr<BYTE[]> m_pMemory;
    std::vector<std::unique_ptr<CMediaSample>> m_samples;
    std::vector<CMediaSample*> m_free;
};
