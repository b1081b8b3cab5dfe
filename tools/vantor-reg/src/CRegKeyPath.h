// A full key name as users and .reg files write it: a root name and the
// path below it ("HKEY_CURRENT_USER\Software\Korvane", or "HKCU\...").
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

struct tagROOT_NAME {
    HKEY hRoot;
    const char* pszName;  // as exported
    const char* pszShort; // also accepted
};

class CRegKeyPath {
public:
    // FALSE when the text does not start with a root name of the registry
    // (HKEY_PERFORMANCE_DATA and HKEY_DYN_DATA are no such roots).
    static BOOL Parse(std::string_view strFullName, CRegKeyPath* pPath);

    HKEY Root() const { return m_hRoot; }
    // Below the root, without leading or trailing backslash; "" for the root.
    const std::string& SubPath() const { return m_strSubPath; }
    std::string FullName() const;

    // The roots a whole-registry export walks (HKEY_CLASSES_ROOT is only a
    // view of HKEY_LOCAL_MACHINE\Software\Classes, so it is not among them).
    static const tagROOT_NAME* StoredRoots(size_t* pcRoots);
    static const char* RootName(HKEY hRoot);

private:
    HKEY m_hRoot = nullptr;
    std::string m_strSubPath;
};
