// The public face of the RIAA phono filter (QX_RIAA.ax): its class
// identifiers and the interface through which its quality is switched.
#pragma once

#include <unknwn.h>

DEFINE_GUID(CLSID_RiaaFilter, 0x42CB4C3A, 0x1671, 0x40C1, 0xB5, 0x50, 0x9A, 0x20, 0x61, 0xC0, 0x2C, 0x11);
DEFINE_GUID(CLSID_RiaaPropertyPage, 0x9E94FD02, 0x2866, 0x435B, 0x8B, 0x54, 0x30, 0x9F, 0xD6, 0x62, 0xB9, 0x3D);
DEFINE_GUID(IID_IRiaaQuality, 0xDDAEA17B, 0xF755, 0x44D2, 0xA8, 0x6E, 0xC9, 0x30, 0x6C, 0x2D, 0x01, 0x6B);

struct IRiaaQuality : public IUnknown {
    // Stores the flag, chooses the coefficient set anew and clears the
    // filter's state. The flag matters at 44.1 and 48 kHz only.
    STDMETHOD(SetHighQuality)(BOOL on) PURE;
    STDMETHOD(GetHighQuality)(BOOL* on) PURE;

protected:
    ~IRiaaQuality() = default;
};
