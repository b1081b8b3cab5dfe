// RegisterClassA/ExA, GetClassInfoA/ExA, class names and class longs.
#include "window/CWindowClassTable.h"
#include "window/CWindowManager.h"

#include <cstring>

using platform::user::CWindowClass;
using platform::user::CWindowClassTable;
using platform::user::CWindowManager;

extern "C" {

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wndClass)
{
    // The size must match exactly; RegisterClassA fills it in for callers of the older structure.
    if (!wndClass || wndClass->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::shared_ptr<CWindowClass> added = CWindowClassTable::Instance().Register(*wndClass);
    // The atom is never read from a failed registration: a null result becomes 0.
    return added ? added->m_atom : 0;
}

ATOM WINAPI RegisterClassA(const WNDCLASSA* wndClass)
{
    if (!wndClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // WNDCLASSA has no size and no small icon. Zeroing the structure leaves hIconSm null, and the
    // size is set by hand so that RegisterClassExA accepts it.
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    info.style = wndClass->style;
    info.lpfnWndProc = wndClass->lpfnWndProc;
    info.cbClsExtra = wndClass->cbClsExtra;
    info.cbWndExtra = wndClass->cbWndExtra;
    info.hInstance = wndClass->hInstance;
    info.hIcon = wndClass->hIcon;
    info.hCursor = wndClass->hCursor;
    info.hbrBackground = wndClass->hbrBackground;
    info.lpszMenuName = wndClass->lpszMenuName;
    info.lpszClassName = wndClass->lpszClassName;
    return RegisterClassExA(&info);
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance)
{
    return CWindowClassTable::Instance().Unregister(className, instance);
}

BOOL WINAPI GetClassInfoExA(HINSTANCE instance, LPCSTR className, LPWNDCLASSEXA wndClass)
{
    std::shared_ptr<CWindowClass> found = CWindowClassTable::Instance().Find(instance, className);
    if (!found || !wndClass) {
        // The lookup comes first, so an unknown class is reported as such even when the buffer is
        // null too.
        SetLastError(found ? ERROR_INVALID_PARAMETER : ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    found->FillInfo(*wndClass);
    // The caller's cbSize is not checked on the way in; it is written here.
    wndClass->cbSize = sizeof(WNDCLASSEXA);
    // The class atom serves as the TRUE value, so callers can use the result as an atom.
    return found->m_atom;
}

BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA wndClass)
{
    WNDCLASSEXA info{};
    // This has to be tested here, because GetClassInfoExA is given the local structure and would
    // never see the caller's null.
    if (!wndClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // On failure the caller's structure stays untouched. On success every field is copied except
    // the size and the small icon, which WNDCLASSA lacks.
    const BOOL atom = GetClassInfoExA(instance, className, &info);
    if (!atom)
        return FALSE;
    wndClass->style = info.style;
    wndClass->lpfnWndProc = info.lpfnWndProc;
    wndClass->cbClsExtra = info.cbClsExtra;
    wndClass->cbWndExtra = info.cbWndExtra;
    wndClass->hInstance = info.hInstance;
    wndClass->hIcon = info.hIcon;
    wndClass->hCursor = info.hCursor;
    wndClass->hbrBackground = info.hbrBackground;
    wndClass->lpszMenuName = info.lpszMenuName;
    wndClass->lpszClassName = info.lpszClassName;
    return atom;
}

int WINAPI GetClassNameA(HWND window, LPSTR className, int maxCount)
{
    std::shared_ptr<platform::user::CWindow> found = CWindowManager::Instance().FindOrFail(window);
    if (!found || !className || maxCount <= 0)
        return 0;
    // A window without a class object reports #32769, the well-known class name of the desktop
    // window.
    const std::string name = found->m_pClass ? found->m_pClass->m_strName : std::string("#32769");
    // One byte is kept for the terminator. With maxCount 4, the name Button is cut to But and 3 is
    // returned. The check above rules out a maxCount of 0, which would make the subtraction
    // negative.
    const size_t count = std::min(name.size(), static_cast<size_t>(maxCount - 1));
    std::memcpy(className, name.data(), count);
    className[count] = '\0';
    return static_cast<int>(count);
}

ULONG_PTR WINAPI GetClassLongPtrA(HWND window, int index)
{
    std::shared_ptr<platform::user::CWindow> found = CWindowManager::Instance().FindOrFail(window);
    if (!found || !found->m_pClass)
        return 0;
    const CWindowClass& cls = *found->m_pClass;
    // The named indices are negative and pick fields of the class. Indices from 0 up are byte
    // offsets into the class's extra bytes, handled after the switch.
    switch (index) {
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(cls.m_hbrBackground);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(cls.m_hCursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(cls.m_hIcon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(cls.m_hIconSmall);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(cls.m_hInstance);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(cls.m_pfnWndProc);
    case GCLP_MENUNAME: return reinterpret_cast<ULONG_PTR>(cls.m_pszMenuName);
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(cls.m_nWindowExtra);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(cls.m_nClassExtra);
    case GCL_STYLE: return cls.m_nStyle;
    case GCW_ATOM: return cls.m_atom;
    default: break;
    }
    // The sign is tested first, because adding a negative index to an unsigned size would wrap.
    // The whole value must fit: with 16 extra bytes and 8-byte values, offset 8 is the last one
    // accepted.
    if (index >= 0 && index + sizeof(LONG_PTR) <= cls.m_abClassExtra.size()) {
        LONG_PTR value = 0;
        // Copied bytewise because the offset need not be aligned for a LONG_PTR.
        std::memcpy(&value, cls.m_abClassExtra.data() + index, sizeof(value));
        return static_cast<ULONG_PTR>(value);
    }
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

DWORD WINAPI GetClassLongA(HWND window, int index)
{
    // Keeps the low 32 bits, which is enough for styles, atoms and byte counts.
    return static_cast<DWORD>(GetClassLongPtrA(window, index));
}

ULONG_PTR WINAPI SetClassLongPtrA(HWND window, int index, LONG_PTR value)
{
    std::shared_ptr<platform::user::CWindow> found = CWindowManager::Instance().FindOrFail(window);
    if (!found || !found->m_pClass)
        return 0;
    // The class object is not the window's own, so a change reaches whatever else uses the same
    // class.
    CWindowClass& cls = *found->m_pClass;
    // Must be read before the switch overwrites the field. A returned 0 can therefore be an old
    // value of zero as well as a failure.
    const ULONG_PTR previous = GetClassLongPtrA(window, index);
    switch (index) {
    case GCLP_HBRBACKGROUND: cls.m_hbrBackground = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: cls.m_hCursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON: cls.m_hIcon = reinterpret_cast<HICON>(value); break;
    case GCLP_HICONSM: cls.m_hIconSmall = reinterpret_cast<HICON>(value); break;
    case GCLP_WNDPROC: cls.m_pfnWndProc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: cls.m_nStyle = static_cast<UINT>(value); break;
    // Class extra bytes are written under the same bounds as in GetClassLongPtrA. The module, menu
    // name, atom and extra-byte counts have no case here, so their negative indices end in
    // ERROR_INVALID_INDEX although they can be read.
    default:
        if (index >= 0 && index + sizeof(LONG_PTR) <= cls.m_abClassExtra.size()) {
            std::memcpy(cls.m_abClassExtra.data() + index, &value, sizeof(value));
            break;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return previous;
}

} // extern "C"
