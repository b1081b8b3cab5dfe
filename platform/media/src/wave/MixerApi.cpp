// The Windows mixer API over the wave devices' mixers: device i of the
// mixer API is wave device i, its lines and controls are what the driver's
// topology describes, and control values travel to the driver, which
// applies them to its hardware.
#include "CWaveConnection.h"

#include <mmsystem.h>
#include <platform/kernel_object.h>

#include <algorithm>
#include <cstring>

using platform::media::CWaveConnection;
using platform::media::ConnectWaveDevice;
using platform::media::tagWAVE_MIXER_TOPOLOGY;
using platform::media::WaveDevices;

namespace {

// What an open HMIXER stands for: mixerOpen registers one, Resolve reads the device index back
// from it, and mixerClose releases it. The index is fixed at construction, so a handle names the
// same device index for its whole life.
class CMixerHandle final : public platform::KernelObject {
public:
    CMixerHandle(UINT index, std::shared_ptr<CWaveConnection> connection)
        : m_uIndex(index), m_pConnection(std::move(connection)) {}
    UINT Index() const { return m_uIndex; }

private:
    const UINT m_uIndex;
    std::shared_ptr<CWaveConnection> m_pConnection; // keeps the device open while the handle is
};

// The device a mixer object names: an index (a mixer, wave-out or wave-in
// device: each wave device has one mixer) or an open mixer handle.
MMRESULT Resolve(UINT_PTR object, DWORD flags, UINT* pIndex)
{
    // The handle bit and the type bits are compared together, because MIXER_OBJECTF_HMIXER is the
    // handle bit plus the mixer type. A wave-out or wave-in handle has the handle bit with another
    // type, matches none of the accepted kinds and ends as MMSYSERR_INVALFLAG.
    const DWORD kind = flags & (MIXER_OBJECTF_HANDLE | MIXER_OBJECTF_TYPEMASK);
    if (kind == MIXER_OBJECTF_HMIXER) {
        const auto handle = platform::LookupHandleAs<CMixerHandle>(reinterpret_cast<HANDLE>(object));
        if (!handle)
            return MMSYSERR_INVALHANDLE;
        *pIndex = handle->Index();
        return MMSYSERR_NOERROR;
    }
    if (kind != MIXER_OBJECTF_MIXER && kind != MIXER_OBJECTF_WAVEOUT && kind != MIXER_OBJECTF_WAVEIN)
        return MMSYSERR_INVALFLAG;
    // The comparison uses the full pointer width, before the cast to UINT, so a large value cannot
    // be cut down to a valid index. With two devices, 0 and 1 pass and 2 is MMSYSERR_BADDEVICEID.
    if (object >= WaveDevices().size())
        return MMSYSERR_BADDEVICEID;
    *pIndex = static_cast<UINT>(object);
    return MMSYSERR_NOERROR;
}

// What a call works on once Open has succeeded. pTopology is a plain pointer obtained from the
// connection, so it must be used only while pConnection is held; keep the whole struct alive as
// long as any line or control pointer taken from the topology.
struct tagMIXER_TARGET {
    UINT uIndex = 0;
    std::shared_ptr<CWaveConnection> pConnection;
    const tagWAVE_MIXER_TOPOLOGY* pTopology = nullptr;
};

// Common start of the calls that need a driver: it resolves the object, connects to the device and
// fetches its topology. On MMSYSERR_NOERROR both pointers are set, so callers dereference
// pTopology without a test. A device that cannot be connected and one without a topology both give
// MMSYSERR_NODRIVER.
MMRESULT Open(HMIXEROBJ object, DWORD flags, tagMIXER_TARGET* target)
{
    if (const MMRESULT result = Resolve(reinterpret_cast<UINT_PTR>(object), flags, &target->uIndex))
        return result;
    target->pConnection = ConnectWaveDevice(target->uIndex);
    target->pTopology = target->pConnection ? target->pConnection->Topology() : nullptr;
    return target->pTopology ? MMSYSERR_NOERROR : MMSYSERR_NODRIVER;
}

// Translates the Win32 status of a driver request into a mixer result. Statuses not listed here
// become MMSYSERR_ERROR, so a new driver status that callers should tell apart needs its own
// branch.
MMRESULT FromStatus(DWORD status)
{
    if (status == ERROR_SUCCESS)
        return MMSYSERR_NOERROR;
    if (status == ERROR_INVALID_PARAMETER)
        return MMSYSERR_INVALPARAM;
    if (status == ERROR_INVALID_HANDLE || status == ERROR_BROKEN_PIPE || status == ERROR_FILE_NOT_FOUND)
        return MMSYSERR_NODRIVER;
    return MMSYSERR_ERROR;
}

void CopyText(char* out, size_t size, const char* text)
{
    // Text that is too long is cut, and the result is always terminated: a 20-character name in a
    // 16-byte field keeps 15 characters and gets its terminator at index 15. size must be at least
    // 1, since size - 1 would wrap around for 0.
    const size_t length = std::min(std::strlen(text), size - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
}

// Fills the caller's line from the topology but leaves cbStruct as it was. It overwrites the
// fields that a query reads its input from, so a query must have read them before this runs.
void FillLine(const tagMIXER_TARGET& target, const tagWAVE_LINE& line, MIXERLINEA* out)
{
    out->dwDestination = line.dwDestination;
    // The replacement by 0 happens only in the answer; the topology keeps the raw value. A
    // MIXER_GETLINEINFOF_SOURCE query for source 0 therefore does not match a line that is merely
    // reported with source 0.
    out->dwSource = line.dwSource == 0xFFFFFFFFu ? 0 : line.dwSource;
    out->dwLineID = line.dwLineID;
    out->fdwLine = line.fdwLine;
    out->dwUser = 0;
    out->dwComponentType = line.dwComponentType;
    out->cChannels = line.cChannels;
    out->cConnections = line.cConnections;
    out->cControls = line.cControls;
    CopyText(out->szShortName, sizeof out->szShortName, line.szShortName);
    CopyText(out->szName, sizeof out->szName, line.szName);
    std::memset(&out->Target, 0, sizeof out->Target);
    // The target type follows from the component type alone: speakers give wave-out, the wave-in
    // destination gives wave-in, and other lines are undefined. The MIXER_GETLINEINFOF_TARGETTYPE
    // query depends on this mapping, so a new case here also changes what that query finds.
    out->Target.dwType = line.dwComponentType == MIXERLINE_COMPONENTTYPE_DST_WAVEIN  ? MIXERLINE_TARGETTYPE_WAVEIN
                         : line.dwComponentType == MIXERLINE_COMPONENTTYPE_DST_SPEAKERS ? MIXERLINE_TARGETTYPE_WAVEOUT
                                                                                     : MIXERLINE_TARGETTYPE_UNDEFINED;
    out->Target.dwDeviceID = target.uIndex;
    CopyText(out->Target.szPname, sizeof out->Target.szPname, target.pConnection->Info().strName.c_str());
}

void FillControl(const tagWAVE_CONTROL& control, MIXERCONTROLA* out)
{
    // Bounds and Metrics are unions with reserved space larger than the members set below, so
    // clearing first gives the remaining bytes a defined value.
    std::memset(out, 0, sizeof *out);
    out->cbStruct = sizeof *out;
    out->dwControlID = control.dwControlID;
    out->dwControlType = control.dwControlType;
    out->fdwControl = control.fdwControl;
    out->cMultipleItems = control.cMultipleItems;
    CopyText(out->szShortName, sizeof out->szShortName, control.szShortName);
    CopyText(out->szName, sizeof out->szName, control.szName);
    out->Bounds.lMinimum = control.lMinimum;
    out->Bounds.lMaximum = control.lMaximum;
    out->Metrics.cSteps = control.cSteps;
}

// Returns the first control with this identifier, or null. The pointer leads into the topology and
// lives no longer than it does.
const tagWAVE_CONTROL* FindControl(const tagWAVE_MIXER_TOPOLOGY& topology, DWORD id)
{
    for (const tagWAVE_CONTROL& control : topology.aControls) {
        if (control.dwControlID == id)
            return &control;
    }
    return nullptr;
}

const tagWAVE_LINE* FindLine(const tagWAVE_MIXER_TOPOLOGY& topology, DWORD id)
{
    for (const tagWAVE_LINE& line : topology.aLines) {
        if (line.dwLineID == id)
            return &line;
    }
    return nullptr;
}

// How many values a details call moves: channels x items, checked against
// what the control is.
MMRESULT CountValues(const tagWAVE_MIXER_TOPOLOGY& topology, const MIXERCONTROLDETAILS& details,
                     const tagWAVE_CONTROL** ppControl, DWORD* pCount)
{
    const tagWAVE_CONTROL* control = FindControl(topology, details.dwControlID);
    if (!control)
        return MIXERR_INVALCONTROL;
    const tagWAVE_LINE* line = FindLine(topology, control->dwLineID);
    // A control whose line is not in the topology is treated as having one channel.
    const DWORD lineChannels = line ? line->cChannels : 1;
    const bool uniform = (control->fdwControl & MIXERCONTROL_CONTROLF_UNIFORM) != 0;
    // A uniform control takes exactly one channel; others take from 1 up to the channels of their
    // line. On a stereo line a volume that is not uniform accepts 1 or 2 and refuses 0 and 3. A
    // line that states 0 channels still accepts 1.
    if (details.cChannels == 0 || details.cChannels > (uniform ? 1 : std::max<DWORD>(lineChannels, 1)))
        return MMSYSERR_INVALPARAM;
    const bool multiple = (control->fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE) != 0;
    // A multiple-item control must be addressed with its exact item count, any other control with
    // 0. Two channels of a four-item control move 2 x 4 = 8 values; two channels of a plain
    // control move 2 x 1 = 2.
    if (multiple ? details.cMultipleItems != control->cMultipleItems : details.cMultipleItems != 0)
        return MMSYSERR_INVALPARAM;
    *ppControl = control;
    *pCount = details.cChannels * (multiple ? control->cMultipleItems : 1);
    return MMSYSERR_NOERROR;
}

// The device and control of a details call, and how many values it moves.
MMRESULT OpenDetails(HMIXEROBJ object, DWORD flags, const MIXERCONTROLDETAILS* details, tagMIXER_TARGET* target,
                     const tagWAVE_CONTROL** ppControl, DWORD* pCount)
{
    // Checked before the device is opened. The get and set calls rely on this test and use pmxcd
    // and paDetails afterwards without testing them again.
    if (!details || details->cbStruct < sizeof(MIXERCONTROLDETAILS) || !details->paDetails)
        return MMSYSERR_INVALPARAM;
    if (const MMRESULT result = Open(object, flags, target))
        return result;
    return CountValues(*target->pTopology, *details, ppControl, pCount);
}

} // namespace

// Counts devices without connecting to them, so an index below this count can still fail in Open
// with MMSYSERR_NODRIVER.
extern "C" UINT WINAPI mixerGetNumDevs() { return static_cast<UINT>(WaveDevices(true).size()); }

extern "C" MMRESULT WINAPI mixerGetDevCapsA(UINT_PTR uMxId, LPMIXERCAPSA pmxcaps, UINT cbmxcaps)
{
    if (!pmxcaps || cbmxcaps == 0)
        return MMSYSERR_INVALPARAM;
    // The identifier is a device index, or the handle of an open mixer.
    UINT index = 0;
    // The index reading goes first, so a value below the device count is taken as an index even if
    // a handle had the same value. Only a value out of that range is tried as a handle, and if
    // that fails too the caller gets MMSYSERR_BADDEVICEID, not MMSYSERR_INVALHANDLE.
    MMRESULT result = Resolve(uMxId, MIXER_OBJECTF_MIXER, &index);
    if (result == MMSYSERR_BADDEVICEID)
        result = Resolve(uMxId, MIXER_OBJECTF_HMIXER, &index) == MMSYSERR_NOERROR ? MMSYSERR_NOERROR
                                                                                  : MMSYSERR_BADDEVICEID;
    if (result)
        return result;
    tagMIXER_TARGET target;
    // From here on the identifier is a plain index, whichever form the caller used: the handle of
    // mixer 1 is opened as device 1.
    if (const MMRESULT opened = Open(reinterpret_cast<HMIXEROBJ>(static_cast<UINT_PTR>(index)), MIXER_OBJECTF_MIXER,
                                     &target))
        return opened;
    MIXERCAPSA caps{};
    caps.wMid = 1;
    caps.wPid = 1;
    caps.vDriverVersion = 0x0100;
    CopyText(caps.szPname, sizeof caps.szPname, target.pConnection->Info().strName.c_str());
    caps.cDestinations = target.pTopology->cDestinations;
    // The structure is built in full locally and then cut to the caller's size. A shorter buffer
    // receives the leading bytes, and in a longer one the rest is left as it was.
    std::memcpy(pmxcaps, &caps, std::min<size_t>(cbmxcaps, sizeof caps));
    return MMSYSERR_NOERROR;
}

extern "C" MMRESULT WINAPI mixerOpen(LPHMIXER phmx, UINT uMxId, DWORD_PTR, DWORD_PTR, DWORD fdwOpen)
{
    if (!phmx)
        return MMSYSERR_INVALPARAM;
    *phmx = nullptr;
    // A window callback is accepted so that programs asking for one can open the mixer; function,
    // thread and event callbacks are refused.
    const DWORD callback = fdwOpen & CALLBACK_TYPEMASK;
    if (callback != CALLBACK_NULL && callback != CALLBACK_WINDOW)
        return MMSYSERR_INVALFLAG;
    // Line-change notifications are not sent: no driver here changes its
    // lines while it runs, and control changes are only read on request.
    tagMIXER_TARGET target;
    // The callback bits are taken out so that only the object flags reach Resolve. The handle is
    // registered after the device has been connected and its topology found, so a failed open
    // leaves *phmx null and registers nothing.
    if (const MMRESULT result = Open(reinterpret_cast<HMIXEROBJ>(static_cast<UINT_PTR>(uMxId)),
                                     fdwOpen & ~CALLBACK_TYPEMASK, &target))
        return result;
    *phmx = reinterpret_cast<HMIXER>(
        platform::RegisterHandle(std::make_shared<CMixerHandle>(target.uIndex, target.pConnection)));
    return MMSYSERR_NOERROR;
}

extern "C" MMRESULT WINAPI mixerClose(HMIXER hmx)
{
    // The lookup by type comes first so that a handle of another kind is refused, not released.
    if (!platform::LookupHandleAs<CMixerHandle>(reinterpret_cast<HANDLE>(hmx)))
        return MMSYSERR_INVALHANDLE;
    // This gives up the handle's hold on the connection. A mixer call already running has its own
    // reference in its tagMIXER_TARGET and can finish.
    platform::ReleaseHandle(reinterpret_cast<HANDLE>(hmx));
    return MMSYSERR_NOERROR;
}

// pmxl carries both the question and the answer. The query bits decide which of its fields are
// read, and it is written only once a line has been found, so it is unchanged after an error.
extern "C" MMRESULT WINAPI mixerGetLineInfoA(HMIXEROBJ hmxobj, LPMIXERLINEA pmxl, DWORD fdwInfo)
{
    if (!pmxl || pmxl->cbStruct < sizeof(MIXERLINEA))
        return MMSYSERR_INVALPARAM;
    tagMIXER_TARGET target;
    if (const MMRESULT result = Open(hmxobj, fdwInfo & ~MIXER_GETLINEINFOF_QUERYMASK, &target))
        return result;
    const tagWAVE_MIXER_TOPOLOGY& topology = *target.pTopology;
    const tagWAVE_LINE* found = nullptr;
    // Gives a pointer to the line inside the topology, not to a copy, so it stays usable after the
    // lambda returns.
    auto first = [&topology](auto predicate) -> const tagWAVE_LINE* {
        const auto it = std::find_if(topology.aLines.begin(), topology.aLines.end(), predicate);
        return it == topology.aLines.end() ? nullptr : &*it;
    };
    switch (fdwInfo & MIXER_GETLINEINFOF_QUERYMASK) {
    case MIXER_GETLINEINFOF_DESTINATION:
        if (pmxl->dwDestination >= topology.cDestinations)
            return MMSYSERR_INVALPARAM;
        // The destination number is used as a position, which requires the first cDestinations
        // entries of aLines to be the destination lines in order. The target type query below
        // relies on the same layout.
        found = &topology.aLines[pmxl->dwDestination];
        break;
    case MIXER_GETLINEINFOF_SOURCE: {
        const DWORD destination = pmxl->dwDestination;
        const DWORD source = pmxl->dwSource;
        if (destination >= topology.cDestinations)
            return MMSYSERR_INVALPARAM;
        // Both numbers must match, since a source number is meant within its destination. A miss
        // here is MMSYSERR_INVALPARAM, while the queries that leave the switch without a line give
        // MIXERR_INVALLINE.
        found = first([&](const tagWAVE_LINE& l) { return l.dwDestination == destination && l.dwSource == source; });
        if (!found)
            return MMSYSERR_INVALPARAM;
        break;
    }
    case MIXER_GETLINEINFOF_LINEID:
        found = FindLine(topology, pmxl->dwLineID);
        break;
    case MIXER_GETLINEINFOF_COMPONENTTYPE: {
        const DWORD type = pmxl->dwComponentType;
        // Destinations first, then sources in order: the playback side's
        // line of a type comes before the recording side's.
        found = first([&](const tagWAVE_LINE& l) { return l.dwComponentType == type; });
        break;
    }
    case MIXER_GETLINEINFOF_TARGETTYPE: {
        const DWORD wanted = pmxl->Target.dwType;
        // Each destination is filled into a scratch line to learn its target type, which keeps the
        // mapping in FillLine alone. The first match wins. An undefined type never matches;
        // otherwise a destination unrelated to wave audio would be returned for it.
        for (DWORD d = 0; d < topology.cDestinations && !found; ++d) {
            MIXERLINEA probe{};
            FillLine(target, topology.aLines[d], &probe);
            if (probe.Target.dwType == wanted && wanted != MIXERLINE_TARGETTYPE_UNDEFINED)
                found = &topology.aLines[d];
        }
        break;
    }
    default:
        return MMSYSERR_INVALFLAG;
    }
    if (!found)
        return MIXERR_INVALLINE;
    FillLine(target, *found, pmxl);
    return MMSYSERR_NOERROR;
}

extern "C" MMRESULT WINAPI mixerGetLineControlsA(HMIXEROBJ hmxobj, LPMIXERLINECONTROLSA pmxlc, DWORD fdwControls)
{
    if (!pmxlc || pmxlc->cbStruct < sizeof(MIXERLINECONTROLSA) || pmxlc->cbmxctrl < sizeof(MIXERCONTROLA) ||
        !pmxlc->pamxctrl)
        return MMSYSERR_INVALPARAM;
    tagMIXER_TARGET target;
    if (const MMRESULT result = Open(hmxobj, fdwControls & ~MIXER_GETLINECONTROLSF_QUERYMASK, &target))
        return result;
    const tagWAVE_MIXER_TOPOLOGY& topology = *target.pTopology;
    // Steps by the record size the caller states, which may exceed sizeof(MIXERCONTROLA): with
    // cbmxctrl 160, control 2 starts at byte 320. The check above guarantees that a record is
    // large enough for FillControl.
    auto at = [pmxlc](DWORD i) {
        return reinterpret_cast<MIXERCONTROLA*>(reinterpret_cast<BYTE*>(pmxlc->pamxctrl) + i * pmxlc->cbmxctrl);
    };
    switch (fdwControls & MIXER_GETLINECONTROLSF_QUERYMASK) {
    case MIXER_GETLINECONTROLSF_ALL: {
        const tagWAVE_LINE* line = FindLine(topology, pmxlc->dwLineID);
        if (!line)
            return MIXERR_INVALLINE;
        // The caller must pass the exact count that mixerGetLineInfoA reports for the line. A line
        // without controls is refused too, as there is nothing to fill.
        if (pmxlc->cControls != line->cControls || line->cControls == 0)
            return MMSYSERR_INVALPARAM;
        DWORD filled = 0;
        for (const tagWAVE_CONTROL& control : topology.aControls) {
            // The test on filled bounds the writes to the caller's array, even if the topology
            // lists more controls for the line than its cControls says.
            if (control.dwLineID == line->dwLineID && filled < pmxlc->cControls)
                FillControl(control, at(filled++));
        }
        return MMSYSERR_NOERROR;
    }
    case MIXER_GETLINECONTROLSF_ONEBYID: {
        const tagWAVE_CONTROL* control = FindControl(topology, pmxlc->dwControlID);
        if (!control)
            return MIXERR_INVALCONTROL;
        // This query is asked by control identifier only, so the line the control belongs to is
        // handed back as part of the answer.
        pmxlc->dwLineID = control->dwLineID;
        FillControl(*control, at(0));
        return MMSYSERR_NOERROR;
    }
    case MIXER_GETLINECONTROLSF_ONEBYTYPE: {
        // Tested on its own so that an unknown line gives MIXERR_INVALLINE, while a known line
        // without a control of this type gives MIXERR_INVALCONTROL.
        if (!FindLine(topology, pmxlc->dwLineID))
            return MIXERR_INVALLINE;
        for (const tagWAVE_CONTROL& control : topology.aControls) {
            if (control.dwLineID == pmxlc->dwLineID && control.dwControlType == pmxlc->dwControlType) {
                FillControl(control, at(0));
                return MMSYSERR_NOERROR;
            }
        }
        return MIXERR_INVALCONTROL;
    }
    default:
        return MMSYSERR_INVALFLAG;
    }
}

extern "C" MMRESULT WINAPI mixerGetControlDetailsA(HMIXEROBJ hmxobj, LPMIXERCONTROLDETAILS pmxcd, DWORD fdwDetails)
{
    tagMIXER_TARGET target;
    const tagWAVE_CONTROL* control = nullptr;
    DWORD count = 0;
    if (const MMRESULT result =
            OpenDetails(hmxobj, fdwDetails & ~MIXER_GETCONTROLDETAILSF_QUERYMASK, pmxcd, &target, &control, &count))
        return result;
    const tagWAVE_MIXER_TOPOLOGY& topology = *target.pTopology;
    BYTE* out = static_cast<BYTE*>(pmxcd->paDetails);
    switch (fdwDetails & MIXER_GETCONTROLDETAILSF_QUERYMASK) {
    case MIXER_GETCONTROLDETAILSF_VALUE: {
        if (pmxcd->cbDetails < sizeof(DWORD))
            return MMSYSERR_INVALPARAM;
        tagWAVE_CONTROL_REQUEST request{0, control->dwControlID, count};
        DWORD values[64] = {};
        DWORD returned = 0;
        // Must stay ahead of the request, which lets the driver write count values into the
        // 64-entry array. Two channels of 32 items just fit; two channels of 33 make 66 and are
        // refused.
        if (count > 64)
            return MMSYSERR_INVALPARAM;
        const DWORD status = target.pConnection->Request(IOCTL_WAVE_GET_CONTROL, &request, sizeof request, nullptr, 0,
                                                         values, count * sizeof(DWORD), &returned);
        if (status != ERROR_SUCCESS)
            return FromStatus(status);
        // A short answer counts as a failure; otherwise the zeros that values started with would
        // be passed on as settings.
        if (returned != count * sizeof(DWORD))
            return MMSYSERR_ERROR;
        // Values arrive packed but leave at the caller's spacing: with cbDetails 8, value 3 goes
        // to byte 24. Copying bytes avoids any demand on the alignment of paDetails.
        for (DWORD i = 0; i < count; ++i)
            std::memcpy(out + i * pmxcd->cbDetails, &values[i], sizeof(DWORD));
        return MMSYSERR_NOERROR;
    }
    case MIXER_GETCONTROLDETAILSF_LISTTEXT: {
        if (!(control->fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE) ||
            pmxcd->cbDetails < sizeof(MIXERCONTROLDETAILS_LISTTEXTA))
            return MMSYSERR_INVALPARAM;
        DWORD filled = 0;
        for (const tagWAVE_ITEM& item : topology.aItems) {
            // Items of all controls share one list, so those of other controls are skipped. The
            // limit on filled keeps the writes within the count records that the caller described.
            if (item.dwControlID != control->dwControlID || filled >= count)
                continue;
            MIXERCONTROLDETAILS_LISTTEXTA text{};
            text.dwParam1 = item.dwLineID;
            const tagWAVE_LINE* line = FindLine(topology, item.dwLineID);
            // An item whose line is not in the topology still gets its text, with 0 as its
            // component type.
            text.dwParam2 = line ? line->dwComponentType : 0;
            CopyText(text.szName, sizeof text.szName, item.szName);
            std::memcpy(out + filled++ * pmxcd->cbDetails, &text, sizeof text);
        }
        return MMSYSERR_NOERROR;
    }
    default:
        return MMSYSERR_INVALFLAG;
    }
}

extern "C" MMRESULT WINAPI mixerSetControlDetails(HMIXEROBJ hmxobj, LPMIXERCONTROLDETAILS pmxcd, DWORD fdwDetails)
{
    // The query is judged before the device is touched, so an unsupported or unknown one is
    // answered without connecting.
    const DWORD query = fdwDetails & MIXER_SETCONTROLDETAILSF_QUERYMASK;
    if (query == MIXER_SETCONTROLDETAILSF_CUSTOM)
        return MMSYSERR_NOTSUPPORTED;
    if (query != MIXER_SETCONTROLDETAILSF_VALUE)
        return MMSYSERR_INVALFLAG;
    tagMIXER_TARGET target;
    const tagWAVE_CONTROL* control = nullptr;
    DWORD count = 0;
    if (const MMRESULT result =
            OpenDetails(hmxobj, fdwDetails & ~MIXER_SETCONTROLDETAILSF_QUERYMASK, pmxcd, &target, &control, &count))
        return result;
    // This has to wait for OpenDetails, which works out count. It protects the local array below
    // and makes sure that each caller record holds a full DWORD.
    if (pmxcd->cbDetails < sizeof(DWORD) || count > 64)
        return MMSYSERR_INVALPARAM;
    DWORD values[64];
    const BYTE* in = static_cast<const BYTE*>(pmxcd->paDetails);
    // The reverse of the get call: values spaced by cbDetails are packed together. Only the first
    // count entries are set, and only those are sent.
    for (DWORD i = 0; i < count; ++i)
        std::memcpy(&values[i], in + i * pmxcd->cbDetails, sizeof(DWORD));
    tagWAVE_CONTROL_REQUEST request{0, control->dwControlID, count};
    return FromStatus(target.pConnection->Request(IOCTL_WAVE_SET_CONTROL, &request, sizeof request, values,
                                                  count * sizeof(DWORD), nullptr, 0));
}
