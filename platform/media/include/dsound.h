// DirectSound on the wave devices: the device list, the device object with
// its cooperative level and speaker configuration, the primary buffer (the
// device's output format, the 3-D listener) and secondary sound buffers
// that the card plays itself, once or in a loop, routed by their channel
// mask or placed in 3-D.
//
// The interfaces hold the methods the system uses, in the platform's
// order; capability queries of the device, buffer duplication, effects and
// notification positions are left out.
#pragma once

#include <mmreg.h>
#include <objbase.h>

// The four interface identifiers differ only in the last digit of their first field, 3 to 6, so a
// slip here would hand out the wrong interface.
DEFINE_GUID(IID_IDirectSound, 0x279AFA83, 0x4981, 0x11CE, 0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60);
DEFINE_GUID(IID_IDirectSound3DListener, 0x279AFA84, 0x4981, 0x11CE, 0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60);
DEFINE_GUID(IID_IDirectSoundBuffer, 0x279AFA85, 0x4981, 0x11CE, 0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60);
DEFINE_GUID(IID_IDirectSound3DBuffer, 0x279AFA86, 0x4981, 0x11CE, 0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60);
DEFINE_GUID(DS3DALG_DEFAULT, 0x00000000, 0x0000, 0x0000, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00);

// Codes with a general COM equivalent are aliases of it, so DSERR_INVALIDPARAM and E_INVALIDARG
// compare equal and cannot be separate cases of one switch.
#define DS_OK S_OK
// The cast yields a signed 32-bit value with the top bit set, thus negative, which is what FAILED
// tests for.
#define DSERR_ALLOCATED (static_cast<HRESULT>(0x8878000AL))
#define DSERR_CONTROLUNAVAIL (static_cast<HRESULT>(0x8878001EL))
#define DSERR_INVALIDPARAM E_INVALIDARG
#define DSERR_INVALIDCALL (static_cast<HRESULT>(0x88780032L))
#define DSERR_GENERIC E_FAIL
#define DSERR_PRIOLEVELNEEDED (static_cast<HRESULT>(0x88780046L))
#define DSERR_OUTOFMEMORY E_OUTOFMEMORY
#define DSERR_BADFORMAT (static_cast<HRESULT>(0x88780064L))
#define DSERR_UNSUPPORTED E_NOTIMPL
#define DSERR_NODRIVER (static_cast<HRESULT>(0x88780078L))
#define DSERR_NOAGGREGATION CLASS_E_NOAGGREGATION
#define DSERR_BUFFERLOST (static_cast<HRESULT>(0x88780096L))

// Levels are plain numbers, not bits: DSSCL_EXCLUSIVE is 3, which equals NORMAL | PRIORITY.
// Compare the whole value instead of masking it.
#define DSSCL_NORMAL 0x00000001
#define DSSCL_PRIORITY 0x00000002
#define DSSCL_EXCLUSIVE 0x00000003
#define DSSCL_WRITEPRIMARY 0x00000004

#define DSSPEAKER_HEADPHONE 0x00000001
#define DSSPEAKER_MONO 0x00000002
#define DSSPEAKER_QUAD 0x00000003
#define DSSPEAKER_STEREO 0x00000004
#define DSSPEAKER_SURROUND 0x00000005
#define DSSPEAKER_5POINT1 0x00000006
#define DSSPEAKER_7POINT1 0x00000007
// Keeps the low byte, where the configuration number is, and drops anything packed above it:
// 0x00140004 gives 4, DSSPEAKER_STEREO.
#define DSSPEAKER_CONFIG(a) (static_cast<BYTE>(a))

// These are single bits to be combined. The CTRL bits request a control when the buffer is
// created; using a control that was not requested is what DSERR_CONTROLUNAVAIL reports.
#define DSBCAPS_PRIMARYBUFFER 0x00000001
#define DSBCAPS_STATIC 0x00000002
#define DSBCAPS_LOCHARDWARE 0x00000004
#define DSBCAPS_LOCSOFTWARE 0x00000008
#define DSBCAPS_CTRL3D 0x00000010
#define DSBCAPS_CTRLFREQUENCY 0x00000020
#define DSBCAPS_CTRLPAN 0x00000040
#define DSBCAPS_CTRLVOLUME 0x00000080
#define DSBCAPS_CTRLPOSITIONNOTIFY 0x00000100
#define DSBCAPS_CTRLFX 0x00000200
#define DSBCAPS_STICKYFOCUS 0x00004000
#define DSBCAPS_GLOBALFOCUS 0x00008000
#define DSBCAPS_GETCURRENTPOSITION2 0x00010000
#define DSBCAPS_MUTE3DATMAXDISTANCE 0x00020000
#define DSBCAPS_LOCDEFER 0x00040000

