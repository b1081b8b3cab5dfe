// The registered window classes of the process, found by module and name.
//
// Three namespaces, as on the platform: a module's local classes (keyed by
// module and name), application global classes (CS_GLOBALCLASS, keyed by
// name) and the system classes (registered by the window library under its
// own module handle). A lookup for module h tries them in that order, so an
// application's own "Button" wins for its module only.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::user {

enum class EClassScope { Local, Global, System };

// One registered class: what RegisterClassExA was given, plus its extra bytes
// and a count of the windows that still use it.
struct CWindowClass {
    ATOM m_atom = 0;
    EClassScope m_scope = EClassScope::Local;
    std::string m_strName;
    UINT m_nStyle = 0;
    WNDPROC m_pfnWndProc = nullptr;
    int m_nClassExtra = 0;
    int m_nWindowExtra = 0;
    HINSTANCE m_hInstance = nullptr;
    HICON m_hIcon = nullptr;
    HICON m_hIconSmall = nullptr;
    HCURSOR m_hCursor = nullptr;
    HBRUSH m_hbrBackground = nullptr;
    LPCSTR m_pszMenuName = nullptr;   // resource id or owned by m_strMenuName
    std::string m_strMenuName;
    std::vector<BYTE> m_abClassExtra;
    int m_nWindows = 0;

    void FillInfo(WNDCLASSEXA& info) const;
};

class CWindowClassTable {
public:
    static CWindowClassTable& Instance();

    // The new class, or nullptr with the last error set. A class registered
    // with the window library's module handle is a system class.
    std::shared_ptr<CWindowClass> Register(const WNDCLASSEXA& info);
    // The module's own class (local, or global registered by it); system
    // classes cannot be removed.
    BOOL Unregister(LPCSTR nameOrAtom, HINSTANCE instance);
    // By name (case-insensitive) or by atom (MAKEINTATOM) for the module
    // `instance`: its local classes, then global, then system classes;
    // nullptr when unknown. Registers the system classes on first use.
    std::shared_ptr<CWindowClass> Find(HINSTANCE instance, LPCSTR nameOrAtom);

    // A null instance stands for the program's own module, as on the platform.
    static HINSTANCE ModuleOf(HINSTANCE instance);

private:
    CWindowClassTable() = default;
    static std::string Key(const std::string& name);
    // The lower-case name of an atom or of a name; empty when the atom is unknown.
    std::string KeyOf(LPCSTR nameOrAtom) const;
    ATOM AtomFor(const std::string& key);
    std::shared_ptr<CWindowClass> FindLocked(HINSTANCE instance, const std::string& key) const;

    struct CLocalKey {
        HINSTANCE m_hInstance;
        std::string m_strKey;
        bool operator==(const CLocalKey&) const = default;
    };
    struct CLocalKeyHash {
        size_t operator()(const CLocalKey& key) const
        {
            return std::hash<std::string>()(key.m_strKey) ^ std::hash<const void*>()(key.m_hInstance);
        }
    };

    mutable std::mutex m_mutex;
    std::unordered_map<CLocalKey, std::shared_ptr<CWindowClass>, CLocalKeyHash> m_local;
    std::unordered_map<std::string, std::shared_ptr<CWindowClass>> m_global;
    std::unordered_map<std::string, std::shared_ptr<CWindowClass>> m_system;
    // Class atoms belong to names: every class of one name shares its atom.
    std::unordered_map<std::string, ATOM> m_atomByKey;
    std::unordered_map<ATOM, std::string> m_keyByAtom;
    ATOM m_nextAtom = 0xC000;   // the platform's range of string atoms
};

} // namespace platform::user
