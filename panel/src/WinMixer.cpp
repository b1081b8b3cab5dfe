/*
 * Chooses a mixer device of the Windows multimedia API, reads and sets volume and mute on one of
 * its lines, and switches the recorded source. Open fixes the device index that later queries pass
 * through Mixer(). The Find methods return line ids, and SelectLine and SelectRecordingLine turn
 * such an id into remembered control ids. The volume and mute methods fall back on those when the
 * caller passes control 0. Lines and controls are looked up through ReadLine and ReadControl,
 * values travel through Details. SetRecordingSource returns -1 until SelectRecordingLine has
 * stored a multiplexer.
 */
#include <WinMixer.h>

#include <afx.h>

#include <cstring>
#include <vector>

namespace {

constexpr int VOLUME_MAX = 65535;

BOOL ContainsUpperCase(LPCSTR lpszText, LPCSTR lpszPart)
{
    // Both texts are copied before they are upper-cased, so the match ignores case and the
    // caller's strings stay untouched.
    CString strText(lpszText), strPart(lpszPart);
    strText.MakeUpper();
    strPart.MakeUpper();
    return strText.Find(strPart) >= 0;
}

} // namespace

CWinMixer::CWinMixer()
    : m_hMixer(NULL), m_uMixerId(0), m_dwLineId(NO_LINE), m_dwVolumeControl(0), m_dwMuteControl(0),
      m_dwRecordingLine(NO_LINE), m_dwRecordingVolumeControl(0), m_dwMuxControl(0), m_nMuxItem(0)
{
}

CWinMixer::~CWinMixer()
{
    Close();
}

BOOL CWinMixer::Open(LPCSTR lpszNamePart)
{
    // The first device whose name contains the part wins; one whose capabilities cannot be read is
    // passed over. Without a match uFound ends equal to uDevices, and the method returns before it
    // touches the open handle or the stored index.
    if (lpszNamePart != NULL) {
        const UINT uDevices = mixerGetNumDevs();
        UINT uFound = 0;
        for (; uFound < uDevices; ++uFound) {
            MIXERCAPSA caps = {};
            if (mixerGetDevCapsA(uFound, &caps, sizeof(caps)) == MMSYSERR_NOERROR &&
                ContainsUpperCase(caps.szPname, lpszNamePart))
                break;
        }
        if (uFound == uDevices)
            return FALSE;
        m_uMixerId = uFound;
    } else {
        m_uMixerId = 0;
    }
    // The old handle must be closed before mixerOpen overwrites m_hMixer, or it would leak.
    // Remembered line and control ids are not cleared, so lines have to be selected again after a
    // change of device.
    Close();
    // Opened by its index: the handle only keeps the device open, the
    // queries name the index.
    return mixerOpen(&m_hMixer, m_uMixerId, 0, 0, MIXER_OBJECTF_MIXER) == MMSYSERR_NOERROR;
}

BOOL CWinMixer::Close()
{
    if (m_hMixer != NULL) {
        mixerClose(m_hMixer);
        m_hMixer = NULL;
    }
    return TRUE;
}

HMIXEROBJ CWinMixer::Mixer() const
{
    // With MIXER_OBJECTF_MIXER the API reads this value as a device index, not as a handle, so the
    // index is only cast to the parameter's type.
    return reinterpret_cast<HMIXEROBJ>(static_cast<UINT_PTR>(m_uMixerId));
}

BOOL CWinMixer::ReadLine(MIXERLINEA& line, DWORD dwQuery) const
{
    // The caller has already filled the fields its query searches by, such as dwComponentType or
    // dwLineID; the API also needs the structure size.
    line.cbStruct = sizeof(line);
    return mixerGetLineInfoA(Mixer(), &line, MIXER_OBJECTF_MIXER | dwQuery) == MMSYSERR_NOERROR;
}

BOOL CWinMixer::ReadRecordingDestination(MIXERLINEA& line) const
{
    line = {};
    line.dwDestination = RECORDING_DESTINATION;
    return ReadLine(line, MIXER_GETLINEINFOF_DESTINATION);
}

BOOL CWinMixer::ReadControl(DWORD dwLineId, DWORD dwControlType, DWORD& dwControlId, DWORD* pdwItems) const
{
    MIXERCONTROLA control = {};
    control.cbStruct = sizeof(control);
    MIXERLINECONTROLSA controls = {};
    controls.cbStruct = sizeof(controls);
    controls.dwLineID = dwLineId;
    controls.dwControlType = dwControlType;
    // One control is requested, so the single structure above is room enough. The outputs are
    // written only after success, and on failure the caller's values stay.
    controls.cControls = 1;
    controls.cbmxctrl = sizeof(control);
    controls.pamxctrl = &control;
    if (mixerGetLineControlsA(Mixer(), &controls, MIXER_OBJECTF_MIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE) !=
        MMSYSERR_NOERROR)
        return FALSE;
    dwControlId = control.dwControlID;
    if (pdwItems != NULL)
        *pdwItems = control.cMultipleItems;
    return TRUE;
}