// Play, status and lock flags are separate sets with overlapping values. Looping is 1 when passed
// to Play but 4 in the status, so a looping buffer that is playing reports 1 | 4 = 5.
#define DSBPLAY_LOOPING 0x00000001
#define DSBSTATUS_PLAYING 0x00000001
#define DSBSTATUS_BUFFERLOST 0x00000002
#define DSBSTATUS_LOOPING 0x00000004
#define DSBLOCK_FROMWRITECURSOR 0x00000001
#define DSBLOCK_ENTIREBUFFER 0x00000002

#define DSBSIZE_MIN 4
// Two sizes up to this limit add up to at most 0x1FFFFFFE, so an offset plus a length within it
// cannot overflow a DWORD.
#define DSBSIZE_MAX 0x0FFFFFFF

// Values for the dwApply arguments: a deferred change waits until the listener's
// CommitDeferredSettings applies all waiting changes together.
#define DS3D_IMMEDIATE 0x00000000
#define DS3D_DEFERRED 0x00000001
#define DS3DMODE_NORMAL 0x00000000
#define DS3DMODE_HEADRELATIVE 0x00000001
#define DS3DMODE_DISABLE 0x00000002
#define DS3D_DEFAULTMINDISTANCE 1.0f
#define DS3D_DEFAULTMAXDISTANCE 1000000000.0f

typedef const GUID* LPCGUID;
typedef float D3DVALUE;
typedef struct _D3DVECTOR {
    float x;
    float y;
    float z;
} D3DVECTOR;

typedef struct _DSBUFFERDESC {
    // The caller sets this to the size of the structure before the call, which lets the callee
    // tell which layout it was given.
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    // May point at the Format member of a WAVEFORMATEXTENSIBLE, whose cbSize announces the extra
    // bytes. For a primary buffer it is NULL and dwBufferBytes is 0; the format is set later with
    // SetFormat.
    LPWAVEFORMATEX lpwfxFormat;
    GUID guid3DAlgorithm;
} DSBUFFERDESC, *LPDSBUFFERDESC;
typedef const DSBUFFERDESC* LPCDSBUFFERDESC;

typedef struct _DSBCAPS {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwUnlockTransferRate;
    DWORD dwPlayCpuOverhead;
} DSBCAPS, *LPDSBCAPS;

