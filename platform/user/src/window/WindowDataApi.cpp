// Window long values (styles, id, procedure, user data, extra bytes), text,
// properties and CallWindowProcA.
#include "messages/CMessagePump.h"
#include "window/CWindowManager.h"

#include <algorithm>
#include <cctype>
#include <cstring>

using namespace platform::user;

namespace {

// Reads and changes what a CWindow holds: its styles, procedure, user data, extra bytes, text and
// properties. The exported long calls funnel into GetLong and SetLong, where a negative index
// names a field and an index from 0 up is a byte offset into m_abExtra. The `size` argument tells
// the 32-bit calls from the pointer-sized ones and matters just for those extra bytes. Text does
// not live here: it travels as WM_SETTEXT and WM_GETTEXT, so the window's procedure has the last
// word. Properties sit in m_props under a key made by PropertyKey, which set, get and remove must
// share.
bool ExtraIndexValid(const CWindow& window, int index, size_t size)
{
    // The sign test comes first because a negative index cast to size_t would become huge and
    // could wrap round in the sum. With 8 extra bytes and a size of 8, index 0 passes (8 <= 8) and
    // index 1 fails (9 > 8); with a size of 4, index 4 still fits.
    return index >= 0 && static_cast<size_t>(index) + size <= window.m_abExtra.size();
}

// Folds both kinds of property name into one string key. An integer name such as 5 becomes "#5",
// and so does the text "#5", so the two reach the same entry. Text is lowercased, which makes
// "Icon" and "ICON" one property.
std::string PropertyKey(LPCSTR name)
{
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
    std::string key = name;
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 can be.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

// The owner a top-level window may take: the top-level window of `wanted`,
// never the window itself or one it owns (owner chains must end, or
// DestroyWindow and GA_ROOTOWNER would go round them for ever).
bool OwnerFor(CWindow& window, HWND wanted, HWND& owner)
{
    owner = nullptr;
    // A null handle is a valid request: it succeeds and leaves the window without an owner.
    if (!wanted)
        return true;
    std::shared_ptr<CWindow> found = CWindowManager::Instance().FindOrFail(wanted);
    if (!found)
        return false;
    owner = found->IsDesktop() ? nullptr : found->TopLevel()->m_hWnd;
    // The walk starts at the candidate itself, so a window named as its own owner is caught on the
    // first step. If A is owned by B and B asks for A as owner, the steps are A, then B, which
    // matches `window` and is refused. It ends where Find yields nothing, and so relies on the
    // existing chains being free of loops.
    for (std::shared_ptr<CWindow> step = CWindowManager::Instance().Find(owner); step;
         step = CWindowManager::Instance().Find(step->m_hOwner)) {
        if (step.get() == &window) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
    }
    return true;
}

LONG_PTR GetLong(HWND handle, int index, size_t size)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window)
        return 0;
    switch (index) {
    // Going through LONG sign-extends the 32-bit style: with a 64-bit LONG_PTR, WS_POPUP
    // (0x80000000) comes back as a negative number with the upper half set.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(window->m_dwStyle));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(window->m_dwExStyle));
    // One index serves two fields: a child answers with its control id, a top-level window with
    // its menu handle. SetLong makes the same split.
    case GWLP_ID: return window->IsChild() ? static_cast<LONG_PTR>(window->m_nId) : reinterpret_cast<LONG_PTR>(window->m_hMenu);
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->m_pfnWndProc);
    case GWLP_USERDATA: return window->m_lUserData;
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->m_hInstance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(window->IsChild() ? window->m_pParent->m_hWnd : window->m_hOwner);
    default: break;
    }
    if (!ExtraIndexValid(*window, index, size)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    if (size == sizeof(LONG)) {
        LONG value = 0;
        // The bytes are copied because `index` need not be aligned for a LONG; index 1 is valid if
        // the bytes are there.
        std::memcpy(&value, window->m_abExtra.data() + index, sizeof(value));
        return value;
    }
    LONG_PTR value = 0;
    std::memcpy(&value, window->m_abExtra.data() + index, sizeof(value));
    return value;
}

