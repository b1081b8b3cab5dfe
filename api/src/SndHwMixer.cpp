// CSndHw: the digital mixer's channels: volume, pan and mute per side, solo,
// stereo gang, the post-fader display flag, output routing, the wave-driver
// gang and the peak meters. Setters of the fixed requests update the cache
// first; a refused request re-reads tagHW_INFO so the cache shows the card.
#include <vantorapi/SndHw.h>

#include <platform/trace.h>

#include "PeakLevel.h"

namespace {

// Bounds aEntry, which holds the solo and gang state. The volumes, pans and mutes in
// m_HwInfo.aChannel have their own bound, SNDHW_CHANNELS.
constexpr int DIGITAL_MIXER_ENTRIES = 11;       // channels 0..9 and the output

// The shift works on an unsigned value, so the index lies in 0..65535 and is never negative. ID
// 0x00030001 splits into index 3 and side 1.
int ChannelIndex(DWORD dwChannelID) { return static_cast<int>(dwChannelID >> 16); }
int ChannelSide(DWORD dwChannelID) { return static_cast<int>(dwChannelID & 0xFFFF); }
bool IsMixerChannel(int nIndex) { return nIndex >= 0 && nIndex < SNDHW_CHANNELS; }
bool CoversLeft(int nSide) { return nSide == SIDE_LEFT || nSide == SIDE_BOTH; }
bool CoversRight(int nSide) { return nSide == SIDE_RIGHT || nSide == SIDE_BOTH; }

// Stores a value into the left and/or right word that a side covers.
void StoreSides(int nSide, LONG& rLeft, LONG& rRight, LONG lValue)
{
    // Two separate tests, not an else, so that SIDE_BOTH writes both words. A side that covers
    // neither leaves both as they were.
    if (CoversLeft(nSide))
        rLeft = lValue;
    if (CoversRight(nSide))
        rRight = lValue;
}

} // namespace

// The inverse of ChannelIndex and ChannelSide: index 3 with side 1 gives 3 * 65536 + 1 =
// 0x00030001. The side must fit in 16 bits, or it would spill into the index.
DWORD CSndHw::MakeChannelId(int nIndex, int nSide)
{
    return static_cast<DWORD>(nIndex) * 65536u + static_cast<DWORD>(nSide);
}

// --- Volume ---

DWORD CSndHw::SetVolume(DWORD dwChannelID, int iVolIndex)
{
    int nIndex = ChannelIndex(dwChannelID);
    int nSide = ChannelSide(dwChannelID);
    // The master keeps its volumes in fields of its own outside aChannel. An ID that is neither
    // master nor mixer channel skips the cache, but the request is still sent.
    if (nIndex == CHANNEL_MASTER)
        StoreSides(nSide, m_HwInfo.lMasterVolumeLeft, m_HwInfo.lMasterVolumeRight, iVolIndex);
    else if (IsMixerChannel(nIndex))
        StoreSides(nSide, m_HwInfo.aChannel[nIndex].lVolumeLeft, m_HwInfo.aChannel[nIndex].lVolumeRight, iVolIndex);
    Trace(TraceChannel::Api, "SetVolume(): dwChannelID=0x%08x,iVolIndex=%d,Vol=%d", dwChannelID, nIndex,
          iVolIndex);
    return m_SetHwVolume(dwChannelID, iVolIndex);
}

// Sends without storing the new value, so the caller must have updated the cache first, as
// SetVolume does.
DWORD CSndHw::m_SetHwVolume(DWORD dwChannelID, int iVolIndex)
{
    return ResyncOnFailure(SendMixerRequest(IOCTL_SNDHW_SET_VOLUME, dwChannelID, static_cast<DWORD>(iVolIndex)));
}

