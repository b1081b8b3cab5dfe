/*
 * Answers queries about DirectShow filters by walking their pins. FindPin filters one filter's
 * pins and picks the match with the requested number; FindInterface first tries pins of a
 * category, then follows connections recursively through SearchAlong. PinHasCategory and
 * PinHasType are the tests both share. The stored graph is only kept and handed out, and the
 * searches do not consult it. COM references are balanced by hand, so each early exit from a loop
 * must still reach the release calls after it.
 */
#include "CCaptureGraphBuilder.h"

#include "PinList.h"

#include <set>
#include <vector>

namespace {

using platform::media::PinsOf;
using platform::media::ReleasePins;

// A pin without IKsPropertySet, or one that does not answer with a full GUID, has no category and
// does not match.
bool PinHasCategory(IPin* pin, const GUID& category)
{
    IKsPropertySet* properties = nullptr;
    if (FAILED(pin->QueryInterface(IID_IKsPropertySet, reinterpret_cast<void**>(&properties))))
        return false;
    GUID own = GUID_NULL;
    DWORD returned = 0;
    const bool match = SUCCEEDED(properties->Get(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, nullptr, 0, &own,
                                                 sizeof own, &returned)) &&
                       returned == sizeof own && IsEqualGUID(own, category);
    properties->Release();
    return match;
}

// Whether the pin offers (or, connected, carries) a type of that major type.
bool PinHasType(IPin* pin, const GUID& majorType)
{
    AM_MEDIA_TYPE connected{};
    // Once connected, the agreed type alone decides, even if the pin could offer others.
    // FreeMediaType frees what the structure holds, as the structure itself is on the stack.
    if (pin->ConnectionMediaType(&connected) == S_OK) {
        const bool match = IsEqualGUID(connected.majortype, majorType);
        FreeMediaType(connected);
        return match;
    }
    IEnumMediaTypes* types = nullptr;
    if (FAILED(pin->EnumMediaTypes(&types)))
        return false;
    bool match = false;
    AM_MEDIA_TYPE* type = nullptr;
    // Stops at the first match. Each enumerated type is allocated for us, so DeleteMediaType must
    // free it whether it matched or not.
    while (!match && types->Next(1, &type, nullptr) == S_OK) {
        match = IsEqualGUID(type->majortype, majorType);
        DeleteMediaType(type);
    }
    types->Release();
    return match;
}

bool IsSearchDirection(const GUID* category)
{
    return category && (IsEqualGUID(*category, LOOK_UPSTREAM_ONLY) || IsEqualGUID(*category, LOOK_DOWNSTREAM_ONLY));
}

// Looks for the interface on the filter, then along its connections in the
// allowed directions, each filter once.
HRESULT SearchAlong(IBaseFilter* filter, bool upstream, bool downstream, REFIID riid, void** ppint,
                    std::set<IBaseFilter*>& seen)
{
    // Graphs can branch and rejoin, and with both directions allowed each connection leads back to
    // where the search came from. Without this check the recursion would not end. The set compares
    // addresses only and holds no references.
    if (!seen.insert(filter).second)
        return E_NOINTERFACE;
    if (SUCCEEDED(filter->QueryInterface(riid, ppint)))
        return S_OK;
    std::vector<IPin*> pins = PinsOf(filter);
    HRESULT result = E_NOINTERFACE;
    for (IPin* pin : pins) {
        PIN_DIRECTION direction = PINDIR_INPUT;
        pin->QueryDirection(&direction);
        // Input pins lead upstream and output pins downstream, so a pin facing a direction that is
        // not allowed is skipped.
        if ((direction == PINDIR_INPUT && !upstream) || (direction == PINDIR_OUTPUT && !downstream))
            continue;
        IPin* peer = nullptr;
        if (pin->ConnectedTo(&peer) != S_OK)
            continue;
        // The connected pin is asked before its filter, so an interface found on a pin wins over
        // one deeper in the chain.
        if (SUCCEEDED(peer->QueryInterface(riid, ppint))) {
            peer->Release();
            result = S_OK;
            break;
        }
        PIN_INFO info{};
        // QueryPinInfo adds a reference to the filter it returns. That reference keeps the filter
        // alive during the recursion and is released right after it.
        const bool known = SUCCEEDED(peer->QueryPinInfo(&info)) && info.pFilter;
        peer->Release();
        if (!known)
            continue;
        result = SearchAlong(info.pFilter, upstream, downstream, riid, ppint, seen);
        info.pFilter->Release();
        if (SUCCEEDED(result))
            break;
    }
    ReleasePins(pins);
    return result;
}

} // namespace

CUnknown* CCaptureGraphBuilder::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    if (phr)
        *phr = S_OK;
    // A CUnknown starts with a reference count of zero; whoever receives the object takes the
    // first reference.
    return new CCaptureGraphBuilder(pUnk);
}

CCaptureGraphBuilder::CCaptureGraphBuilder(LPUNKNOWN pUnk) : CUnknown("capture graph builder", pUnk) {}

CCaptureGraphBuilder::~CCaptureGraphBuilder()
{
    if (m_pGraph)
        m_pGraph->Release();
}

