// The module's classes exist while it is loaded: registered when the
// loader maps it, removed again when it is freed (their procedure lives in
// this module's code).
#include "CRichEdit.h"

#include <richedit.h>

#include <memory>

namespace {

LRESULT CALLBACK RichEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* control = reinterpret_cast<platform::richedit::CRichEdit*>(GetWindowLongPtrA(window, 0));
    if (message == WM_NCCREATE && !control) {
        control = new platform::richedit::CRichEdit(window);
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(control));
    }
    if (!control)
        return DefWindowProcA(window, message, wParam, lParam);
    // Skinned containers send their private messages to every child.
    if (message >= WM_USER + 0x100 && message <= WM_USER + 0x111)
        return 0;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, 0, 0);
        std::unique_ptr<platform::richedit::CRichEdit> owned(control);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return control->OnMessage(message, wParam, lParam);
}

const char* const CLASS_NAMES[] = {RICHEDIT_CLASS10A, RICHEDIT_CLASSA};

[[gnu::constructor]] void RegisterClasses()
{
    for (const char* name : CLASS_NAMES) {
        WNDCLASSA info{};
        info.style = CS_DBLCLKS | CS_GLOBALCLASS;
        info.lpfnWndProc = RichEditProc;
        info.cbWndExtra = sizeof(void*);
        info.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
        info.lpszClassName = name;
        RegisterClassA(&info);
    }
}

[[gnu::destructor]] void UnregisterClasses()
{
    for (const char* name : CLASS_NAMES)
        UnregisterClassA(name, nullptr);
}

} // namespace
