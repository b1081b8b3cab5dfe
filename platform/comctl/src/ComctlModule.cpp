#include "ControlClasses.h"
#include "ControlWindow.h"

#include <commctrl.h>

namespace platform::comctl {

bool RegisterControlClass(const char* name, WNDPROC procedure, UINT style, int backgroundColour, LPCSTR cursor)
{
    WNDCLASSA existing{};
    if (GetClassInfoA(nullptr, name, &existing))
        return existing.lpfnWndProc == procedure;
    WNDCLASSA info{};
    info.style = style | CS_GLOBALCLASS;
    info.lpfnWndProc = procedure;
    info.cbWndExtra = sizeof(void*);
    info.hCursor = LoadCursorA(nullptr, cursor);
    info.hbrBackground = backgroundColour < 0 ? nullptr : reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(backgroundColour + 1));
    info.lpszClassName = name;
    return RegisterClassA(&info) != 0;
}

LRESULT NotifyParent(HWND control, UINT code, NMHDR& header)
{
    header.hwndFrom = control;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    header.code = code;
    HWND parent = GetParent(control);
    if (!parent)
        return 0;
    return SendMessageA(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

LRESULT NotifyParent(HWND control, UINT code)
{
    NMHDR header{};
    return NotifyParent(control, code, header);
}

HFONT DefaultControlFont()
{
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

namespace {

struct CClassGroup {
    DWORD m_dwFlags;
    bool (*m_pfnRegister)();
};

const CClassGroup CLASS_GROUPS[] = {
    {ICC_BAR_CLASSES, RegisterTrackBar},
    {ICC_BAR_CLASSES | ICC_TAB_CLASSES, RegisterToolTip},
    {ICC_PROGRESS_CLASS, RegisterProgressBar},
    {ICC_UPDOWN_CLASS | ICC_TAB_CLASSES, RegisterUpDown},   // tab rows scroll with an up-down
    {ICC_TAB_CLASSES, RegisterTabControl},
    {ICC_LISTVIEW_CLASSES, RegisterListView},
};

// The groups this module has classes for; tree view, hot key, animation and
// the later groups are not built.
constexpr DWORD KNOWN_CLASSES = ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS
    | ICC_STANDARD_CLASSES;

bool RegisterGroups(DWORD flags)
{
    bool all = true;
    for (const CClassGroup& group : CLASS_GROUPS) {
        if (group.m_dwFlags & flags)
            all = group.m_pfnRegister() && all;
    }
    return all;
}

// As the platform's module does, the classes exist as soon as the module is
// loaded, so a program that never calls InitCommonControls still finds them.
[[gnu::constructor]] void RegisterOnLoad()
{
    RegisterGroups(KNOWN_CLASSES);
}

} // namespace

} // namespace platform::comctl

extern "C" {

void WINAPI InitCommonControls()
{
    platform::comctl::RegisterGroups(platform::comctl::KNOWN_CLASSES);
}

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* init)
{
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Classes this module does not build are refused rather than
    // pretended: a caller relying on them learns it here.
    if (init->dwICC & ~platform::comctl::KNOWN_CLASSES) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return platform::comctl::RegisterGroups(init->dwICC) ? TRUE : FALSE;
}

} // extern "C"
