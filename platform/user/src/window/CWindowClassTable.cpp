/*
 * Stores window classes in three maps, by scope, and hands them out as shared records. Register
 * copies the caller's WNDCLASSEXA, picks the scope, refuses a clash and files the record under its
 * lower-case name. Find and Unregister turn a name or an atom back into that key through KeyOf,
 * then search the maps. The maps and both atom tables share m_mutex, which is not recursive: the
 * public calls take it, while AtomFor, KeyOf and FindLocked rely on it being held.
 */
#include "window/CWindowClassTable.h"
#include "window/SystemClasses.h"

#include <algorithm>
#include <cctype>

namespace platform::user {

// The name pointer, and the menu name when it is a string, point into this record, so they are
// good only while the class lives. cbSize is left as the caller set it.
void CWindowClass::FillInfo(WNDCLASSEXA& info) const
{
    info.style = m_nStyle;
    info.lpfnWndProc = m_pfnWndProc;
    info.cbClsExtra = m_nClassExtra;
    info.cbWndExtra = m_nWindowExtra;
    info.hInstance = m_hInstance;
    info.hIcon = m_hIcon;
    info.hCursor = m_hCursor;
    info.hbrBackground = m_hbrBackground;
    info.lpszMenuName = m_pszMenuName;
    info.lpszClassName = m_strName.c_str();
    info.hIconSm = m_hIconSmall;
}

CWindowClassTable& CWindowClassTable::Instance()
{
    static CWindowClassTable table;
    return table;
}

std::string CWindowClassTable::Key(const std::string& name)
{
    // "Button" and "BUTTON" both become "button". The lambda takes unsigned char because tolower
    // is undefined for negative values.
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

HINSTANCE CWindowClassTable::ModuleOf(HINSTANCE instance)
{
    return instance ? instance : GetModuleHandleA(nullptr);
}

// A name gets its atom once and keeps it: Unregister leaves the pair in place, so registering the
// name again yields the same atom.
ATOM CWindowClassTable::AtomFor(const std::string& key)
{
    auto found = m_atomByKey.find(key);
    if (found != m_atomByKey.end())
        return found->second;
    // "#32770" is the string form of the integer atom 32770 (the platform
    // names its dialog and menu classes so): such a name is its own atom.
    ATOM atom = 0;
    // At most five digits get through, so stoul cannot overflow. "#49152" is 0xC000 and fails the
    // range test below, as does "#0"; both get a string atom instead.
    if (key.size() > 1 && key.size() <= 6 && key[0] == '#'
        && key.find_first_not_of("0123456789", 1) == std::string::npos) {
        const unsigned long number = std::stoul(key.substr(1));
        if (number > 0 && number < 0xC000)
            atom = static_cast<ATOM>(number);
    }
    if (!atom)
        atom = m_nextAtom++;
    m_atomByKey[key] = atom;
    m_keyByAtom[atom] = key;
    return atom;
}

std::string CWindowClassTable::KeyOf(LPCSTR nameOrAtom) const
{
    // A value that fits in 16 bits is an atom and must not be read as a pointer.
    if (!IS_INTRESOURCE(nameOrAtom))
        return Key(nameOrAtom);
    auto found = m_keyByAtom.find(static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom)));
    return found == m_keyByAtom.end() ? std::string() : found->second;
}

