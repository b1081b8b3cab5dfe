// The card settings vantorctl knows, by name: how to read each one from a
// card object, how to change it, and the format of its values. One table
// serves show, get, set and --help.
#pragma once

#include "CValueFormat.h"

#include <vantorapi/VantorApi.h>

#include <functional>
#include <string>
#include <vector>

// Reads a setting's values: 0, or the status of the request the card
// refused or did not answer.
using SettingReader = std::function<DWORD(CSndHw&, std::vector<LONG>*)>;

struct tagSETTING
{
    std::string strName;
    std::string strHelp;
    bool bProductOnly = false;   // only the product card (CVantor) has it
    tagVALUE_FORMAT format;
    int nMinValues = 1;          // how many values set takes
    int nMaxValues = 1;
    SettingReader get;
    // Null for a setting that cannot be changed; otherwise returns the
    // status of the first request the card refused, or 0.
    std::function<DWORD(CSndHw&, const std::vector<LONG>&)> set;
    // JSON writes the values as an array (settings with two sides and
    // lists), otherwise as one value; the same for every card and value.
    bool bJsonArray = false;
};

class CSettingTable
{
public:
    CSettingTable();

    const std::vector<tagSETTING>& Settings() const { return m_aSettings; }
    const tagSETTING* Find(const std::string& strName) const;

private:
    void AddChannelSettings();
    void AddClockSettings();
    void AddProductSettings();
    void AddSurroundSettings();

    std::vector<tagSETTING> m_aSettings;
};
