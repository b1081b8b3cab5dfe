/*
 * Builds the table of named card settings, each with its help text, value format, accepted value
 * counts and a pair of functions that read and write it on a card. The constructor fills the table
 * group by group, and Find looks an entry up by name. Readers return a status and deliver values
 * only on success; most refresh the card's records first through Records. The surround settings
 * instead fetch a whole mixer record, and writing one changes a single word of it and hands it
 * back. Settings without a writer are read-only.
 */
#include "CSettingTable.h"

#include <strings.h>

namespace {

// The fields are the kind, the lowest and highest value, and the list of choices, which only the
// Choice kind fills.
const tagVALUE_FORMAT FLAG_FORMAT{EValueKind::Flag, 0, 1, {}};

tagVALUE_FORMAT IntegerFormat(LONG lMin, LONG lMax) { return {EValueKind::Integer, lMin, lMax, {}}; }

// The range stays 0 to 0 because the permitted values are those in the list, each a word paired
// with the number the card takes.
tagVALUE_FORMAT ChoiceFormat(std::vector<std::pair<std::string, LONG>> aChoices)
{
    return {EValueKind::Choice, 0, 0, std::move(aChoices)};
}

// The panel asks for six DMA latencies too.
constexpr int SNDHW_LATENCY_CHOICES = 6;

// Gives null for a card that is not a CVantor. The readers and writers below use the result
// without a test, so settings whose third field is true may be used only on a CVantor.
CVantor* AsProductCard(CSndHw& card) { return dynamic_cast<CVantor*>(&card); }

// The channel goes in the high word and the side in the low word: index 3 with side 1 is
// 0x00030001.
DWORD ChannelId(int nIndex, int nSide) { return static_cast<DWORD>(nIndex) << 16 | static_cast<DWORD>(nSide); }

// Sets one value for both sides, or the two sides in turn; the first refusal
// is the answer.
DWORD SetSides(const std::vector<LONG>& alValues, const std::function<DWORD(int nSide, LONG lValue)>& setSide)
{
    // alValues must hold one or two values, as the counts 1 and 2 of the settings using this say.
    // One value is a single call for both sides. With two, a refusal on the left leaves the right
    // side untouched, while a refusal on the right comes after the left has already changed.
    if (alValues.size() == 1)
        return setSide(SIDE_BOTH, alValues[0]);
    DWORD dwStatus = setSide(SIDE_LEFT, alValues[0]);
    return dwStatus != 0 ? dwStatus : setSide(SIDE_RIGHT, alValues[1]);
}

// This text ends up in the setting names, giving "volume.0" or "volume.master".
std::string ChannelName(int nIndex) { return nIndex == CHANNEL_MASTER ? "master" : std::to_string(nIndex); }

// The surround outputs in the order of tagSURROUND_MIXER's level words.
struct tagSURROUND_OUTPUT
{
    // Pointers to members let one reader and one writer serve all the outputs; each row only says
    // which level and mute word of the record is meant.
    const char* pszName;
    LONG tagSURROUND_MIXER::*pLevel;
    LONG tagSURROUND_MIXER::*pMute;
};

const tagSURROUND_OUTPUT SURROUND_OUTPUTS[] = {
    {"master", &tagSURROUND_MIXER::lMasterLevel, &tagSURROUND_MIXER::lMasterMute},
    {"front-left", &tagSURROUND_MIXER::lFrontLeft, &tagSURROUND_MIXER::lFrontLeftMute},
    {"front-right", &tagSURROUND_MIXER::lFrontRight, &tagSURROUND_MIXER::lFrontRightMute},
    {"rear-left", &tagSURROUND_MIXER::lRearLeft, &tagSURROUND_MIXER::lRearLeftMute},
    {"rear-right", &tagSURROUND_MIXER::lRearRight, &tagSURROUND_MIXER::lRearRightMute},
    {"centre", &tagSURROUND_MIXER::lCentre, &tagSURROUND_MIXER::lCentreMute},
    {"lfe", &tagSURROUND_MIXER::lLfe, &tagSURROUND_MIXER::lLfeMute},
};

// The surround record as the card holds it now (operation 2).
DWORD ReadSurround(CVantor& card, tagSURROUND_MIXER* pMixer)
{
    *pMixer = {};
    // The same card call reads or applies, depending on this word. Here the record is filled by
    // the card, starting from zeros.
    pMixer->lOperation = SURROUND_OP_READ;
    return card.SetSurroundMix(pMixer);
}

// Reads the record, changes one word and applies it (operation 0).
DWORD WriteSurroundWord(CVantor& card, LONG tagSURROUND_MIXER::*pWord, LONG lValue)
{
    tagSURROUND_MIXER mixer;
    // Applying hands over the complete record, so it has to hold the card's present values first;
    // otherwise changing one level would zero the others. If the read fails, nothing is applied.
    if (DWORD dwStatus = ReadSurround(card, &mixer))
        return dwStatus;
    mixer.*pWord = lValue;
    // The read left its own operation code in the record, so it must be replaced before the record
    // goes back.
    mixer.lOperation = SURROUND_OP_APPLY;
    return card.SetSurroundMix(&mixer);
}

// Fetches the full record for a single word. On failure the status is returned and palValues is
// left as it was.
DWORD ReadSurroundWord(CVantor& card, LONG tagSURROUND_MIXER::*pWord, std::vector<LONG>* palValues)
{
    tagSURROUND_MIXER mixer;
    if (DWORD dwStatus = ReadSurround(card, &mixer))
        return dwStatus;
    *palValues = {mixer.*pWord};
    return 0;
}

// A setting read from the card's records: they are read again first, and a
// failed read is the answer (the cache would show what the card did not say).
SettingReader Records(std::function<std::vector<LONG>(CSndHw&)> read)
{
    // Turns a plain getter into a reader with a status. The getter is moved into the closure
    // because the reader outlives this call, and it runs only after a successful refresh, leaving
    // palValues unchanged otherwise.
    return [read = std::move(read)](CSndHw& card, std::vector<LONG>* palValues) -> DWORD {
        if (DWORD dwStatus = card.RefreshRecords())
            return dwStatus;
        *palValues = read(card);
        return 0;
    };
}

} // namespace

