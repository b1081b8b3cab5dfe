// CCorvex: opens the driver device, enumerates the cards and creates one card
// object per card.
#include <vantorapi/Corvex.h>

#include <vantorapi/Vantor.h>

#include <platform/trace.h>

#include <cstdio>
#include <new>

// INVALID_HANDLE_VALUE, not null, marks "no device", because that is what CreateFileA returns on
// failure. With the null slots it lets Release run on a manager that was never initialized.
CCorvex::CCorvex()
    : m_apCards{}, m_dwReserved(0), m_bWin32Driver(FALSE), m_nCards(0), m_bInitialized(FALSE),
      m_hDevice(INVALID_HANDLE_VALUE)
{
}

CCorvex::~CCorvex()
{
    Release();
}

void CCorvex::Release()
{
    // The handle can go before the cards because their destructor sends nothing to the driver. A
    // card destructor that made requests would need the deletions first.
    if (m_hDevice != INVALID_HANDLE_VALUE) {
        CloseHandle(m_hDevice);
        m_hDevice = INVALID_HANDLE_VALUE;
    }
    // The loop takes each slot by reference so that it can be nulled. Release runs at the start of
    // InitializeDriver and again on destruction, and must not delete a card twice.
    for (CSndHw*& pCard : m_apCards) {
        delete pCard;
        pCard = nullptr;
    }
    m_nCards = 0;
}

HANDLE CCorvex::OpenDevice(const char* pszName)
{
    char szPath[64];
    std::snprintf(szPath, sizeof(szPath), "\\\\.\\%s", pszName);
    return CreateFileA(szPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

BOOL CCorvex::InitializeDriver()
{
    Trace(TraceChannel::Api, "SR InitKernelAndHw()");
    Release();   // a second call starts over instead of leaking the first table
    m_bInitialized = TRUE;
    m_nCards = 0;

    m_hDevice = OpenDevice(SNDHW_DEVICE_NAME_NT);
    // IsWin32Driver reports which of the two names opened, so this is set before the fallback
    // replaces the handle.
    m_bWin32Driver = m_hDevice != INVALID_HANDLE_VALUE;
    if (!m_bWin32Driver) {
        m_hDevice = OpenDevice(SNDHW_DEVICE_NAME_95);
        if (m_hDevice == INVALID_HANDLE_VALUE) {
            m_bInitialized = FALSE;
            return FALSE;
        }
    }

    // A failed enumeration reads as zero cards.
    tagENUM_CARDS_REPLY reply{};
    DWORD dwReturned = 0;
    (void)DeviceIoControl(m_hDevice, IOCTL_SNDHW_ENUM_CARDS, nullptr, 0, &reply, sizeof(reply), &dwReturned,
                          nullptr);
    // The cap keeps the loop below inside m_apCards: with room for four cards, a reply of 6 counts
    // as 4.
    m_nCards = reply.nCards > SNDHW_MAX_CARDS ? SNDHW_MAX_CARDS : reply.nCards;
    if (m_nCards <= 0) {
        m_nCards = 0;
        m_bInitialized = FALSE;
        return FALSE;
    }

    for (int i = 0; i < m_nCards; ++i) {
        DWORD dwCardHandle = reply.adwCardHandle[i];
        int nSubsystemID = GetSubsystemID(dwCardHandle);
        // One test covers three cases: an identifier of 0, the -1 of a failed request, and the
        // 0xE00000FF of a zero handle, which is negative as an int.
        if (nSubsystemID <= 0) {
            Trace(TraceChannel::Api, "Invalid configuration: Hardware handle %d == NULL", i);
            return FALSE;
        }
        // The identifier picks the class, and both kinds are kept as CSndHw pointers, deleted
        // through the virtual destructor. A failed allocation leaves a null slot that m_nCards
        // still counts, so test the slot before using it.
        if (nSubsystemID == VANTOR_SUBSYSTEM_ID)
            m_apCards[i] = new (std::nothrow) CVantor(m_hDevice, dwCardHandle);
        else
            m_apCards[i] = new (std::nothrow) CSndHw(m_hDevice, dwCardHandle);
    }
    return TRUE;
}

int CCorvex::GetSubsystemID(DWORD dwCardHandle)
{
    if (dwCardHandle == 0)
        return static_cast<int>(SNDHW_ERR_NOT_OPEN);
    tagCUSTOM_REQUEST request{};
    request.dwFunction = CUST_GET_SUBSYSTEM_ID;
    request.dwCardHandle = dwCardHandle;
    DWORD dwAnswer = 0;
    // DeviceIoControl needs somewhere to put the byte count when no OVERLAPPED is given, even
    // though the count is not used here.
    DWORD dwReturned = 0;
    if (!DeviceIoControl(m_hDevice, IOCTL_SNDHW_CUSTOM, &request, sizeof(request), &dwAnswer, sizeof(dwAnswer),
                         &dwReturned, nullptr)) {
        Trace(TraceChannel::Api, "GetSubsystemID() returns ERROR!");
        return -1;
    }
    // Only the low 16 bits are the identifier: an answer of 0x00011234 gives 0x1234. The result
    // therefore cannot be negative and cannot be mistaken for an error.
    int nID = static_cast<int>(dwAnswer & 0xFFFF);
    Trace(TraceChannel::Api, "GetSubsystemID() returns %04x", nID);
    return nID;
}

BOOL CCorvex::IsWin32Driver() { return m_bWin32Driver; }

int CCorvex::GetNumberOfCards() { return m_nCards; }

BOOL CCorvex::IsNT()
{
    OSVERSIONINFOA info{};
    // GetVersionExA checks this size and fails if it is not set.
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExA(&info))
        return FALSE;
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion <= 4;
}
