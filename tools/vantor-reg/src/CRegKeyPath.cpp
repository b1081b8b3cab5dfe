/*
 * Splits a full key name at its first backslash into a root handle and a path, and joins the two
 * again. Parsing, naming and the list of roots to export share the table g_aRoots.
 */
#include "CRegKeyPath.h"

#include <strings.h>

namespace {

// The order matters: StoredRoots hands out this array with the count STORED_ROOTS, so
// HKEY_CLASSES_ROOT has to stay behind the first four.
const tagROOT_NAME g_aRoots[] = {
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "HKLM"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "HKCU"},
    {HKEY_USERS, "HKEY_USERS", "HKU"},
    {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG", "HKCC"},
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", "HKCR"},
};
constexpr size_t STORED_ROOTS = 4; // the first four

bool SameName(std::string_view str, const char* pszName)
{
    // The length is compared first because strncasecmp alone would accept a prefix: "HK" would
    // match "HKLM".
    return str.size() == std::char_traits<char>::length(pszName) &&
           strncasecmp(str.data(), pszName, str.size()) == 0;
}

} // namespace

BOOL CRegKeyPath::Parse(std::string_view strFullName, CRegKeyPath* pPath)
{
    const size_t nSeparator = strFullName.find('\\');
    const std::string_view strRoot = strFullName.substr(0, nSeparator);
    for (const tagROOT_NAME& root : g_aRoots) {
        if (!SameName(strRoot, root.pszName) && !SameName(strRoot, root.pszShort))
            continue;
        pPath->m_hRoot = root.hRoot;
        std::string_view strRest =
            nSeparator == std::string_view::npos ? std::string_view() : strFullName.substr(nSeparator + 1);
        // "HKCU\Software\" yields "Software", and "HKCU\" yields the empty path, the root itself.
        while (!strRest.empty() && strRest.back() == '\\')
            strRest.remove_suffix(1);
        pPath->m_strSubPath = strRest;
        return TRUE;
    }
    return FALSE;
}

std::string CRegKeyPath::FullName() const
{
    std::string strName = RootName(m_hRoot);
    if (!m_strSubPath.empty())
        strName += "\\" + m_strSubPath;
    return strName;
}

const tagROOT_NAME* CRegKeyPath::StoredRoots(size_t* pcRoots)
{
    *pcRoots = STORED_ROOTS;
    return g_aRoots;
}

const char* CRegKeyPath::RootName(HKEY hRoot)
{
    for (const tagROOT_NAME& root : g_aRoots) {
        if (root.hRoot == hRoot)
            return root.pszName;
    }
    return "";
}