std::shared_ptr<CWindowClass> CWindowClassTable::Register(const WNDCLASSEXA& info)
{
    if (!info.lpszClassName || !info.lpfnWndProc || info.cbClsExtra < 0 || info.cbWndExtra < 0
        || info.cbClsExtra > 40 * 1024 || info.cbWndExtra > 40 * 1024) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The integer test comes first, so the name is read only when it is a real pointer. A class
    // cannot be registered under an atom or an empty name.
    if (IS_INTRESOURCE(info.lpszClassName) || !*info.lpszClassName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto added = std::make_shared<CWindowClass>();
    added->m_strName = info.lpszClassName;
    added->m_nStyle = info.style;
    added->m_pfnWndProc = info.lpfnWndProc;
    added->m_nClassExtra = info.cbClsExtra;
    added->m_nWindowExtra = info.cbWndExtra;
    added->m_hInstance = ModuleOf(info.hInstance);
    added->m_hIcon = info.hIcon;
    added->m_hIconSmall = info.hIconSm;
    added->m_hCursor = info.hCursor;
    added->m_hbrBackground = info.hbrBackground;
    added->m_abClassExtra.assign(static_cast<size_t>(info.cbClsExtra), 0);
    // A string is copied so that the caller may free its own. m_pszMenuName then points into the
    // record itself, so copying the record or changing m_strMenuName would leave it dangling.
    if (info.lpszMenuName && !IS_INTRESOURCE(info.lpszMenuName)) {
        added->m_strMenuName = info.lpszMenuName;
        added->m_pszMenuName = added->m_strMenuName.c_str();
    } else {
        added->m_pszMenuName = info.lpszMenuName;
    }
    // The module is tested before the style, so CS_GLOBALCLASS makes no difference for the window
    // library's own classes.
    if (added->m_hInstance == SystemModule())
        added->m_scope = EClassScope::System;
    else if (info.style & CS_GLOBALCLASS)
        added->m_scope = EClassScope::Global;

    std::lock_guard lock(m_mutex);
    const std::string key = Key(added->m_strName);
    const CLocalKey localKey{added->m_hInstance, key};
    auto global = m_global.find(key);
    const bool ownGlobal = global != m_global.end() && global->second->m_hInstance == added->m_hInstance;
    bool taken = false;
    // If module A registers a global "Grid", A cannot add a local one, but module B can, and its
    // local class then hides the global one for B. A second global "Grid" is refused from either
    // module.
    switch (added->m_scope) {
    case EClassScope::System: taken = m_system.count(key) != 0; break;
    case EClassScope::Global: taken = global != m_global.end() || m_local.count(localKey) != 0; break;
    case EClassScope::Local: taken = ownGlobal || m_local.count(localKey) != 0; break;
    }
    if (taken) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return nullptr;
    }
    // Taken only after the clash test, so a refused registration uses up no atom.
    added->m_atom = AtomFor(key);
    switch (added->m_scope) {
    case EClassScope::System: m_system[key] = added; break;
    case EClassScope::Global: m_global[key] = added; break;
    case EClassScope::Local: m_local[localKey] = added; break;
    }
    return added;
}

std::shared_ptr<CWindowClass> CWindowClassTable::FindLocked(HINSTANCE instance, const std::string& key) const
{
    // The window library's own windows (menus, the task bar, message boxes)
    // always get the system's class, whatever an application registered.
    if (instance == SystemModule()) {
        if (auto system = m_system.find(key); system != m_system.end())
            return system->second;
    }
    if (auto local = m_local.find(CLocalKey{instance, key}); local != m_local.end())
        return local->second;
    if (auto global = m_global.find(key); global != m_global.end())
        return global->second;
    if (auto system = m_system.find(key); system != m_system.end())
        return system->second;
    return nullptr;
}

std::shared_ptr<CWindowClass> CWindowClassTable::Find(HINSTANCE instance, LPCSTR nameOrAtom)
{
    if (!nameOrAtom)
        return nullptr;
    // Must come before the lock: registering the system classes goes through Register, which takes
    // the same mutex.
    EnsureSystemClasses();
    std::lock_guard lock(m_mutex);
    const std::string key = KeyOf(nameOrAtom);
    return key.empty() ? nullptr : FindLocked(ModuleOf(instance), key);
}

BOOL CWindowClassTable::Unregister(LPCSTR nameOrAtom, HINSTANCE instance)
{
    if (!nameOrAtom) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    instance = ModuleOf(instance);
    std::lock_guard lock(m_mutex);
    const std::string key = KeyOf(nameOrAtom);
    const CLocalKey localKey{instance, key};
    auto local = m_local.find(localKey);
    auto global = m_global.find(key);
    std::shared_ptr<CWindowClass> found;
    // m_system is not searched, so a system class ends in ERROR_CLASS_DOES_NOT_EXIST. Another
    // module's global class does too.
    if (local != m_local.end())
        found = local->second;
    else if (global != m_global.end() && global->second->m_hInstance == instance)
        found = global->second;
    if (!found) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (found->m_nWindows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    // The scope tells which iterator led to the class; the other one may be end(), which must not
    // be erased. Holders of the shared_ptr keep the record after this.
    if (found->m_scope == EClassScope::Local)
        m_local.erase(local);
    else
        m_global.erase(global);
    return TRUE;
}

} // namespace platform::user
