// IPersistStream for filters: a version header, then whatever the derived
// class writes. A filter that stores no settings keeps the header only.
#pragma once

#include <CUnknown.h>
#include <objidl.h>

class CPersistStream : public IPersistStream {
public:
    CPersistStream(IUnknown* punk, HRESULT* phr);
    virtual ~CPersistStream() = default;

    STDMETHODIMP IsDirty() override;
    // Reads the version header (refusing a newer version than this
    // software writes), then ReadFromStream.
    STDMETHODIMP Load(IStream* pStm) override;
    STDMETHODIMP Save(IStream* pStm, BOOL fClearDirty) override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* pcbSize) override;

    // --- For derived classes ---
    virtual HRESULT WriteToStream(IStream*) { return S_OK; }
    virtual HRESULT ReadFromStream(IStream*) { return S_OK; }
    // Largest number of bytes Save writes, header included.
    virtual int SizeMax() { return static_cast<int>(sizeof(DWORD)); }
    virtual DWORD GetSoftwareVersion() { return 0; }
    HRESULT SetDirty(BOOL bDirty);

    // Whole-value helpers: a short read or write is an error.
    static HRESULT WriteDword(IStream* pStream, DWORD value);
    static HRESULT ReadDword(IStream* pStream, DWORD* pValue);

protected:
    DWORD mPS_dwFileVersion = 0;
    BOOL mPS_fDirty = FALSE;
};
