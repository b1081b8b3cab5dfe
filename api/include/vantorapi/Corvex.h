// CCorvex: the card manager. Opens the driver, enumerates up to four cards
// and creates one card object per card (CVantor for the product card, CSndHw
// for the others). It owns the driver handle and the card objects; they live
// until the manager is destroyed, and a manager is never copied.
#pragma once

#include <vantorapi/SndHw.h>

class CCorvex
{
public:
    CCorvex();
    CCorvex(const CCorvex&) = delete;
    CCorvex& operator=(const CCorvex&) = delete;
    virtual ~CCorvex();

    // Opens "VantorMixer0" (NT family) or else "ice.vxd" (95 family) and
    // builds the card table; FALSE when no device opens, no card is reported
    // or a card's subsystem identifier cannot be read.
    BOOL InitializeDriver();
    BOOL IsWin32Driver();
    int GetNumberOfCards();
    // TRUE only on the NT platform up to version 4.
    BOOL IsNT();

    CSndHw* m_apCards[SNDHW_MAX_CARDS];
    DWORD m_dwReserved;
    BOOL m_bWin32Driver;
    int m_nCards;
    BOOL m_bInitialized;
    HANDLE m_hDevice;

protected:
    // The subsystem identifier of a card handle: 0xE00000FF for handle 0,
    // -1 when the request fails.
    int GetSubsystemID(DWORD dwCardHandle);

private:
    HANDLE OpenDevice(const char* pszName);
    // Closes the driver and deletes the card objects.
    void Release();
};
