// vantorctl: shows and changes the settings of the family's cards from the
// command line, through the hardware API.
//
//   vantorctl [show] [--json] [--card N]   every setting of a card
//   vantorctl get NAME [--card N]          one setting
//   vantorctl set NAME VALUE... [--card N] change a setting
//   vantorctl list                         the cards
//   vantorctl --help
//
// Options may stand anywhere ("--" ends them). Exit status: 0 done, 1 the
// card refused a read or a change, did not answer or is missing (with the
// card's reason on standard error, and never a value it did not give), 2
// the command line is wrong.
#pragma once

#include "CSettingTable.h"

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class CVantorCtl
{
public:
    static constexpr int EXIT_DONE = 0;
    static constexpr int EXIT_REFUSED = 1;
    static constexpr int EXIT_USAGE = 2;

    CVantorCtl(std::ostream& out, std::ostream& err);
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
    bool ParseCard(const std::string& strCard, tagCOMMAND* pCommand);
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
    // Something the card did not give (status 0: it did not say why); the
    // command ends with EXIT_REFUSED once WriteNotRead has said so.
    void NotRead(const std::string& strWhat, DWORD dwStatus);
    int WriteNotRead();
    int Refused(const std::string& strWhat, DWORD dwStatus);
    int Usage(const std::string& strMessage);

    std::ostream& m_out;
    std::ostream& m_err;
    CSettingTable m_settings;
    std::map<DWORD, std::vector<std::string>> m_aNotRead;   // by status, in order
};
