// The Windows mixer of the card's wave device, mapped onto the card's own
// state: destination 0 (speakers) is the master, its sources are the input
// channels (compact disc 5, line 6, microphone 7, digital 8 or 9, wave 0),
// each with a stereo volume and a mute; destination 1 (recording) has the
// same sources and the multiplexer that is the record source.
//
// A mixer volume (0..65535) becomes a volume index (0..288, 0.5 dB steps)
// in proportion; the volume last written is kept as written, so a caller
// reads back exactly its own value while the index stays the one derived
// from it. When the index changes by other means, the volume follows it.
#pragma once

#include "CSimulatedCard.h"

#include <platform/wave_driver.h>

#include <vector>

namespace driver {

class CWaveMixer {
public:
    // bDigitalLine: the digital source has its own component type (else
    // "undefined"); digitalChannel: 8 or 9, by the extension module.
    CWaveMixer(ECardModel eModel, BOOL bDigitalLine, DWORD digitalChannel);

    DWORD Topology(tagDEVICE_REQUEST& request) const;
    DWORD GetControl(const tagCARD_STATE& state, DWORD controlId, DWORD cValues, tagDEVICE_REQUEST& request);
    // Checks everything before it changes anything.
    DWORD SetControl(tagCARD_STATE& state, DWORD controlId, const DWORD* values, DWORD cValues);

    static DWORD VolumeToIndex(DWORD volume);
    static DWORD IndexToVolume(DWORD index);

private:
    enum class EKind { Volume, Mute, Mux };
    struct tagCONTROL_MAP {
        EKind eKind;
        DWORD dwChannel; // card channel index (CHANNEL_MASTER for the speakers)
    };

    DWORD VolumeOf(const tagCARD_STATE& state, DWORD channel, int side);
    DWORD RecordItem(const tagCARD_STATE& state) const;

    ECardModel m_eModel;
    std::vector<tagWAVE_LINE> m_aLines;
    std::vector<tagWAVE_CONTROL> m_aControls;
    std::vector<tagCONTROL_MAP> m_aMap; // by control, as m_aControls
    std::vector<tagWAVE_ITEM> m_aItems;
    std::vector<LONG> m_alItemSource;   // record source of each multiplexer item
    DWORD m_adwVolume[CHANNEL_MASTER + 1][2]; // last volume written per channel side
    DWORD m_dwMuxItem = 4;                    // the record source of models without one
};

} // namespace driver
