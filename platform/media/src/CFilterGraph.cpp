/*
 * Holds a set of filters, joins their pins and drives them together through stopped, paused and
 * running. Connect and Render try a direct connection first, then insert registered filters in
 * between by merit. State changes walk the filters in StreamOrder, downstream first. Two locks
 * divide the work: m_csGraph guards the filter list, the state and the connections, and is taken
 * again by nested calls, while m_eventMutex guards the event queue and completion counts.
 * Streaming threads enter through Notify and take only the second, so a thread that holds the
 * first can wait for them.
 */
#include "CFilterGraph.h"

#include "CFilterMapper.h"
#include "PinList.h"
#include "CWavFileSource.h"

#include <MediaText.h>
#include <platform/CComObject.h>
#include <fileapi.h>
#include <platform/com.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>

namespace {

using platform::media::PinsOf;
using platform::media::ReleasePins;

// With 2, the longest chain is output, A, B, input: A is inserted at depth 0, B at depth 1, and
// depth 2 is refused. It also ends the search when two converters could alternate without end.
constexpr int MAX_INSERTED_FILTERS = 2; // how deep intelligent connection may chain filters

// A snapshot of the graph's filters.
class CEnumFilters final : public platform::com::CComObject<IEnumFilters, &IID_IEnumFilters> {
public:
    // Each listed filter gets a reference, so the enumerator stays valid when filters leave the
    // graph after it was made; the destructor gives the references back.
    CEnumFilters(std::vector<IBaseFilter*> filters, ULONG position) : m_filters(std::move(filters)), m_position(position)
    {
        for (IBaseFilter* filter : m_filters)
            filter->AddRef();
    }
    STDMETHODIMP Next(ULONG cFilters, IBaseFilter** ppFilter, ULONG* pcFetched) override
    {
        if (!ppFilter)
            return E_POINTER;
        if (cFilters > 1 && !pcFetched)
            return E_INVALIDARG;
        ULONG fetched = 0;
        while (fetched < cFilters && m_position < m_filters.size()) {
            ppFilter[fetched] = m_filters[m_position++];
            ppFilter[fetched++]->AddRef();
        }
        if (pcFetched)
            *pcFetched = fetched;
        // With three filters and position 2, Next(2) delivers one filter, sets pcFetched to 1 and
        // returns S_FALSE.
        return fetched == cFilters ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG cFilters) override
    {
        m_position = std::min<size_t>(m_filters.size(), m_position + cFilters);
        return m_position < m_filters.size() ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override
    {
        m_position = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumFilters** ppEnum) override
    {
        if (!ppEnum)
            return E_POINTER;
        *ppEnum = new CEnumFilters(m_filters, m_position);
        return S_OK;
    }

private:
    ~CEnumFilters() override
    {
        for (IBaseFilter* filter : m_filters)
            filter->Release();
    }
    std::vector<IBaseFilter*> m_filters;
    size_t m_position;
};

PIN_DIRECTION DirectionOf(IPin* pin)
{
    PIN_DIRECTION direction = PINDIR_INPUT;
    pin->QueryDirection(&direction);
    return direction;
}

// The filter a pin belongs to, without a reference.
IBaseFilter* FilterOf(IPin* pin)
{
    PIN_INFO info{};
    if (FAILED(pin->QueryPinInfo(&info)) || !info.pFilter)
        return nullptr;
    info.pFilter->Release(); // the graph holds it
    return info.pFilter;
}

// The interface is optional: a filter without it counts as no renderer, and its end of stream is
// not waited for.
bool IsRenderer(IBaseFilter* filter)
{
    IAMFilterMiscFlags* flags = nullptr;
    if (FAILED(filter->QueryInterface(IID_IAMFilterMiscFlags, reinterpret_cast<void**>(&flags))))
        return false;
    const bool renderer = (flags->GetMiscFlags() & AM_FILTER_MISC_FLAGS_IS_RENDERER) != 0;
    flags->Release();
    return renderer;
}

// The major types and subtypes an output pin offers.
std::vector<std::pair<GUID, GUID>> OfferedTypes(IPin* pin)
{
    std::vector<std::pair<GUID, GUID>> types;
    IEnumMediaTypes* enumerator = nullptr;
    // Failure gives an empty list, which TakesAnyOf reads as unknown and lets every filter with an
    // input pin through.
    if (FAILED(pin->EnumMediaTypes(&enumerator)))
        return types;
    AM_MEDIA_TYPE* type = nullptr;
    while (enumerator->Next(1, &type, nullptr) == S_OK) {
        types.emplace_back(type->majortype, type->subtype);
        DeleteMediaType(type);
    }
    enumerator->Release();
    return types;
}

// GUID_NULL stands for any type on either side. Registered audio with a null subtype therefore
// matches offered audio of every subtype.
bool GuidMatches(REFGUID registered, REFGUID offered)
{
    return IsEqualGUID(registered, GUID_NULL) || IsEqualGUID(offered, GUID_NULL) || IsEqualGUID(registered, offered);
}

// True when some input pin of a registered filter takes one of the types.
bool TakesAnyOf(const tagREGISTERED_FILTER& filter, const std::vector<std::pair<GUID, GUID>>& offered)
{
    for (const tagREGISTERED_PIN& pin : filter.pins) {
        if (pin.dwFlags & FILTER_PIN_OUTPUT)
            continue;
        if (offered.empty() || pin.types.empty())
            return true;
        for (const auto& registered : pin.types) {
            for (const auto& type : offered) {
                if (GuidMatches(registered.first, type.first) && GuidMatches(registered.second, type.second))
                    return true;
            }
        }
    }
    return false;
}

} // namespace

CUnknown* CFilterGraph::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    if (phr)
        *phr = S_OK;
    return new CFilterGraph(pUnk);
}

