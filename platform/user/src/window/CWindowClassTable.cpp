#include "window/CWindowClassTable.h"

#include <algorithm>
#include <cctype>

namespace platform::user {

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
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

std::shared_ptr<CWindowClass> CWindowClassTable::Register(const WNDCLASSEXA& info)
{
    if (!info.lpszClassName || !info.lpfnWndProc || info.cbClsExtra < 0 || info.cbWndExtra < 0
        || info.cbClsExtra > 40 * 1024 || info.cbWndExtra > 40 * 1024) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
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
    added->m_hInstance = info.hInstance;
    added->m_hIcon = info.hIcon;
    added->m_hIconSmall = info.hIconSm;
    added->m_hCursor = info.hCursor;
    added->m_hbrBackground = info.hbrBackground;
    added->m_abClassExtra.assign(static_cast<size_t>(info.cbClsExtra), 0);
    if (info.lpszMenuName && !IS_INTRESOURCE(info.lpszMenuName)) {
        added->m_strMenuName = info.lpszMenuName;
        added->m_pszMenuName = added->m_strMenuName.c_str();
    } else {
        added->m_pszMenuName = info.lpszMenuName;
    }

    std::lock_guard lock(m_mutex);
    const std::string key = Key(added->m_strName);
    if (m_byName.count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return nullptr;
    }
    added->m_atom = m_nextAtom++;
    m_byName[key] = added;
    m_byAtom[added->m_atom] = added;
    return added;
}

std::shared_ptr<CWindowClass> CWindowClassTable::Find(LPCSTR nameOrAtom) const
{
    if (!nameOrAtom)
        return nullptr;
    std::lock_guard lock(m_mutex);
    if (IS_INTRESOURCE(nameOrAtom)) {
        auto found = m_byAtom.find(static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom)));
        return found == m_byAtom.end() ? nullptr : found->second;
    }
    auto found = m_byName.find(Key(nameOrAtom));
    return found == m_byName.end() ? nullptr : found->second;
}

BOOL CWindowClassTable::Unregister(LPCSTR nameOrAtom)
{
    std::shared_ptr<CWindowClass> found = Find(nameOrAtom);
    if (!found) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    std::lock_guard lock(m_mutex);
    if (found->m_nWindows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    m_byName.erase(Key(found->m_strName));
    m_byAtom.erase(found->m_atom);
    return TRUE;
}

} // namespace platform::user
