// CWinMixer: the card's wave device as the Windows multimedia mixer shows
// it. The panel's faders, mutes and record source go through its lines, and
// the driver applies them to the card. One line is current at a time (its
// volume and mute controls), and one recording line with its item of the
// recording multiplexer; callers select before they read or write.
//
// Every query addresses the mixer by its device index. Operations report
// failure by their result only: on a card whose mixer is absent the
// controls that use it simply do nothing.
#pragma once

#include <windows.h>
#include <mmsystem.h>

class CWinMixer {
public:
    static constexpr DWORD NO_LINE = 0xFFFFFFFF;
    // The recording side is always the mixer's destination 1.
    static constexpr DWORD RECORDING_DESTINATION = 1;

    CWinMixer();
    virtual ~CWinMixer();

    CWinMixer(const CWinMixer&) = delete;
    CWinMixer& operator=(const CWinMixer&) = delete;

    // lpszNamePart: the first mixer whose product name contains it (without
    // regard to case) becomes the mixer; FALSE, nothing opened and the mixer
    // unchanged when none does. NULL: the first mixer. Then opens it; TRUE
    // when that succeeds.
    BOOL Open(LPCSTR lpszNamePart);
    BOOL Close();

    UINT GetMixerId() const { return m_uMixerId; }
    HMIXER GetHandle() const { return m_hMixer; }

    // The first line of the component type, or NO_LINE. With pdwVolume or
    // pdwMute, also that control's id; NO_LINE when the line lacks it.
    DWORD FindLine(DWORD dwComponentType, DWORD* pdwVolume = NULL, DWORD* pdwMute = NULL) const;
    // The first source of the recording destination with the component
    // type, or NO_LINE.
    DWORD FindRecordingSource(DWORD dwComponentType) const;

    // Makes the line current when it has a volume and a mute control; FALSE
    // and the previous line stays current otherwise.
    BOOL SelectLine(DWORD dwLineId);
    DWORD GetCurrentLine() const { return m_dwLineId; }

    // In the volume and mute operations dwControl 0 means the current line's
    // control. Volumes are 0..65535; nRight -1 is the same as nLeft.
    BOOL GetVolume(DWORD* pdwLeft, DWORD* pdwRight, DWORD dwControl = 0) const;
    BOOL SetVolume(int nLeft, int nRight = -1, DWORD dwControl = 0);
    // *pnMute is left as it was when the call fails.
    BOOL GetMute(int* pnMute, DWORD dwControl = 0) const;
    BOOL SetMute(int nMute, DWORD dwControl = 0);

    // Remembers the line as the recording line when it is an item of the
    // recording multiplexer (matched by its full name); FALSE and nothing
    // changed otherwise.
    BOOL SelectRecordingLine(DWORD dwLineId);
    DWORD GetRecordingLine() const { return m_dwRecordingLine; }
    // The recording line's volume control, NO_LINE when it has none.
    DWORD GetRecordingVolumeControl() const { return m_dwRecordingVolumeControl; }
    // Selects multiplexer item nItem (-1: the recording line's) as the only
    // record source. Returns the item selected before, or -1 when none was
    // or the mixer refused.
    int SetRecordingSource(int nItem = -1);

private:
    HMIXEROBJ Mixer() const;
    BOOL ReadLine(MIXERLINEA& line, DWORD dwQuery) const;
    BOOL ReadControl(DWORD dwLineId, DWORD dwControlType, DWORD& dwControlId, DWORD* pdwItems = NULL) const;
    BOOL ReadRecordingDestination(MIXERLINEA& line) const;
    BOOL Details(DWORD dwControl, DWORD cChannels, DWORD cItems, void* pValues, DWORD cbValue, BOOL bSet,
                 DWORD dwQuery = MIXER_GETCONTROLDETAILSF_VALUE) const;

    HMIXER m_hMixer;
    UINT m_uMixerId;
    DWORD m_dwLineId;
    DWORD m_dwVolumeControl;
    DWORD m_dwMuteControl;
    DWORD m_dwRecordingLine;
    DWORD m_dwRecordingVolumeControl;
    DWORD m_dwMuxControl;
    BYTE m_nMuxItem;
};