CFilterGraph::CFilterGraph(LPUNKNOWN pUnk)
    : CUnknown("filter graph", pUnk)
{
}

CFilterGraph::~CFilterGraph()
{
    // RemoveFilter refuses while the graph is not stopped. ChangeState records the stopped state
    // even when a filter's Stop fails, so the loop below ends.
    ChangeState(State_Stopped);
    while (!m_filters.empty())
        RemoveFilter(m_filters.back().pFilter);
}

STDMETHODIMP CFilterGraph::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (IsEqualGUID(riid, IID_IGraphBuilder) || IsEqualGUID(riid, IID_IFilterGraph))
        return GetInterface(static_cast<IGraphBuilder*>(this), ppv);
    if (IsEqualGUID(riid, IID_IMediaControl))
        return GetInterface(static_cast<IMediaControl*>(this), ppv);
    if (IsEqualGUID(riid, IID_IMediaEvent))
        return GetInterface(static_cast<IMediaEvent*>(this), ppv);
    if (IsEqualGUID(riid, IID_IMediaEventSink))
        return GetInterface(static_cast<IMediaEventSink*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

// --- Filters ---

bool CFilterGraph::Contains(IBaseFilter* pFilter) const
{
    return std::any_of(m_filters.begin(), m_filters.end(), [pFilter](const tagGRAPH_FILTER& f) { return f.pFilter == pFilter; });
}

// The wanted name is kept when free; otherwise numbers are tried from 1. With "Filter" taken the
// next is "Filter 0001", then "Filter 0002".
std::u16string CFilterGraph::UniqueName(const std::u16string& wanted) const
{
    auto taken = [this](const std::u16string& name) {
        return std::any_of(m_filters.begin(), m_filters.end(), [&name](const tagGRAPH_FILTER& f) { return f.name == name; });
    };
    if (!taken(wanted))
        return wanted;
    for (int n = 1;; ++n) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, " %04d", n);
        std::u16string candidate = wanted;
        for (const char* c = suffix; *c; ++c)
            candidate += static_cast<char16_t>(*c);
        if (!taken(candidate))
            return candidate;
    }
}

