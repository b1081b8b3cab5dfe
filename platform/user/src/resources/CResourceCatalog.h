// The resources of the loaded modules, read from each module's file once
// and kept for the life of the process (LoadResource's pointers stay valid,
// as the platform's do while the module is loaded).
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::user {

struct CResourceEntry {
    WORD m_nTypeId = 0;
    std::string m_strTypeName;
    WORD m_nNameId = 0;
    std::string m_strName;
    WORD m_nLanguage = 0;
    const BYTE* m_pData = nullptr;
    DWORD m_nSize = 0;
};

class CResourceCatalog {
public:
    static CResourceCatalog& Instance();

    // The entry of (type, name) in the module, choosing the language as the
    // platform does: the one asked for, then its primary language, then
    // neutral, then US English, then any. nullptr with the last error set
    // (ERROR_RESOURCE_TYPE_NOT_FOUND / _NAME_NOT_FOUND / _LANG_NOT_FOUND,
    // ERROR_RESOURCE_DATA_NOT_FOUND when the module has no resources).
    const CResourceEntry* Find(HMODULE module, LPCSTR type, LPCSTR name, WORD language, bool exactLanguage);
    // The handle FindResource gives for an entry, and back.
    HRSRC HandleOf(const CResourceEntry* entry);
    const CResourceEntry* EntryOf(HRSRC handle) const;

    // Parses a section; false (with nothing kept) when it is damaged.
    static bool Parse(const std::vector<uint8_t>& section, std::vector<CResourceEntry>& entries);

private:
    struct CModuleResources {
        std::vector<uint8_t> m_bytes;
        std::vector<CResourceEntry> m_entries;
    };

    CResourceCatalog() = default;
    const CModuleResources* Load(HMODULE module);

    mutable std::mutex m_mutex;
    std::unordered_map<std::string, std::unique_ptr<CModuleResources>> m_modules;
    std::vector<const CResourceEntry*> m_handles;
};

// Resource names: MAKEINTRESOURCE ids, "#123" strings, or names (case-insensitive).
bool ResourceNameMatches(WORD id, const std::string& name, LPCSTR wanted);

} // namespace platform::user