STDMETHODIMP CCaptureGraphBuilder::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    // The class has several bases, so the cast selects the right interface pointer. GetInterface
    // also adds the caller's reference.
    if (IsEqualGUID(riid, IID_ICaptureGraphBuilder2))
        return GetInterface(static_cast<ICaptureGraphBuilder2*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CCaptureGraphBuilder::SetFiltergraph(IGraphBuilder* pfg)
{
    if (!pfg)
        return E_POINTER;
    if (m_pGraph)
        return E_UNEXPECTED; // set once, as the platform allows
    m_pGraph = pfg;
    // The builder holds its own reference to the graph until its destructor.
    m_pGraph->AddRef();
    return S_OK;
}

STDMETHODIMP CCaptureGraphBuilder::GetFiltergraph(IGraphBuilder** ppfg)
{
    if (!ppfg)
        return E_POINTER;
    *ppfg = m_pGraph;
    // The caller's pointer has already been set to null at this point, so a failure does not leave
    // it undefined.
    if (!m_pGraph)
        return E_UNEXPECTED;
    m_pGraph->AddRef();
    return S_OK;
}

STDMETHODIMP CCaptureGraphBuilder::FindPin(IUnknown* pSource, PIN_DIRECTION pindir, const GUID* pCategory,
                                           const GUID* pType, BOOL fUnconnected, int num, IPin** ppPin)
{
    if (!pSource || !ppPin)
        return E_POINTER;
    *ppPin = nullptr;
    IBaseFilter* filter = nullptr;
    // The source may be a filter or a single pin. The filter is tried first, and an object that is
    // neither gives E_NOINTERFACE.
    if (FAILED(pSource->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&filter)))) {
        // A pin stands for itself when it matches.
        IPin* pin = nullptr;
        if (FAILED(pSource->QueryInterface(IID_IPin, reinterpret_cast<void**>(&pin))))
            return E_NOINTERFACE;
        PIN_DIRECTION direction = PINDIR_INPUT;
        pin->QueryDirection(&direction);
        if (direction == pindir && num == 0 && (!pCategory || PinHasCategory(pin, *pCategory)) &&
            (!pType || PinHasType(pin, *pType))) {
            *ppPin = pin;
            // The reference from QueryInterface passes to the caller, so it is not released on
            // this path.
            return S_OK;
        }
        pin->Release();
        return E_FAIL;
    }
    std::vector<IPin*> pins = PinsOf(filter);
    filter->Release();
    int found = 0;
    for (IPin* pin : pins) {
        PIN_DIRECTION direction = PINDIR_INPUT;
        pin->QueryDirection(&direction);
        if (direction != pindir || (pCategory && !PinHasCategory(pin, *pCategory)) ||
            (pType && !PinHasType(pin, *pType)))
            continue;
        // Connected pins are dropped before counting, so num counts only the free ones when
        // fUnconnected is set.
        if (fUnconnected) {
            IPin* peer = nullptr;
            const bool connected = pin->ConnectedTo(&peer) == S_OK;
            if (peer)
                peer->Release();
            if (connected)
                continue;
        }
        // num counts matches from zero: for num 1 the first match compares 0 and raises found to
        // 1, and the second is returned.
        if (found++ == num) {
            *ppPin = pin;
            // ReleasePins below drops the list's references on all pins, including the chosen one,
            // so the caller needs one of its own.
            pin->AddRef();
            break;
        }
    }
    ReleasePins(pins);
    return *ppPin ? S_OK : E_FAIL;
}

STDMETHODIMP CCaptureGraphBuilder::FindInterface(const GUID* pCategory, const GUID* pType, IBaseFilter* pf,
                                                 REFIID riid, void** ppint)
{
    if (!pf || !ppint)
        return E_POINTER;
    *ppint = nullptr;
    // The two LOOK_ GUIDs arrive in the category parameter but name a direction, so they skip the
    // pin search. pType narrows only that pin search.
    if (pCategory && !IsSearchDirection(pCategory)) {
        // An output pin of that category: the interface is on it.
        std::vector<IPin*> pins = PinsOf(pf);
        HRESULT result = E_NOINTERFACE;
        for (IPin* pin : pins) {
            PIN_DIRECTION direction = PINDIR_INPUT;
            pin->QueryDirection(&direction);
            if (direction == PINDIR_OUTPUT && PinHasCategory(pin, *pCategory) && (!pType || PinHasType(pin, *pType)) &&
                SUCCEEDED(pin->QueryInterface(riid, ppint))) {
                result = S_OK;
                break;
            }
        }
        ReleasePins(pins);
        if (SUCCEEDED(result))
            return result;
        // Then the filter and what lies downstream of it.
        std::set<IBaseFilter*> seen;
        return SearchAlong(pf, false, true, riid, ppint, seen);
    }
    // Without a category both flags are true and the search goes both ways; a LOOK_ GUID leaves
    // just one of them set.
    const bool upstream = !pCategory || IsEqualGUID(*pCategory, LOOK_UPSTREAM_ONLY);
    const bool downstream = !pCategory || IsEqualGUID(*pCategory, LOOK_DOWNSTREAM_ONLY);
    std::set<IBaseFilter*> seen;
    return SearchAlong(pf, upstream, downstream, riid, ppint, seen);
}