STDMETHODIMP CFilterGraph::AddFilter(IBaseFilter* pFilter, LPCWSTR pName)
{
    if (!pFilter)
        return E_POINTER;
    CAutoLock lock(&m_csGraph);
    if (Contains(pFilter))
        return E_INVALIDARG;
    const std::u16string wanted = pName && *pName ? pName : u"Filter";
    const std::u16string name = UniqueName(wanted);
    // The filter joins before it is listed, so a refusal leaves nothing to undo in m_filters.
    const HRESULT joined = pFilter->JoinFilterGraph(this, name.c_str());
    Log("AddFilter \"%s\": 0x%08X", platform::media::NarrowText(name.c_str()).c_str(), static_cast<unsigned>(joined));
    if (FAILED(joined))
        return joined;
    pFilter->AddRef();
    m_filters.push_back({pFilter, name});
    // VFW_S_DUPLICATE_NAME is a success code: the filter was added under a changed name. Callers
    // test with FAILED, not against S_OK.
    return name == wanted ? S_OK : VFW_S_DUPLICATE_NAME;
}

STDMETHODIMP CFilterGraph::RemoveFilter(IBaseFilter* pFilter)
{
    if (!pFilter)
        return E_POINTER;
    CAutoLock lock(&m_csGraph);
    auto it = std::find_if(m_filters.begin(), m_filters.end(), [pFilter](const tagGRAPH_FILTER& f) { return f.pFilter == pFilter; });
    if (it == m_filters.end())
        return VFW_E_NOT_FOUND;
    if (m_state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    Log("RemoveFilter \"%s\"", Describe(pFilter).c_str());
    std::vector<IPin*> pins = PinsOf(pFilter);
    for (IPin* pin : pins) {
        IPin* peer = nullptr;
        if (pin->ConnectedTo(&peer) == S_OK) {
            // Each pin clears its own end only, so both are told. ConnectedTo gave a reference on
            // peer, which keeps it valid through both calls.
            peer->Disconnect();
            pin->Disconnect();
            peer->Release();
        }
    }
    ReleasePins(pins);
    // This must come before the graph's Release, which may be the last one and destroy the filter.
    pFilter->JoinFilterGraph(nullptr, nullptr);
    m_filters.erase(it);
    pFilter->Release();
    return S_OK;
}

STDMETHODIMP CFilterGraph::EnumFilters(IEnumFilters** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    CAutoLock lock(&m_csGraph);
    std::vector<IBaseFilter*> filters;
    for (const tagGRAPH_FILTER& f : m_filters)
        filters.push_back(f.pFilter);
    *ppEnum = new CEnumFilters(std::move(filters), 0);
    return S_OK;
}

STDMETHODIMP CFilterGraph::FindFilterByName(LPCWSTR pName, IBaseFilter** ppFilter)
{
    if (!pName || !ppFilter)
        return E_POINTER;
    CAutoLock lock(&m_csGraph);
    for (const tagGRAPH_FILTER& f : m_filters) {
        if (f.name == pName) {
            *ppFilter = f.pFilter;
            f.pFilter->AddRef();
            return S_OK;
        }
    }
    *ppFilter = nullptr;
    return VFW_E_NOT_FOUND;
}

// --- Connections ---

STDMETHODIMP CFilterGraph::ConnectDirect(IPin* ppinOut, IPin* ppinIn, const AM_MEDIA_TYPE* pmt)
{
    if (!ppinOut || !ppinIn)
        return E_POINTER;
    CAutoLock lock(&m_csGraph);
    // FilterOf returns null for a pin that does not name its filter, and null is never in the
    // list, so such pins are refused as well.
    if (!Contains(FilterOf(ppinOut)) || !Contains(FilterOf(ppinIn)))
        return VFW_E_NOT_IN_GRAPH;
    if (DirectionOf(ppinOut) != PINDIR_OUTPUT || DirectionOf(ppinIn) != PINDIR_INPUT)
        return VFW_E_INVALID_DIRECTION;
    const HRESULT hr = ppinOut->Connect(ppinIn, pmt);
    Log("ConnectDirect %s -> %s: 0x%08X", Describe(ppinOut).c_str(), Describe(ppinIn).c_str(), static_cast<unsigned>(hr));
    return hr;
}

STDMETHODIMP CFilterGraph::Connect(IPin* ppinOut, IPin* ppinIn)
{
    if (!ppinOut || !ppinIn)
        return E_POINTER;
    CAutoLock lock(&m_csGraph);
    const HRESULT hr = ConnectOrInsert(ppinOut, ppinIn, 0);
    Log("Connect %s -> %s: 0x%08X", Describe(ppinOut).c_str(), Describe(ppinIn).c_str(), static_cast<unsigned>(hr));
    return hr;
}

HRESULT CFilterGraph::ConnectOrInsert(IPin* ppinOut, IPin* ppinIn, int depth)
{
    const HRESULT direct = ConnectDirect(ppinOut, ppinIn, nullptr);
    // Errors about the pins or the graph's state, which no filter in between could cure. Other
    // failures, such as no common type, go on to insertion.
    if (SUCCEEDED(direct) || direct == VFW_E_NOT_IN_GRAPH || direct == VFW_E_ALREADY_CONNECTED ||
        direct == VFW_E_NOT_STOPPED || direct == E_POINTER || direct == VFW_E_INVALID_DIRECTION)
        return direct;
    const HRESULT inserted = ConnectThroughRegistered(ppinOut, ppinIn, depth);
    // When insertion fails too, the caller gets the direct attempt's error, not the general
    // VFW_E_CANNOT_CONNECT.
    return SUCCEEDED(inserted) ? inserted : direct;
}

// Tries each suitable candidate in turn: create it, add it to the graph, connect ppinOut to one of
// its inputs, then bring one of its outputs to ppinIn, recursing with depth + 1 when that needs
// another filter. The first full path wins and stays in the graph; a candidate that fails is
// disconnected and removed before the next.
HRESULT CFilterGraph::ConnectThroughRegistered(IPin* ppinOut, IPin* ppinIn, int depth)
{
    if (depth >= MAX_INSERTED_FILTERS)
        return VFW_E_CANNOT_CONNECT;
    const std::vector<std::pair<GUID, GUID>> offered = OfferedTypes(ppinOut);
    std::vector<tagREGISTERED_FILTER> candidates = CFilterMapper::RegisteredFilters();
    // Highest merit first; filters marked "do not use" are never inserted.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const tagREGISTERED_FILTER& a, const tagREGISTERED_FILTER& b) { return a.dwMerit > b.dwMerit; });
    // Keeps a converter from being placed directly behind another of its own class. Stays
    // GUID_NULL when the upstream filter is unknown.
    CLSID upstreamClass = GUID_NULL;
    if (IBaseFilter* upstream = FilterOf(ppinOut))
        upstream->GetClassID(&upstreamClass);

    for (const tagREGISTERED_FILTER& candidate : candidates) {
        if (candidate.dwMerit <= MERIT_DO_NOT_USE || IsEqualGUID(candidate.clsid, upstreamClass) ||
            !TakesAnyOf(candidate, offered))
            continue;
        IBaseFilter* filter = nullptr;
        if (FAILED(CoCreateInstance(candidate.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                    reinterpret_cast<void**>(&filter))))
            continue;
        const std::u16string name = platform::media::WidenText(candidate.friendlyName);
        if (FAILED(AddFilter(filter, name.c_str()))) {
            filter->Release();
            continue;
        }
        filter->Release(); // the graph holds it now
        bool connected = false;
        std::vector<IPin*> pins = PinsOf(filter);
        for (IPin* input : pins) {
            if (connected || DirectionOf(input) != PINDIR_INPUT || FAILED(ConnectDirect(ppinOut, input, nullptr)))
                continue;
            for (IPin* output : pins) {
                // Back through ConnectOrInsert, so the output is tried directly first and a second
                // filter is inserted only if that fails.
                if (DirectionOf(output) == PINDIR_OUTPUT && SUCCEEDED(ConnectOrInsert(output, ppinIn, depth + 1))) {
                    connected = true;
                    break;
                }
            }
            if (!connected) {
                // ppinOut took this input, but no output reached ppinIn. Both ends are freed so
                // that ppinOut can try the next input or candidate.
                ppinOut->Disconnect();
                input->Disconnect();
            }
        }
        ReleasePins(pins);
        if (connected)
            return S_OK;
        RemoveFilter(filter);
    }
    return VFW_E_CANNOT_CONNECT;
}

STDMETHODIMP CFilterGraph::Reconnect(IPin* ppin)
{
    if (!ppin)
        return E_POINTER;
    CAutoLock lock(&m_csGraph);
    if (m_state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    IPin* peer = nullptr;
    if (ppin->ConnectedTo(&peer) != S_OK)
        return VFW_E_NOT_CONNECTED;
    // ppin may be either end; the pair is sorted so that Connect is called on the output.
    IPin* output = DirectionOf(ppin) == PINDIR_OUTPUT ? ppin : peer;
    IPin* input = output == ppin ? peer : ppin;
    output->Disconnect();
    input->Disconnect();
    // A null type lets the pins negotiate afresh, so a pin whose preferred format has changed can
    // get it applied here.
    const HRESULT hr = output->Connect(input, nullptr);
    Log("Reconnect %s -> %s: 0x%08X", Describe(output).c_str(), Describe(input).c_str(), static_cast<unsigned>(hr));
    peer->Release();
    return hr;
}

STDMETHODIMP CFilterGraph::Disconnect(IPin* ppin)
{
    if (!ppin)
        return E_POINTER;
    CAutoLock lock(&m_csGraph);
    // Only this pin's end is cleared; the caller disconnects the peer with a second call.
    const HRESULT hr = ppin->Disconnect();
    Log("Disconnect %s: 0x%08X", Describe(ppin).c_str(), static_cast<unsigned>(hr));
    return hr;
}

STDMETHODIMP CFilterGraph::SetDefaultSyncSource()
{
    CAutoLock lock(&m_csGraph);
    IReferenceClock* clock = nullptr;
    for (const tagGRAPH_FILTER& f : m_filters) {
        // The first filter in order of addition that offers a clock wins. With none, clock stays
        // null and the loop below takes the clock away from every filter.
        if (SUCCEEDED(f.pFilter->QueryInterface(IID_IReferenceClock, reinterpret_cast<void**>(&clock))))
            break;
        clock = nullptr;
    }
    for (const tagGRAPH_FILTER& f : m_filters)
        f.pFilter->SetSyncSource(clock);
    if (clock)
        clock->Release();
    return S_OK;
}

STDMETHODIMP CFilterGraph::Render(IPin* ppinOut)
{
    if (!ppinOut)
        return E_POINTER;
    CAutoLock lock(&m_csGraph);
    // A copy of the list, because ConnectOrInsert adds and removes entries in m_filters, which
    // would invalidate an iterator over it.
    std::vector<IBaseFilter*> filters;
    for (const tagGRAPH_FILTER& f : m_filters)
        filters.push_back(f.pFilter);
    for (IBaseFilter* filter : filters) {
        if (filter == FilterOf(ppinOut))
            continue;
        std::vector<IPin*> pins = PinsOf(filter);
        for (IPin* pin : pins) {
            IPin* peer = nullptr;
            // Only the exact code VFW_E_NOT_CONNECTED counts as free. ConnectedTo adds a reference
            // when there is a peer, hence the Release.
            const bool free = DirectionOf(pin) == PINDIR_INPUT && pin->ConnectedTo(&peer) == VFW_E_NOT_CONNECTED;
            if (peer)
                peer->Release();
            if (free && SUCCEEDED(ConnectOrInsert(ppinOut, pin, 0))) {
                ReleasePins(pins);
                return S_OK;
            }
        }
        ReleasePins(pins);
    }
    // No renderer is created here: one must already be in the graph with a free input.
    return VFW_E_CANNOT_RENDER;
}

STDMETHODIMP CFilterGraph::AddSourceFilter(LPCWSTR lpcwstrFileName, LPCWSTR lpcwstrFilterName, IBaseFilter** ppFilter)
{
    if (!lpcwstrFileName || !ppFilter)
        return E_POINTER;
    *ppFilter = nullptr;
    HRESULT hr = S_OK;
    CUnknown* object = CWavFileSource::CreateInstance(nullptr, &hr);
    IBaseFilter* filter = nullptr;
    object->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&filter));
    IFileSourceFilter* source = nullptr;
    filter->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&source));
    // The file is loaded before the filter joins, so an unreadable file leaves the graph as it
    // was.
    hr = source->Load(lpcwstrFileName, nullptr);
    source->Release();
    if (SUCCEEDED(hr))
        hr = AddFilter(filter, lpcwstrFilterName ? lpcwstrFilterName : lpcwstrFileName);
    if (FAILED(hr)) {
        filter->Release();
        return hr;
    }
    *ppFilter = filter;
    return S_OK;
}

