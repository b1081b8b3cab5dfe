// The capture graph builder: finds a filter's pins by direction, category
// and media type, and interfaces on them, on the filter or along its
// connections. It works on filters that are in no graph yet, and without a
// graph set (the graph only matters for building, which is not offered).
#pragma once

#include <streams.h>

class CCaptureGraphBuilder : public CUnknown, public ICaptureGraphBuilder2 {
public:
    static CUnknown* CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    ~CCaptureGraphBuilder() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP SetFiltergraph(IGraphBuilder* pfg) override;
    STDMETHODIMP GetFiltergraph(IGraphBuilder** ppfg) override;
    STDMETHODIMP FindInterface(const GUID* pCategory, const GUID* pType, IBaseFilter* pf, REFIID riid,
                               void** ppint) override;
    STDMETHODIMP FindPin(IUnknown* pSource, PIN_DIRECTION pindir, const GUID* pCategory, const GUID* pType,
                         BOOL fUnconnected, int num, IPin** ppPin) override;

private:
    explicit CCaptureGraphBuilder(LPUNKNOWN pUnk);

    IGraphBuilder* m_pGraph = nullptr;
};
