/*
 * Looks up resources by type, name and language in the resource section of a module's file. A
 * search loads the module on first use, parses the section into entries and keeps both under the
 * file's path, so later searches read nothing from disk. Entries point into the kept bytes instead
 * of copying data. A second table numbers entries, so that callers can hold one as an HRSRC and
 * turn it back later. One mutex guards the modules and the handles; the loading step relies on its
 * caller to hold it.
 */
#include "resources/CResourceCatalog.h"

#include <platform/elf.h>
#include <platform/module.h>
#include <platform/resource_format.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace platform::user {

namespace {

// The lambda takes unsigned char because toupper is undefined for negative values, which a plain
// char above 127 may have.
std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

size_t AlignUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

} // namespace

// An entry has either a number or a name, and id 0 means a name. "#101" matches id 101, while
// "#10x" matches nothing, as the digits must reach the end of the string. Stored names are already
// upper case, so only the wanted one is converted.
bool ResourceNameMatches(WORD id, const std::string& name, LPCSTR wanted)
{
    if (IS_INTRESOURCE(wanted))
        return id != 0 && id == static_cast<WORD>(reinterpret_cast<ULONG_PTR>(wanted));
    if (wanted[0] == '#') {
        char* end = nullptr;
        const unsigned long number = std::strtoul(wanted + 1, &end, 10);
        return end && *end == '\0' && number <= 0xFFFF && id != 0 && id == number;
    }
    return id == 0 && name == Upper(wanted);
}

CResourceCatalog& CResourceCatalog::Instance()
{
    static CResourceCatalog catalog;
    return catalog;
}

bool CResourceCatalog::Parse(const std::vector<uint8_t>& section, std::vector<CResourceEntry>& entries)
{
    using platform::rsrc::tagRESOURCE_RECORD;
    // Filled apart from the output, so a failed parse leaves the caller's entries untouched.
    std::vector<CResourceEntry> parsed;
    size_t offset = 0;
    while (offset < section.size()) {
        // The linker may pad between the records of different objects.
        if (section.size() - offset < sizeof(tagRESOURCE_RECORD)) {
            if (std::all_of(section.begin() + static_cast<std::ptrdiff_t>(offset), section.end(), [](uint8_t b) { return b == 0; }))
                break;
            return false;
        }
        tagRESOURCE_RECORD record{};
        std::memcpy(&record, section.data() + offset, sizeof(record));
        if (record.m_nMagic == 0 && record.m_nRecordSize == 0) {
            // Padding is skipped 8 bytes at a time, in step with record sizes, which must be
            // multiples of 8.
            offset += 8;
            continue;
        }
        const size_t namesEnd = sizeof(record) + record.m_nTypeNameLength + record.m_nNameLength;
        const size_t dataStart = AlignUp(namesEnd, 4);
        // The order of the tests matters: the data size is compared with m_nRecordSize - dataStart
        // only once that difference can't wrap below zero. A record size of 0 fails too, so the
        // loop always advances.
        if (record.m_nMagic != platform::rsrc::RECORD_MAGIC || record.m_nRecordSize % 8 != 0
            || record.m_nRecordSize > section.size() - offset || dataStart > record.m_nRecordSize
            || record.m_nDataSize > record.m_nRecordSize - dataStart)
            return false;
        // Type and name must each have a number or a text, not both and not neither.
        if ((record.m_nTypeId == 0) != (record.m_nTypeNameLength != 0) || (record.m_nNameId == 0) != (record.m_nNameLength != 0))
            return false;
        const char* names = reinterpret_cast<const char*>(section.data() + offset + sizeof(record));
        CResourceEntry entry;
        entry.m_nTypeId = record.m_nTypeId;
        entry.m_strTypeName = Upper(std::string(names, record.m_nTypeNameLength));
        entry.m_nNameId = record.m_nNameId;
        entry.m_strName = Upper(std::string(names + record.m_nTypeNameLength, record.m_nNameLength));
        entry.m_nLanguage = record.m_nLanguage;
        // Points into the section, so its bytes must stay in place as long as the entry is used.
        entry.m_pData = section.data() + offset + dataStart;
        entry.m_nSize = record.m_nDataSize;
        parsed.push_back(std::move(entry));
        offset += record.m_nRecordSize;
    }
    entries = std::move(parsed);
    return true;
}

