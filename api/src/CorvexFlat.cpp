// The flat Corvex interface: one library-wide manager and a selected card.
//
//   state    Corvex_InitializeHardware    Corvex_ExitHardware   card calls
//   closed   -> open (OK or INIT_FAILED)  NOT_OPEN              NOT_OPEN
//   open     ALREADY_OPEN                 -> closed, OK         NO_CARD without a valid selection
#include <vantorapi/CorvexFlat.h>

#include <vantorapi/Corvex.h>

#include <cstring>
#include <new>

// The flat functions keep their plain C names in the library's export table.
#define FLAT_EXPORT __attribute__((visibility("default")))

namespace {

constexpr int NO_SELECTION = -1;
const char UNKNOWN_ERROR_TEXT[] = "Unknown error";

CCorvex* g_pCorvex = nullptr;
int g_nSelectedCard = NO_SELECTION;

// The selected card, or the flat code that says why there is none. A slot
// whose card could not be made counts as no card.
int SelectedCard(CSndHw** ppCard)
{
    if (!g_pCorvex)
        return CORVEX_ERR_NOT_OPEN;
    if (g_nSelectedCard < 0 || g_nSelectedCard >= g_pCorvex->m_nCards || !g_pCorvex->m_apCards[g_nSelectedCard])
        return CORVEX_ERR_NO_CARD;
    *ppCard = g_pCorvex->m_apCards[g_nSelectedCard];
    return CORVEX_OK;
}

// Library load and unload.
__attribute__((constructor)) void OnProcessAttach()
{
    g_pCorvex = nullptr;
    g_nSelectedCard = NO_SELECTION;
}

__attribute__((destructor)) void OnProcessDetach()
{
    delete g_pCorvex;
    g_pCorvex = nullptr;
}

} // namespace

extern "C" {

FLAT_EXPORT int Corvex_InitializeHardware()
{
    if (g_pCorvex)
        return CORVEX_ERR_ALREADY_OPEN;
    g_pCorvex = new (std::nothrow) CCorvex();
    if (!g_pCorvex)
        return CORVEX_ERR_INIT_FAILED;
    return g_pCorvex->InitializeDriver() ? CORVEX_OK : CORVEX_ERR_INIT_FAILED;
}

FLAT_EXPORT int Corvex_ExitHardware()
{
    if (!g_pCorvex)
        return CORVEX_ERR_NOT_OPEN;
    delete g_pCorvex;
    g_pCorvex = nullptr;
    return CORVEX_OK;
}

FLAT_EXPORT int Corvex_GetNoOfCards()
{
    return g_pCorvex ? g_pCorvex->m_nCards : -1;
}

FLAT_EXPORT int Corvex_SelectHardware(int nIndex)
{
    if (!g_pCorvex)
        return CORVEX_ERR_NOT_OPEN;
    if (nIndex < 0 || nIndex >= g_pCorvex->m_nCards)
        return CORVEX_ERR_NO_CARD;
    g_nSelectedCard = nIndex;
    return CORVEX_OK;
}

FLAT_EXPORT int Corvex_ResetIoBoard()
{
    CSndHw* pCard = nullptr;
    if (int nCheck = SelectedCard(&pCard))
        return nCheck;
    (void)pCard->Corvex_ResetIoBoard();
    return CORVEX_OK;
}

FLAT_EXPORT int Corvex_ResetCodec(int nCodec)
{
    CSndHw* pCard = nullptr;
    if (int nCheck = SelectedCard(&pCard))
        return nCheck;
    (void)pCard->Corvex_ResetCodec(static_cast<unsigned char>(nCodec));
    return CORVEX_OK;
}

FLAT_EXPORT int Corvex_SetOutputLevel(int nChannel, int nLevel)
{
    CSndHw* pCard = nullptr;
    if (int nCheck = SelectedCard(&pCard))
        return nCheck;
    (void)pCard->Corvex_SetCodecOutputVolume(static_cast<unsigned char>(nChannel), nLevel);
    return CORVEX_OK;
}

FLAT_EXPORT int Corvex_SetRateLocked(int nFlag)
{
    CSndHw* pCard = nullptr;
    if (int nCheck = SelectedCard(&pCard))
        return nCheck;
    (void)pCard->SetRateLocked(nFlag);
    return CORVEX_OK;
}

FLAT_EXPORT int Corvex_SetAudioMode(int nMode)
{
    CSndHw* pCard = nullptr;
    if (int nCheck = SelectedCard(&pCard))
        return nCheck;
    if (nMode != 0 && nMode != 1)
        return CORVEX_ERR_BAD_ARG;
    // Mode 0 plays all wave drivers as one ganged device.
    return pCard->SetWaveDrvGang(nMode == 0 ? TRUE : FALSE) == 0 ? CORVEX_OK : CORVEX_ERR_DRIVER;
}

FLAT_EXPORT int Corvex_SelectSrcForDest(int nSource, int nDestination)
{
    CSndHw* pCard = nullptr;
    if (int nCheck = SelectedCard(&pCard))
        return nCheck;
    bool bDestinationOk = nDestination >= 0 && nDestination < SNDHW_OUTPUT_DESTINATIONS;
    bool bSourceOk = nSource >= 0 && nSource <= 7 && nSource != 3;
    bool bPairOk = nSource != 1 || nDestination == 0 || nDestination == 4;
    if (!bDestinationOk || !bSourceOk || !bPairOk)
        return CORVEX_ERR_BAD_ARG;
    return pCard->SetOutputSrc(static_cast<DWORD>(nDestination), static_cast<DWORD>(nSource)) == 0 ? CORVEX_OK
                                                                                                 : CORVEX_ERR_DRIVER;
}

FLAT_EXPORT int Corvex_GetSubsystemID()
{
    CSndHw* pCard = nullptr;
    if (SelectedCard(&pCard) != CORVEX_OK)
        return -1;
    return pCard->GetSubsystemID();
}

FLAT_EXPORT int Corvex_SetSubsystemID(int nSubsystemID)
{
    CSndHw* pCard = nullptr;
    if (int nCheck = SelectedCard(&pCard))
        return nCheck;
    // Values that do not fit the 16-bit identifier are refused like any
    // identifier outside the family.
    if (nSubsystemID < 0 || nSubsystemID > 0xFFFF)
        return static_cast<int>(0xFFFFFFFFu);
    return static_cast<int>(pCard->SetSubsystemID(static_cast<unsigned short>(nSubsystemID)));
}

FLAT_EXPORT int Corvex_BurnEeprom(unsigned char* pData, int nSize)
{
    CSndHw* pCard = nullptr;
    if (int nCheck = SelectedCard(&pCard))
        return nCheck;
    return static_cast<int>(pCard->BurnEeprom(pData, nSize));
}

FLAT_EXPORT int Corvex_GetErrorMessage(int /*nCode*/, char* pszBuffer, int nSize)
{
    constexpr int nTextSize = static_cast<int>(sizeof(UNKNOWN_ERROR_TEXT));
    if (!pszBuffer || nSize < nTextSize)
        return nSize;
    std::memcpy(pszBuffer, UNKNOWN_ERROR_TEXT, sizeof(UNKNOWN_ERROR_TEXT));
    return nTextSize;
}

} // extern "C"