int CSndHw::GetVolume(DWORD dwChannelID)
{
    int nIndex = ChannelIndex(dwChannelID);
    int nSide = ChannelSide(dwChannelID);
    // One number cannot answer for two sides, so SIDE_BOTH gets 0, as does an unknown channel.
    if (nSide != SIDE_LEFT && nSide != SIDE_RIGHT)
        return 0;
    bool bRight = nSide == SIDE_RIGHT;
    LONG lVolume;
    if (nIndex == CHANNEL_MASTER)
        lVolume = bRight ? m_HwInfo.lMasterVolumeRight : m_HwInfo.lMasterVolumeLeft;
    else if (IsMixerChannel(nIndex))
        lVolume = bRight ? m_HwInfo.aChannel[nIndex].lVolumeRight : m_HwInfo.aChannel[nIndex].lVolumeLeft;
    else
        return 0;
    // SetVolume caches any index it is given, so the range is enforced on reading. Too low and too
    // high both answer the maximum: a cached -1 returns SNDHW_VOLUME_INDEX_MAX, not 0.
    if (lVolume < 0 || lVolume > SNDHW_VOLUME_INDEX_MAX) {
        Trace(TraceChannel::Api, "CSndHw::GetVolume - Invalid volume value %d (Channel %x)", lVolume, dwChannelID);
        return SNDHW_VOLUME_INDEX_MAX;
    }
    return lVolume;
}

// --- Pan ---

DWORD CSndHw::SetPan(DWORD dwChannelID, int iPan)
{
    int nIndex = ChannelIndex(dwChannelID);
    int nSide = ChannelSide(dwChannelID);
    // A pan for SIDE_BOTH is sent but not cached, so GetPan keeps its former values until
    // tagHW_INFO is next read.
    if (IsMixerChannel(nIndex) && nSide != SIDE_BOTH)
        StoreSides(nSide, m_HwInfo.aChannel[nIndex].lPanLeft, m_HwInfo.aChannel[nIndex].lPanRight, iPan);
    return ResyncOnFailure(SendMixerRequest(IOCTL_SNDHW_SET_PAN, dwChannelID, static_cast<DWORD>(iPan)));
}

int CSndHw::GetPan(DWORD dwChannelID)
{
    int nIndex = ChannelIndex(dwChannelID);
    int nSide = ChannelSide(dwChannelID);
    // Pan is kept for mixer channels only, one value per side, so the master and SIDE_BOTH answer
    // 0.
    if (!IsMixerChannel(nIndex) || (nSide != SIDE_LEFT && nSide != SIDE_RIGHT))
        return 0;
    return nSide == SIDE_RIGHT ? m_HwInfo.aChannel[nIndex].lPanRight : m_HwInfo.aChannel[nIndex].lPanLeft;
}

// --- Mute ---

DWORD CSndHw::SetMute(DWORD dwChannelID, BOOL bMute)
{
    int nIndex = ChannelIndex(dwChannelID);
    // The master has a single mute flag, cached only when the ID names both sides.
    if (dwChannelID == MakeChannelId(CHANNEL_MASTER, SIDE_BOTH))
        m_HwInfo.lMasterMute = bMute;
    else if (IsMixerChannel(nIndex))
        StoreSides(ChannelSide(dwChannelID), m_HwInfo.aChannel[nIndex].lMuteLeft, m_HwInfo.aChannel[nIndex].lMuteRight,
                   bMute);
    // SetSoloState mutes through this method too, so the mutes it forces reach the cache as well
    // as the card.
    return m_SetHwMute(dwChannelID, bMute);
}

DWORD CSndHw::m_SetHwMute(DWORD dwChannelID, BOOL bMute)
{
    return ResyncOnFailure(SendMixerRequest(IOCTL_SNDHW_SET_MUTE, dwChannelID, static_cast<DWORD>(bMute)));
}

BOOL CSndHw::GetMute(DWORD dwChannelID)
{
    if (dwChannelID == MakeChannelId(CHANNEL_MASTER, SIDE_BOTH))
        return m_HwInfo.lMasterMute;
    int nIndex = ChannelIndex(dwChannelID);
    if (!IsMixerChannel(nIndex))
        return FALSE;
    // Every side other than SIDE_LEFT, SIDE_BOTH included, is answered with the right mute.
    return ChannelSide(dwChannelID) == SIDE_LEFT ? m_HwInfo.aChannel[nIndex].lMuteLeft
                                                 : m_HwInfo.aChannel[nIndex].lMuteRight;
}

// --- Solo ---
//
//   solo active   before -> after   mutes
//   first solo      0    ->  1      save every channel's mutes; mute all but the soloed side
//   last solo ends  1    ->  0      restore the saved mutes
//   another side    1    ->  1      unmute the side when soloed, mute it when cleared
//   no solo         0    ->  0      none

