// The values of a vantorctl setting as text: how they are written in the
// output ("internal", "-6.5", "1") and parsed from the command line.
#pragma once

#include <windef.h>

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

class CValueFormat
{
public:
    // The value as text.
    static std::string FormatValue(const tagVALUE_FORMAT& format, LONG lValue);
    // Whether JSON writes values of this format as numbers (whole numbers,
    // flags, dB levels) or as strings (choices, the external rate), whatever
    // the value.
    static bool IsJsonNumber(const tagVALUE_FORMAT& format);
    // Parses one value; nullopt with a message naming what is accepted.
    // Whole numbers are written as in C: 12, +12, -3, 0x10, 010.
    static std::optional<LONG> ParseValue(const tagVALUE_FORMAT& format, const std::string& strText,
                                          std::string* pstrError);
    // What the values may be, for --help and error messages.
    static std::string DescribeFormat(const tagVALUE_FORMAT& format);
};