STDMETHODIMP CFilterGraph::RenderFile(LPCWSTR lpcwstrFile, LPCWSTR)
{
    IBaseFilter* source = nullptr;
    HRESULT hr = AddSourceFilter(lpcwstrFile, nullptr, &source);
    if (FAILED(hr))
        return hr;
    IPin* output = nullptr;
    hr = source->FindPin(u"Output", &output);
    if (SUCCEEDED(hr)) {
        hr = Render(output);
        output->Release();
    }
    // A source that could not be rendered is taken out again, so a failed call leaves no idle
    // filter behind.
    if (FAILED(hr))
        RemoveFilter(source);
    source->Release();
    return hr;
}

STDMETHODIMP CFilterGraph::SetLogFile(DWORD_PTR hFile)
{
    CAutoLock lock(&m_csGraph);
    // The graph stores the handle and does not close it; the owner must set 0 here before closing
    // it.
    m_hLogFile = hFile;
    return S_OK;
}

STDMETHODIMP CFilterGraph::Abort()
{
    m_bAborted = true;
    return S_OK;
}

STDMETHODIMP CFilterGraph::ShouldOperationContinue()
{
    return m_bAborted ? S_FALSE : S_OK;
}

// --- State ---

std::vector<IBaseFilter*> CFilterGraph::StreamOrder() const
{
    // Orders the filters so that each comes after all filters it feeds: source, converter,
    // renderer gives renderer, converter, source. Starting this way has receivers ready before
    // samples arrive; stopping this way releases receivers first, so a source blocked in a
    // delivery can return.
    std::vector<IBaseFilter*> pending;
    for (const tagGRAPH_FILTER& f : m_filters)
        pending.push_back(f.pFilter);
    std::vector<IBaseFilter*> ordered;
    auto downstreamPlaced = [&ordered, this](IBaseFilter* filter) {
        std::vector<IPin*> pins = PinsOf(filter);
        bool placed = true;
        for (IPin* pin : pins) {
            IPin* peer = nullptr;
            if (DirectionOf(pin) != PINDIR_OUTPUT || pin->ConnectedTo(&peer) != S_OK)
                continue;
            IBaseFilter* next = FilterOf(peer);
            peer->Release();
            // Peers outside the graph are ignored; they never enter the list, and waiting for them
            // would block the filter's turn.
            if (next && Contains(next) && std::find(ordered.begin(), ordered.end(), next) == ordered.end())
                placed = false;
        }
        ReleasePins(pins);
        return placed;
    };
    while (!pending.empty()) {
        auto ready = std::find_if(pending.begin(), pending.end(), downstreamPlaced);
        if (ready == pending.end())
            ready = pending.begin(); // a loop of connections: any order will do
        ordered.push_back(*ready);
        pending.erase(ready);
    }
    return ordered;
}

