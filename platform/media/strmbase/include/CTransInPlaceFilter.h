// A filter that transforms samples in place: one input pin "Input", one
// output pin "Output", the output's type is the input's, and where the
// allocators allow it the sample that arrives is the sample passed on.
#pragma once

#include <CBaseFilter.h>
#include <CBaseInputPin.h>
#include <CBaseOutputPin.h>

class CTransInPlaceFilter;

class CTransInPlaceInputPin : public CBaseInputPin {
public:
    CTransInPlaceInputPin(CTransInPlaceFilter* pFilter, HRESULT* phr);

    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT SetMediaType(const CMediaType* pmt) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT CheckConnect(IPin* pPin) override;
    HRESULT CompleteConnect(IPin* pReceivePin) override;
    HRESULT BreakConnect() override;

    // Offers the downstream pin's allocator, so that samples can pass
    // straight through.
    STDMETHODIMP GetAllocator(IMemAllocator** ppAllocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly) override;
    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) override;

private:
    CTransInPlaceFilter* m_pTIPFilter;
};

class CTransInPlaceOutputPin : public CBaseOutputPin {
public:
    CTransInPlaceOutputPin(CTransInPlaceFilter* pFilter, HRESULT* phr);

    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT SetMediaType(const CMediaType* pmt) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT CheckConnect(IPin* pPin) override;
    HRESULT CompleteConnect(IPin* pReceivePin) override;
    HRESULT BreakConnect() override;
    HRESULT DecideAllocator(IMemInputPin* pPin, IMemAllocator** ppAlloc) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProperties) override;

    // Takes the allocator the input side agreed on and hands it downstream.
    HRESULT ReceiveAllocator(IMemAllocator* pAllocator, BOOL bReadOnly);

private:
    CTransInPlaceFilter* m_pTIPFilter;
};

class CTransInPlaceFilter : public CBaseFilter {
public:
    // bModifiesData: the transform writes into the buffer, so read-only
    // samples are copied first.
    CTransInPlaceFilter(const char* pName, LPUNKNOWN pUnk, REFCLSID clsid, HRESULT* phr, bool bModifiesData = true);
    ~CTransInPlaceFilter() override;

    int GetPinCount() override { return 2; }
    CBasePin* GetPin(int n) override;
    // Stops with the receive lock taken, so no buffer is in the transform
    // when the stream stops.
    STDMETHODIMP Stop() override;

    // --- For derived filters ---
    virtual HRESULT CheckInputType(const CMediaType* mtIn) = 0;
    virtual HRESULT Transform(IMediaSample* pSample) = 0;
    virtual HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* pmt);
    virtual HRESULT CheckConnect(PIN_DIRECTION direction, IPin* pPin);
    virtual HRESULT BreakConnect(PIN_DIRECTION direction);
    virtual HRESULT CompleteConnect(PIN_DIRECTION direction, IPin* pReceivePin);
    // Transforms a sample and passes it on (copying it first when it may
    // not be changed where it is).
    virtual HRESULT Receive(IMediaSample* pSample);

    CTransInPlaceInputPin* InputPin() const { return m_pInput; }
    CTransInPlaceOutputPin* OutputPin() const { return m_pOutput; }
    // True when upstream delivers in buffers of an allocator other than
    // the one the output passes on, so samples must be copied.
    bool UsingDifferentAllocators() const;

protected:
    friend class CTransInPlaceInputPin;
    friend class CTransInPlaceOutputPin;

    CCritSec m_csFilter;  // state and connections
    CCritSec m_csReceive; // the streaming path
    CTransInPlaceInputPin* m_pInput;
    CTransInPlaceOutputPin* m_pOutput;
    bool m_bModifiesData;

private:
    IMediaSample* Copy(IMediaSample* pSource);
};