BOOL CWinMixer::Details(DWORD dwControl, DWORD cChannels, DWORD cItems, void* pValues, DWORD cbValue, BOOL bSet,
                        DWORD dwQuery) const
{
    // cbValue is the size of one element, not of the array: a stereo volume passes 2 channels and
    // sizeof(values[0]). cItems is 0 except for a multiplexer, where pValues needs one element per
    // item.
    MIXERCONTROLDETAILS details = {};
    details.cbStruct = sizeof(details);
    details.dwControlID = dwControl;
    details.cChannels = cChannels;
    details.cMultipleItems = cItems;
    details.cbDetails = cbValue;
    details.paDetails = pValues;
    const MMRESULT result = bSet ? mixerSetControlDetails(Mixer(), &details, MIXER_OBJECTF_MIXER | dwQuery)
                                 : mixerGetControlDetailsA(Mixer(), &details, MIXER_OBJECTF_MIXER | dwQuery);
    return result == MMSYSERR_NOERROR;
}

DWORD CWinMixer::FindLine(DWORD dwComponentType, DWORD* pdwVolume, DWORD* pdwMute) const
{
    MIXERLINEA line = {};
    line.dwComponentType = dwComponentType;
    if (!ReadLine(line, MIXER_GETLINEINFOF_COMPONENTTYPE))
        return NO_LINE;
    // NULL means the caller does not need that control. A requested one that is missing fails the
    // whole search, although *pdwVolume may already be written when the mute lookup fails.
    if (pdwVolume != NULL && !ReadControl(line.dwLineID, MIXERCONTROL_CONTROLTYPE_VOLUME, *pdwVolume))
        return NO_LINE;
    if (pdwMute != NULL && !ReadControl(line.dwLineID, MIXERCONTROL_CONTROLTYPE_MUTE, *pdwMute))
        return NO_LINE;
    return line.dwLineID;
}

DWORD CWinMixer::FindRecordingSource(DWORD dwComponentType) const
{
    MIXERLINEA destination;
    if (!ReadRecordingDestination(destination))
        return NO_LINE;
    for (DWORD dwSource = 0; dwSource < destination.cConnections; ++dwSource) {
        MIXERLINEA line = {};
        line.dwDestination = RECORDING_DESTINATION;
        line.dwSource = dwSource;
        if (ReadLine(line, MIXER_GETLINEINFOF_SOURCE) && line.dwComponentType == dwComponentType)
            return line.dwLineID;
    }
    return NO_LINE;
}

BOOL CWinMixer::SelectLine(DWORD dwLineId)
{
    // Both ids go into locals first, so a line that lacks either control leaves the previous
    // selection intact.
    DWORD dwVolume = 0, dwMute = 0;
    if (!ReadControl(dwLineId, MIXERCONTROL_CONTROLTYPE_VOLUME, dwVolume) ||
        !ReadControl(dwLineId, MIXERCONTROL_CONTROLTYPE_MUTE, dwMute))
        return FALSE;
    m_dwLineId = dwLineId;
    m_dwVolumeControl = dwVolume;
    m_dwMuteControl = dwMute;
    return TRUE;
}

BOOL CWinMixer::GetVolume(DWORD* pdwLeft, DWORD* pdwRight, DWORD dwControl) const
{
    if (dwControl == 0)
        dwControl = m_dwVolumeControl;
    MIXERCONTROLDETAILS_UNSIGNED values[2] = {};
    if (dwControl == 0 || !Details(dwControl, 2, 0, values, sizeof(values[0]), FALSE))
        return FALSE;
    if (pdwLeft != NULL)
        *pdwLeft = values[0].dwValue;
    if (pdwRight != NULL)
        *pdwRight = values[1].dwValue;
    return TRUE;
}

BOOL CWinMixer::SetVolume(int nLeft, int nRight, DWORD dwControl)
{
    // A right level of -1 copies the left one: 30000 and -1 write 30000 twice. A left level of -1
    // is not replaced and fails the range check below.
    if (nRight == -1)
        nRight = nLeft;
    if (dwControl == 0)
        dwControl = m_dwVolumeControl;
    if (dwControl == 0 || nLeft < 0 || nLeft > VOLUME_MAX || nRight < 0 || nRight > VOLUME_MAX)
        return FALSE;
    MIXERCONTROLDETAILS_UNSIGNED values[2] = {{static_cast<DWORD>(nLeft)}, {static_cast<DWORD>(nRight)}};
    return Details(dwControl, 2, 0, values, sizeof(values[0]), TRUE);
}