DWORD CSndHw::SetSoloState(DWORD dwChannelID, BOOL bSolo)
{
    int nIndex = ChannelIndex(dwChannelID);
    if (nIndex >= DIGITAL_MIXER_ENTRIES)
        return 0;   // no entry to keep the solo in
    tagDIGITAL_MIXER_INFO& mixer = m_InstanceData.DigitalMixer;
    // Bit 0 of the ID picks the side: 0x00030001 solos the left of channel 3, and an even ID means
    // the right.
    bool bLeftSide = (dwChannelID & 1) != 0;
    // Taken before the flag is worked out again, because the old and new values together select
    // the branch below.
    BYTE bOldActive = mixer.bSoloActive;
    (bLeftSide ? mixer.aEntry[nIndex].bSoloLeft : mixer.aEntry[nIndex].bSoloRight) = static_cast<BYTE>(bSolo);

    // Derived afresh from the entries instead of being counted up and down, so setting or clearing
    // the same solo twice cannot upset it.
    mixer.bSoloActive = 0;
    for (int i = 0; i < SNDHW_CHANNELS; ++i) {
        if (mixer.aEntry[i].bSoloLeft || mixer.aEntry[i].bSoloRight)
            mixer.bSoloActive = 1;
    }

    if (!bOldActive && mixer.bSoloActive) {
        for (int i = 0; i < SNDHW_CHANNELS; ++i) {
            // The mutes must be saved before the SetMute calls below, which overwrite these cached
            // values. Saved afterwards, the snapshot would hold the solo's own mutes.
            mixer.aEntry[i].bSavedMuteLeft = static_cast<BYTE>(m_HwInfo.aChannel[i].lMuteLeft);
            mixer.aEntry[i].bSavedMuteRight = static_cast<BYTE>(m_HwInfo.aChannel[i].lMuteRight);
            // Soloing the left of channel 3 unmutes that side, mutes channel 3's right and mutes
            // both sides of every other channel.
            bool bSoloed = i == nIndex;
            (void)SetMute(MakeChannelId(i, SIDE_LEFT), bSoloed ? !bLeftSide : TRUE);
            (void)SetMute(MakeChannelId(i, SIDE_RIGHT), bSoloed ? bLeftSide : TRUE);
        }
    } else if (bOldActive && !mixer.bSoloActive) {
        // Restoring through SetMute updates card and cache together. Mutes changed while a solo
        // was active are replaced by the snapshot.
        for (int i = 0; i < SNDHW_CHANNELS; ++i) {
            (void)SetMute(MakeChannelId(i, SIDE_LEFT), mixer.aEntry[i].bSavedMuteLeft);
            (void)SetMute(MakeChannelId(i, SIDE_RIGHT), mixer.aEntry[i].bSavedMuteRight);
        }
    } else if (bOldActive && mixer.bSoloActive) {
        (void)SetMute(MakeChannelId(nIndex, bLeftSide ? SIDE_LEFT : SIDE_RIGHT), bSolo ? FALSE : TRUE);
    }
    (void)SetDigitalMixerInfo();
    // The statuses of the mute and mixer requests are dropped, so 0 does not tell the caller that
    // the card accepted them.
    return 0;
}

BOOL CSndHw::GetSoloState(DWORD dwChannelID)
{
    // Without an active solo the answer is FALSE for every channel, and the entry is not
    // consulted.
    if (!IsSoloOn())
        return FALSE;
    int nIndex = ChannelIndex(dwChannelID);
    if (nIndex >= DIGITAL_MIXER_ENTRIES)
        return FALSE;
    const tagDIGITAL_MIXER_ENTRY& entry = m_InstanceData.DigitalMixer.aEntry[nIndex];
    return (dwChannelID & 1) ? entry.bSoloLeft : entry.bSoloRight;
}

BOOL CSndHw::IsSoloOn()
{
    return m_InstanceData.DigitalMixer.bSoloActive;
}

// --- Stereo gang and post-fader display ---