CSettingTable::CSettingTable()
{
    // The groups are added in this order, which is also the order in which Find goes through them.
    AddChannelSettings();
    AddClockSettings();
    AddProductSettings();
    AddSurroundSettings();
    // Runs after all groups are in. A setting that can take two values is marked as an array even
    // if it was given one, and a flag set earlier by a group is kept, as "latency-choices" needs.
    for (tagSETTING& setting : m_aSettings)
        setting.bJsonArray = setting.bJsonArray || setting.nMaxValues > 1;
}

// Case is ignored, and null means there is no such setting. The pointer leads into m_aSettings, so
// it holds only while the table lives and no setting is added.
const tagSETTING* CSettingTable::Find(const std::string& strName) const
{
    for (const tagSETTING& setting : m_aSettings) {
        if (strcasecmp(setting.strName.c_str(), strName.c_str()) == 0)
            return &setting;
    }
    return nullptr;
}

// --- The settings ---

void CSettingTable::AddChannelSettings()
{
    // The upper bound is included, which makes the master the last entry of the volume settings.
    for (int i = 0; i <= CHANNEL_MASTER; ++i) {
        std::string strChannel = ChannelName(i);
        // The two numbers after the format are the fewest and most values a write takes: one for
        // both sides together, or two for left and right.
        m_aSettings.push_back({"volume." + strChannel,
                               "volume index of channel " + strChannel + ", left and right (0.5 dB steps down)", false,
                               IntegerFormat(0, SNDHW_VOLUME_INDEX_MAX), 1, 2,
                               Records([i](CSndHw& card) -> std::vector<LONG> {
                                   // Reading gives two values, left then right. The index is
                                   // captured by value because the function is called long after
                                   // the loop has ended.
                                   return {card.GetVolume(ChannelId(i, SIDE_LEFT)),
                                           card.GetVolume(ChannelId(i, SIDE_RIGHT))};
                               }),
                               [i](CSndHw& card, const std::vector<LONG>& alValues) {
                                   // Capturing by reference is fine here, since SetSides calls
                                   // this inner function before it returns and does not keep it.
                                   return SetSides(alValues, [&](int nSide, LONG lValue) {
                                       return card.SetVolume(ChannelId(i, nSide), lValue);
                                   });
                               }});
    }
    // Stops short of the master, whose mute has no separate sides and gets its own setting below.
    for (int i = 0; i < SNDHW_CHANNELS; ++i) {
        std::string strChannel = ChannelName(i);
        m_aSettings.push_back({"mute." + strChannel, "mute of channel " + strChannel + ", left and right", false,
                               FLAG_FORMAT, 1, 2,
                               Records([i](CSndHw& card) -> std::vector<LONG> {
                                   return {card.GetMute(ChannelId(i, SIDE_LEFT)),
                                           card.GetMute(ChannelId(i, SIDE_RIGHT))};
                               }),
                               [i](CSndHw& card, const std::vector<LONG>& alValues) {
                                   return SetSides(alValues, [&](int nSide, LONG lValue) {
                                       return card.SetMute(ChannelId(i, nSide), lValue);
                                   });
                               }});
    }
    // A single value, read and written through SIDE_BOTH, so it is not made an array by the
    // constructor.
    m_aSettings.push_back({"mute.master", "mute of the mixer output", false, FLAG_FORMAT, 1, 1,
                           Records([](CSndHw& card) -> std::vector<LONG> {
                               return {card.GetMute(ChannelId(CHANNEL_MASTER, SIDE_BOTH))};
                           }),
                           [](CSndHw& card, const std::vector<LONG>& alValues) {
                               return card.SetMute(ChannelId(CHANNEL_MASTER, SIDE_BOTH), alValues[0]);
                           }});
    // Pan exists for the numbered channels only; no entry is made for the master.
    for (int i = 0; i < SNDHW_CHANNELS; ++i) {
        std::string strChannel = ChannelName(i);
        m_aSettings.push_back({"pan." + strChannel, "pan of channel " + strChannel + ", left and right", false,
                               IntegerFormat(0, 100), 1, 2,
                               Records([i](CSndHw& card) -> std::vector<LONG> {
                                   return {card.GetPan(ChannelId(i, SIDE_LEFT)), card.GetPan(ChannelId(i, SIDE_RIGHT))};
                               }),
                               [i](CSndHw& card, const std::vector<LONG>& alValues) {
                                   return SetSides(alValues, [&](int nSide, LONG lValue) {
                                       return card.SetPan(ChannelId(i, nSide), lValue);
                                   });
                               }});
    }
    // One setting per output destination, each holding the number of a source from 0 to 7.
    for (DWORD d = 0; d < SNDHW_OUTPUT_DESTINATIONS; ++d) {
        m_aSettings.push_back({"output." + std::to_string(d), "source routed to output " + std::to_string(d), false,
                               IntegerFormat(0, 7), 1, 1,
                               Records([d](CSndHw& card) -> std::vector<LONG> {
                                   return {static_cast<LONG>(card.GetOutputSrc(d))};
                               }),
                               [d](CSndHw& card, const std::vector<LONG>& alValues) {
                                   return card.SetOutputSrc(d, static_cast<DWORD>(alValues[0]));
                               }});
    }
}

