/*
 * Saves and loads an object's state behind a leading version number, and tracks whether it has
 * unsaved changes. Save writes the version and then calls WriteToStream; Load reads in the same
 * order, so the two must stay in step. The dirty flag is cleared after a successful load, and
 * after a successful save if the caller asks.
 */
#include <CPersistStream.h>

CPersistStream::CPersistStream(IUnknown*, HRESULT* phr)
{
    if (phr)
        *phr = S_OK;
}

STDMETHODIMP CPersistStream::IsDirty()
{
    return mPS_fDirty ? S_OK : S_FALSE;
}

HRESULT CPersistStream::SetDirty(BOOL bDirty)
{
    mPS_fDirty = bDirty;
    return S_OK;
}

STDMETHODIMP CPersistStream::Load(IStream* pStm)
{
    if (!pStm)
        return E_POINTER;
    DWORD version = 0;
    HRESULT hr = ReadDword(pStm, &version);
    if (FAILED(hr))
        return hr;
    if (version > GetSoftwareVersion())
        return E_FAIL; // written by a newer version that this one cannot read
    // Set before ReadFromStream runs, so that code can tell which layout it is reading.
    mPS_dwFileVersion = version;
    hr = ReadFromStream(pStm);
    if (SUCCEEDED(hr))
        mPS_fDirty = FALSE;
    return hr;
}

STDMETHODIMP CPersistStream::Save(IStream* pStm, BOOL fClearDirty)
{
    if (!pStm)
        return E_POINTER;
    HRESULT hr = WriteDword(pStm, GetSoftwareVersion());
    if (FAILED(hr))
        return hr;
    hr = WriteToStream(pStm);
    if (SUCCEEDED(hr) && fClearDirty)
        mPS_fDirty = FALSE;
    return hr;
}

STDMETHODIMP CPersistStream::GetSizeMax(ULARGE_INTEGER* pcbSize)
{
    if (!pcbSize)
        return E_POINTER;
    pcbSize->QuadPart = static_cast<ULONGLONG>(SizeMax());
    return S_OK;
}

HRESULT CPersistStream::WriteDword(IStream* pStream, DWORD value)
{
    // Low byte first whatever the machine's byte order: 0x0102 is stored as 02 01 00 00.
    BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                     static_cast<BYTE>(value >> 24)};
    ULONG written = 0;
    const HRESULT hr = pStream->Write(bytes, sizeof bytes, &written);
    if (FAILED(hr))
        return hr;
    // A stream may report success after taking fewer bytes, so the count is checked too.
    return written == sizeof bytes ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT CPersistStream::ReadDword(IStream* pStream, DWORD* pValue)
{
    BYTE bytes[4] = {};
    ULONG read = 0;
    const HRESULT hr = pStream->Read(bytes, sizeof bytes, &read);
    if (FAILED(hr))
        return hr;
    if (read != sizeof bytes)
        return STG_E_READFAULT;
    *pValue = static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 | static_cast<DWORD>(bytes[2]) << 16 |
              static_cast<DWORD>(bytes[3]) << 24;
    return S_OK;
}
