// Controlling a filter graph: run, pause and stop, and its events.
#pragma once

#include <strmif.h>

typedef LONG OAFilterState;
typedef LONG_PTR OAEVENT;

DEFINE_GUID(IID_IMediaControl, 0x56A868B1, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70);
DEFINE_GUID(IID_IBasicAudio, 0x56A868B3, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70);
DEFINE_GUID(IID_IMediaEvent, 0x56A868B6, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70);

// Event codes.
#define EC_COMPLETE 0x01
#define EC_USERABORT 0x02
#define EC_ERRORABORT 0x03

// The control and event interfaces of the graph, without the automation
// (IDispatch) layer, which nothing in this system scripts.
struct IMediaControl : public IUnknown {
    STDMETHOD(Run)() PURE;
    STDMETHOD(Pause)() PURE;
    STDMETHOD(Stop)() PURE;
    // VFW_S_STATE_INTERMEDIATE when the graph is still changing state after
    // the time-out.
    STDMETHOD(GetState)(LONG msTimeout, OAFilterState* pfs) PURE;

protected:
    ~IMediaControl() = default;
};

struct IMediaEvent : public IUnknown {
    // Takes the next event, waiting up to msTimeout (INFINITE allowed);
    // E_ABORT when none arrived in time.
    STDMETHOD(GetEvent)(LONG* lEventCode, LONG_PTR* lParam1, LONG_PTR* lParam2, LONG msTimeout) PURE;
    // Waits until every renderer of the running graph reported the end of
    // its stream (EC_COMPLETE) or an error aborted it; E_ABORT on time-out.
    STDMETHOD(WaitForCompletion)(LONG msTimeout, LONG* pEvCode) PURE;
    STDMETHOD(FreeEventParams)(LONG lEvCode, LONG_PTR lParam1, LONG_PTR lParam2) PURE;

protected:
    ~IMediaEvent() = default;
};

// The volume and balance of an audio renderer, in hundredths of a decibel:
// volume -10000 (silence) .. 0 (full), balance -10000 (left only) .. 10000.
struct IBasicAudio : public IUnknown {
    STDMETHOD(put_Volume)(LONG lVolume) PURE;
    STDMETHOD(get_Volume)(LONG* plVolume) PURE;
    STDMETHOD(put_Balance)(LONG lBalance) PURE;
    STDMETHOD(get_Balance)(LONG* plBalance) PURE;

protected:
    ~IBasicAudio() = default;
};
