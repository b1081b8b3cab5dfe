/*
 * Builds fixed tables of mixer lines, controls and multiplexer items, and translates control
 * values to and from the card's state. The constructor fills the tables once, and Topology copies
 * them out so that callers learn the ids. GetControl and SetControl take such an id, find its kind
 * and card channel in m_aMap, and read or write volume indices, mutes or the record source. The
 * card state decides what is in force; m_adwVolume only keeps the finer volumes behind its
 * indices, and m_dwMuxItem holds the choice for models other than Vantor.
 */
#include "CWaveMixer.h"

#include <mmsystem.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace driver {

namespace {

constexpr DWORD VOLUME_MAX = 65535;

// One input as it appears under both destinations: dwChannel is the card channel whose volume and
// mute it drives, lRecordSource the value that selects it for recording.
struct tagSOURCE_LINE {
    DWORD dwType;
    DWORD dwChannel;
    LONG lRecordSource;
    const char* pszShort;
    const char* pszName;
};

// Cuts a name that is too long and still ends it with a zero. The size must be at least 1, or size
// - 1 wraps.
void CopyName(char* out, size_t size, const char* text)
{
    const size_t length = std::min(std::strlen(text), size - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
}

tagWAVE_LINE MakeLine(DWORD destination, DWORD source, DWORD type, DWORD connections, DWORD controls,
                      const char* shortName, const char* name)
{
    tagWAVE_LINE line{};
    line.dwDestination = destination;
    line.dwSource = source;
    const bool isSource = source != 0xFFFFFFFFu;
    // A source line has its destination in the high word and its number in the low one: source 3
    // of destination 1 is 0x00010003. Destination lines have 0xFFFF on top, so destination 1 is
    // 0xFFFF0001 and cannot collide with a source line.
    line.dwLineID = isSource ? (destination << 16) | source : 0xFFFF0000u | destination;
    line.fdwLine = MIXERLINE_LINEF_ACTIVE | (isSource ? MIXERLINE_LINEF_SOURCE : 0);
    line.dwComponentType = type;
    line.cChannels = 2;
    line.cConnections = connections;
    line.cControls = controls;
    CopyName(line.szShortName, sizeof line.szShortName, shortName);
    CopyName(line.szName, sizeof line.szName, name);
    return line;
}

} // namespace

// The scale runs backwards: 65535 gives index 0, 0 gives 288, and 32768 gives 143.998, rounded to
// 144. The volume must not exceed VOLUME_MAX, or the unsigned subtraction wraps; SetControl checks
// this first.
DWORD CWaveMixer::VolumeToIndex(DWORD volume)
{
    return static_cast<DWORD>(std::lround((VOLUME_MAX - volume) * double{SNDHW_VOLUME_INDEX_MAX} / VOLUME_MAX));
}

// One index step is about 227.6 volume units, so rounding to a whole volume does not change the
// index that VolumeToIndex finds for it. VolumeOf needs that to give the same answer on repeated
// reads.
DWORD CWaveMixer::IndexToVolume(DWORD index)
{
    return static_cast<DWORD>(std::lround(VOLUME_MAX - index * double{VOLUME_MAX} / SNDHW_VOLUME_INDEX_MAX));
}

CWaveMixer::CWaveMixer(ECardModel eModel, BOOL bDigitalLine, DWORD digitalChannel) : m_eModel(eModel)
{
    const tagSOURCE_LINE SOURCES[] = {
        {MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, 5, VANTOR_REC_CD, "CD", "CD Audio"},
        {MIXERLINE_COMPONENTTYPE_SRC_LINE, 6, VANTOR_REC_LINE, "Line In", "Line In"},
        {MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, 7, VANTOR_REC_PHONO_MIC, "Mic", "Phono/Mic In"},
        {bDigitalLine ? MIXERLINE_COMPONENTTYPE_SRC_DIGITAL : MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED, digitalChannel,
         VANTOR_REC_DIGITAL, "Digital", "Digital In"},
        {MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, 0, VANTOR_REC_MIX, "Wave", "Wave"},
    };
    constexpr DWORD COUNT = std::size(SOURCES);
    // A control's id is its position plus one, so id - 1 indexes both m_aControls and m_aMap, and
    // the two must grow together. The order of the calls fixes the ids: master volume 1, master
    // mute 2, multiplexer 3, then a volume and a mute per source, from 4 and 5 for the compact
    // disc to 12 and 13 for the wave source.
    auto addControl = [this](DWORD lineId, DWORD type, EKind kind, DWORD channel, DWORD items, const char* name) {
        tagWAVE_CONTROL control{};
        control.dwControlID = static_cast<DWORD>(m_aControls.size() + 1);
        control.dwLineID = lineId;
        control.dwControlType = type;
        control.fdwControl = kind == EKind::Volume ? 0 : MIXERCONTROL_CONTROLF_UNIFORM;
        if (kind == EKind::Mux)
            control.fdwControl |= MIXERCONTROL_CONTROLF_MULTIPLE;
        control.cMultipleItems = items;
        control.lMinimum = 0;
        control.lMaximum = kind == EKind::Volume ? static_cast<LONG>(VOLUME_MAX) : kind == EKind::Mute ? 1 : items - 1;
        control.cSteps = kind == EKind::Volume ? VOLUME_MAX + 1 : 0;
        CopyName(control.szShortName, sizeof control.szShortName, name);
        CopyName(control.szName, sizeof control.szName, name);
        m_aControls.push_back(control);
        m_aMap.push_back({kind, channel});
        return control.dwControlID;
    };

    // The control counts given to MakeLine here and in the loops below have to agree with the
    // addControl calls for the same line.
    m_aLines.push_back(MakeLine(0, 0xFFFFFFFFu, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, COUNT, 2, "Volume",
                                "Master Volume"));
    m_aLines.push_back(MakeLine(1, 0xFFFFFFFFu, MIXERLINE_COMPONENTTYPE_DST_WAVEIN, COUNT, 1, "Recording",
                                "Recording Control"));
    addControl(m_aLines[0].dwLineID, MIXERCONTROL_CONTROLTYPE_VOLUME, EKind::Volume, CHANNEL_MASTER, 0, "Master Volume");
    addControl(m_aLines[0].dwLineID, MIXERCONTROL_CONTROLTYPE_MUTE, EKind::Mute, CHANNEL_MASTER, 0, "Master Mute");
    const DWORD mux =
        addControl(m_aLines[1].dwLineID, MIXERCONTROL_CONTROLTYPE_MUX, EKind::Mux, 0, COUNT, "Recording Source");
    for (DWORD s = 0; s < COUNT; ++s) {
        const tagSOURCE_LINE& source = SOURCES[s];
        m_aLines.push_back(MakeLine(0, s, source.dwType, 0, 2, source.pszShort, source.pszName));
        const DWORD lineId = m_aLines.back().dwLineID;
        addControl(lineId, MIXERCONTROL_CONTROLTYPE_VOLUME, EKind::Volume, source.dwChannel, 0, "Volume");
        addControl(lineId, MIXERCONTROL_CONTROLTYPE_MUTE, EKind::Mute, source.dwChannel, 0, "Mute");
    }
    for (DWORD s = 0; s < COUNT; ++s) {
        const tagSOURCE_LINE& source = SOURCES[s];
        m_aLines.push_back(MakeLine(1, s, source.dwType, 0, 0, source.pszShort, source.pszName));
        // Item s stands for source s of the recording destination, and m_alItemSource holds its
        // record source at the same index.
        tagWAVE_ITEM item{};
        item.dwControlID = mux;
        item.dwItem = s;
        item.dwLineID = m_aLines.back().dwLineID;
        CopyName(item.szName, sizeof item.szName, source.pszName); // the multiplexer names its lines exactly
        m_aItems.push_back(item);
        m_alItemSource.push_back(source.lRecordSource);
    }
    // Full volume matches index 0. If the card's index differs, the first VolumeOf replaces this
    // start value.
    for (auto& channel : m_adwVolume)
        channel[0] = channel[1] = VOLUME_MAX;
}

DWORD CWaveMixer::Topology(tagDEVICE_REQUEST& request) const
{
    tagWAVE_TOPOLOGY header{2, static_cast<DWORD>(m_aLines.size()), static_cast<DWORD>(m_aControls.size()),
                            static_cast<DWORD>(m_aItems.size())};
    const DWORD size = static_cast<DWORD>(sizeof header + m_aLines.size() * sizeof(tagWAVE_LINE) +
                                          m_aControls.size() * sizeof(tagWAVE_CONTROL) +
                                          m_aItems.size() * sizeof(tagWAVE_ITEM));
    // All or nothing: the buffer must take the header, 12 lines, 13 controls and 5 items together,
    // and nothing is copied otherwise.
    if (request.cbOut < size || !request.pbOut)
        return ERROR_INSUFFICIENT_BUFFER;
    BYTE* out = request.pbOut;
    auto put = [&out](const void* data, size_t bytes) {
        std::memcpy(out, data, bytes);
        out += bytes;
    };
    put(&header, sizeof header);
    put(m_aLines.data(), m_aLines.size() * sizeof(tagWAVE_LINE));
    put(m_aControls.data(), m_aControls.size() * sizeof(tagWAVE_CONTROL));
    put(m_aItems.data(), m_aItems.size() * sizeof(tagWAVE_ITEM));
    request.cbReturned = size;
    return ERROR_SUCCESS;
}

DWORD CWaveMixer::VolumeOf(const tagCARD_STATE& state, DWORD channel, int side)
{
    const tagHW_INFO& hw = state.HwInfo;
    const LONG index = channel == CHANNEL_MASTER ? (side ? hw.lMasterVolumeRight : hw.lMasterVolumeLeft)
                                                 : (side ? hw.aChannel[channel].lVolumeRight
                                                         : hw.aChannel[channel].lVolumeLeft);
    DWORD& kept = m_adwVolume[channel][side];
    // Reading may refresh the kept volume. After a write of 50000 the index is 68 and reads give
    // 50000 back; if the card then moves to index 100, the kept value no longer fits and becomes
    // 42780.
    if (VolumeToIndex(kept) != static_cast<DWORD>(index))
        kept = IndexToVolume(static_cast<DWORD>(index));
    return kept;
}

DWORD CWaveMixer::RecordItem(const tagCARD_STATE& state) const
{
    if (m_eModel != ECardModel::Vantor)
        return m_dwMuxItem;
    for (DWORD item = 0; item < m_alItemSource.size(); ++item) {
        if (m_alItemSource[item] == state.Instance.Vantor.lRecordSource)
            return item;
    }
    // No item matches the card's record source, so GetControl reports all items as unset.
    return 0xFFFFFFFFu;
}

DWORD CWaveMixer::GetControl(const tagCARD_STATE& state, DWORD controlId, DWORD cValues, tagDEVICE_REQUEST& request)
{
    if (controlId == 0 || controlId > m_aControls.size())
        return ERROR_INVALID_PARAMETER;
    const tagCONTROL_MAP& map = m_aMap[controlId - 1];
    DWORD values[8] = {};
    DWORD count = 0;
    switch (map.eKind) {
    case EKind::Volume:
        if (cValues != 1 && cValues != 2)
            return ERROR_INVALID_PARAMETER;
        count = cValues;
        values[0] = VolumeOf(state, map.dwChannel, 0);
        if (count == 2)
            values[1] = VolumeOf(state, map.dwChannel, 1);
        break;
    case EKind::Mute:
        if (cValues != 1)
            return ERROR_INVALID_PARAMETER;
        count = 1;
        // The left side answers for both, as SetControl sets the two together.
        values[0] = map.dwChannel == CHANNEL_MASTER ? state.HwInfo.lMasterMute != 0
                                                    : state.HwInfo.aChannel[map.dwChannel].lMuteLeft != 0;
        break;
    case EKind::Mux: {
        count = static_cast<DWORD>(m_aItems.size());
        if (cValues != count)
            return ERROR_INVALID_PARAMETER;
        const DWORD selected = RecordItem(state);
        for (DWORD item = 0; item < count; ++item)
            values[item] = item == selected;
        break;
    }
    }
    return Reply(request, values, count * sizeof(DWORD));
}

DWORD CWaveMixer::SetControl(tagCARD_STATE& state, DWORD controlId, const DWORD* values, DWORD cValues)
{
    if (controlId == 0 || controlId > m_aControls.size())
        return ERROR_INVALID_PARAMETER;
    const tagCONTROL_MAP& map = m_aMap[controlId - 1];
    tagHW_INFO& hw = state.HwInfo;
    switch (map.eKind) {
    case EKind::Volume: {
        // The count is tested first, so values[cValues - 1] is either the only value or the
        // second. Both are checked before either side is stored.
        if ((cValues != 1 && cValues != 2) || values[0] > VOLUME_MAX || values[cValues - 1] > VOLUME_MAX)
            return ERROR_INVALID_PARAMETER;
        // One value is the uniform form: both channels take it.
        const DWORD volumes[2] = {values[0], values[cValues - 1]};
        for (int side = 0; side < 2; ++side) {
            const LONG index = static_cast<LONG>(VolumeToIndex(volumes[side]));
            LONG& target = map.dwChannel == CHANNEL_MASTER
                               ? (side ? hw.lMasterVolumeRight : hw.lMasterVolumeLeft)
                               : (side ? hw.aChannel[map.dwChannel].lVolumeRight : hw.aChannel[map.dwChannel].lVolumeLeft);
            target = index;
            m_adwVolume[map.dwChannel][side] = volumes[side];
        }
        return ERROR_SUCCESS;
    }
    case EKind::Mute: {
        if (cValues != 1)
            return ERROR_INVALID_PARAMETER;
        const LONG mute = values[0] != 0;
        if (map.dwChannel == CHANNEL_MASTER) {
            hw.lMasterMute = mute;
        } else {
            hw.aChannel[map.dwChannel].lMuteLeft = mute;
            hw.aChannel[map.dwChannel].lMuteRight = mute;
        }
        return ERROR_SUCCESS;
    }
    case EKind::Mux: {
        if (cValues != m_aItems.size())
            return ERROR_INVALID_PARAMETER;
        // A single-select control: the first item set is the choice.
        DWORD item = 0;
        while (item < cValues && values[item] == 0)
            ++item;
        // A selection with no item set is refused and the old record source stays. Items set after
        // the first one are ignored.
        if (item == cValues)
            return ERROR_INVALID_PARAMETER;
        if (m_eModel == ECardModel::Vantor)
            state.Instance.Vantor.lRecordSource = m_alItemSource[item];
        else
            m_dwMuxItem = item;
        return ERROR_SUCCESS;
    }
    }
    return ERROR_INVALID_PARAMETER;
}

} // namespace driver
