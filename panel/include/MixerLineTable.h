// The card's Windows mixer lines the panel works with, looked up once after
// the mixer is opened and kept for the program's life. The mixer page's
// strips 0-4 are CD, Line, Mic, Digital and Wave; a card whose mixer has no
// digital line offers an undefined-type source in its place. Lines not
// found are CWinMixer::NO_LINE, and operations on them fail without effect.
#pragma once

#include <WinMixer.h>

class CMixerLineTable {
public:
    enum { STRIP_CD, STRIP_LINE, STRIP_MIC, STRIP_DIGITAL, STRIP_WAVE, STRIP_COUNT };

    CMixerLineTable();

    // Looks every line up on the opened mixer.
    void Fill(const CWinMixer& mixer);

    // The playback line of a mixer strip (STRIP_*), NO_LINE for another.
    DWORD GetStripLine(int nStrip) const;
    // The speakers destination: master volume and mute.
    DWORD GetMasterLine() const { return m_dwMasterLine; }
    // The recording line of a record source (tagVANTOR_REC_SOURCE: CD 0,
    // line 1, mic 2, digital 4, mix 5), NO_LINE for any other value.
    DWORD GetRecordingLineId(int nRecordSource) const;

private:
    DWORD m_adwStripLines[STRIP_COUNT];
    DWORD m_dwMasterLine;
    DWORD m_adwRecordingLines[STRIP_COUNT];
};
