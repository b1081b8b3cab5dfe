/*
 * Builds the simulated cards from a configuration, restores and keeps their state in the registry
 * if asked to, and enters them there as wave devices. A request comes in through Control, which
 * applies a configured fault first, then answers driver-wide codes itself or finds the card by the
 * handle in the request and passes it on. When the first card plays on the host, a second thread
 * renders all cards about every 10 ms. It shares the cards with the callers, so the destructor
 * stops it before they are destroyed.
 */
#include <driver/CSimulatedDriver.h>

#include "CCardStateStore.h"

#include <driver/CCardStateOwner.h>
#include "CSignalSource.h"
#include "CSimulatedCard.h"
#include "CWaveDeviceRegistry.h"

#include <platform/clock.h>
#include <platform/trace.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <strings.h>
#include <thread>

namespace driver {

namespace {

constexpr DWORD DRIVER_VERSION = 0x00050001; // 5.1
constexpr DWORD DRIVER_BUILD = 2600;

} // namespace

CSimulatedDriver::CSimulatedDriver(CDriverConfig config, bool persist)
    : m_Config(std::move(config)), m_bPersist(persist)
{
    for (size_t i = 0; i < m_Config.m_aCards.size(); ++i) {
        const int index = static_cast<int>(i);
        // Reads m_Config, since the parameter has been moved from by now.
        m_apCards.push_back(std::make_unique<CSimulatedCard>(index, CardHandleOf(index), m_Config.m_aCards[i], m_Config));
        if (!m_bPersist)
            continue;
        // The saved state goes in before the keeper is set, so restoring a card cannot write to
        // the registry. Without a saved state the card stays as it was constructed.
        if (const auto saved = CCardStateStore::Load(index))
            m_apCards.back()->LoadState(*saved);
        // Every change is in the registry before its request is answered.
        m_apCards.back()->SetKeeper([](int card, const tagCARD_STATE& state) -> DWORD {
            // The store reports only success or failure; the card needs a status, which becomes
            // the result of the request whose change was not kept.
            return CCardStateStore::Save(card, state) ? ERROR_SUCCESS : static_cast<DWORD>(ERROR_REGISTRY_IO_FAILED);
        });
    }
    // Has to follow the loading above, because a saved state can bring another subsystem
    // identifier, and that is part of the published entry.
    PublishWaveDevices();
    // Only a host device that opened needs the card to play on its own.
    if (!m_apCards.empty() && m_apCards.front()->HasHostOutput())
        m_RenderThread = std::thread([this] { RenderLoop(); });
}

void CSimulatedDriver::RenderLoop()
{
    constexpr uint64_t PERIOD_MICROSECONDS = 10000;
    // The flag is looked at once per period, so stopping takes about 10 ms at most beyond the
    // rendering itself.
    while (!m_bStopRendering) {
        platform::clock::WaitUntil(platform::clock::NowMicroseconds() + PERIOD_MICROSECONDS, PERIOD_MICROSECONDS);
        // Each card renders everything due since its last turn, so a late wake-up is caught up
        // here.
        for (auto& card : m_apCards)
            card->RenderNow();
    }
}

void CSimulatedDriver::PublishWaveDevices()
{
    // Null when the configured family is Absent; the list then stays empty but is still published.
    const char* name = DeviceName();
    std::vector<tagWAVE_DEVICE_ENTRY> entries;
    if (name) {
        for (size_t i = 0; i < m_apCards.size(); ++i) {
            entries.push_back({CWaveDeviceRegistry::FriendlyNameOf(m_Config.m_aCards[i].eModel),
                               m_apCards[i]->SubsystemId(), std::string("\\\\.\\") + name,
                               m_apCards[i]->CardHandle()});
        }
    }
    // A failure is only traced: requests reach the cards without these entries.
    if (!CWaveDeviceRegistry::Publish(entries))
        Trace(TraceChannel::Driver, "wave devices not entered in the registry");
}

CSimulatedDriver::~CSimulatedDriver()
{
    // Must be set before the join, which would otherwise wait for a loop that does not end.
    // Without host output no thread was started, and joinable is false.
    m_bStopRendering = true;
    if (m_RenderThread.joinable())
        m_RenderThread.join();
}

// Tries out the configured signals by creating a source for both sides of each channel and
// dropping it again. The first one that cannot be created ends the check, with the reason left to
// the source's creator.
bool CSimulatedDriver::CheckSignals(const CDriverConfig& config, std::string* pstrError)
{
    for (int channel = 0; channel < SNDHW_CHANNELS; ++channel) {
        for (int side = 0; side < 2; ++side) {
            if (!CSignalSource::Create(config.m_aSignals[channel][side], side, 0, pstrError))
                return false;
        }
    }
    return true;
}

std::vector<DEVICE_REQUEST_RULE> CSimulatedDriver::RequestRules()
{
    // The parameter words start at offset 8 of the custom request block.
    constexpr DWORD params = offsetof(tagCUSTOM_REQUEST, abParam);
    // Describes the EEPROM request to the device channel. All offsets count from the start of the
    // block, so a field 4 bytes into the parameters lies at 12.
    DEVICE_REQUEST_RULE burn{};
    burn.dwKind = DEVICE_RULE_CARRY_CALLER_BYTES;
    burn.dwCode = IOCTL_SNDHW_CUSTOM;
    burn.cbSelectorOffset = offsetof(tagCUSTOM_REQUEST, dwFunction);
    burn.dwSelector = CUST_BURN_EEPROM;
    burn.cbBlock = sizeof(tagCUSTOM_REQUEST);
    burn.cbAddressOffset = params + offsetof(tagBURN_EEPROM_PARAMS, dwHostAddressLow);
    burn.cbAddressCopyOffset = params + offsetof(tagBURN_EEPROM_PARAMS, dwAddressLow);
    burn.cbLengthOffset = params + offsetof(tagBURN_EEPROM_PARAMS, dwSize);
    // The same limit that BurnEeprom applies to the size it receives.
    burn.cbMaxLength = SNDHW_EEPROM_BYTES;
    // The rule names only the low word's place, so the high word of the address has to follow it
    // directly.
    static_assert(offsetof(tagBURN_EEPROM_PARAMS, dwHostAddressHigh) == offsetof(tagBURN_EEPROM_PARAMS, dwHostAddressLow) + 4);
    DEVICE_REQUEST_RULE restart{};
    restart.dwKind = DEVICE_RULE_HEAR_SYSTEM_RESTART;
    restart.dwCode = IOCTL_SIMULATED_SYSTEM_RESTART;
    return {burn, restart};
}

// Gives each card a distinct, non-zero handle: 0xCA0D0010 for index 0, 0xCA0D0020 for index 1.
DWORD CSimulatedDriver::CardHandleOf(int index) { return 0xCA0D0010u + static_cast<DWORD>(index) * 0x10u; }

const char* CSimulatedDriver::DeviceName() const { return DeviceNameOf(m_Config.m_eFamily); }

const char* CSimulatedDriver::DeviceNameOf(EDeviceFamily family)
{
    switch (family) {
    case EDeviceFamily::NT:
        return SNDHW_DEVICE_NAME_NT;
    case EDeviceFamily::Win95:
        return SNDHW_DEVICE_NAME_95;
    case EDeviceFamily::Absent:
        break;
    }
    return nullptr;
}

bool CSimulatedDriver::AnswersTo(const char* deviceName) const
{
    const char* own = DeviceName();
    // The comparison ignores case. A driver without a device, or a null name, matches nothing.
    return own && deviceName && strcasecmp(own, deviceName) == 0;
}

// The card stays owned by the driver. Null means that no card has this handle, which Control
// reports as ERROR_INVALID_PARAMETER.
CSimulatedCard* CSimulatedDriver::FindCard(DWORD handle)
{
    for (auto& card : m_apCards) {
        if (card->CardHandle() == handle)
            return card.get();
    }
    return nullptr;
}

const tagFAULT* CSimulatedDriver::FindFault(DWORD code, const void* in, DWORD inLength) const
{
    if (m_Config.m_aFaults.empty())
        return nullptr;
    // Stays 0 for other codes and for input too short to hold a function; then only faults
    // configured with function 0 can match.
    DWORD function = 0;
    if (code == IOCTL_SNDHW_CUSTOM && in && inLength >= sizeof(DWORD))
        std::memcpy(&function, in, sizeof function);
    // The first match in configuration order wins, so a general fault listed before a specific one
    // hides it.
    for (const tagFAULT& fault : m_Config.m_aFaults) {
        // A fault on IOCTL_SNDHW_CUSTOM itself (function 0) hits every custom function.
        if (fault.dwCode == code && (fault.dwFunction == 0 || fault.dwFunction == function))
            return &fault;
    }
    return nullptr;
}

DWORD CSimulatedDriver::Control(DWORD code, const void* in, DWORD inLength, void* out, DWORD outLength,
                                DWORD* pdwReturned)
{
    *pdwReturned = 0;
    // A length without a buffer is refused here, so the code below may rely on the lengths alone.
    if ((inLength > 0 && !in) || (outLength > 0 && !out))
        return ERROR_INVALID_PARAMETER;
    // Faults come before the request is looked at, so an injected failure changes no card. A fault
    // can have both a stall and a status: it waits first and then fails. With only a stall, the
    // request is carried out afterwards.
    if (const tagFAULT* fault = FindFault(code, in, inLength)) {
        if (fault->dwStallMs) {
            Trace(TraceChannel::Driver, "stalling request 0x%08x for %u ms", code, fault->dwStallMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(fault->dwStallMs));
        }
        if (fault->dwStatus) {
            Trace(TraceChannel::Driver, "request 0x%08x failed by injection with 0x%08x", code, fault->dwStatus);
            return fault->dwStatus;
        }
    }
    tagDEVICE_REQUEST request;
    request.dwCode = code;
    request.pbIn = static_cast<const BYTE*>(in);
    request.cbIn = inLength;
    request.pbOut = static_cast<BYTE*>(out);
    request.cbOut = outLength;
    DWORD status = ERROR_SUCCESS;
    if (code == IOCTL_SIMULATED_SYSTEM_RESTART) {
        // Settings that wait for a restart come into force, and are kept.
        Restart();
        // A failed save is only traced; the restart itself has happened, and the request succeeds.
        if (!SaveState())
            Trace(TraceChannel::Driver, "card state not saved at the system restart");
        Trace(TraceChannel::Driver, "cards restarted with the system");
    } else if (code == IOCTL_SNDHW_ENUM_CARDS) {
        // Zeroed so that handle slots without a card read as 0. The handles stand in card order.
        tagENUM_CARDS_REPLY reply{};
        reply.nCards = static_cast<LONG>(m_apCards.size());
        for (size_t i = 0; i < m_apCards.size() && i < SNDHW_MAX_CARDS; ++i)
            reply.adwCardHandle[i] = m_apCards[i]->CardHandle();
        status = Reply(request, &reply, sizeof reply);
    } else if (code == IOCTL_SNDHW_GET_VERSION) {
        const VERSION_INFO_STRUC version = {
            m_Config.m_eFamily == EDeviceFamily::Win95 ? DWORD{SNDHW_DRIVER_KIND_95} : DWORD{SNDHW_DRIVER_KIND_NT},
            DRIVER_VERSION, DRIVER_BUILD};
        status = Reply(request, &version, sizeof version);
    } else if (DEVICE_TYPE_FROM_CTL_CODE(code) == FILE_DEVICE_SOUND) {
        // The wave device of a card: word 0 is its instance, the card handle.
        DWORD handle = 0;
        // Four bytes are enough here, as the handle is the first word; per-card requests further
        // down need eight.
        if (inLength < sizeof(DWORD))
            return ERROR_INVALID_PARAMETER;
        std::memcpy(&handle, request.pbIn, sizeof handle);
        CSimulatedCard* card = FindCard(handle);
        if (!card)
            return ERROR_INVALID_PARAMETER;
        status = card->Control(request);
    } else if (DEVICE_TYPE_FROM_CTL_CODE(code) != SNDHW_DEVICE_TYPE) {
        status = ERROR_INVALID_FUNCTION;
    } else {
        // Word 1 of every per-card request is the card handle.
        DWORD handle = 0;
        if (inLength < 2 * sizeof(DWORD))
            return ERROR_INVALID_PARAMETER;
        std::memcpy(&handle, request.pbIn + sizeof(DWORD), sizeof handle);
        CSimulatedCard* card = FindCard(handle);
        if (!card)
            return ERROR_INVALID_PARAMETER;
        status = card->Control(request);
    }
    // The byte count is passed on only after success; a failed request leaves it at the 0 set on
    // entry.
    if (status == ERROR_SUCCESS)
        *pdwReturned = request.cbReturned;
    else if (IsTraceEnabled(TraceChannel::Driver))
        Trace(TraceChannel::Driver, "request 0x%08x failed with 0x%08x", code, status);
    return status;
}

tagHW_INFO CSimulatedDriver::HwInfo(int index) { return Card(index).HwInfo(); }

tagCUST_HW_INSTANCE_DATA CSimulatedDriver::InstanceData(int index) { return Card(index).InstanceData(); }

// Reaches every card. While the drivers are held, a card refuses a change of its clock mode.
void CSimulatedDriver::SetWaveDriversHeld(BOOL bHeld)
{
    for (auto& card : m_apCards)
        card->SetWaveDriversHeld(bHeld);
}

// A rate above SNDHW_EXTERNAL_NO_SYNC also makes a Pavo card report that it is locked to an
// external clock.
void CSimulatedDriver::SetExternalRate(int index, LONG lRate) { Card(index).SetExternalRate(lRate); }

bool CSimulatedDriver::SetSignal(int index, int channel, int side, const tagSIGNAL_SPEC& spec, std::string* pstrError)
{
    return Card(index).SetSignal(channel, side, spec, pstrError);
}

std::vector<BYTE> CSimulatedDriver::EepromImage(int index)
{
    // Works on a copy of the state and returns only the bytes that cbEeprom counts, so a size of 0
    // gives an empty vector.
    const tagCARD_STATE state = Card(index).SaveState();
    return std::vector<BYTE>(state.abEeprom, state.abEeprom + state.cbEeprom);
}

bool CSimulatedDriver::SaveState()
{
    bool saved = true;
    // KeepIfChanged stands on the left of the && so that it runs for the remaining cards even
    // after one has failed.
    for (auto& card : m_apCards)
        saved = card->KeepIfChanged() == ERROR_SUCCESS && saved;
    return saved;
}

void CSimulatedDriver::AdoptStateOwner(std::unique_ptr<CCardStateOwner> owner)
{
    // Ownership passes to the driver, and an owner adopted earlier is destroyed.
    m_pStateOwner = std::move(owner);
}

// Only restarts the cards. Whoever wants the settings that came into force kept calls SaveState
// afterwards, as Control does.
void CSimulatedDriver::Restart()
{
    for (auto& card : m_apCards)
        card->Restart();
}

} // namespace driver
