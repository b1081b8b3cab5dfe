/*
 * Ownership and comparison of media types, whose format block and pUnk belong to the structure
 * that holds them. The C functions copy and free plain AM_MEDIA_TYPE structures using the COM task
 * allocator, and CMediaType wraps them in constructors, assignment and a destructor. The format
 * block is changed through SetFormat and AllocFormatBuffer, which keep pbFormat and cbFormat in
 * step. MatchesPartial and IsPartiallySpecified treat GUID_NULL as a wildcard for connection
 * negotiation. Two helpers convert between WAVEFORMATEX and an audio media type.
 */
#include <CMediaType.h>
#include <uuids.h>

#include <algorithm>
#include <cstring>

extern "C" {

void WINAPI FreeMediaType(AM_MEDIA_TYPE& mt)
{
    // Frees what the structure owns but not the structure itself, so it also suits types on the
    // stack. Clearing the fields makes a repeated call harmless.
    if (mt.cbFormat != 0 || mt.pbFormat) {
        CoTaskMemFree(mt.pbFormat);
        mt.cbFormat = 0;
        mt.pbFormat = nullptr;
    }
    if (mt.pUnk) {
        mt.pUnk->Release();
        mt.pUnk = nullptr;
    }
}

void WINAPI DeleteMediaType(AM_MEDIA_TYPE* pmt)
{
    if (!pmt)
        return;
    FreeMediaType(*pmt);
    CoTaskMemFree(pmt);
}

HRESULT WINAPI CopyMediaType(AM_MEDIA_TYPE* pmtTarget, const AM_MEDIA_TYPE* pmtSource)
{
    if (!pmtTarget || !pmtSource)
        return E_POINTER;
    *pmtTarget = *pmtSource;
    // The plain assignment above shares the source's format pointer, so it must be replaced by a
    // copy or by null; otherwise both structures would free the same block.
    if (pmtSource->cbFormat != 0 && pmtSource->pbFormat) {
        pmtTarget->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(pmtSource->cbFormat));
        if (!pmtTarget->pbFormat) {
            pmtTarget->cbFormat = 0;
            return E_OUTOFMEMORY;
        }
        std::memcpy(pmtTarget->pbFormat, pmtSource->pbFormat, pmtSource->cbFormat);
    } else {
        // A size without a block, or a block without a size, is normalised to no format at all.
        pmtTarget->cbFormat = 0;
        pmtTarget->pbFormat = nullptr;
    }
    if (pmtTarget->pUnk)
        pmtTarget->pUnk->AddRef();
    return S_OK;
}

AM_MEDIA_TYPE* WINAPI CreateMediaType(const AM_MEDIA_TYPE* pSrc)
{
    auto* pmt = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    if (!pmt)
        return nullptr;
    if (!pSrc) {
        std::memset(pmt, 0, sizeof *pmt);
        return pmt;
    }
    if (FAILED(CopyMediaType(pmt, pSrc))) {
        // Only the outer block is freed. CopyMediaType failed before taking its reference on pUnk,
        // so DeleteMediaType would release one that was never added.
        CoTaskMemFree(pmt);
        return nullptr;
    }
    return pmt;
}

} // extern "C"

CMediaType::CMediaType()
    : AM_MEDIA_TYPE{}
{
    bFixedSizeSamples = TRUE;
    lSampleSize = 1;
}

CMediaType::CMediaType(const GUID* majorType)
    : CMediaType()
{
    majortype = *majorType;
}

CMediaType::CMediaType(const AM_MEDIA_TYPE& source)
    : AM_MEDIA_TYPE{}
{
    // After a failed copy pUnk may still hold the source's pointer without a reference, so
    // everything is zeroed before the destructor can release it.
    if (FAILED(CopyMediaType(this, &source)))
        *static_cast<AM_MEDIA_TYPE*>(this) = AM_MEDIA_TYPE{};
}

CMediaType::CMediaType(const CMediaType& source)
    : CMediaType(static_cast<const AM_MEDIA_TYPE&>(source))
{
}

CMediaType::~CMediaType()
{
    FreeMediaType(*this);
}

CMediaType& CMediaType::operator=(const AM_MEDIA_TYPE& source)
{
    Set(source);
    return *this;
}

CMediaType& CMediaType::operator=(const CMediaType& source)
{
    Set(source);
    return *this;
}

HRESULT CMediaType::Set(const AM_MEDIA_TYPE& source)
{
    if (&source == this)
        return S_OK;
    AM_MEDIA_TYPE copy{};
    const HRESULT hr = CopyMediaType(&copy, &source);
    if (FAILED(hr))
        return hr; // this type stays as it was
    // The new copy is complete before the old contents go, and its ownership moves here by plain
    // assignment.
    FreeMediaType(*this);
    *static_cast<AM_MEDIA_TYPE*>(this) = copy;
    return S_OK;
}