// The caller must hold m_mutex. Returns nullptr only when the module has no path; a file without a
// readable section is kept as an empty set and not read again.
const CResourceCatalog::CModuleResources* CResourceCatalog::Load(HMODULE module)
{
    const std::optional<std::string> path = platform::module::HostPath(module);
    if (!path)
        return nullptr;
    auto found = m_modules.find(*path);
    if (found != m_modules.end())
        return found->second.get();
    auto resources = std::make_unique<CModuleResources>();
    std::vector<uint8_t> bytes;
    if (platform::elf::ReadSection(*path, platform::rsrc::SECTION_NAME, bytes) == platform::elf::ElfReadStatus::Ok) {
        // The bytes move to their lasting place before parsing, because the entries will point
        // into them.
        resources->m_bytes = std::move(bytes);
        if (!Parse(resources->m_bytes, resources->m_entries))
            resources->m_entries.clear();   // a damaged section counts as none
    }
    CModuleResources* kept = resources.get();
    m_modules.emplace(*path, std::move(resources));
    return kept;
}

const CResourceEntry* CResourceCatalog::Find(HMODULE module, LPCSTR type, LPCSTR name, WORD language, bool exactLanguage)
{
    std::lock_guard lock(m_mutex);
    const CModuleResources* resources = Load(module);
    if (!resources || resources->m_entries.empty()) {
        SetLastError(resources ? ERROR_RESOURCE_DATA_NOT_FOUND : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    std::vector<const CResourceEntry*> named;
    bool typeSeen = false;
    for (const CResourceEntry& entry : resources->m_entries) {
        if (!ResourceNameMatches(entry.m_nTypeId, entry.m_strTypeName, type))
            continue;
        // Remembered so that a failure can tell a missing type from a missing name.
        typeSeen = true;
        if (ResourceNameMatches(entry.m_nNameId, entry.m_strName, name))
            named.push_back(&entry);
    }
    if (named.empty()) {
        SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    auto withLanguage = [&](WORD wanted) -> const CResourceEntry* {
        for (const CResourceEntry* entry : named) {
            if (entry->m_nLanguage == wanted)
                return entry;
        }
        return nullptr;
    };
    if (const CResourceEntry* exact = withLanguage(language))
        return exact;
    // Language 0 passes even when an exact match is asked for, and goes on to the fallbacks.
    if (exactLanguage && language != 0) {
        SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
        return nullptr;
    }
    // The low 10 bits are the primary language: 0x0809 and 0x0409 both give 9, so either can stand
    // in for the other.
    const WORD primary = language & 0x3FF;
    for (const CResourceEntry* entry : named) {
        if (primary && (entry->m_nLanguage & 0x3FF) == primary)
            return entry;
    }
    // Neutral is tried before 0x409; failing both, the first match in section order wins.
    for (WORD fallback : {static_cast<WORD>(0), static_cast<WORD>(0x409)}) {
        if (const CResourceEntry* entry = withLanguage(fallback))
            return entry;
    }
    return named.front();
}

// The same entry always gets the same handle, since the list is searched first and only grows. The
// third entry listed has index 2 and handle 0x40008.
HRSRC CResourceCatalog::HandleOf(const CResourceEntry* entry)
{
    std::lock_guard lock(m_mutex);
    auto found = std::find(m_handles.begin(), m_handles.end(), entry);
    size_t index = static_cast<size_t>(found - m_handles.begin());
    if (found == m_handles.end()) {
        m_handles.push_back(entry);
        index = m_handles.size() - 1;
    }
    return reinterpret_cast<HRSRC>(static_cast<uintptr_t>(0x40000 + index * 4));
}

const CResourceEntry* CResourceCatalog::EntryOf(HRSRC handle) const
{
    std::lock_guard lock(m_mutex);
    const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    // Rejects values HandleOf can't produce: 0x40006, for example, leaves a remainder of 2. An
    // index beyond the list gives nullptr below.
    if (value < 0x40000 || (value - 0x40000) % 4)
        return nullptr;
    const size_t index = (value - 0x40000) / 4;
    return index < m_handles.size() ? m_handles[index] : nullptr;
}

} // namespace platform::user
