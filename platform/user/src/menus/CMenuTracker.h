// The modal loop of menus: one for TrackPopupMenu and for a window's menu
// bar, driving a cascade of popups (CMenuCascade) and, for a bar, the bar's
// highlighted item (CMenuBar). The owner hears of the loop's start and end
// (WM_ENTERMENULOOP, WM_INITMENU, WM_EXITMENULOOP), of the cascade's levels
// and highlight, and gets WM_MENUCHAR for a letter no item answers to.
//
//   event                              | result
//   -----------------------------------|---------------------------------------------
//   mouse over an item                 | highlight it; after the show delay its submenu
//                                      | opens (and another item's open one closes)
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

#include "menus/CMenuBar.h"
#include "menus/CMenuCascade.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::user {

class CMenuTracker {
public:
    // TrackPopupMenu: the chosen command id, 0 when cancelled, nothing
    // when the menu could not run (last error set).
    static std::optional<UINT> TrackPopup(HMENU menu, UINT flags, POINT at, HWND owner);
    // The menu bar of `window` with bar item `item` highlighted (-1: the
    // first); `open` opens its popup at once, `byMouse` when a press started
    // it. A chosen command is posted as WM_COMMAND.
    static void TrackBar(HWND window, int item, bool open, bool byMouse);
    // The bar entered by a press at a screen point, or by Alt and a letter;
    // false when no bar item is there or answers to the letter.
    static bool TrackBarAt(HWND window, POINT screen);
    static bool TrackBarMnemonic(HWND window, char letter);

    // The loop running now, or nullptr.
    static CMenuTracker* Active();
    // Ends the running loop as if cancelled (EndMenu); false when none runs.
    static bool Cancel();
    // Cancel, only when the running loop's menu belongs to `owner`
    // (WM_CANCELMODE to a window ends its menu).
    static bool CancelFor(HWND owner);
    // The highlighted bar item of `window` while its bar is tracked, or -1.
    static int HotBarItem(HWND window);

    const CMenuCascade& Cascade() const { return m_cascade; }

private:
    CMenuTracker(HWND owner, UINT flags, HMENU bar);
    ~CMenuTracker();
    CMenuTracker(const CMenuTracker&) = delete;
    CMenuTracker& operator=(const CMenuTracker&) = delete;

    UINT Run();
    void Finish();
    bool StillValid() const;
    void HandleMessage(const MSG& msg);

    // --- Mouse, keys and the show delay ---
    void OnMouseMove(POINT screen);
    void OnButtonDown(POINT screen);
    void OnButtonUp(POINT screen, bool rightButton);
    bool OnKey(WPARAM key);
    void OnCharacter(char character);
    // The owner's WM_MENUCHAR answer for a letter no item has: the item to
    // highlight (and with `execute` to act on), or -1.
    int AskOwnerForLetter(char character, bool& execute);
    void StartHover(int level, int item);
    void StopHover();
    void OnHoverTimer();

    // --- The cascade, with the show delay and the loop's end in mind ---
    void Select(int level, int item, bool byMouse, bool keepDeeper = false);
    bool OpenSubmenu(int level, int item, bool selectFirst);
    void CloseFrom(int level);
    // What Return does to an item: opens its submenu or chooses it.
    void Activate(int level, int item);
    void Choose(UINT command);
    // Ends the loop when the owner or a menu is gone.
    void CheckStillValid();

    // --- The bar ---
    void SelectBar(int item, bool byMouse);
    // Opens the popup of the highlighted bar item; `select` 1 highlights its
    // first item, -1 its last, 0 none.
    bool OpenBarPopup(int select);
    // A bar item named by a letter: highlighted, and with `execute` opened
    // (or chosen when it has no popup).
    void ActOnBarItem(int item, bool execute);
    void MoveAlongBar(int step);

    HWND m_hOwner;
    UINT m_nFlags;
    std::optional<CMenuBar> m_bar;   // none for TrackPopupMenu
    bool m_bBarFollowsMouse = false; // popups follow the mouse along the bar
    HWND m_hCapture = nullptr;
    CMenuCascade m_cascade;
    int m_nHoverLevel = -1;          // where the show delay runs
    int m_nHoverItem = -1;
    UINT m_nChosen = 0;
    bool m_bDone = false;
};

} // namespace platform::user
