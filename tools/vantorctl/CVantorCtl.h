// vantorctl: shows and changes the settings of the family's cards from the
// command line, through the hardware API.
//
//   vantorctl [--card N] [show] [--json]   every setting of a card
//   vantorctl [--card N] get NAME          one setting
//   vantorctl [--card N] set NAME VALUE... change a setting
//   vantorctl list                         the cards
//   vantorctl --help
//
// Exit status: 0 done, 1 the card or driver refused or is missing, 2 the
// command line is wrong.
#pragma once

#include "CSettingTable.h"

#include <iosfwd>
#include <string>
#include <vector>

class CVantorCtl
{
public:
    static constexpr int EXIT_DONE = 0;
    static constexpr int EXIT_REFUSED = 1;
    static constexpr int EXIT_USAGE = 2;

    CVantorCtl(std::ostream& out, std::ostream& err);
    ~CVantorCtl();
    CVantorCtl(const CVantorCtl&) = delete;
    CVantorCtl& operator=(const CVantorCtl&) = delete;

    int Run(const std::vector<std::string>& astrArgs);

private:
    struct tagCOMMAND
    {
        int nCard = 0;
        bool bJson = false;
        std::string strVerb = "show";
        std::vector<std::string> astrOperands;
    };

    bool ParseCommand(const std::vector<std::string>& astrArgs, tagCOMMAND* pCommand);
    // The card to work on, or null after saying why there is none.
    CSndHw* OpenCard(CCorvex& corvex, int nCard);

    int List(CCorvex& corvex);
    int Show(CSndHw& card, int nCard, bool bJson);
    int Get(CSndHw& card, const std::string& strName);
    int Set(CSndHw& card, const std::string& strName, const std::vector<std::string>& astrValues);
    void PrintHelp();

    // The setting by name, usable on this card, or null after the message.
    const tagSETTING* FindSetting(CSndHw& card, const std::string& strName);
    std::string ValuesText(const tagSETTING& setting, const std::vector<LONG>& alValues);
    int Refused(const std::string& strWhat, DWORD dwStatus);
    int Usage(const std::string& strMessage);

    std::ostream& m_out;
    std::ostream& m_err;
    CSettingTable m_settings;
};
