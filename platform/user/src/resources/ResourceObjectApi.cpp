// Menus, icons, cursors and accelerator tables from a module's resources,
// and translating keys through accelerator tables.
#include "menus/AcceleratorCommand.h"
#include "resources/CIconTable.h"
#include "resources/CResourceCatalog.h"
#include "resources/ResourceDecoding.h"

#include <mutex>
#include <unordered_map>

using namespace platform::user;

namespace {

// A table loaded from a resource is loaded once: loading it again gives the
// same handle (until someone destroys it), so repeated loads do not pile up.
struct CAcceleratorTables {
    std::mutex m_mutex;
    std::unordered_map<uintptr_t, std::vector<ACCEL>> m_tables;
    std::unordered_map<const CResourceEntry*, uintptr_t> m_loaded;
    uintptr_t m_nextHandle = 0x50010;

    HACCEL Add(std::vector<ACCEL> entries, const CResourceEntry* from = nullptr)
    {
        std::lock_guard lock(m_mutex);
        const uintptr_t value = m_nextHandle;
        m_nextHandle += 4;
        m_tables.emplace(value, std::move(entries));
        if (from)
            m_loaded[from] = value;
        return reinterpret_cast<HACCEL>(value);
    }
    HACCEL Loaded(const CResourceEntry* from)
    {
        std::lock_guard lock(m_mutex);
        auto found = m_loaded.find(from);
        if (found == m_loaded.end() || !m_tables.count(found->second))
            return nullptr;
        return reinterpret_cast<HACCEL>(found->second);
    }
    bool Copy(HACCEL handle, std::vector<ACCEL>& out)
    {
        std::lock_guard lock(m_mutex);
        auto found = m_tables.find(reinterpret_cast<uintptr_t>(handle));
        if (found == m_tables.end())
            return false;
        out = found->second;
        return true;
    }
};

// The icons and cursors made from a module's images. They are shared, as on
// the platform: loading an image again gives the handle it gave before,
// and DestroyIcon leaves them alone, so each image is decoded only once.
struct CResourceIcons {
    std::mutex m_mutex;
    std::unordered_map<const CResourceEntry*, HICON> m_icons;
};

CResourceIcons& ResourceIcons()
{
    static CResourceIcons icons;
    return icons;
}

CAcceleratorTables& Accelerators()
{
    static CAcceleratorTables tables;
    return tables;
}

bool KeyStateMatches(BYTE flags)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    return shift == ((flags & FSHIFT) != 0) && control == ((flags & FCONTROL) != 0) && alt == ((flags & FALT) != 0);
}

} // namespace

namespace platform::user {

HICON LoadIconResource(HINSTANCE instance, LPCSTR name, bool cursor)
{
    // The system's shapes come with no module; a name of the program's own
    // resources may be asked for with a NULL instance too.
    if (!instance && IS_INTRESOURCE(name)) {
        if (HICON shape = CIconTable::Instance().System(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)), cursor))
            return shape;
    }
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    CResourceCatalog& catalog = CResourceCatalog::Instance();
    const CResourceEntry* group = catalog.Find(instance, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON,
                                               name, 0, false);
    if (!group)
        return nullptr;
    const WORD image = BestImageInGroup(group->m_pData, group->m_nSize, cursor, GetSystemMetrics(SM_CXICON));
    const CResourceEntry* entry =
        image ? catalog.Find(instance, cursor ? RT_CURSOR : RT_ICON, MAKEINTRESOURCEA(image), 0, false)
              : nullptr;
    HICON icon = nullptr;
    if (entry) {
        CResourceIcons& icons = ResourceIcons();
        std::lock_guard lock(icons.m_mutex);
        HICON& kept = icons.m_icons[entry];
        if (!kept)
            kept = IconFromImage(entry->m_pData, entry->m_nSize, cursor, /*shared=*/true);
        icon = kept;
    }
    if (!icon)
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return icon;
}

} // namespace platform::user

extern "C" {

HMENU WINAPI LoadMenuA(HINSTANCE instance, LPCSTR name)
{
    const CResourceEntry* entry = CResourceCatalog::Instance().Find(instance, RT_MENU, name, 0, false);
    if (!entry)
        return nullptr;
    HMENU menu = MenuFromTemplate(entry->m_pData, entry->m_nSize);
    if (!menu)
        SetLastError(ERROR_INVALID_DATA);
    return menu;
}

HMENU WINAPI LoadMenuIndirectA(const void* menuTemplate)
{
    // Without a size, the template is read up to a generous bound; its
    // structure ends it.
    HMENU menu = menuTemplate ? MenuFromTemplate(static_cast<const BYTE*>(menuTemplate), 64 * 1024) : nullptr;
    if (!menu)
        SetLastError(ERROR_INVALID_DATA);
    return menu;
}

HACCEL WINAPI LoadAcceleratorsA(HINSTANCE instance, LPCSTR name)
{
    const CResourceEntry* entry =
        CResourceCatalog::Instance().Find(instance, RT_ACCELERATOR, name, 0, false);
    if (!entry)
        return nullptr;
    if (HACCEL loaded = Accelerators().Loaded(entry))
        return loaded;
    std::vector<ACCEL> entries;
    if (!AcceleratorsFromTable(entry->m_pData, entry->m_nSize, entries)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return Accelerators().Add(std::move(entries), entry);
}

HACCEL WINAPI CreateAcceleratorTableA(LPACCEL entries, int count)
{
    if (!entries || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Accelerators().Add(std::vector<ACCEL>(entries, entries + count));
}

BOOL WINAPI DestroyAcceleratorTable(HACCEL table)
{
    CAcceleratorTables& tables = Accelerators();
    std::lock_guard lock(tables.m_mutex);
    return tables.m_tables.erase(reinterpret_cast<uintptr_t>(table)) ? TRUE : FALSE;
}

int WINAPI CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count)
{
    std::vector<ACCEL> copy;
    if (!Accelerators().Copy(table, copy)) {
        SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return 0;
    }
    if (!entries)
        return static_cast<int>(copy.size());
    const int copied = std::min<int>(count, static_cast<int>(copy.size()));
    std::copy(copy.begin(), copy.begin() + copied, entries);
    return copied;
}

// A key that matches an entry becomes the window's command, as if chosen
// from its menus, and the key message is consumed.
int WINAPI TranslateAcceleratorA(HWND window, HACCEL table, LPMSG message)
{
    std::vector<ACCEL> entries;
    if (!message || !Accelerators().Copy(table, entries)) {
        SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return 0;
    }
    const UINT kind = message->message;
    if (kind != WM_KEYDOWN && kind != WM_SYSKEYDOWN && kind != WM_CHAR && kind != WM_SYSCHAR)
        return 0;
    const bool keyMessage = kind == WM_KEYDOWN || kind == WM_SYSKEYDOWN;
    for (const ACCEL& entry : entries) {
        const bool virtualKey = (entry.fVirt & FVIRTKEY) != 0;
        if (virtualKey != keyMessage || entry.key != message->wParam)
            continue;
        if (virtualKey && !KeyStateMatches(entry.fVirt))
            continue;
        if (!IsWindow(window))
            return 0;
        DeliverAcceleratorCommand(window, entry.cmd);
        return 1;
    }
    return 0;
}


} // extern "C"