void CSettingTable::AddClockSettings()
{
    // The writer receives the number behind the chosen word, not the word itself.
    m_aSettings.push_back({"clock", "master clock source", false,
                           ChoiceFormat({{"internal", SNDHW_CLOCK_INTERNAL}, {"external", SNDHW_CLOCK_EXTERNAL}}), 1, 1,
                           Records([](CSndHw& card) -> std::vector<LONG> { return {card.GetClkSource()}; }),
                           [](CSndHw& card, const std::vector<LONG>& alValues) {
                               return card.SetClkSource(static_cast<DWORD>(alValues[0]));
                           }});
    // The range is only the table's outer limit; the card's own status is returned, so it can
    // still refuse a rate within it.
    m_aSettings.push_back({"rate", "sample rate in Hz (the card's current rate)", false, IntegerFormat(8000, 192000),
                           1, 1, Records([](CSndHw& card) -> std::vector<LONG> { return {card.GetInternalSampleRate()}; }),
                           [](CSndHw& card, const std::vector<LONG>& alValues) {
                               return card.SetInternalSampleRate(alValues[0]);
                           }});
    // Read-only: it takes 0 values and has null in place of a writer, so the writer must be tested
    // before it is called. The value comes from the instance data after the refresh.
    m_aSettings.push_back({"external-rate", "rate at the digital input", false,
                           {EValueKind::ExternalRate, 0, 0, {}}, 0, 0,
                           Records([](CSndHw& card) -> std::vector<LONG> { return {card.InstanceData().lExternalRate}; }),
                           nullptr});
    m_aSettings.push_back({"latency", "DMA buffer latency in milliseconds", false, IntegerFormat(1, 1000), 1, 1,
                           Records([](CSndHw& card) -> std::vector<LONG> { return {card.GetBufLatency()}; }),
                           [](CSndHw& card, const std::vector<LONG>& alValues) {
                               return card.SetBufLatency(alValues[0]);
                           }});
    // Not wrapped in Records, as the list is requested from the card directly and that call has
    // its own status. With no writer, the 0 to 0 range limits nothing.
    m_aSettings.push_back({"latency-choices", "DMA buffer latencies the card offers, in milliseconds", false,
                           IntegerFormat(0, 0), 0, 0,
                           [](CSndHw& card, std::vector<LONG>* palValues) -> DWORD {
                               // Starts as zeros, and entries that are not positive are left out,
                               // so a list of 5, 10, 20, 0, 0, 0 gives three values.
                               int anList[SNDHW_LATENCY_CHOICES] = {};
                               if (DWORD dwStatus = card.GetBufLatencyList(anList, SNDHW_LATENCY_CHOICES))
                                   return dwStatus;
                               // Cleared only once the card has answered, so a failure leaves the
                               // caller's values alone.
                               palValues->clear();
                               for (int nLatency : anList) {
                                   if (nLatency > 0)
                                       palValues->push_back(nLatency);
                               }
                               return 0;
                           },
                           nullptr});
    // Must directly follow the push_back, since back() means the setting just added. Its value
    // count is 0, so the constructor's rule would not mark it as an array.
    m_aSettings.back().bJsonArray = true;
    struct tagSPDIF_FLAG
    {
        const char* pszName;
        const char* pszHelp;
        // The four flags differ only in their getter and setter, held as member pointers so that
        // one loop can build them all.
        BOOL (CSndHw::*get)();
        DWORD (CSndHw::*set)(BOOL);
    };
    static const tagSPDIF_FLAG SPDIF_FLAGS[] = {
        {"spdif.mode", "S/PDIF output mode flag", &CSndHw::GetSpdifMode, &CSndHw::SetSpdifMode},
        {"spdif.nonaudio", "S/PDIF non-audio flag", &CSndHw::GetNonAudioMode, &CSndHw::SetNonAudioMode},
        {"spdif.copyright", "S/PDIF copyright flag", &CSndHw::GetSpdifCopyrightBit, &CSndHw::SetSpdifCopyrightBit},
        {"spdif.original", "S/PDIF original flag", &CSndHw::GetSpdifOriginalBit, &CSndHw::SetSpdifOriginalBit},
    };
    for (const tagSPDIF_FLAG& flag : SPDIF_FLAGS) {
        // The member pointers are copied into the closures, which therefore do not depend on the
        // loop variable.
        m_aSettings.push_back({flag.pszName, flag.pszHelp, false, FLAG_FORMAT, 1, 1,
                               Records([get = flag.get](CSndHw& card) -> std::vector<LONG> { return {(card.*get)()}; }),
                               [set = flag.set](CSndHw& card, const std::vector<LONG>& alValues) {
                                   return (card.*set)(alValues[0]);
                               }});
    }
}