bool CMediaType::operator==(const CMediaType& other) const
{
    // Sample size and the fixed-size and compression flags are not compared. With an empty format,
    // memcmp is skipped, so null pointers never reach it.
    return IsEqualGUID(majortype, other.majortype) && IsEqualGUID(subtype, other.subtype) &&
           IsEqualGUID(formattype, other.formattype) && cbFormat == other.cbFormat &&
           (cbFormat == 0 || std::memcmp(pbFormat, other.pbFormat, cbFormat) == 0);
}

void CMediaType::SetSampleSize(ULONG size)
{
    // Size 0 stands for samples of varying size.
    if (size == 0) {
        bFixedSizeSamples = FALSE;
        lSampleSize = 0;
        return;
    }
    bFixedSizeSamples = TRUE;
    lSampleSize = size;
}

BOOL CMediaType::SetFormat(const BYTE* format, ULONG length)
{
    BYTE* buffer = AllocFormatBuffer(length);
    // Null is also the normal answer for length 0, so only a null with a non-zero length is a
    // failure; the old format then remains.
    if (!buffer && length != 0)
        return FALSE;
    if (length != 0)
        std::memcpy(buffer, format, length);
    return TRUE;
}

BYTE* CMediaType::AllocFormatBuffer(ULONG length)
{
    if (length == 0) {
        ResetFormatBuffer();
        return nullptr;
    }
    // A block that is large enough is reused and zeroed. Shrinking from 40 to 18 bytes keeps the
    // block but records 18, so a later request for 30 allocates anew.
    if (cbFormat >= length && pbFormat) {
        cbFormat = length;
        std::memset(pbFormat, 0, length);
        return pbFormat;
    }
    auto* buffer = static_cast<BYTE*>(CoTaskMemAlloc(length));
    if (!buffer)
        return nullptr;
    std::memset(buffer, 0, length);
    // The old block is freed only once the new one exists, so a failed allocation loses nothing.
    CoTaskMemFree(pbFormat);
    pbFormat = buffer;
    cbFormat = length;
    return buffer;
}

void CMediaType::ResetFormatBuffer()
{
    CoTaskMemFree(pbFormat);
    pbFormat = nullptr;
    cbFormat = 0;
}

bool CMediaType::MatchesPartial(const CMediaType* partial) const
{
    if (!IsEqualGUID(partial->majortype, GUID_NULL) && !IsEqualGUID(majortype, partial->majortype))
        return false;
    if (!IsEqualGUID(partial->subtype, GUID_NULL) && !IsEqualGUID(subtype, partial->subtype))
        return false;
    // The format block matters only when the partial type names a format type. A partial type with
    // just MEDIATYPE_Audio set matches any audio type, whatever its subtype or format.
    if (!IsEqualGUID(partial->formattype, GUID_NULL)) {
        if (!IsEqualGUID(formattype, partial->formattype) || cbFormat != partial->cbFormat)
            return false;
        if (cbFormat != 0 && std::memcmp(pbFormat, partial->pbFormat, cbFormat) != 0)
            return false;
    }
    return true;
}

bool CMediaType::IsPartiallySpecified() const
{
    return IsEqualGUID(majortype, GUID_NULL) || IsEqualGUID(subtype, GUID_NULL) ||
           IsEqualGUID(formattype, GUID_NULL);
}

void FillWaveMediaType(const WAVEFORMATEX& format, CMediaType* type)
{
    WAVEFORMATEX block = format;
    // Only the fixed structure is stored, without any extra bytes that followed the source, so the
    // size of those bytes must read 0.
    block.cbSize = 0;
    type->SetType(&MEDIATYPE_Audio);
    type->SetSubtype(&MEDIASUBTYPE_PCM);
    type->SetFormatType(&FORMAT_WaveFormatEx);
    // One sample is one block across all channels: 16-bit stereo gives 4 bytes.
    type->SetSampleSize(format.nBlockAlign);
    type->SetTemporalCompression(FALSE);
    type->SetFormat(reinterpret_cast<const BYTE*>(&block), sizeof block);
}

WAVEFORMATEX WaveFormatOf(const AM_MEDIA_TYPE& mt)
{
    WAVEFORMATEX format{};
    // The copy is limited to the smaller of the two sizes. A 16-byte block fills everything up to
    // cbSize, which stays 0, and a longer one loses its extra bytes. Without a block the result is
    // all zeros.
    if (mt.pbFormat)
        std::memcpy(&format, mt.pbFormat, std::min<size_t>(mt.cbFormat, sizeof format));
    return format;
}