// The window's procedure takes part in the change: a WM_STYLECHANGING handler may edit styleNew,
// and it is the edited value that gets stored and then reported by WM_STYLECHANGED. styleOld keeps
// the value from before the first message.
void ChangeStyle(CWindow& window, int index, DWORD newStyle)
{
    STYLESTRUCT change{index == GWL_STYLE ? window.m_dwStyle : window.m_dwExStyle, newStyle};
    CMessagePump::Send(window, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    // The handler may have destroyed the window, in which case nothing is stored and no second
    // message goes out.
    if (!window.IsAlive())
        return;
    if (index == GWL_STYLE)
        window.m_dwStyle = change.styleNew;
    else
        window.m_dwExStyle = change.styleNew;
    CMessagePump::Send(window, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
}

LONG_PTR SetLong(HWND handle, int index, LONG_PTR value, size_t size)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window)
        return 0;
    // The old value has to be read before the switch overwrites it, since it is what a successful
    // call returns.
    const LONG_PTR previous = GetLong(handle, index, size);
    SetLastError(ERROR_SUCCESS);   // so a previous value of 0 can be told from a failure
    switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE:
        ChangeStyle(*window, index, static_cast<DWORD>(value));
        return previous;
    case GWLP_ID:
        if (window->IsChild())
            window->m_nId = static_cast<UINT_PTR>(value);
        else
            window->m_hMenu = reinterpret_cast<HMENU>(value);
        return previous;
    case GWLP_WNDPROC:
        // A null procedure would leave messages with nothing to call, so it is refused and the old
        // one stays.
        if (!value) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        window->m_pfnWndProc = reinterpret_cast<WNDPROC>(value);
        return previous;
    case GWLP_USERDATA:
        window->m_lUserData = value;
        return previous;
    case GWLP_HINSTANCE:
        window->m_hInstance = reinterpret_cast<HINSTANCE>(value);
        return previous;
    case GWLP_HWNDPARENT:
        if (!window->IsChild()) {
            HWND owner = nullptr;
            if (!OwnerFor(*window, reinterpret_cast<HWND>(value), owner))
                return 0;
            window->m_hOwner = owner;
        }
        return previous;
    default:
        break;
    }
    // GetLong has tested the same range, but its error was cleared above, so the test is repeated
    // to set the error again and to keep the write inside the buffer.
    if (!ExtraIndexValid(*window, index, size)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    if (size == sizeof(LONG)) {
        // Narrowing first means exactly four bytes are written, leaving the extra bytes after them
        // untouched.
        const LONG narrow = static_cast<LONG>(value);
        std::memcpy(window->m_abExtra.data() + index, &narrow, sizeof(narrow));
    } else {
        std::memcpy(window->m_abExtra.data() + index, &value, sizeof(value));
    }
    return previous;
}

} // namespace

extern "C" {

LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index) { return GetLong(window, index, sizeof(LONG_PTR)); }
LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value)
{
    return SetLong(window, index, value, sizeof(LONG_PTR));
}
LONG WINAPI GetWindowLongA(HWND window, int index) { return static_cast<LONG>(GetLong(window, index, sizeof(LONG))); }
LONG WINAPI SetWindowLongA(HWND window, int index, LONG value)
{
    return static_cast<LONG>(SetLong(window, index, value, sizeof(LONG)));
}

// Reaches the extra bytes alone: a negative index, which names a field in GetLong, fails here with
// ERROR_INVALID_INDEX.
WORD WINAPI GetWindowWord(HWND handle, int index)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window)
        return 0;
    if (!ExtraIndexValid(*window, index, sizeof(WORD))) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    WORD value = 0;
    std::memcpy(&value, window->m_abExtra.data() + index, sizeof(value));
    return value;
}

// Runs `proc` rather than the window's current procedure, which is how a replacement procedure
// passes a message on to the one it replaced. The shared pointer keeps the CWindow in memory until
// the call returns, even if the procedure destroys the window.
LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!proc)
        return 0;
    std::shared_ptr<CWindow> window = CWindowManager::Instance().Find(handle);
    if (!window)
        return proc(handle, message, wParam, lParam);   // the procedure decides what a dead handle means
    return CMessagePump::Call(*window, proc, message, wParam, lParam);
}

BOOL WINAPI SetWindowTextA(HWND handle, LPCSTR text)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window)
        return FALSE;
    // A null text is swapped for a real pointer, so a WM_SETTEXT handler has something to read.
    return CMessagePump::Send(*window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int WINAPI GetWindowTextA(HWND handle, LPSTR text, int maxCount)
{
    // The buffer is terminated before the handle is looked up, so a caller that ignores the result
    // of a failed call still reads a proper string.
    if (text && maxCount > 0)
        text[0] = '\0';
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window || !text || maxCount <= 0)
        return 0;
    return static_cast<int>(CMessagePump::Send(*window, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                               reinterpret_cast<LPARAM>(text)));
}

int WINAPI GetWindowTextLengthA(HWND handle)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window)
        return 0;
    return static_cast<int>(CMessagePump::Send(*window, WM_GETTEXTLENGTH, 0, 0));
}

BOOL WINAPI SetPropA(HWND handle, LPCSTR name, HANDLE data)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window || !name)
        return FALSE;
    // Setting a name that is already there replaces its handle; the old one is not returned, so a
    // caller who needs it must fetch it first.
    window->m_props[PropertyKey(name)] = data;
    return TRUE;
}

HANDLE WINAPI GetPropA(HWND handle, LPCSTR name)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().Find(handle);
    if (!window || !name)
        return nullptr;
    auto found = window->m_props.find(PropertyKey(name));
    // A null result can mean a missing property or one that was stored as null.
    return found == window->m_props.end() ? nullptr : found->second;
}

HANDLE WINAPI RemovePropA(HWND handle, LPCSTR name)
{
    std::shared_ptr<CWindow> window = CWindowManager::Instance().Find(handle);
    if (!window || !name)
        return nullptr;
    auto found = window->m_props.find(PropertyKey(name));
    if (found == window->m_props.end())
        return nullptr;
    // The handle is copied out first because erasing the entry makes `found` invalid. It is handed
    // back to the caller, not freed.
    const HANDLE data = found->second;
    window->m_props.erase(found);
    return data;
}

} // extern "C"