void CSettingTable::AddProductSettings()
{
    // The third field is true for this whole group, because these functions exist only on CVantor
    // and go through AsProductCard.
    m_aSettings.push_back({"linein", "source of the line-in pair", true,
                           ChoiceFormat({{"internal", VANTOR_SRC34_INTERNAL}, {"front", VANTOR_SRC34_FRONT},
                                         {"rear", VANTOR_SRC34_REAR}, {"wavetable", VANTOR_SRC34_WAVETABLE}}),
                           1, 1, Records([](CSndHw& card) -> std::vector<LONG> {
                               return {AsProductCard(card)->Vantor_GetInputForLineIn()};
                           }),
                           [](CSndHw& card, const std::vector<LONG>& alValues) {
                               return AsProductCard(card)->Vantor_SetInputForLineIn(
                                   static_cast<tagVANTOR_SRC_34>(alValues[0]));
                           }});
    m_aSettings.push_back({"micin", "source of the phono/mic pair", true,
                           ChoiceFormat({{"phono", VANTOR_SRC56_PHONO}, {"mic", VANTOR_SRC56_MIC}}), 1, 1,
                           Records([](CSndHw& card) -> std::vector<LONG> {
                               return {AsProductCard(card)->Vantor_GetInputForMicIn()};
                           }),
                           [](CSndHw& card, const std::vector<LONG>& alValues) {
                               return AsProductCard(card)->Vantor_SetInputForMicIn(
                                   static_cast<tagVANTOR_SRC_56>(alValues[0]));
                           }});
    m_aSettings.push_back({"digin", "source of the digital input", true,
                           ChoiceFormat({{"internal", VANTOR_SRCDIG_INTERNAL},
                                         {"coaxial", VANTOR_SRCDIG_COAXIAL},
                                         {"optical", VANTOR_SRCDIG_OPTICAL}}),
                           1, 1, Records([](CSndHw& card) -> std::vector<LONG> {
                               return {AsProductCard(card)->Vantor_GetInputForDigIn()};
                           }),
                           [](CSndHw& card, const std::vector<LONG>& alValues) {
                               return AsProductCard(card)->Vantor_SetInputForDigIn(
                                   static_cast<tagVANTOR_SRC_DIG>(alValues[0]));
                           }});
    // The cast back to the enum relies on the value having come from the choices listed here; the
    // writer does not check it again.
    m_aSettings.push_back({"record", "record source", true,
                           ChoiceFormat({{"cd", VANTOR_REC_CD}, {"line", VANTOR_REC_LINE},
                                         {"phono-mic", VANTOR_REC_PHONO_MIC}, {"digital", VANTOR_REC_DIGITAL},
                                         {"mix", VANTOR_REC_MIX}}),
                           1, 1, Records([](CSndHw& card) -> std::vector<LONG> {
                               return {AsProductCard(card)->Vantor_GetRecordSource()};
                           }),
                           [](CSndHw& card, const std::vector<LONG>& alValues) {
                               return AsProductCard(card)->Vantor_SetRecordSource(
                                   static_cast<tagVANTOR_REC_SOURCE>(alValues[0]));
                           }});
    // The configurations are choices, not numbers, so "5.1" can be a name like the others.
    m_aSettings.push_back({"speakers", "speaker configuration", true,
                           ChoiceFormat({{"2", VANTOR_SPEAKERS_2}, {"4", VANTOR_SPEAKERS_4},
                                         {"5.1", VANTOR_SPEAKERS_5_1}}),
                           1, 1, Records([](CSndHw& card) -> std::vector<LONG> {
                               return {static_cast<LONG>(AsProductCard(card)->Vantor_GetSpeakerConfig())};
                           }),
                           [](CSndHw& card, const std::vector<LONG>& alValues) {
                               return AsProductCard(card)->Vantor_SetSpeakerConfig(static_cast<DWORD>(alValues[0]));
                           }});
    // Both coordinates are required: the fewest and most values are 2, so one cannot be set alone.
    m_aSettings.push_back({"position", "2D source position, two coordinates 0..255", true, IntegerFormat(0, 255), 2,
                           2, Records([](CSndHw& card) -> std::vector<LONG> {
                               // The first coordinate sits in the high word and the second in the
                               // low word: 0x00400080 reads as 64 and 128.
                               DWORD dwPosition = AsProductCard(card)->Vantor_GetSourcePos2D();
                               return {static_cast<LONG>(dwPosition >> 16), static_cast<LONG>(dwPosition & 0xFFFF)};
                           }),
                           [](CSndHw& card, const std::vector<LONG>& alValues) {
                               // The range 0 to 255 has to be enforced before this call, as the
                               // cast would silently turn 300 into 44.
                               return AsProductCard(card)->Vantor_SetSourcePos2D(
                                   static_cast<unsigned char>(alValues[0]), static_cast<unsigned char>(alValues[1]));
                           }});
}

