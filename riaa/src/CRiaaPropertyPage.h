// The property page of the RIAA filter ("High quality"). It connects to the
// filter it shows through IRiaaQuality; its dialog (resource 101, title
// string 102) comes with the window system.
#pragma once

#include <IRiaaQuality.h>
#include <streams.h>

#define IDD_RIAA_PROPERTIES 101
#define IDS_RIAA_TITLE 102

class CRiaaPropertyPage : public CBasePropertyPage {
public:
    static CUnknown* CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    ~CRiaaPropertyPage() override;

    // E_POINTER for no object, E_NOINTERFACE when it is not the RIAA filter.
    HRESULT OnConnect(IUnknown* pUnknown) override;
    // E_UNEXPECTED when no filter is connected.
    HRESULT OnDisconnect() override;

    IRiaaQuality* Quality() const { return m_pRiaaQuality; }

private:
    CRiaaPropertyPage(LPUNKNOWN pUnk, HRESULT* phr);

    IRiaaQuality* m_pRiaaQuality = nullptr;
};
