#include "CVantorCtl.h"

#include "CardDescription.h"

#include <platform/ui_harness.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace {

std::string JsonString(const std::string& strText)
{
    std::string strJson = "\"";
    for (unsigned char c : strText) {
        if (c == '"' || c == '\\') {
            strJson += '\\';
            strJson += static_cast<char>(c);
        } else if (c < 0x20) {
            char szEscape[8];
            std::snprintf(szEscape, sizeof(szEscape), "\\u%04x", c);
            strJson += szEscape;
        } else {
            strJson += static_cast<char>(c);
        }
    }
    return strJson + "\"";
}

std::string Hex16(int nValue)
{
    char szHex[16];
    std::snprintf(szHex, sizeof(szHex), "0x%04X", static_cast<unsigned>(nValue) & 0xFFFFu);
    return szHex;
}

// The card's own refusals have the library's texts; a value the driver does
// not take or a missing handle is said plainly instead of the library's
// "unknown error" text, which would send the user to restart the machine.
const char* RefusalText(DWORD dwStatus)
{
    switch (dwStatus) {
    case ERROR_INVALID_PARAMETER:
    case SNDHW_ERR_BAD_PARAM:
        return "The card does not take this value.";
    case SNDHW_ERR_NOT_OPEN:
        return "The card's driver is not open.";
    default:
        return CSndHw::GetErrorText(dwStatus);
    }
}

// The driver's text, or none when the card does not answer.
std::string ProductName(CSndHw& card)
{
    char szName[128] = {};
    card.GetProductName(szName, sizeof(szName));
    return szName;
}

} // namespace

// A command-line tool has nobody to click the library's warning boxes (and
// often no screen): each box is written to standard error and answered at
// once through the window system's message-box hook.
CVantorCtl::CVantorCtl(std::ostream& out, std::ostream& err) : m_out(out), m_err(err)
{
    platform::ui::SetMessageBoxHook([this](const platform::ui::MessageBoxRequest& box) {
        m_err << "vantorctl: " << box.m_strCaption << ": " << box.m_strText << "\n";
        return IDOK;
    });
}

CVantorCtl::~CVantorCtl()
{
    platform::ui::SetMessageBoxHook(nullptr);
}

int CVantorCtl::Run(const std::vector<std::string>& astrArgs)
{
    tagCOMMAND command;
    if (!ParseCommand(astrArgs, &command))
        return EXIT_USAGE;
    if (command.strVerb == "help") {
        PrintHelp();
        return EXIT_DONE;
    }

    CCorvex corvex;
    if (!corvex.InitializeDriver() && corvex.m_hDevice == INVALID_HANDLE_VALUE) {
        m_err << "vantorctl: no card driver found (tried \\\\.\\" SNDHW_DEVICE_NAME_NT " and \\\\.\\"
              << SNDHW_DEVICE_NAME_95 << ")\n";
        return EXIT_REFUSED;
    }
    if (command.strVerb == "list")
        return List(corvex);

    CSndHw* pCard = OpenCard(corvex, command.nCard);
    if (!pCard)
        return EXIT_REFUSED;
    if (command.strVerb == "show")
        return Show(*pCard, command.nCard, command.bJson);
    if (command.strVerb == "get")
        return Get(*pCard, command.astrOperands[0]);
    std::vector<std::string> astrValues(command.astrOperands.begin() + 1, command.astrOperands.end());
    return Set(*pCard, command.astrOperands[0], astrValues);
}

