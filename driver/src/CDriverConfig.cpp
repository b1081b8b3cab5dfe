/*
 * Turns option texts into driver settings and translates between card models, subsystem ids,
 * request names and their codes. ApplyOption takes one name and value, picks the branch by name
 * without regard to case, and passes the value through the small parsers above it, which answer
 * nullopt for text they cannot use. A branch stores nothing until its value has been parsed in
 * full, so a failing call leaves the config as it was. The tables REQUEST_NAMES and MODELS serve
 * both the option parsing and the lookup functions at the end.
 */
#include <driver/CDriverConfig.h>

#include <sndhw/SndHw.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace driver {

namespace {

struct tagREQUEST_NAME {
    const char* pszName;
    DWORD dwCode;
    DWORD dwFunction;
};

// The # operator takes the argument as spelled, so the text stays the constant's name even where
// that constant is a macro. FIXED requests carry function 0; CUSTOM ones share the code
// IOCTL_SNDHW_CUSTOM and differ in the function.
#define FIXED(name) {#name, name, 0}
#define CUSTOM(name) {#name, IOCTL_SNDHW_CUSTOM, name}
const tagREQUEST_NAME REQUEST_NAMES[] = {
    FIXED(IOCTL_SNDHW_SET_MUTE), FIXED(IOCTL_SNDHW_ENUM_CARDS), FIXED(IOCTL_SNDHW_GET_HW_INFO),
    FIXED(IOCTL_SNDHW_SET_VOLUME), FIXED(IOCTL_SNDHW_SET_PAN), FIXED(IOCTL_SNDHW_SET_OUTPUT_SRC),
    FIXED(IOCTL_SNDHW_SET_CLOCK_SOURCE), FIXED(IOCTL_SNDHW_GET_VERSION), FIXED(IOCTL_SNDHW_SET_BUF_LATENCY),
    FIXED(IOCTL_SNDHW_GET_PEAK_METERS), FIXED(IOCTL_SNDHW_SET_SAMPLE_RATE),
    FIXED(IOCTL_SNDHW_GET_BUF_LATENCY_LIST), FIXED(IOCTL_SNDHW_GET_ASIO_LATENCY_LIST),
    FIXED(IOCTL_SNDHW_SET_ASIO_LATENCY), FIXED(IOCTL_SNDHW_GET_ASIO_LATENCY),
    FIXED(IOCTL_SNDHW_GET_WAVE_GANG), FIXED(IOCTL_SNDHW_SET_WAVE_GANG), FIXED(IOCTL_SNDHW_CUSTOM),
    CUSTOM(CUST_SET_RATE_LOCKED), CUSTOM(CUST_GET_PRODUCT_NAME), CUSTOM(CUST_GET_INSTANCE_DATA),
    CUSTOM(CUST_RESET_AC97), CUSTOM(CUST_GET_EXTENSION), CUSTOM(CUST_SET_GSIF_MULTICLIENT),
    CUSTOM(CUST_GET_GSIF_MULTICLIENT), CUSTOM(CUST_GET_SLOT_NO), CUSTOM(CUST_SET_CLOCK_MODE),
    CUSTOM(CUST_GET_CLOCK_MODE), CUSTOM(CUST_IS_MASTER_DEVICE), CUSTOM(CUST_SET_SUBSYSTEM_ID),
    CUSTOM(CUST_GET_SUBSYSTEM_ID), CUSTOM(CUST_BURN_EEPROM), CUSTOM(CUST_RESCAN_MASTER_SLAVE),
    CUSTOM(CUST_SET_DIGITAL_MIXER_INFO), CUSTOM(CUST_SET_SPDIF_STATUS), CUSTOM(CUST_GET_SPDIF_STATUS),
    CUSTOM(CUST_GET_EXTERNAL_RATE), CUSTOM(CUST_DORVEX_DIG_OUT_SOURCE), CUSTOM(CUST_DORVEX_DIG_IN_SOURCE),
    CUSTOM(CUST_DORVEX_EXT_MASTER_CLOCK), CUSTOM(CUST_DORVEX_ADAT_THRU), CUSTOM(CUST_CORVEX_IO_BOARD_PRESENT),
    CUSTOM(CUST_CORVEX_RESET_IO_BOARD), CUSTOM(CUST_CORVEX_RESET_CODEC), CUSTOM(CUST_CORVEX_CODEC_IN_VOLUME),
    CUSTOM(CUST_CORVEX_INPUT_LEVEL_SWITCH), CUSTOM(CUST_CORVEX_CODEC_OUT_VOLUME),
    CUSTOM(CUST_CORVEX_OUTPUT_LEVEL_SWITCH), CUSTOM(CUST_CORVEX_SOFTWARE_STATE),
    CUSTOM(CUST_VANTOR_LINE_IN_SOURCE), CUSTOM(CUST_VANTOR_MIC_IN_SOURCE), CUSTOM(CUST_VANTOR_DIG_IN_SOURCE),
    CUSTOM(CUST_VANTOR_SENSAURA_STEREO), CUSTOM(CUST_VANTOR_SPEAKER_CONFIG), CUSTOM(CUST_VANTOR_RECORD_SOURCE),
    CUSTOM(CUST_VANTOR_SURROUND_MIX), CUSTOM(CUST_VANTOR_PHONO_MODE), CUSTOM(CUST_VANTOR_SOURCE_POS_2D),
    CUSTOM(CUST_PAVO_ROUTE), CUSTOM(CUST_PAVO_CLOCK_SOURCE), CUSTOM(CUST_PAVO_DIGITAL_OUT),
    CUSTOM(CUST_PAVO_CLOCK_STATE), CUSTOM(CUST_LUMEN_POWER_SWITCH), CUSTOM(CUST_LUMEN_MIC_INPUT),
};
#undef FIXED
#undef CUSTOM

struct tagMODEL_NAME {
    ECardModel eModel;
    const char* pszName;
    DWORD dwSubsystemId;
};
// A model missing from this table cannot be chosen with the Cards option, gets the id 0 from
// SubsystemIdOf and the name "unknown" from ModelName.
const tagMODEL_NAME MODELS[] = {
    {ECardModel::Vantor, "vantor", VANTOR_SUBSYSTEM_ID}, {ECardModel::Corvex, "corvex", CORVEX_SUBSYSTEM_ID},
    {ECardModel::Dorvex, "dorvex", DORVEX_SUBSYSTEM_ID}, {ECardModel::Tervex, "tervex", TERVEX_SUBSYSTEM_ID},
    {ECardModel::Lumen, "lumen", LUMEN_SUBSYSTEM_ID},    {ECardModel::Pavo, "pavo", PAVO_SUBSYSTEM_ID},
};

// The message "expected 1 to 8 card models" in ApplyOption spells this limit out and must change
// with it.
constexpr size_t MAX_CONFIG_CARDS = 8;

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts are needed because tolower is not defined for negative char values other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The result is a view into the caller's characters, so it must not outlive them; the same goes
// for the parts Split returns.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The test is <= so that a separator at the end yields a last empty part: "a," gives "a" and
    // "". Empty text gives one empty part, never an empty list.
    while (start <= text.size()) {
        const size_t end = text.find(separator, start);
        const size_t stop = end == std::string_view::npos ? text.size() : end;
        parts.push_back(Trim(text.substr(start, stop - start)));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return parts;
}

// Decimal or 0x-prefixed hexadecimal, the whole text.
std::optional<uint64_t> ParseUnsigned(std::string_view text)
{
    text = Trim(text);
    int base = 10;
    // "0x10" gives 16 and "010" gives 10, as a leading zero alone does not mean octal. A bare "0x"
    // stays in base 10 and fails on the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The end test refuses trailing characters, as in "48k". A value over 64 bits comes back as an
    // error, and a minus sign is not accepted for an unsigned type.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> ParseDouble(std::string_view text)
{
    text = Trim(text);
    double value = 0;
    // from_chars ignores the locale, so the decimal separator is a point everywhere.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<BOOL> ParseFlag(std::string_view text)
{
    const auto value = ParseUnsigned(text);
    if (!value || *value > 1)
        return std::nullopt;
    return static_cast<BOOL>(*value);
}

// "sine:1000:-6", "noise:-20", "wav:/path", "silence".
std::optional<tagSIGNAL_SPEC> ParseSignal(std::string_view text)
{
    // The spec as constructed stands for silence: that branch returns it untouched. "sine:1000:-6"
    // is cut at the first colon into the kind "sine" and the rest "1000:-6", which Split turns
    // into 1000 Hz and -6 dB.
    tagSIGNAL_SPEC spec;
    const size_t colon = text.find(':');
    const std::string_view kind = Trim(text.substr(0, colon));
    const std::string_view rest = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
    if (EqualsNoCase(kind, "silence") && rest.empty())
        return spec;
    if (EqualsNoCase(kind, "wav") && !Trim(rest).empty()) {
        spec.eKind = ESignalKind::WavFile;
        // Only the first colon separates, so the path may contain more of them. Whether the file
        // exists is not checked here.
        spec.strWavPath = std::string(Trim(rest));
        return spec;
    }
    const std::vector<std::string_view> numbers = Split(rest, ':');
    if (EqualsNoCase(kind, "noise") && numbers.size() == 1) {
        const auto level = ParseDouble(numbers[0]);
        if (!level || *level > 0)
            return std::nullopt;
        spec.eKind = ESignalKind::Noise;
        spec.dLevelDb = *level;
        return spec;
    }
    if (EqualsNoCase(kind, "sine") && numbers.size() == 2) {
        const auto frequency = ParseDouble(numbers[0]);
        const auto level = ParseDouble(numbers[1]);
        if (!frequency || *frequency <= 0 || !level || *level > 0)
            return std::nullopt;
        spec.eKind = ESignalKind::Sine;
        spec.dFrequencyHz = *frequency;
        spec.dLevelDb = *level;
        return spec;
    }
    return std::nullopt;
}

} // namespace

CDriverConfig CDriverConfig::Default()
{
    CDriverConfig config;
    config.m_aCards.push_back(tagCARD_CONFIG{});
    return config;
}

bool CDriverConfig::ApplyOption(std::string_view name, std::string_view value, std::string* pstrError)
{
    auto fail = [&](const char* what) {
        if (pstrError)
            *pstrError = std::string(name) + ": " + what + " (\"" + std::string(value) + "\")";
        return false;
    };
    // fail captures value by reference, so its messages quote the trimmed text.
    value = Trim(value);
    if (EqualsNoCase(name, "Cards")) {
        std::vector<tagCARD_CONFIG> cards;
        for (std::string_view modelName : Split(value, ',')) {
            const auto* found = std::find_if(std::begin(MODELS), std::end(MODELS),
                                             [&](const tagMODEL_NAME& m) { return EqualsNoCase(m.pszName, modelName); });
            if (found == std::end(MODELS))
                return fail("unknown card model");
            // New cards start as copies of the current first card, so settings made earlier, say
            // Extension, carry over to each of them and only the model differs. Settings of the
            // other old cards are dropped.
            tagCARD_CONFIG card = m_aCards.empty() ? tagCARD_CONFIG{} : m_aCards.front();
            card.eModel = found->eModel;
            cards.push_back(card);
        }
        if (cards.empty() || cards.size() > MAX_CONFIG_CARDS)
            return fail("expected 1 to 8 card models");
        m_aCards = std::move(cards);
        return true;
    }
    if (EqualsNoCase(name, "Extension")) {
        const auto code = ParseUnsigned(value);
        // The value is parsed as 64 bits, so this test keeps the DWORD cast from cutting off high
        // bits.
        if (!code || *code > 0xFFFFFFFFu)
            return fail("expected a module code");
        for (tagCARD_CONFIG& card : m_aCards)
            card.dwExtension = static_cast<DWORD>(*code);
        return true;
    }
    if (EqualsNoCase(name, "ExternalRate")) {
        LONG rate = 0;
        if (EqualsNoCase(value, "none")) {
            rate = SNDHW_EXTERNAL_NO_SIGNAL;
        } else if (EqualsNoCase(value, "nosync")) {
            rate = SNDHW_EXTERNAL_NO_SYNC;
        } else {
            const auto hz = ParseUnsigned(value);
            if (!hz || *hz < 8000 || *hz > 192000)
                return fail("expected none, nosync or a rate of 8000..192000 Hz");
            rate = static_cast<LONG>(*hz);
        }
        for (tagCARD_CONFIG& card : m_aCards)
            card.lExternalRate = rate;
        return true;
    }
    if (EqualsNoCase(name, "DeviceName")) {
        if (EqualsNoCase(value, "nt"))
            m_eFamily = EDeviceFamily::NT;
        else if (EqualsNoCase(value, "95"))
            m_eFamily = EDeviceFamily::Win95;
        else if (EqualsNoCase(value, "none"))
            m_eFamily = EDeviceFamily::Absent;
        else
            return fail("expected nt, 95 or none");
        return true;
    }
    if (EqualsNoCase(name, "DigitalSourceLine") || EqualsNoCase(name, "WaveDriversHeld") ||
        EqualsNoCase(name, "ExtensiblePrimary")) {
        const auto flag = ParseFlag(value);
        if (!flag)
            return fail("expected 0 or 1");
        // A name let in by the test above but not listed here would set m_bDigitalSourceLine, so a
        // new flag needs both places.
        BOOL& target = EqualsNoCase(name, "WaveDriversHeld")     ? m_bWaveDriversHeld
                       : EqualsNoCase(name, "ExtensiblePrimary") ? m_bExtensiblePrimary
                                                                 : m_bDigitalSourceLine;
        target = *flag;
        return true;
    }
    if (EqualsNoCase(name, "OutputTap") || EqualsNoCase(name, "HostOutput")) {
        (EqualsNoCase(name, "OutputTap") ? m_strOutputTap : m_strHostOutput) = std::string(Trim(value));
        return true;
    }
    if (EqualsNoCase(name, "Signal")) {
        tagSIGNAL_SPEC signals[10][2];
        // Work starts from a copy of the current table, 10 channels by 2 sides, so channels not
        // named keep their signal and an error in a later item discards the earlier ones.
        std::copy(&m_aSignals[0][0], &m_aSignals[0][0] + 20, &signals[0][0]);
        for (std::string_view item : Split(value, ',')) {
            // The first = separates, so a wav path may contain one; a comma in the path would end
            // the item.
            const size_t equals = item.find('=');
            if (equals == std::string_view::npos)
                return fail("expected CHANNEL=SIGNAL");
            std::string_view target = Trim(item.substr(0, equals));
            int firstSide = 0;
            int lastSide = 1;
            // "3R=noise:-20" sets the right side of channel 3 alone, "3=noise:-20" both sides. L
            // and R are not hexadecimal digits, so the letter cannot be part of an index such as
            // 0x3.
            if (!target.empty() && (target.back() == 'L' || target.back() == 'l' || target.back() == 'R' || target.back() == 'r')) {
                firstSide = lastSide = (target.back() == 'L' || target.back() == 'l') ? 0 : 1;
                target.remove_suffix(1);
            }
            const auto channel = ParseUnsigned(target);
            const auto spec = ParseSignal(item.substr(equals + 1));
            if (!channel || *channel >= SNDHW_CHANNELS)
                return fail("channel index must be 0..9");
            if (!spec)
                return fail("expected silence, sine:HZ:DB, noise:DB or wav:PATH");
            for (int side = firstSide; side <= lastSide; ++side)
                signals[*channel][side] = *spec;
        }
        std::copy(&signals[0][0], &signals[0][0] + 20, &m_aSignals[0][0]);
        return true;
    }
    if (EqualsNoCase(name, "Fault")) {
        // Unlike Signal, this option replaces the whole list. A request named twice gives two
        // entries, in the order written.
        std::vector<tagFAULT> faults;
        for (std::string_view item : Split(value, ',')) {
            const size_t equals = item.find('=');
            if (equals == std::string_view::npos)
                return fail("expected REQUEST=STATUS or REQUEST=stall:MS");
            auto fault = RequestByName(Trim(item.substr(0, equals)));
            if (!fault)
                return fail("unknown request name");
            std::string_view action = Trim(item.substr(equals + 1));
            // A bare "stall:" is too short for this branch and is refused below as a status.
            // "stall:250" leaves "250" after the six characters, so dwStallMs becomes 250.
            if (action.size() > 6 && EqualsNoCase(action.substr(0, 6), "stall:")) {
                const auto ms = ParseUnsigned(action.substr(6));
                if (!ms || *ms > 600000)
                    return fail("stall takes 0..600000 ms");
                fault->dwStallMs = static_cast<DWORD>(*ms);
            } else {
                const auto status = ParseUnsigned(action);
                if (!status || *status == 0 || *status > 0xFFFFFFFFu)
                    return fail("expected a non-zero status");
                fault->dwStatus = static_cast<DWORD>(*status);
            }
            faults.push_back(*fault);
        }
        m_aFaults = std::move(faults);
        return true;
    }
    return fail("unknown option");
}

DWORD SubsystemIdOf(ECardModel model)
{
    for (const tagMODEL_NAME& m : MODELS) {
        if (m.eModel == model)
            return m.dwSubsystemId;
    }
    return 0;
}

std::optional<ECardModel> ModelOfSubsystemId(DWORD id)
{
    for (const tagMODEL_NAME& m : MODELS) {
        if (m.dwSubsystemId == id)
            return m.eModel;
    }
    return std::nullopt;
}

const char* ModelName(ECardModel model)
{
    for (const tagMODEL_NAME& m : MODELS) {
        if (m.eModel == model)
            return m.pszName;
    }
    return "unknown";
}

// Only the code and function are filled in; the status or the delay is left for the caller to add,
// as the Fault option does.
std::optional<tagFAULT> RequestByName(std::string_view name)
{
    for (const tagREQUEST_NAME& request : REQUEST_NAMES) {
        if (EqualsNoCase(request.pszName, name)) {
            tagFAULT fault;
            fault.dwCode = request.dwCode;
            fault.dwFunction = request.dwFunction;
            return fault;
        }
    }
    return std::nullopt;
}

} // namespace driver