DWORD CSndHw::SetStereoGang(int nIndex, int nGang, int nGangValue)
{
    if (nIndex < 0 || nIndex >= DIGITAL_MIXER_ENTRIES)
        return 0;
    tagDIGITAL_MIXER_ENTRY& entry = m_InstanceData.DigitalMixer.aEntry[nIndex];
    entry.bStereoGang = static_cast<BYTE>(nGang);
    // The value is kept only when ganging. SetStereoGang(2, 1, 5) followed by SetStereoGang(2, 0,
    // 9) leaves 5 stored, and GetStereoGang still reports it.
    if (nGang == 1)
        entry.lGangValue = nGangValue;
    (void)SetDigitalMixerInfo();
    return 0;
}

int CSndHw::GetStereoGang(int nIndex, int* pnGangValue)
{
    if (nIndex < 0 || nIndex >= DIGITAL_MIXER_ENTRIES)
        return 0;
    const tagDIGITAL_MIXER_ENTRY& entry = m_InstanceData.DigitalMixer.aEntry[nIndex];
    // The pointer is optional. For an index out of range the method returns earlier and leaves the
    // caller's value unwritten.
    if (pnGangValue)
        *pnGangValue = entry.lGangValue;
    return entry.bStereoGang;
}

void CSndHw::SetDisplayPostValues(BOOL bPost)
{
    m_InstanceData.DigitalMixer.bDisplayPostValues = static_cast<BYTE>(bPost);
    (void)SetDigitalMixerInfo();
}

BOOL CSndHw::GetDisplayPostValues()
{
    return m_InstanceData.DigitalMixer.bDisplayPostValues;
}

// Sends the whole cached record, not one field, so the solo, gang and display setters must store
// their change first. Stale values elsewhere in the record would be sent along with it.
DWORD CSndHw::SetDigitalMixerInfo()
{
    return SendCustomRecord(CUST_SET_DIGITAL_MIXER_INFO, &m_InstanceData.DigitalMixer,
                            sizeof(m_InstanceData.DigitalMixer), nullptr, 0);
}

// --- Output routing and wave-driver gang ---

DWORD CSndHw::SetOutputSrc(DWORD dwDestination, DWORD dwSource)
{
    // The test protects only the cached array; a destination beyond it still goes to the driver,
    // which decides whether to accept it.
    if (dwDestination < SNDHW_OUTPUT_DESTINATIONS)
        m_HwInfo.alOutputSource[dwDestination] = static_cast<LONG>(dwSource);
    return ResyncOnFailure(SendMixerRequest(IOCTL_SNDHW_SET_OUTPUT_SRC, dwDestination, dwSource));
}

DWORD CSndHw::GetOutputSrc(DWORD dwDestination)
{
    if (dwDestination >= SNDHW_OUTPUT_DESTINATIONS)
        return 0;
    return static_cast<DWORD>(m_HwInfo.alOutputSource[dwDestination]);
}

DWORD CSndHw::SetWaveDrvGang(BOOL bGang)
{
    // The gang is not cached here: GetWaveDrvGang asks the driver each time and reads a failure as
    // FALSE.
    return ResyncOnFailure(SendMixerRequest(IOCTL_SNDHW_SET_WAVE_GANG, 0, static_cast<DWORD>(bGang)));
}

BOOL CSndHw::GetWaveDrvGang()
{
    DWORD dwGang = 0;
    if (SendMixerRequest(IOCTL_SNDHW_GET_WAVE_GANG, 0, 0, &dwGang, sizeof(dwGang)) != 0)
        return FALSE;
    return static_cast<BOOL>(dwGang);
}

// --- Peak meters ---

DWORD CSndHw::GetPeakMeters(int* piLevels, int nLength)
{
    if (nLength < 0 || (nLength > 0 && !piLevels))
        return SNDHW_ERR_BAD_PARAM;
    // nLength is a size in bytes, unlike the entry counts of the latency lists. The raw levels
    // land directly in the caller's array.
    DWORD dwStatus = SendMixerRequest(IOCTL_SNDHW_GET_PEAK_METERS, 0, 0, piLevels, static_cast<DWORD>(nLength));
    if (dwStatus != 0)
        return dwStatus;
    // Converts in place, one level per four bytes: a length of 16 converts 4 levels, and 18 also
    // converts 4. After a refused request this step is not reached, so the array gets no converted
    // values.
    for (int i = 0; i < nLength / 4; ++i)
        piLevels[i] = PeakLevelToDb(piLevels[i]);
    return 0;
}
