/*
 * Runs one vantorctl command, from its words to an exit status: the words become a tagCOMMAND, the
 * driver is opened, a card is picked, and the method for the verb works through the setting table.
 * Results go to m_out, complaints to m_err. Readings the card did not give are collected by
 * NotRead in m_aNotRead while a command runs. WriteNotRead has to come after the last reading,
 * because it prints what was collected, empties it and decides the exit status.
 */
#include "CVantorCtl.h"

#include "CardDescription.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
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

// Keeps the low 16 bits, with leading zeros: 0x1A gives "0x001A". A negative identifier would come
// out as an ordinary looking number (-1 as "0xFFFF"), so callers test for it themselves.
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
    case ERROR_DEVICE_NOT_CONNECTED:
        return "The card's daemon is not running.";
    case ERROR_BROKEN_PIPE:
        return "The card's daemon ended during the request.";
    case ERROR_SEM_TIMEOUT:
        return "The card did not answer in time.";
    case ERROR_REGISTRY_IO_FAILED:
        return "The card could not keep the change: its registry could not be written.";
    default:
        return CSndHw::GetErrorText(dwStatus);
    }
}

// The driver's text; empty when the card does not answer.
std::string ProductName(CSndHw& card)
{
    // The buffer starts zeroed, so a call that writes nothing leaves an empty string, which List
    // and Show take as no answer.
    char szName[128] = {};
    card.GetProductName(szName, sizeof(szName));
    return szName;
}

std::string StatusText(DWORD dwStatus)
{
    char szStatus[16];
    std::snprintf(szStatus, sizeof(szStatus), "0x%08X", dwStatus);
    return szStatus;
}

// Replaces line feeds with spaces, so that a reason of several lines still fits the one line
// WriteNotRead gives it. Refused prints the text with its line breaks.
std::string OneLine(std::string strText)
{
    for (char& c : strText) {
        if (c == '\n')
            c = ' ';
    }
    return strText;
}

} // namespace

// The library's message boxes reach standard error as lines because
// vantorctl is a console program (<platform/console.h>).
CVantorCtl::CVantorCtl(std::ostream& out, std::ostream& err) : m_out(out), m_err(err) {}

int CVantorCtl::Run(const std::vector<std::string>& astrArgs)
{
    tagCOMMAND command;
    if (!ParseCommand(astrArgs, &command))
        return EXIT_USAGE;
    // Help is answered before the driver is opened, so it works on a machine without a card.
    if (command.strVerb == "help") {
        PrintHelp();
        return EXIT_DONE;
    }

    CCorvex corvex;
    // Only a missing device handle ends the run here. If initialization fails but the handle is
    // open, the run goes on, and List or OpenCard reports what is wrong with the cards.
    if (!corvex.InitializeDriver() && corvex.m_hDevice == INVALID_HANDLE_VALUE) {
        // Read before anything is written to m_err, since the output itself could change the last
        // error.
        const DWORD dwError = GetLastError();
        m_err << "vantorctl: no card driver found (tried \\\\.\\" SNDHW_DEVICE_NAME_NT " and \\\\.\\"
              << SNDHW_DEVICE_NAME_95 << ", error " << dwError << ")\n";
        return EXIT_REFUSED;
    }
    if (command.strVerb == "list")
        return List(corvex);

    // The card comes from corvex's own array; corvex lives until Run returns, so it outlasts the
    // command that uses the card.
    CSndHw* pCard = OpenCard(corvex, command.nCard);
    if (!pCard)
        return EXIT_REFUSED;
    if (command.strVerb == "show")
        return Show(*pCard, command.nCard, command.bJson);
    if (command.strVerb == "get")
        return Get(*pCard, command.astrOperands[0]);
    // ParseCommand has made sure that set has at least two operands and get exactly one, so
    // operand 0 exists here and at least one value follows it.
    std::vector<std::string> astrValues(command.astrOperands.begin() + 1, command.astrOperands.end());
    return Set(*pCard, command.astrOperands[0], astrValues);
}

bool CVantorCtl::ParseCard(const std::string& strCard, tagCOMMAND* pCommand)
{
    char* pszEnd = nullptr;
    long lCard = std::strtol(strCard.c_str(), &pszEnd, 0);
    // The empty test is needed because strtol reads "" as 0 with nothing left over, which would
    // pick card 0. A number too large for long comes back as the largest or smallest long and
    // fails the range test. Base 0 also allows "0x1". Whether a card with this number is present
    // is decided later, in OpenCard.
    if (strCard.empty() || *pszEnd != '\0' || lCard < 0 || lCard >= SNDHW_MAX_CARDS) {
        Usage("'" + strCard + "' is not a card number 0.." + std::to_string(SNDHW_MAX_CARDS - 1));
        return false;
    }
    pCommand->nCard = static_cast<int>(lCard);
    return true;
}

