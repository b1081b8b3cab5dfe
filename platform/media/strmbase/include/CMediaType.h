// Media types: the AM_MEDIA_TYPE helpers of the platform and CMediaType,
// an AM_MEDIA_TYPE that owns its format block and copies it with itself.
#pragma once

#include <strmif.h>

extern "C" {
// Frees the format block and the pUnk reference, leaving the record empty.
void WINAPI FreeMediaType(AM_MEDIA_TYPE& mt);
// FreeMediaType, then frees the record itself (from CreateMediaType or an
// enumerator).
void WINAPI DeleteMediaType(AM_MEDIA_TYPE* pmt);
// Deep copy into *pmtTarget; E_OUTOFMEMORY when the format cannot be copied.
HRESULT WINAPI CopyMediaType(AM_MEDIA_TYPE* pmtTarget, const AM_MEDIA_TYPE* pmtSource);
// A deep copy in task memory, or null.
AM_MEDIA_TYPE* WINAPI CreateMediaType(const AM_MEDIA_TYPE* pSrc);
}

// The WAVEFORMATEX at the head of a wave format block; fields the block is
// too short to hold read as zero.
WAVEFORMATEX WaveFormatOf(const AM_MEDIA_TYPE& mt);
class CMediaType;
// Audio of that PCM format: major type, subtype, sample size and an
// 18-byte format block with cbSize 0.
void FillWaveMediaType(const WAVEFORMATEX& format, CMediaType* type);

class CMediaType : public AM_MEDIA_TYPE {
public:
    CMediaType();
    explicit CMediaType(const GUID* majorType);
    CMediaType(const AM_MEDIA_TYPE& source);
    CMediaType(const CMediaType& source);
    ~CMediaType();

    CMediaType& operator=(const AM_MEDIA_TYPE& source);
    CMediaType& operator=(const CMediaType& source);
    bool operator==(const CMediaType& other) const;
    bool operator!=(const CMediaType& other) const { return !(*this == other); }

    HRESULT Set(const AM_MEDIA_TYPE& source);
    BOOL IsValid() const { return !IsEqualGUID(majortype, GUID_NULL); }

    const GUID* Type() const { return &majortype; }
    void SetType(const GUID* type) { majortype = *type; }
    const GUID* Subtype() const { return &subtype; }
    void SetSubtype(const GUID* type) { subtype = *type; }
    const GUID* FormatType() const { return &formattype; }
    void SetFormatType(const GUID* type) { formattype = *type; }
    BYTE* Format() const { return pbFormat; }
    ULONG FormatLength() const { return cbFormat; }
    void SetSampleSize(ULONG size);
    void SetTemporalCompression(BOOL compressed) { bTemporalCompression = compressed; }

    // Replaces the format block by a copy of the given bytes.
    BOOL SetFormat(const BYTE* format, ULONG length);
    // A zeroed format block of the given length (kept when big enough).
    BYTE* AllocFormatBuffer(ULONG length);
    void ResetFormatBuffer();

    // True when every part that `partial` names (non-null GUIDs, a format
    // when it has one) is the same here.
    bool MatchesPartial(const CMediaType* partial) const;
    // True when any of major type, subtype or format type is GUID_NULL.
    bool IsPartiallySpecified() const;
};