bool CVantorCtl::ParseCommand(const std::vector<std::string>& astrArgs, tagCOMMAND* pCommand)
{
    auto fail = [this](const std::string& strMessage) {
        Usage(strMessage);
        return false;
    };
    bool bVerbSeen = false;
    for (size_t i = 0; i < astrArgs.size(); ++i) {
        const std::string& strArg = astrArgs[i];
        if (strArg == "--help" || strArg == "-h") {
            pCommand->strVerb = "help";
            return true;
        }
        if (strArg == "--json") {
            pCommand->bJson = true;
        } else if (strArg == "--card" && !bVerbSeen) {
            if (i + 1 >= astrArgs.size())
                return fail("--card needs a card number");
            const std::string& strCard = astrArgs[++i];
            char* pszEnd = nullptr;
            long lCard = std::strtol(strCard.c_str(), &pszEnd, 10);
            if (strCard.empty() || *pszEnd != '\0' || lCard < 0 || lCard >= SNDHW_MAX_CARDS)
                return fail("'" + strCard + "' is not a card number 0.." + std::to_string(SNDHW_MAX_CARDS - 1));
            pCommand->nCard = static_cast<int>(lCard);
        } else if (!bVerbSeen) {
            if (strArg != "show" && strArg != "get" && strArg != "set" && strArg != "list")
                return fail("unknown command '" + strArg + "'");
            pCommand->strVerb = strArg;
            bVerbSeen = true;
        } else {
            pCommand->astrOperands.push_back(strArg);
        }
    }
    const std::string& strVerb = pCommand->strVerb;
    size_t nOperands = pCommand->astrOperands.size();
    if ((strVerb == "show" || strVerb == "list") && nOperands != 0)
        return fail(strVerb + " takes no operands");
    if (strVerb == "get" && nOperands != 1)
        return fail("get takes one setting name");
    if (strVerb == "set" && nOperands < 2)
        return fail("set takes a setting name and its values");
    if (pCommand->bJson && strVerb != "show")
        return fail("--json goes with show");
    return true;
}

CSndHw* CVantorCtl::OpenCard(CCorvex& corvex, int nCard)
{
    if (corvex.m_nCards <= 0) {
        m_err << "vantorctl: the driver reports no card\n";
        return nullptr;
    }
    if (nCard >= corvex.m_nCards || !corvex.m_apCards[nCard]) {
        m_err << "vantorctl: there is no card " << nCard << " (see vantorctl list)\n";
        return nullptr;
    }
    return corvex.m_apCards[nCard];
}

// --- Commands ---

int CVantorCtl::List(CCorvex& corvex)
{
    for (int i = 0; i < corvex.m_nCards; ++i) {
        CSndHw* pCard = corvex.m_apCards[i];
        if (!pCard) {
            m_out << "card " << i << ": does not answer\n";
            continue;
        }
        int nID = pCard->GetSubsystemID();
        m_out << "card " << i << ": " << ModelName(nID) << ", subsystem " << Hex16(nID);
        if (CVantor* pProduct = dynamic_cast<CVantor*>(pCard))
            m_out << ", extension " << ExtensionName(pProduct->Vantor_GetExtension());
        m_out << ", \"" << ProductName(*pCard) << "\"\n";
    }
    return corvex.m_nCards > 0 ? EXIT_DONE : EXIT_REFUSED;
}

int CVantorCtl::Show(CSndHw& card, int nCard, bool bJson)
{
    card.UpdateHwInfo();
    int nID = card.GetSubsystemID();
    CVantor* pProduct = dynamic_cast<CVantor*>(&card);
    VERSION_INFO_STRUC version{};
    (void)card.GetDriverVersion(&version);
    std::string strExtension = pProduct ? ExtensionName(pProduct->Vantor_GetExtension()) : "";

    if (!bJson) {
        m_out << "card " << nCard << ": " << ModelName(nID) << ", subsystem " << Hex16(nID);
        if (pProduct)
            m_out << ", extension " << strExtension;
        m_out << "\n";
        for (const tagSETTING& setting : m_settings.Settings()) {
            if (setting.bProductOnly && !pProduct)
                continue;
            m_out << "  " << setting.strName << " " << ValuesText(setting, setting.get(card)) << "\n";
        }
        return EXIT_DONE;
    }

    m_out << "{\"card\": " << nCard << ", \"model\": " << JsonString(ModelName(nID))
          << ", \"subsystemId\": " << JsonString(Hex16(nID)) << ", \"productName\": " << JsonString(ProductName(card))
          << ", \"driverVersion\": [" << version.dwDriverKind << ", " << version.dwVersion << ", " << version.dwBuild
          << "]";
    if (pProduct)
        m_out << ", \"extension\": " << JsonString(strExtension);
    m_out << ", \"settings\": {";
    const char* pszSeparator = "";
    for (const tagSETTING& setting : m_settings.Settings()) {
        if (setting.bProductOnly && !pProduct)
            continue;
        std::vector<LONG> alValues = setting.get(card);
        m_out << pszSeparator << JsonString(setting.strName) << ": ";
        pszSeparator = ", ";
        if (alValues.size() != 1)
            m_out << "[";
        for (size_t i = 0; i < alValues.size(); ++i) {
            bool bNumber = true;
            std::string strValue = CValueFormat::FormatValue(setting.format, alValues[i], &bNumber);
            m_out << (i ? ", " : "") << (bNumber ? strValue : JsonString(strValue));
        }
        if (alValues.size() != 1)
            m_out << "]";
    }
    m_out << "}}\n";
    return EXIT_DONE;
}

