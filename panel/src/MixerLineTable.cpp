/*
 * Asks the mixer for each strip's playback line and recording source, both by the same component
 * type, and answers later requests from the stored ids. Until Fill has run, every id is
 * CWinMixer::NO_LINE, which is also the answer for an index or record source outside the known
 * ones.
 */
#include <MixerLineTable.h>

#include <sndhw/SndHwRecords.h>

namespace {

// Strip order; the digital strip falls back to the undefined type.
const DWORD STRIP_TYPES[CMixerLineTable::STRIP_COUNT] = {
    MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, MIXERLINE_COMPONENTTYPE_SRC_LINE,
    MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, MIXERLINE_COMPONENTTYPE_SRC_DIGITAL,
    MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT,
};

} // namespace

CMixerLineTable::CMixerLineTable() : m_dwMasterLine(CWinMixer::NO_LINE)
{
    for (int i = 0; i < STRIP_COUNT; ++i) {
        m_adwStripLines[i] = CWinMixer::NO_LINE;
        m_adwRecordingLines[i] = CWinMixer::NO_LINE;
    }
}

void CMixerLineTable::Fill(const CWinMixer& mixer)
{
    for (int i = 0; i < STRIP_COUNT; ++i) {
        m_adwStripLines[i] = mixer.FindLine(STRIP_TYPES[i]);
        m_adwRecordingLines[i] = mixer.FindRecordingSource(STRIP_TYPES[i]);
    }
    // Playback and recording fall back separately, so one side may use the digital type while the
    // other uses the undefined one.
    if (m_adwStripLines[STRIP_DIGITAL] == CWinMixer::NO_LINE)
        m_adwStripLines[STRIP_DIGITAL] = mixer.FindLine(MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED);
    if (m_adwRecordingLines[STRIP_DIGITAL] == CWinMixer::NO_LINE)
        m_adwRecordingLines[STRIP_DIGITAL] = mixer.FindRecordingSource(MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED);
    m_dwMasterLine = mixer.FindLine(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
}

DWORD CMixerLineTable::GetStripLine(int nStrip) const
{
    return nStrip >= 0 && nStrip < STRIP_COUNT ? m_adwStripLines[nStrip] : CWinMixer::NO_LINE;
}

DWORD CMixerLineTable::GetRecordingLineId(int nRecordSource) const
{
    // Record source values skip 3, so they cannot index the array directly: digital 4 reads index
    // 3 and mix 5 reads index 4, the wave entry.
    switch (nRecordSource) {
    case VANTOR_REC_CD: return m_adwRecordingLines[STRIP_CD];
    case VANTOR_REC_LINE: return m_adwRecordingLines[STRIP_LINE];
    case VANTOR_REC_PHONO_MIC: return m_adwRecordingLines[STRIP_MIC];
    case VANTOR_REC_DIGITAL: return m_adwRecordingLines[STRIP_DIGITAL];
    case VANTOR_REC_MIX: return m_adwRecordingLines[STRIP_WAVE];
    default: return CWinMixer::NO_LINE;
    }
}
