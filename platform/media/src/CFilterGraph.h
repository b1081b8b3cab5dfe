// The filter graph manager: the filters of a graph and their connections
// (direct, or through registered filters), state changes in stream order,
// events from the filters, and an optional readable log of it all.
#pragma once

#include <streams.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

class CFilterGraph : public CUnknown, public IGraphBuilder, public IMediaControl, public IMediaEvent,
                     public IMediaEventSink {
public:
    static CUnknown* CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    ~CFilterGraph() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // --- IFilterGraph ---
    // A name already in use gets " 0001" (and up) appended:
    // VFW_S_DUPLICATE_NAME.
    STDMETHODIMP AddFilter(IBaseFilter* pFilter, LPCWSTR pName) override;
    // Disconnects the filter's pins first; VFW_E_NOT_STOPPED while running.
    STDMETHODIMP RemoveFilter(IBaseFilter* pFilter) override;
    STDMETHODIMP EnumFilters(IEnumFilters** ppEnum) override;
    STDMETHODIMP FindFilterByName(LPCWSTR pName, IBaseFilter** ppFilter) override;
    STDMETHODIMP ConnectDirect(IPin* ppinOut, IPin* ppinIn, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP Reconnect(IPin* ppin) override;
    STDMETHODIMP Disconnect(IPin* ppin) override;
    // The first filter offering a reference clock becomes every filter's
    // clock; with none, the graph runs unclocked (as fast as data flows).
    STDMETHODIMP SetDefaultSyncSource() override;

    // --- IGraphBuilder ---
    STDMETHODIMP Connect(IPin* ppinOut, IPin* ppinIn) override;
    STDMETHODIMP Render(IPin* ppinOut) override;
    STDMETHODIMP RenderFile(LPCWSTR lpcwstrFile, LPCWSTR lpcwstrPlayList) override;
    STDMETHODIMP AddSourceFilter(LPCWSTR lpcwstrFileName, LPCWSTR lpcwstrFilterName, IBaseFilter** ppFilter) override;
    STDMETHODIMP SetLogFile(DWORD_PTR hFile) override;
    STDMETHODIMP Abort() override;
    STDMETHODIMP ShouldOperationContinue() override;

    // --- IMediaControl ---
    STDMETHODIMP Run() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP GetState(LONG msTimeout, OAFilterState* pfs) override;

    // --- IMediaEvent ---
    STDMETHODIMP GetEvent(LONG* lEventCode, LONG_PTR* lParam1, LONG_PTR* lParam2, LONG msTimeout) override;
    STDMETHODIMP WaitForCompletion(LONG msTimeout, LONG* pEvCode) override;
    STDMETHODIMP FreeEventParams(LONG lEvCode, LONG_PTR lParam1, LONG_PTR lParam2) override;

    // --- IMediaEventSink (called from streaming threads) ---
    STDMETHODIMP Notify(LONG EventCode, LONG_PTR EventParam1, LONG_PTR EventParam2) override;

private:
    struct tagGRAPH_FILTER {
        IBaseFilter* pFilter; // holds a reference
        std::u16string name;
    };
    struct tagGRAPH_EVENT {
        LONG lCode;
        LONG_PTR lParam1;
        LONG_PTR lParam2;
    };

    explicit CFilterGraph(LPUNKNOWN pUnk);

    bool Contains(IBaseFilter* pFilter) const;
    std::u16string UniqueName(const std::u16string& wanted) const;
    // Filters ordered downstream first: renderers before the filters
    // feeding them, as state changes must go.
    std::vector<IBaseFilter*> StreamOrder() const;
    HRESULT ChangeState(FILTER_STATE target);
    void ResetCompletion();
    HRESULT ConnectThroughRegistered(IPin* ppinOut, IPin* ppinIn, int depth);
    HRESULT ConnectOrInsert(IPin* ppinOut, IPin* ppinIn, int depth);
    std::string Describe(IPin* pPin) const;
    std::string Describe(IBaseFilter* pFilter) const;
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    CCritSec m_csGraph;
    std::vector<tagGRAPH_FILTER> m_filters;
    FILTER_STATE m_state = State_Stopped;
    bool m_bAborted = false;
    DWORD_PTR m_hLogFile = 0;

    std::mutex m_eventMutex;
    std::condition_variable m_eventArrived;
    std::deque<tagGRAPH_EVENT> m_events;
    int m_nRenderers = 0;
    int m_nCompleted = 0;
};
