// The card settings vantorctl knows, by name: how to read each one from a
// card object, how to change it, and how its values are written and parsed
// ("internal", "-6.5", "1"). One table serves show, get and set.
#pragma once

#include <vantorapi/VantorApi.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// How the values of a setting look on the command line and in the output.
enum class EValueKind {
    Integer,       // a whole number in [lMin, lMax]
    Flag,          // 0/1, also off/on
    Choice,        // one of the named values
    TenthsOfDb,    // a level in dB with one decimal, held in 0.1 dB
    ExternalRate,  // "none", "nosync" or a rate in Hz (read only)
};

struct tagVALUE_FORMAT
{
    EValueKind eKind = EValueKind::Integer;
    LONG lMin = 0;
    LONG lMax = 0;
    std::vector<std::pair<std::string, LONG>> aChoices;
};

struct tagSETTING
{
    std::string strName;
    std::string strHelp;
    bool bProductOnly = false;   // only the product card (CVantor) has it
    tagVALUE_FORMAT format;
    int nMinValues = 1;          // how many values set takes
    int nMaxValues = 1;
    std::function<std::vector<LONG>(CSndHw&)> get;
    // Null for a setting that cannot be changed; otherwise returns the
    // status of the first request the card refused, or 0.
    std::function<DWORD(CSndHw&, const std::vector<LONG>&)> set;
};

class CSettingTable
{
public:
    CSettingTable();

    const std::vector<tagSETTING>& Settings() const { return m_aSettings; }
    const tagSETTING* Find(const std::string& strName) const;

    // The value as text ("internal", "-6.5") and whether JSON writes it as a number.
    static std::string FormatValue(const tagVALUE_FORMAT& format, LONG lValue, bool* pbNumber);
    // Parses one value; nullopt with a message naming what is accepted.
    static std::optional<LONG> ParseValue(const tagVALUE_FORMAT& format, const std::string& strText,
                                          std::string* pstrError);
    // What the values may be, for --help and error messages.
    static std::string DescribeFormat(const tagVALUE_FORMAT& format);

private:
    void AddChannelSettings();
    void AddClockSettings();
    void AddProductSettings();
    void AddSurroundSettings();

    std::vector<tagSETTING> m_aSettings;
};