BOOL CWinMixer::GetMute(int* pnMute, DWORD dwControl) const
{
    if (dwControl == 0)
        dwControl = m_dwMuteControl;
    MIXERCONTROLDETAILS_BOOLEAN value = {};
    if (dwControl == 0 || !Details(dwControl, 1, 0, &value, sizeof(value), FALSE))
        return FALSE;
    if (pnMute != NULL)
        *pnMute = static_cast<int>(value.fValue);
    return TRUE;
}

BOOL CWinMixer::SetMute(int nMute, DWORD dwControl)
{
    if (dwControl == 0)
        dwControl = m_dwMuteControl;
    if (dwControl == 0)
        return FALSE;
    MIXERCONTROLDETAILS_BOOLEAN value = {static_cast<LONG>(nMute)};
    return Details(dwControl, 1, 0, &value, sizeof(value), TRUE);
}

BOOL CWinMixer::SelectRecordingLine(DWORD dwLineId)
{
    // A source without a volume control can still be selected; NO_LINE then takes the place of the
    // control id.
    DWORD dwVolume = 0;
    if (!ReadControl(dwLineId, MIXERCONTROL_CONTROLTYPE_VOLUME, dwVolume))
        dwVolume = NO_LINE;
    MIXERLINEA destination;
    DWORD dwMux = 0;
    if (!ReadRecordingDestination(destination) ||
        !ReadControl(destination.dwLineID, MIXERCONTROL_CONTROLTYPE_MUX, dwMux))
        return FALSE;
    std::vector<MIXERCONTROLDETAILS_LISTTEXTA> items(destination.cConnections);
    if (items.empty() || !Details(dwMux, 1, destination.cConnections, items.data(), sizeof(items[0]), FALSE,
                                  MIXER_GETCONTROLDETAILSF_LISTTEXT))
        return FALSE;
    MIXERLINEA line = {};
    line.dwLineID = dwLineId;
    if (!ReadLine(line, MIXER_GETLINEINFOF_LINEID))
        return FALSE;
    // The item index is kept in a byte: a multiplexer never has more items
    // than that in practice, and one past it cannot be remembered.
    for (size_t nItem = 0; nItem < items.size() && nItem <= 0xFF; ++nItem) {
        // The source line is matched to a multiplexer item by name, and the item's position is
        // what SetRecordingSource later switches on. The members change only on a match, so a
        // failure keeps the previous recording line.
        if (std::strncmp(items[nItem].szName, line.szName, sizeof(line.szName)) != 0)
            continue;
        m_dwRecordingLine = dwLineId;
        m_dwRecordingVolumeControl = dwVolume;
        m_dwMuxControl = dwMux;
        m_nMuxItem = static_cast<BYTE>(nItem);
        return TRUE;
    }
    return FALSE;
}

int CWinMixer::SetRecordingSource(int nItem)
{
    // -1 selects the remembered item. The result is the item that was on before, and it is -1 both
    // when none was on and when the write fails.
    if (nItem == -1)
        nItem = m_nMuxItem;
    MIXERLINEA destination;
    if (m_dwMuxControl == 0 || !ReadRecordingDestination(destination) || destination.cConnections == 0)
        return -1;
    const DWORD cItems = destination.cConnections;
    std::vector<MIXERCONTROLDETAILS_BOOLEAN> values(cItems);
    int nPrevious = -1;
    // A failed read does not stop the switch: nPrevious stays -1 and the write goes ahead.
    if (Details(m_dwMuxControl, 1, cItems, values.data(), sizeof(values[0]), FALSE)) {
        for (DWORD i = 0; i < cItems && nPrevious < 0; ++i) {
            if (values[i].fValue != 0)
                nPrevious = static_cast<int>(i);
        }
    }
    for (MIXERCONTROLDETAILS_BOOLEAN& value : values)
        value.fValue = 0;
    // At most one flag is set. With 4 items, item 2 writes 0, 0, 1, 0, while item 4 is out of
    // range and writes four zeros.
    if (nItem >= 0 && static_cast<DWORD>(nItem) < cItems)
        values[static_cast<size_t>(nItem)].fValue = 1;
    if (!Details(m_dwMuxControl, 1, cItems, values.data(), sizeof(values[0]), TRUE))
        return -1;
    return nPrevious;
}