int CVantorCtl::Get(CSndHw& card, const std::string& strName)
{
    const tagSETTING* pSetting = FindSetting(card, strName);
    if (!pSetting)
        return EXIT_USAGE;
    std::vector<LONG> alValues = pSetting->get(card);
    if (alValues.empty()) {
        m_err << "vantorctl: the card did not answer for " << pSetting->strName << "\n";
        return EXIT_REFUSED;
    }
    m_out << ValuesText(*pSetting, alValues) << "\n";
    return EXIT_DONE;
}

int CVantorCtl::Set(CSndHw& card, const std::string& strName, const std::vector<std::string>& astrValues)
{
    const tagSETTING* pSetting = FindSetting(card, strName);
    if (!pSetting)
        return EXIT_USAGE;
    if (!pSetting->set)
        return Usage(pSetting->strName + " is read only");
    int nCount = static_cast<int>(astrValues.size());
    if (nCount < pSetting->nMinValues || nCount > pSetting->nMaxValues) {
        std::string strCount = pSetting->nMinValues == pSetting->nMaxValues
                                   ? std::to_string(pSetting->nMinValues)
                                   : std::to_string(pSetting->nMinValues) + " or " + std::to_string(pSetting->nMaxValues);
        return Usage(pSetting->strName + " takes " + strCount + (pSetting->nMaxValues == 1 ? " value" : " values"));
    }
    std::vector<LONG> alValues;
    for (const std::string& strValue : astrValues) {
        std::string strError;
        std::optional<LONG> lValue = CValueFormat::ParseValue(pSetting->format, strValue, &strError);
        if (!lValue)
            return Usage(pSetting->strName + ": " + strError);
        alValues.push_back(*lValue);
    }
    if (DWORD dwStatus = pSetting->set(card, alValues))
        return Refused("set " + pSetting->strName, dwStatus);
    return EXIT_DONE;
}

void CVantorCtl::PrintHelp()
{
    m_out << "Usage: vantorctl [--card N] [show] [--json]    show every setting of a card (default: card 0)\n"
             "       vantorctl [--card N] get NAME           show one setting\n"
             "       vantorctl [--card N] set NAME VALUE...  change a setting\n"
             "       vantorctl list                          list the cards\n"
             "       vantorctl --help\n"
             "Exit status: 0 done, 1 the card refused or no card answered, 2 wrong command line.\n"
             "Settings (product card only: *):\n";
    for (const tagSETTING& setting : m_settings.Settings()) {
        m_out << "  " << (setting.bProductOnly ? "* " : "  ") << setting.strName << ": " << setting.strHelp << "; "
              << (setting.set ? CValueFormat::DescribeFormat(setting.format) : "read only") << "\n";
    }
}

// --- Helpers ---

const tagSETTING* CVantorCtl::FindSetting(CSndHw& card, const std::string& strName)
{
    const tagSETTING* pSetting = m_settings.Find(strName);
    if (!pSetting) {
        Usage("unknown setting '" + strName + "' (vantorctl --help lists them)");
        return nullptr;
    }
    if (pSetting->bProductOnly && !dynamic_cast<CVantor*>(&card)) {
        Usage(pSetting->strName + " exists only on the Vantor card");
        return nullptr;
    }
    return pSetting;
}

std::string CVantorCtl::ValuesText(const tagSETTING& setting, const std::vector<LONG>& alValues)
{
    if (alValues.empty())
        return "(no answer)";
    std::string strText;
    for (LONG lValue : alValues) {
        bool bNumber = true;
        strText += (strText.empty() ? "" : " ") + CValueFormat::FormatValue(setting.format, lValue, &bNumber);
    }
    return strText;
}

int CVantorCtl::Refused(const std::string& strWhat, DWORD dwStatus)
{
    char szStatus[16];
    std::snprintf(szStatus, sizeof(szStatus), "0x%08X", dwStatus);
    m_err << "vantorctl: " << strWhat << " refused (status " << szStatus << "):\n" << RefusalText(dwStatus) << "\n";
    return EXIT_REFUSED;
}

int CVantorCtl::Usage(const std::string& strMessage)
{
    m_err << "vantorctl: " << strMessage << "\n";
    return EXIT_USAGE;
}
