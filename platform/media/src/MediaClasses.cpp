// The classes this library serves through CoCreateInstance.
#include "CFilterGraph.h"
#include "CFilterMapper.h"
#include "CWavFileSource.h"
#include "CWavFileWriter.h"
#include "wave/CCaptureGraphBuilder.h"
#include "wave/CSystemDeviceEnum.h"

#include <platform/com.h>

namespace {

// The create function is a template argument, so each class gets its own plain function of one
// signature to register, while one body handles aggregation and reference counting for all of
// them.
template <CUnknown* (*CREATE)(LPUNKNOWN, HRESULT*)>
HRESULT CreateBuiltIn(IUnknown* pUnkOuter, REFIID riid, void** ppv)
{
    // COM lets an aggregating caller ask only for IUnknown, since it needs the inner object's own,
    // non-delegating one.
    if (pUnkOuter && !IsEqualGUID(riid, IID_IUnknown))
        return CLASS_E_NOAGGREGATION;
    HRESULT hr = S_OK;
    CUnknown* object = CREATE(pUnkOuter, &hr);
    if (!object)
        return E_OUTOFMEMORY;
    // This temporary reference holds the object through the query. After a success the caller's
    // reference outlives the release below; after a failure that release drops the last one and
    // destroys the object.
    object->NonDelegatingAddRef();
    if (SUCCEEDED(hr))
        hr = object->NonDelegatingQueryInterface(riid, ppv);
    object->NonDelegatingRelease();
    return hr;
}

// Adapts the one-argument constructor to the signature CreateBuiltIn expects.
CUnknown* CreateMapper(LPUNKNOWN pUnk, HRESULT* phr)
{
    *phr = S_OK;
    return new CFilterMapper(pUnk);
}

// Registered when the library loads, before any program code can ask.
const bool g_bRegistered = [] {
    platform::com::RegisterBuiltInClass(CLSID_FilterGraph, CreateBuiltIn<CFilterGraph::CreateInstance>);
    platform::com::RegisterBuiltInClass(CLSID_FilterMapper2, CreateBuiltIn<CreateMapper>);
    platform::com::RegisterBuiltInClass(CLSID_WavFileSource, CreateBuiltIn<CWavFileSource::CreateInstance>);
    platform::com::RegisterBuiltInClass(CLSID_WavFileWriter, CreateBuiltIn<CWavFileWriter::CreateInstance>);
    platform::com::RegisterBuiltInClass(CLSID_SystemDeviceEnum, CreateBuiltIn<CSystemDeviceEnum::CreateInstance>);
    platform::com::RegisterBuiltInClass(CLSID_CaptureGraphBuilder2,
                                        CreateBuiltIn<CCaptureGraphBuilder::CreateInstance>);
    platform::com::RegisterBuiltInClass(CLSID_DSoundRender, CreateBuiltIn<CreateDirectSoundRenderer>);
    return true;
}();

} // namespace