// Callers reach methods by their position in the table, so inserting, removing or reordering one
// breaks code compiled against the old order.
struct IDirectSoundBuffer : public IUnknown {
    STDMETHOD(GetCaps)(LPDSBCAPS pDSBufferCaps) PURE;
    STDMETHOD(GetCurrentPosition)(LPDWORD pdwCurrentPlayCursor, LPDWORD pdwCurrentWriteCursor) PURE;
    // A format can be 18 bytes or longer, so dwSizeAllocated limits how much may be written to the
    // caller's memory.
    STDMETHOD(GetFormat)(LPWAVEFORMATEX pwfxFormat, DWORD dwSizeAllocated, LPDWORD pdwSizeWritten) PURE;
    STDMETHOD(GetVolume)(LPLONG plVolume) PURE;
    STDMETHOD(GetPan)(LPLONG plPan) PURE;
    STDMETHOD(GetFrequency)(LPDWORD pdwFrequency) PURE;
    STDMETHOD(GetStatus)(LPDWORD pdwStatus) PURE;
    // The buffer is circular, so a range past its end comes back in two parts. In a 1000-byte
    // buffer, offset 900 and 300 bytes give 100 at the first pointer and 200 at the second, from
    // the buffer's start.
    STDMETHOD(Lock)(DWORD dwOffset, DWORD dwBytes, LPVOID* ppvAudioPtr1, LPDWORD pdwAudioBytes1,
                    LPVOID* ppvAudioPtr2, LPDWORD pdwAudioBytes2, DWORD dwFlags) PURE;
    STDMETHOD(Play)(DWORD dwReserved1, DWORD dwPriority, DWORD dwFlags) PURE;
    STDMETHOD(SetCurrentPosition)(DWORD dwNewPosition) PURE;
    STDMETHOD(SetFormat)(const WAVEFORMATEX* pcfxFormat) PURE;
    STDMETHOD(SetVolume)(LONG lVolume) PURE;
    STDMETHOD(SetPan)(LONG lPan) PURE;
    STDMETHOD(SetFrequency)(DWORD dwFrequency) PURE;
    STDMETHOD(Stop)() PURE;
    // Takes both pointers from Lock, each with the number of bytes actually written there.
    STDMETHOD(Unlock)(LPVOID pvAudioPtr1, DWORD dwAudioBytes1, LPVOID pvAudioPtr2, DWORD dwAudioBytes2) PURE;
    STDMETHOD(Restore)() PURE;

protected:
    // Protected and not virtual: deleting through the interface does not compile, so Release is
    // the way to let go, and no destructor takes a slot in the method table.
    ~IDirectSoundBuffer() = default;
};
typedef IDirectSoundBuffer* LPDIRECTSOUNDBUFFER;

struct IDirectSound3DListener : public IUnknown {
    STDMETHOD(GetPosition)(D3DVECTOR* pvPosition) PURE;
    STDMETHOD(SetPosition)(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD dwApply) PURE;
    STDMETHOD(CommitDeferredSettings)() PURE;

protected:
    ~IDirectSound3DListener() = default;
};

struct IDirectSound3DBuffer : public IUnknown {
    STDMETHOD(GetMaxDistance)(D3DVALUE* pflMaxDistance) PURE;
    STDMETHOD(GetMinDistance)(D3DVALUE* pflMinDistance) PURE;
    STDMETHOD(GetMode)(LPDWORD pdwMode) PURE;
    STDMETHOD(GetPosition)(D3DVECTOR* pvPosition) PURE;
    STDMETHOD(SetMaxDistance)(D3DVALUE flMaxDistance, DWORD dwApply) PURE;
    STDMETHOD(SetMinDistance)(D3DVALUE flMinDistance, DWORD dwApply) PURE;
    STDMETHOD(SetMode)(DWORD dwMode, DWORD dwApply) PURE;
    STDMETHOD(SetPosition)(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD dwApply) PURE;

protected:
    ~IDirectSound3DBuffer() = default;
};

struct IDirectSound : public IUnknown {
    STDMETHOD(CreateSoundBuffer)(LPCDSBUFFERDESC pcDSBufferDesc, LPDIRECTSOUNDBUFFER* ppDSBuffer,
                                 LPUNKNOWN pUnkOuter) PURE;
    STDMETHOD(SetCooperativeLevel)(HWND hwnd, DWORD dwLevel) PURE;
    STDMETHOD(Compact)() PURE;
    STDMETHOD(GetSpeakerConfig)(LPDWORD pdwSpeakerConfig) PURE;
    STDMETHOD(SetSpeakerConfig)(DWORD dwSpeakerConfig) PURE;

protected:
    ~IDirectSound() = default;
};
typedef IDirectSound* LPDIRECTSOUND;

// Returning FALSE ends the enumeration. lpGuid is NULL for the primary driver, so test it before
// copying the GUID.
typedef BOOL(CALLBACK* LPDSENUMCALLBACKA)(LPGUID lpGuid, LPCSTR lpcstrDescription, LPCSTR lpcstrModule,
                                          LPVOID lpContext);

extern "C" {
// The primary sound driver first (NULL GUID), then every wave device.
HRESULT WINAPI DirectSoundEnumerateA(LPDSENUMCALLBACKA pDSEnumCallback, LPVOID pContext);
// NULL or GUID_NULL: the primary device (the first wave device).
HRESULT WINAPI DirectSoundCreate(LPCGUID pcGuidDevice, LPDIRECTSOUND* ppDS, LPUNKNOWN pUnkOuter);
}