void CFilterGraph::ResetCompletion()
{
    // Counted before m_eventMutex is taken, so that no filter is called under the event lock,
    // which Notify needs.
    int renderers = 0;
    for (const tagGRAPH_FILTER& f : m_filters)
        renderers += IsRenderer(f.pFilter) ? 1 : 0;
    std::lock_guard lock(m_eventMutex);
    m_events.clear();
    m_nRenderers = renderers;
    m_nCompleted = 0;
}

HRESULT CFilterGraph::ChangeState(FILTER_STATE target)
{
    CAutoLock lock(&m_csGraph);
    // Only on leaving the stopped state: a pause and a run in mid-stream must keep queued events
    // and the completion count.
    if (target != State_Stopped && m_state == State_Stopped)
        ResetCompletion();
    const std::vector<IBaseFilter*> order = StreamOrder();
    HRESULT result = S_OK;
    for (IBaseFilter* filter : order) {
        HRESULT hr = S_OK;
        if (target == State_Stopped)
            hr = filter->Stop();
        else if (target == State_Paused)
            hr = filter->Pause();
        else
            hr = filter->Run(0);
        if (FAILED(hr)) {
            Log("%s \"%s\" failed: 0x%08X", target == State_Stopped ? "Stop" : target == State_Paused ? "Pause" : "Run",
                Describe(filter).c_str(), static_cast<unsigned>(hr));
            if (target != State_Stopped) {
                // A graph that cannot start is left stopped, not half running.
                for (IBaseFilter* started : order)
                    started->Stop();
                m_state = State_Stopped;
                return hr;
            }
            // Stopping goes on through the other filters and reports the last failure, so one bad
            // filter cannot keep the rest running.
            result = hr;
        }
    }
    m_state = target;
    return result;
}

