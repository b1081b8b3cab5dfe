/*
 * Turns the LONG values a card holds into text and back, with the kind in tagVALUE_FORMAT choosing
 * the path in each method. FormatValue takes whatever number the card reports, while ParseValue
 * lets through only what the format's names or limits allow and builds its error message from
 * DescribeFormat. Nothing here keeps state, so the calls may come in any order.
 */
#include "CValueFormat.h"

#include <sndhw/SndHw.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

bool CValueFormat::IsJsonNumber(const tagVALUE_FORMAT& format)
{
    return format.eKind != EValueKind::Choice && format.eKind != EValueKind::ExternalRate;
}

std::string CValueFormat::FormatValue(const tagVALUE_FORMAT& format, LONG lValue)
{
    switch (format.eKind) {
    case EValueKind::Choice:
        for (const auto& [strName, lChoice] : format.aChoices) {
            // If two names share a value, the first in the list is the one written.
            if (lChoice == lValue)
                return strName;
        }
        return std::to_string(lValue);   // a value the card holds that has no name
    case EValueKind::TenthsOfDb: {
        char szLevel[32];
        std::snprintf(szLevel, sizeof(szLevel), "%.1f", lValue / 10.0);
        return szLevel;
    }
    case EValueKind::ExternalRate:
        if (lValue == SNDHW_EXTERNAL_NO_SIGNAL || lValue == SNDHW_EXTERNAL_NO_SYNC)
            return lValue == SNDHW_EXTERNAL_NO_SIGNAL ? "none" : "nosync";
        return std::to_string(lValue);
    case EValueKind::Integer:
    case EValueKind::Flag:
        break;
    }
    return std::to_string(lValue);
}

std::optional<LONG> CValueFormat::ParseValue(const tagVALUE_FORMAT& format, const std::string& strText,
                                              std::string* pstrError)
{
    auto refuse = [&]() -> std::optional<LONG> {
        *pstrError = "'" + strText + "' is not " + DescribeFormat(format);
        return std::nullopt;
    };
    if (format.eKind == EValueKind::Choice) {
        for (const auto& [strName, lChoice] : format.aChoices) {
            if (strcasecmp(strName.c_str(), strText.c_str()) == 0)
                return lChoice;
        }
        return refuse();
    }
    if (format.eKind == EValueKind::Flag) {
        if (strText == "1" || strcasecmp(strText.c_str(), "on") == 0)
            return 1;
        if (strText == "0" || strcasecmp(strText.c_str(), "off") == 0)
            return 0;
        return refuse();
    }
    // For an empty string the conversions below leave pszEnd on the terminator, so without this
    // test "" would pass as 0.
    if (strText.empty() || format.eKind == EValueKind::ExternalRate)
        return refuse();
    char* pszEnd = nullptr;
    // strtod and strtoll set errno only on failure, so an older error has to be cleared first.
    errno = 0;
    if (format.eKind == EValueKind::TenthsOfDb) {
        double dDb = std::strtod(strText.c_str(), &pszEnd);
        // strtod also reads "inf" and "nan", and a NaN would pass the range test below because
        // both comparisons are false for it.
        if (*pszEnd != '\0' || errno != 0 || !std::isfinite(dDb))
            return refuse();
        // Rounds to the nearest tenth, the unit of lMin and lMax: "-6.46" gives -64.6, then -65,
        // which FormatValue writes as "-6.5".
        double dTenths = std::round(dDb * 10.0);
        if (dTenths < format.lMin || dTenths > format.lMax)
            return refuse();
        return static_cast<LONG>(dTenths);
    }
    // Base 0: the forms of a C integer constant.
    long long llValue = std::strtoll(strText.c_str(), &pszEnd, 0);
    // The limits are tested before the cast, so a number too large for them is refused, not cut
    // down.
    if (*pszEnd != '\0' || errno != 0 || llValue < format.lMin || llValue > format.lMax)
        return refuse();
    return static_cast<LONG>(llValue);
}

std::string CValueFormat::DescribeFormat(const tagVALUE_FORMAT& format)
{
    switch (format.eKind) {
    case EValueKind::Integer:
        return "a whole number " + std::to_string(format.lMin) + ".." + std::to_string(format.lMax);
    case EValueKind::Flag:
        return "0 or 1 (off or on)";
    case EValueKind::Choice: {
        std::string strChoices = "one of";
        for (size_t i = 0; i < format.aChoices.size(); ++i)
            strChoices += (i == 0 ? " " : ", ") + format.aChoices[i].first;
        return strChoices;
    }
    case EValueKind::TenthsOfDb: {
        char szRange[64];
        std::snprintf(szRange, sizeof(szRange), "a level in dB %.1f..%.1f", format.lMin / 10.0, format.lMax / 10.0);
        return szRange;
    }
    case EValueKind::ExternalRate:
        return "read only";
    }
    return "";
}