// Options may come before, between or after the words; "--" ends them, so
// a value that starts with "--" can still be given. A negative number
// ("-12.5") is a value, not an option.
bool CVantorCtl::ParseCommand(const std::vector<std::string>& astrArgs, tagCOMMAND* pCommand)
{
    auto fail = [this](const std::string& strMessage) {
        Usage(strMessage);
        return false;
    };
    bool bVerbSeen = false;
    bool bOptionsEnded = false;
    for (size_t i = 0; i < astrArgs.size(); ++i) {
        const std::string& strArg = astrArgs[i];
        // A lone "-" and anything starting with a minus and a digit or point count as words:
        // "-12.5" and "-.5" reach the operands, while "-x" is refused as an unknown option. After
        // "--" every argument is a word, even a second "--".
        const bool bOption = !bOptionsEnded && strArg.size() > 1 && strArg[0] == '-' &&
                             !(std::isdigit(static_cast<unsigned char>(strArg[1])) || strArg[1] == '.');
        if (bOption) {
            if (strArg == "--") {
                bOptionsEnded = true;
            } else if (strArg == "--help" || strArg == "-h") {
                // Returns at once, so the rest of the line is not checked; a mistake before --help
                // is still reported first. This is the one place that sets the verb "help", as the
                // plain word is not among the commands accepted below.
                pCommand->strVerb = "help";
                return true;
            } else if (strArg == "--json") {
                pCommand->bJson = true;
            } else if (strArg == "--card") {
                if (i + 1 >= astrArgs.size())
                    return fail("--card needs a card number");
                // Takes the next argument whatever it looks like and steps over it, so the loop
                // does not see the number again as a word.
                if (!ParseCard(astrArgs[++i], pCommand))
                    return false;
            } else if (strArg.rfind("--card=", 0) == 0) {
                // 7 is the length of "--card=". With nothing after the sign, ParseCard gets an
                // empty string and refuses it.
                if (!ParseCard(strArg.substr(7), pCommand))
                    return false;
            } else {
                return fail("unknown option '" + strArg + "' (vantorctl --help lists them)");
            }
        } else if (!bVerbSeen) {
            // The first word has to be the command, also after "--"; later words are operands and
            // are counted once the whole line is read.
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
    // Tested only after the loop, because --json may stand before the command it goes with.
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
    // ParseCard checked the number against the largest count the library allows; this checks it
    // against the cards found. A slot within the count may still be null.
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
        int nID = pCard ? pCard->GetSubsystemID() : -1;
        std::string strName = pCard ? ProductName(*pCard) : "";
        DWORD dwExtension = 0;
        // Null for a null card as well as for one that is not a CVantor, so the lines below need
        // just this one test for the extension.
        CVantor* pProduct = dynamic_cast<CVantor*>(pCard);
        const DWORD dwExtensionStatus = pProduct ? pProduct->Vantor_ReadExtension(&dwExtension) : 0;
        // One missing reading marks the whole card as not answering, and the loop goes on to the
        // next card. The status kept is that of the extension read, so it is 0 when only the
        // identifier or the name is missing.
        if (nID < 0 || strName.empty() || dwExtensionStatus != 0) {
            m_out << "card " << i << ": does not answer\n";
            NotRead("card " + std::to_string(i), dwExtensionStatus);
            continue;
        }
        m_out << "card " << i << ": " << ModelName(nID) << ", subsystem " << Hex16(nID);
        if (pProduct)
            m_out << ", extension " << ExtensionName(dwExtension);
        m_out << ", \"" << strName << "\"\n";
    }
    if (corvex.m_nCards <= 0) {
        m_err << "vantorctl: the driver reports no card\n";
        return EXIT_REFUSED;
    }
    return WriteNotRead();
}

int CVantorCtl::Show(CSndHw& card, int nCard, bool bJson)
{
    const int nID = card.GetSubsystemID();
    if (nID < 0)
        NotRead("the subsystem identifier", 0);
    CVantor* pProduct = dynamic_cast<CVantor*>(&card);
    // Zeroed first, because a driver kind of 0 is what marks the version as not read, here and in
    // the JSON output.
    VERSION_INFO_STRUC version{};
    (void)card.GetDriverVersion(&version);
    if (version.dwDriverKind == 0)
        NotRead("the driver version", 0);
    const std::string strName = ProductName(card);
    if (strName.empty())
        NotRead("the product name", 0);
    DWORD dwExtension = 0;
    bool bExtensionRead = true;
    if (pProduct) {
        if (DWORD dwStatus = pProduct->Vantor_ReadExtension(&dwExtension)) {
            NotRead("the extension module", dwStatus);
            bExtensionRead = false;
        }
    }
    // Every value as the card gave it now; one it did not give is left out
    // ("(no answer)", JSON null), never made up.
    std::vector<std::pair<const tagSETTING*, std::optional<std::vector<LONG>>>> aValues;
    // All settings are read before anything is printed. A failed one keeps its place as nullopt
    // and does not stop the others. The stored pointers refer to the table's own entries, which
    // stay put while Show runs.
    for (const tagSETTING& setting : m_settings.Settings()) {
        if (setting.bProductOnly && !pProduct)
            continue;
        std::vector<LONG> alValues;
        const DWORD dwStatus = setting.get(card, &alValues);
        if (dwStatus != 0)
            NotRead(setting.strName, dwStatus);
        aValues.emplace_back(&setting, dwStatus == 0 ? std::optional(alValues) : std::nullopt);
    }

    if (!bJson) {
        m_out << "card " << nCard << ": " << (nID < 0 ? "(no answer)" : ModelName(nID)) << ", subsystem "
              << (nID < 0 ? "(no answer)" : Hex16(nID));
        if (pProduct)
            m_out << ", extension " << (bExtensionRead ? ExtensionName(dwExtension) : "(no answer)");
        m_out << "\n";
        for (const auto& [pSetting, alValues] : aValues)
            m_out << "  " << pSetting->strName << " " << (alValues ? ValuesText(*pSetting, *alValues) : "(no answer)")
                  << "\n";
        return WriteNotRead();
    }

    // The caller builds the text even when bKnown is false; it is then dropped and null is written
    // in its place.
    auto jsonText = [](bool bKnown, const std::string& strText) { return bKnown ? JsonString(strText) : "null"; };
    m_out << "{\"card\": " << nCard << ", \"model\": " << jsonText(nID >= 0, ModelName(nID))
          << ", \"subsystemId\": " << jsonText(nID >= 0, Hex16(nID))
          << ", \"productName\": " << jsonText(!strName.empty(), strName) << ", \"driverVersion\": ";
    if (version.dwDriverKind == 0)
        m_out << "null";
    else
        m_out << "[" << version.dwDriverKind << ", " << version.dwVersion << ", " << version.dwBuild << "]";
    if (pProduct)
        m_out << ", \"extension\": " << jsonText(bExtensionRead, ExtensionName(dwExtension));
    m_out << ", \"settings\": {";
    const char* pszSeparator = "";
    for (const auto& [pSetting, alValues] : aValues) {
        m_out << pszSeparator << JsonString(pSetting->strName) << ": ";
        pszSeparator = ", ";
        if (!alValues) {
            m_out << "null";
            continue;
        }
        // Chosen by the format, not the value, so a setting keeps one JSON type: a choice value 7
        // without a name is written as "7" in quotes. The brackets likewise follow bJsonArray, so
        // a list that holds a single value is still an array.
        const bool bNumber = CValueFormat::IsJsonNumber(pSetting->format);
        if (pSetting->bJsonArray)
            m_out << "[";
        for (size_t i = 0; i < alValues->size(); ++i) {
            const std::string strValue = CValueFormat::FormatValue(pSetting->format, (*alValues)[i]);
            m_out << (i ? ", " : "") << (bNumber ? strValue : JsonString(strValue));
        }
        if (pSetting->bJsonArray)
            m_out << "]";
    }
    m_out << "}}\n";
    // The output is complete by now even if readings are missing; they are named on m_err and
    // change the exit status.
    return WriteNotRead();
}

int CVantorCtl::Get(CSndHw& card, const std::string& strName)
{
    const tagSETTING* pSetting = FindSetting(card, strName);
    if (!pSetting)
        return EXIT_USAGE;
    std::vector<LONG> alValues;
    // A failed read takes the same route as in Show, so the message has the same form and nothing
    // is written to m_out.
    if (DWORD dwStatus = pSetting->get(card, &alValues)) {
        NotRead(pSetting->strName, dwStatus);
        return WriteNotRead();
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
    // The count is tested before any value is parsed, so with a setting that takes 1 or 2 values,
    // three values give "takes 1 or 2 values" even if one of them is malformed.
    int nCount = static_cast<int>(astrValues.size());
    if (nCount < pSetting->nMinValues || nCount > pSetting->nMaxValues) {
        std::string strCount = pSetting->nMinValues == pSetting->nMaxValues
                                   ? std::to_string(pSetting->nMinValues)
                                   : std::to_string(pSetting->nMinValues) + " or " + std::to_string(pSetting->nMaxValues);
        return Usage(pSetting->strName + " takes " + strCount + (pSetting->nMaxValues == 1 ? " value" : " values"));
    }
    std::vector<LONG> alValues;
    // Every value is parsed before the card is touched, so a mistake in the second value does not
    // leave the first one already set.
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
    m_out << "Usage: vantorctl [show] [--json]    show every setting of a card\n"
             "       vantorctl get NAME           show one setting\n"
             "       vantorctl set NAME VALUE...  change a setting\n"
             "       vantorctl list               list the cards\n"
             "       vantorctl --help\n"
             "Options go anywhere: --card N (or --card=N) picks the card (default 0), --json the JSON form of\n"
             "show; \"--\" ends the options. Whole numbers may be written as in C (12, +12, 0x10, 010).\n"
             "Two values set the left and right side, one value both. In JSON, whole numbers, flags and dB\n"
             "levels are numbers, named choices and external-rate strings; settings with two sides and\n"
             "latency-choices are arrays; a value the card did not give is null.\n"
             "Exit status: 0 done, 1 the card refused or did not answer (its reason on standard error),\n"
             "2 wrong command line.\n"
             "Settings (product card only: *):\n";
    // Built from the same table that show, get and set use, so a setting added there appears here
    // by itself. Without a setter the accepted format is of no use to the reader, and "read only"
    // stands in its place.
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
    // The table lists the product settings for any card, so the type of the card has to be tested
    // here before their readers or setters are called with it.
    if (pSetting->bProductOnly && !dynamic_cast<CVantor*>(&card)) {
        Usage(pSetting->strName + " exists only on the Vantor card");
        return nullptr;
    }
    return pSetting;
}

std::string CVantorCtl::ValuesText(const tagSETTING& setting, const std::vector<LONG>& alValues)
{
    // A reader may report success and still deliver no values; the text is then the same as for a
    // failed read.
    if (alValues.empty())
        return "(no answer)";
    std::string strText;
    for (LONG lValue : alValues)
        strText += (strText.empty() ? "" : " ") + CValueFormat::FormatValue(setting.format, lValue);
    return strText;
}

// Collects names by status, so that ten settings failing for one reason give one line. Status 0
// means that no status is known, and WriteNotRead then prints the names without a reason.
void CVantorCtl::NotRead(const std::string& strWhat, DWORD dwStatus)
{
    m_aNotRead[dwStatus].push_back(strWhat);
}

// One line per reason: "vantorctl: the card did not give volume.0, volume.1
// (status 0xE0000004): <the card's text>".
int CVantorCtl::WriteNotRead()
{
    if (m_aNotRead.empty())
        return EXIT_DONE;
    for (const auto& [dwStatus, astrWhat] : m_aNotRead) {
        m_err << "vantorctl: the card did not give ";
        for (size_t i = 0; i < astrWhat.size(); ++i)
            m_err << (i ? ", " : "") << astrWhat[i];
        if (dwStatus != 0)
            m_err << " (status " << StatusText(dwStatus) << "): " << OneLine(RefusalText(dwStatus));
        m_err << "\n";
    }
    // Emptied after printing, so that a later command on the same object does not report these
    // again.
    m_aNotRead.clear();
    return EXIT_REFUSED;
}

// For a change the card turned down. Unlike missing readings it is printed at once, as set has one
// failure at most to report.
int CVantorCtl::Refused(const std::string& strWhat, DWORD dwStatus)
{
    m_err << "vantorctl: " << strWhat << " refused (status " << StatusText(dwStatus) << "):\n"
          << RefusalText(dwStatus) << "\n";
    return EXIT_REFUSED;
}

// Returns the exit status so that Set can report and leave in one statement. Callers that return a
// bool or a pointer ignore it, and Run or the command then returns EXIT_USAGE itself.
int CVantorCtl::Usage(const std::string& strMessage)
{
    m_err << "vantorctl: " << strMessage << "\n";
    return EXIT_USAGE;
}