STDMETHODIMP CFilterGraph::Run()
{
    CAutoLock lock(&m_csGraph);
    // Filters go through paused first, so the whole chain is prepared before any filter runs. If
    // pausing fails, ChangeState has already stopped the graph.
    if (m_state == State_Stopped) {
        const HRESULT hr = ChangeState(State_Paused);
        if (FAILED(hr))
            return hr;
    }
    const HRESULT hr = ChangeState(State_Running);
    Log("Run: 0x%08X", static_cast<unsigned>(hr));
    return hr;
}

STDMETHODIMP CFilterGraph::Pause()
{
    const HRESULT hr = ChangeState(State_Paused);
    Log("Pause: 0x%08X", static_cast<unsigned>(hr));
    return hr;
}

STDMETHODIMP CFilterGraph::Stop()
{
    const HRESULT hr = ChangeState(State_Stopped);
    Log("Stop: 0x%08X", static_cast<unsigned>(hr));
    return hr;
}

STDMETHODIMP CFilterGraph::GetState(LONG, OAFilterState* pfs)
{
    if (!pfs)
        return E_POINTER;
    // The time-out argument is ignored. The answer is the graph's recorded state, without asking
    // the filters.
    CAutoLock lock(&m_csGraph);
    *pfs = m_state;
    return S_OK;
}

