// One window: its class, procedure, styles, text, place in the tree and
// geometry. Owned by CWindowManager; code that calls into a window procedure
// holds a shared_ptr so the record outlives a DestroyWindow from inside.
#pragma once

#include "controls/ScrollBarModel.h"
#include "window/CWindowClassTable.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::user {

enum class EWindowLife { Alive, Destroying, Destroyed };

class CWindow {
public:
    CWindow() = default;
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    HWND m_hWnd = nullptr;
    DWORD m_dwThreadId = 0;
    std::shared_ptr<CWindowClass> m_pClass;
    WNDPROC m_pfnWndProc = nullptr;
    DWORD m_dwStyle = 0;
    DWORD m_dwExStyle = 0;
    UINT_PTR m_nId = 0;              // control id of a child window
    HMENU m_hMenu = nullptr;         // menu bar of a top-level window
    HINSTANCE m_hInstance = nullptr;
    LONG_PTR m_lUserData = 0;
    std::vector<BYTE> m_abExtra;
    std::string m_strText;
    std::map<std::string, HANDLE> m_props;

    CWindow* m_pParent = nullptr;    // the desktop for top-level windows
    // Keeps the parent's record for as long as this one: a record that a
    // caller holds past its window's death never leads to freed memory.
    std::shared_ptr<CWindow> m_pParentRecord;
    HWND m_hOwner = nullptr;
    std::vector<CWindow*> m_apChildren;  // Z order, topmost first

    RECT m_rcWindow{};               // in the parent's client coordinates
    RECT m_rcClient{};               // in the parent's client coordinates
    RECT m_rcNormal{};               // where a minimised window goes back to
    bool m_bMinimized = false;
    EWindowLife m_life = EWindowLife::Alive;

    HFONT m_hFont = nullptr;
    HICON m_hIconBig = nullptr;
    HICON m_hIconSmall = nullptr;
    HMENU m_hSystemMenu = nullptr;
    bool m_bActiveFrame = false;     // last WM_NCACTIVATE state
    int m_nPressedCaptionBox = 0;   // HTCLOSE etc. while the mouse holds it down
    bool m_bShell = false;           // part of the desktop (task bar): survives a harness reset
    // Keyboard cues (UISF_HIDEFOCUS, UISF_HIDEACCEL): hidden until the
    // keyboard is used; a child starts with its parent's.
    WORD m_wUiState = UISF_HIDEFOCUS | UISF_HIDEACCEL;
    // The scroll bars of its frame (WS_HSCROLL, WS_VSCROLL), by SB_HORZ and
    // SB_VERT: their values, and what the mouse holds of them.
    platform::controls::tagSCROLLMODEL m_aScrollModels[2] = {{0, 100, 0, 0, 0, ESB_ENABLE_BOTH, false},
                                                             {0, 100, 0, 0, 0, ESB_ENABLE_BOTH, true}};
    platform::controls::tagSCROLLTRACK m_aScrollTracks[2];

    // Painting state, kept by the paint engine.
    HRGN m_hrgnUpdate = nullptr;     // client coordinates; nullptr = nothing to paint
    bool m_bEraseNeeded = false;
    bool m_bFrameNeeded = false;
    bool m_bInternalPaint = false;
    bool m_bInPaint = false;
    unsigned m_nBeginPaints = 0;     // BeginPaint calls so far

    bool IsAlive() const { return m_life == EWindowLife::Alive; }
    bool IsChild() const { return (m_dwStyle & WS_CHILD) != 0; }
    bool IsDesktop() const { return m_pParent == nullptr; }
    bool IsTopLevel() const { return m_pParent && m_pParent->IsDesktop(); }
    bool HasStyle(DWORD style) const { return (m_dwStyle & style) == style; }

    // This window and all its ancestors have WS_VISIBLE.
    bool IsShownOnScreen() const;
    // This window and all its ancestors are enabled.
    bool IsEnabledWithAncestors() const;

    POINT ClientOriginOnScreen() const;
    RECT WindowRectOnScreen() const;
    RECT ClientRectOnScreen() const;
    // The client rectangle in its own coordinates (0, 0, width, height).
    RECT ClientRectLocal() const;
    // The window rectangle relative to the top-left of the window itself.
    RECT WindowRectLocal() const;

    // The top-level window this one belongs to (itself when top-level).
    CWindow* TopLevel();
    bool IsDescendantOf(const CWindow& ancestor) const;
};

} // namespace platform::user