void CSettingTable::AddSurroundSettings()
{
    // Each output yields two settings, for example "surround.lfe" for its level and
    // "surround-mute.lfe" for its mute.
    for (const tagSURROUND_OUTPUT& output : SURROUND_OUTPUTS) {
        std::string strName = output.pszName;
        // The level runs from SURROUND_LEVEL_MIN up to 0. The word passes unchanged in both
        // directions, so any conversion to or from dB is left to the code that handles this value
        // kind.
        m_aSettings.push_back({"surround." + strName, "surround level of " + strName + " in dB", true,
                               {EValueKind::TenthsOfDb, SURROUND_LEVEL_MIN, 0, {}}, 1, 1,
                               [pLevel = output.pLevel](CSndHw& card, std::vector<LONG>* palValues) {
                                   // Records is not needed here, because the mixer record is
                                   // fetched afresh on each read.
                                   return ReadSurroundWord(*AsProductCard(card), pLevel, palValues);
                               },
                               [pLevel = output.pLevel](CSndHw& card, const std::vector<LONG>& alValues) {
                                   // Only this output's level word changes; its mute and the other
                                   // outputs go back as they were read.
                                   return WriteSurroundWord(*AsProductCard(card), pLevel, alValues[0]);
                               }});
        // Mutes use the same read and write path as levels, with the row's mute word in place of
        // its level word.
        m_aSettings.push_back({"surround-mute." + strName, "surround mute of " + strName, true, FLAG_FORMAT, 1, 1,
                               [pMute = output.pMute](CSndHw& card, std::vector<LONG>* palValues) {
                                   return ReadSurroundWord(*AsProductCard(card), pMute, palValues);
                               },
                               [pMute = output.pMute](CSndHw& card, const std::vector<LONG>& alValues) {
                                   return WriteSurroundWord(*AsProductCard(card), pMute, alValues[0]);
                               }});
    }
}