// --- Events ---

STDMETHODIMP CFilterGraph::Notify(LONG EventCode, LONG_PTR EventParam1, LONG_PTR EventParam2)
{
    // Only the event lock: streaming threads call this while the graph's
    // own lock may be held by a thread waiting for them to stop.
    std::lock_guard lock(m_eventMutex);
    // With two renderers the first event makes the count 1 and is swallowed, the second makes it 2
    // and is queued, and a third is dropped. A graph without renderers counts as having one, so
    // its first event is queued.
    if (EventCode == EC_COMPLETE) {
        // One completion for the graph, once every renderer has finished.
        if (++m_nCompleted < std::max(1, m_nRenderers))
            return S_OK;
        if (m_nCompleted > std::max(1, m_nRenderers))
            return S_OK;
        EventParam1 = S_OK;
        EventParam2 = 0;
    }
    m_events.push_back({EventCode, EventParam1, EventParam2});
    m_eventArrived.notify_all();
    return S_OK;
}

STDMETHODIMP CFilterGraph::GetEvent(LONG* lEventCode, LONG_PTR* lParam1, LONG_PTR* lParam2, LONG msTimeout)
{
    if (!lEventCode || !lParam1 || !lParam2)
        return E_POINTER;
    std::unique_lock lock(m_eventMutex);
    // Tested again at every wake-up, so a spurious wake or an event taken by another caller sends
    // this thread back to waiting.
    const auto ready = [this] { return !m_events.empty(); };
    // Time-outs are a guard against waiting forever, measured in real time:
    // events come from streaming threads, not from the platform clock.
    if (static_cast<DWORD>(msTimeout) == INFINITE)
        m_eventArrived.wait(lock, ready);
    else if (!m_eventArrived.wait_for(lock, std::chrono::milliseconds(msTimeout), ready))
        return E_ABORT;
    const tagGRAPH_EVENT event = m_events.front();
    m_events.pop_front();
    *lEventCode = event.lCode;
    *lParam1 = event.lParam1;
    *lParam2 = event.lParam2;
    return S_OK;
}

