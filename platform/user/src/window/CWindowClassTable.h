// The registered window classes of the process, found by name or atom.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::user {

// One registered class: what RegisterClassExA was given, plus its extra bytes
// and a count of the windows that still use it.
struct CWindowClass {
    ATOM m_atom = 0;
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

    // The new class, or nullptr with the last error set.
    std::shared_ptr<CWindowClass> Register(const WNDCLASSEXA& info);
    BOOL Unregister(LPCSTR nameOrAtom);
    // By name (case-insensitive) or by atom (MAKEINTATOM); nullptr when unknown.
    std::shared_ptr<CWindowClass> Find(LPCSTR nameOrAtom) const;

private:
    CWindowClassTable() = default;
    static std::string Key(const std::string& name);

    mutable std::mutex m_mutex;
    std::unordered_map<std::string, std::shared_ptr<CWindowClass>> m_byName;
    std::unordered_map<ATOM, std::shared_ptr<CWindowClass>> m_byAtom;
    ATOM m_nextAtom = 0xC000;   // the platform's range of string atoms
};

} // namespace platform::user
