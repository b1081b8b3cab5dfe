// The modal loop of menus: one for TrackPopupMenu and for a window's menu
// bar, driving a cascade of popups (CPopupMenu) and, for a bar, the bar's
// highlighted item. The owner hears of it as the platform tells: enter and
// exit of the loop, WM_INITMENU, WM_INITMENUPOPUP before each popup shows,
// WM_MENUSELECT as the highlight moves, WM_UNINITMENUPOPUP as each closes,
// WM_MENUCHAR for a letter no item answers to.
//
//   event                              | result
//   -----------------------------------|---------------------------------------------
//   mouse over an item                 | highlight it; a submenu opens after the show delay
//   press or release on a submenu item | open it now
//   release on another enabled item    | choose it (right button only with TPM_RIGHTBUTTON)
//   press on a bar item                | highlight it and open its popup
//   mouse along the bar, popup open    | switch to that item's popup
//   release on a bar item, no popup    | choose it
//   press outside every level          | cancel the whole cascade
//   Up / Down                          | previous / next enabled item (on the bar: open)
//   Right / Return on a submenu item   | open it, first item highlighted
//   Left                               | close the innermost submenu (on the bar: previous item)
//   Right at the end of the cascade    | on the bar: next item
//   Return                             | choose the highlighted item
//   Escape                             | close the innermost level (the last: leave)
//   a letter                           | the item with that mnemonic; none: WM_MENUCHAR
//   Alt or F10, owner or a menu dies   | leave
#pragma once

#include "CMenuBarLayout.h"
#include "CPopupMenu.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::user {

class CMenuTracker {
public:
    // TrackPopupMenu: the chosen command id, or 0 when cancelled.
    static UINT TrackPopup(HMENU menu, UINT flags, POINT at, HWND owner);
    // The menu bar of `window` with bar item `item` highlighted (-1: none
    // yet); `open` opens its popup at once, `byMouse` when a press started it.
    // A chosen command is posted as WM_COMMAND.
    static void TrackBar(HWND window, int item, bool open, bool byMouse);
    // The bar entered by a press at a screen point, or by Alt and a letter;
    // false when no bar item is there or answers to the letter.
    static bool TrackBarAt(HWND window, POINT screen);
    static bool TrackBarMnemonic(HWND window, char letter);

    // The loop running on this thread, or nullptr.
    static CMenuTracker* Active();
    // Ends the running loop as if cancelled (EndMenu); false when none runs.
    static bool Cancel();
    // The highlighted bar item of `window` while its bar is tracked, or -1.
    static int HotBarItem(HWND window);

    int LevelCount() const { return static_cast<int>(m_levels.size()); }
    const CPopupMenu& Level(int index) const { return *m_levels[static_cast<size_t>(index)]; }

private:
    CMenuTracker(HWND owner, UINT flags, HMENU bar);
    ~CMenuTracker();

    UINT Run();
    void Finish();
    bool StillValid() const;
    void HandleMessage(const MSG& msg);

    // --- Mouse and keys ---
    void OnMouseMove(POINT screen);
    void OnButtonDown(POINT screen);
    void OnButtonUp(POINT screen, bool rightButton);
    bool OnKey(WPARAM key);
    void OnCharacter(char character);
    void OnHoverTimer();

    // --- Levels ---
    // The innermost level holding the point, or -1.
    int LevelAt(POINT screen) const;
    void Select(int level, int item, bool byMouse);
    bool OpenSubmenu(int level, int item, bool selectFirst);
    void CloseFrom(int level);
    // Acts on an item as Return does: opens its submenu or chooses it.
    void Activate(int level, int item);
    void Choose(UINT command);
    void ShowLevel(HMENU menu, std::shared_ptr<CMenu> data, UINT flags, POINT at, POINT flipTo);
    bool IsOpen(HMENU menu) const;

    // --- The bar ---
    CMenuBarLayout BarLayout(POINT& origin) const;
    int BarItemAt(POINT screen) const;
    void SelectBar(int item, bool byMouse);
    // Opens the popup of the highlighted bar item; `select` 1 highlights its
    // first item, -1 its last, 0 none.
    bool OpenBarPopup(int select);
    // A bar item chosen by a letter: highlighted, and with `execute` opened
    // (or chosen when it has no popup).
    void ActOnBarItem(int item, bool execute);
    bool BarItemSelectable(int item, UINT& command) const;
    void StartHover(int level, int item);
    void StopHover();
    void SendMenuSelect(const CMenuItem& item, int index, HMENU menu, bool system, bool byMouse);
    void MoveAlongBar(int step);

    HWND m_hOwner;
    UINT m_nFlags;
    HMENU m_hBar;   // nullptr for TrackPopupMenu
    HWND m_hCapture = nullptr;
    std::vector<std::unique_ptr<CPopupMenu>> m_levels;
    int m_nBarItem = -1;
    int m_nHoverLevel = -1;   // where the show delay runs
    int m_nHoverItem = -1;
    UINT m_nChosen = 0;
    bool m_bDone = false;
};

} // namespace platform::user