STDMETHODIMP CFilterGraph::WaitForCompletion(LONG msTimeout, LONG* pEvCode)
{
    if (!pEvCode)
        return E_POINTER;
    *pEvCode = 0;
    {
        // m_csGraph is held for this check only. Waiting below with it held would block Stop, and
        // other calls, until the stream ended.
        CAutoLock lock(&m_csGraph);
        if (m_state != State_Running)
            return VFW_E_WRONG_STATE;
    }
    std::unique_lock lock(m_eventMutex);
    const auto finished = [this] {
        return std::any_of(m_events.begin(), m_events.end(), [](const tagGRAPH_EVENT& e) {
            return e.lCode == EC_COMPLETE || e.lCode == EC_ERRORABORT || e.lCode == EC_USERABORT;
        });
    };
    if (static_cast<DWORD>(msTimeout) == INFINITE)
        m_eventArrived.wait(lock, finished);
    else if (!m_eventArrived.wait_for(lock, std::chrono::milliseconds(msTimeout), finished))
        return E_ABORT;
    // Events ahead of the ending one are discarded, and the ending one is taken too, so GetEvent
    // will not see them later. The lock is kept since the wait, so the loop finds the event that
    // ended it.
    while (!m_events.empty()) {
        const tagGRAPH_EVENT event = m_events.front();
        m_events.pop_front();
        if (event.lCode == EC_COMPLETE || event.lCode == EC_ERRORABORT || event.lCode == EC_USERABORT) {
            *pEvCode = event.lCode;
            return S_OK;
        }
    }
    return E_ABORT;
}

STDMETHODIMP CFilterGraph::FreeEventParams(LONG, LONG_PTR, LONG_PTR)
{
    return S_OK; // no event here carries allocated parameters
}

// --- Log ---

std::string CFilterGraph::Describe(IBaseFilter* pFilter) const
{
    for (const tagGRAPH_FILTER& f : m_filters) {
        if (f.pFilter == pFilter)
            return platform::media::NarrowText(f.name.c_str());
    }
    return "?";
}

std::string CFilterGraph::Describe(IPin* pPin) const
{
    PIN_INFO info{};
    if (FAILED(pPin->QueryPinInfo(&info)))
        return "?";
    // Reads as filter.pin, for example "Source.Output"; the filter part is "?" when the filter is
    // not in this graph.
    std::string text = Describe(info.pFilter) + "." + platform::media::NarrowText(info.achName);
    if (info.pFilter)
        info.pFilter->Release();
    return text;
}

void CFilterGraph::Log(const char* format, ...)
{
    if (m_hLogFile == 0)
        return;
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf gets 510 bytes and returns the length the full text would have. A text of 600 is
    // cut to 509 characters, and the line ending then takes indexes 509 and 510 of the 512.
    int length = std::vsnprintf(line, sizeof line - 2, format, arguments);
    va_end(arguments);
    if (length < 0)
        return;
    length = std::min(length, static_cast<int>(sizeof line - 3));
    line[length++] = '\r';
    line[length++] = '\n';
    DWORD written = 0;
    WriteFile(reinterpret_cast<HANDLE>(m_hLogFile), line, static_cast<DWORD>(length), &written, nullptr);
}
