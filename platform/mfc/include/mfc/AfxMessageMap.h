// Message maps: the tables that route window messages, commands and
// notifications to a class's handlers, searched from the most derived
// class's map to its bases'.
//
// Each entry carries its own small dispatcher (a function that unpacks
// wParam and lParam and calls the handler with the framework's signature),
// so a handler with the wrong signature fails to compile instead of being
// called through a mismatched pointer. Entries in a map:
//
//   BEGIN_MESSAGE_MAP(CMyDialog, CDialog)
//       ON_WM_PAINT()
//       ON_BN_CLICKED(IDC_APPLY, OnApply)
//       ON_CONTROL_RANGE(BN_CLICKED, IDC_FIRST, IDC_LAST, OnMute)   // OnMute(UINT nID)
//       ON_NOTIFY_REFLECT_EX(LVN_INSERTITEM, OnInsertItem)         // BOOL: TRUE stops
//   END_MESSAGE_MAP()
//
// Reflected entries (..._REFLECT) belong in the control's own map: the
// parent offers WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*, WM_HSCROLL/WM_VSCROLL
// and the owner-draw messages to the child first. An _EX handler that
// returns FALSE lets the parent handle the message after all.
#pragma once

#include <windows.h>

// The macros here turn a class's map into a function-local static table of entries, linked to the
// base class's table through a function pointer. An object's virtual GetMessageMap gives the table
// to start from. A caller fills an AFX_MSG_CALL, picks the entry that fits the message, code and
// id, and runs its pfn, which unpacks the call, casts the target to the map's class and invokes
// the handler. The return value says whether the message was handled; the message's own result
// travels separately in lResult, or through pResult for WM_NOTIFY.
class CCmdTarget;
// Forward declarations are enough for the tables, but the macros call CWnd, CDC and CPoint code,
// so a source file that expands a map needs their full headers.
class CWnd;
class CDC;
class CScrollBar;

// Marks message handlers in class declarations.
#define afx_msg

// Reflected messages are offset from the original message by this base.
#define WM_REFLECT_BASE 0xBC00

// The command code of a menu or accelerator command.
#define CN_COMMAND 0

// What a dispatcher gets: the message, and for commands and notifications
// the control id and the extra record (AFX_NOTIFY, AFX_CTLCOLOR).
struct AFX_MSG_CALL {
    UINT nMessage;
    WPARAM wParam;
    LPARAM lParam;
    // Range and _EX dispatchers pass this id on, which is how one handler can tell several
    // controls apart.
    UINT nID;
    // Dispatchers cast this without a check, so the record must be of the type that the entry's
    // message calls for.
    void* pExtra;
    // Dispatchers of void handlers leave this untouched, so the caller must give it a sensible
    // starting value.
    LRESULT lResult;   // the message's result, set by the dispatcher
};

// TRUE when the message was handled (an _EX handler can say it was not).
typedef BOOL (*AFX_PMSG)(CCmdTarget* pTarget, AFX_MSG_CALL& call);

// Entries are initialised by position: a change in the field order must be matched in AFX_ENTRY
// and in the closing row of END_MESSAGE_MAP.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;   // window message, or WM_COMMAND / WM_NOTIFY (+ WM_REFLECT_BASE)
    // Kept as a WORD, so a negative notification code such as -2 is stored as 0xFFFE, and a lookup
    // has to compare it in that 16-bit form.
    UINT nCode;      // notification code (low 16 bits), 0 for window messages
    // Also cut to 16 bits: an id written as -1 is stored as 0xFFFF.
    UINT nID;        // first control id (0 for window messages and reflections)
    // Inclusive; an entry for a single control repeats nID here.
    UINT nLastID;    // last control id of a range
    UINT_PTR nSig;   // unused; kept so entries have the framework's shape
    AFX_PMSG pfn;    // the dispatcher; NULL ends the map
};

struct AFX_MSGMAP {
    // A function instead of a pointer to the table: its address is known before the base's local
    // static exists, so the initialisation order of source files doesn't matter.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    // No length is stored; a walk through the entries must stop at the one whose pfn is NULL.
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// pExtra of a WM_NOTIFY call.
struct AFX_NOTIFY {
    // WM_NOTIFY handlers write their result through this pointer; their dispatchers don't set
    // lResult.
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// pExtra of a WM_CTLCOLOR call: the DC and the CTLCOLOR_* kind.
struct AFX_CTLCOLOR {
    HWND hWnd;
    HDC hDC;
    // One WM_CTLCOLOR entry serves the whole family of colour messages, so the kind has to be
    // carried here instead of in the message number.
    UINT nCtlType;
};

// The static function lets a derived class's map link to this one by name, while the virtual one
// finds the map of the object's real class. The expansion ends in a private section, so members
// declared after it are private unless a new access label follows.
#define DECLARE_MESSAGE_MAP()                                                  \
protected:                                                                     \
    static const AFX_MSGMAP* GetThisMessageMap();                              \
    const AFX_MSGMAP* GetMessageMap() const override;                          \
                                                                               \
private:

// Opens GetThisMessageMap and leaves its array unfinished, so just entries may stand before
// END_MESSAGE_MAP. As the dispatchers are written inside a member function, they can reach private
// and protected handlers. Name the direct base as baseClass: naming a grandparent also compiles,
// but the chain then skips the parent's entries.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                 \
    const AFX_MSGMAP* theClass::GetMessageMap() const                          \
    {                                                                          \
        return GetThisMessageMap();                                            \
    }                                                                          \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                            \
    {                                                                          \
        typedef theClass ThisClass;                                            \
        typedef baseClass TheBaseClass;                                        \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// The closing row, with its NULL pfn, is the end mark and also keeps the array valid when a map
// has no entries. Both tables are static, so the returned pointer stays good after the function
// ends.
#define END_MESSAGE_MAP()                                                      \
    {0, 0, 0, 0, 0, NULL}};                                                    \
    static_assert(sizeof(ThisClass) > 0, "a map of a complete class");         \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap,    \
                                          &_messageEntries[0]};                \
    return &messageMap;                                                        \
    }

// --- Building blocks (not for direct use) ---
#define AFX_THIS(p) (static_cast<ThisClass*>(p))
// The body is variadic so that commas in it survive the preprocessor, and it must return a BOOL on
// each path. The lambda captures nothing, which is what lets it convert to the plain pointer
// AFX_PMSG; anything it needs must come from pTarget or call. The cast to void quiets the
// unused-parameter warning for bodies that ignore call.
#define AFX_ENTRY(msg, code, id, lastId, ...)                                 \
    {static_cast<UINT>(msg), static_cast<WORD>(code), static_cast<WORD>(id),   \
     static_cast<WORD>(lastId), 0,                                             \
     [](CCmdTarget* pTarget, AFX_MSG_CALL& call) -> BOOL {                     \
         (void)call;                                                           \
         __VA_ARGS__                                                           \
     }},
// Code and id are zero because window messages are looked up with zeros there.
#define AFX_WM(msg, ...) AFX_ENTRY(msg, 0, 0, 0, __VA_ARGS__)
// The signed extraction matters: coordinates are negative left of or above the origin. An lParam
// of 0x000AFFFB gives (-5, 10), where LOWORD would give 65531 for x.
#define AFX_POINT(lp) CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))
// Returning TRUE ends the matter for the caller, so a handler that wants the base class's
// behaviour as well must call it itself.
#define AFX_WM_MOUSE(msg, fn)                                                  \
    AFX_WM(msg, AFX_THIS(pTarget)->fn(static_cast<UINT>(call.wParam), AFX_POINT(call.lParam)); return TRUE;)
// The low word of lParam is the repeat count and the high word the flags: 0x401E0001 gives a count
// of 1 and flags 0x401E, in which 0x4000 means the key was already down.
#define AFX_WM_KEY(msg, fn)                                                    \
    AFX_WM(msg, AFX_THIS(pTarget)->fn(static_cast<UINT>(call.wParam), LOWORD(call.lParam),          \
                                      HIWORD(call.lParam)); return TRUE;)
// For handlers with neither arguments nor result.
#define AFX_WM_VOID(msg, fn) AFX_WM(msg, AFX_THIS(pTarget)->fn(); return TRUE;)

// --- Window messages ---
#define ON_WM_CREATE()                                                         \
    AFX_WM(WM_CREATE, call.lResult = AFX_THIS(pTarget)->OnCreate(reinterpret_cast<LPCREATESTRUCT>(call.lParam)); \
           return TRUE;)
#define ON_WM_DESTROY() AFX_WM_VOID(WM_DESTROY, OnDestroy)
#define ON_WM_NCDESTROY() AFX_WM_VOID(WM_NCDESTROY, OnNcDestroy)
#define ON_WM_CLOSE() AFX_WM_VOID(WM_CLOSE, OnClose)
#define ON_WM_SYSCOLORCHANGE() AFX_WM_VOID(WM_SYSCOLORCHANGE, OnSysColorChange)
// The handler has to validate the update region, usually by constructing a CPaintDC, or WM_PAINT
// keeps coming back.
#define ON_WM_PAINT() AFX_WM_VOID(WM_PAINT, OnPaint)
#define ON_WM_NCPAINT() AFX_WM_VOID(WM_NCPAINT, OnNcPaint)
// A nonzero result says the background has been erased. The CDC is a wrapper from FromHandle, so a
// handler shouldn't keep the pointer after it returns.
#define ON_WM_ERASEBKGND()                                                     \
    AFX_WM(WM_ERASEBKGND, call.lResult = AFX_THIS(pTarget)->OnEraseBkgnd(                          \
                              CDC::FromHandle(reinterpret_cast<HDC>(call.wParam))); return TRUE;)
// Unlike ON_WM_ERASEBKGND, this sets no result.
#define ON_WM_ICONERASEBKGND()                                                 \
    AFX_WM(WM_ICONERASEBKGND, AFX_THIS(pTarget)->OnIconEraseBkgnd(                                  \
                                  CDC::FromHandle(reinterpret_cast<HDC>(call.wParam))); return TRUE;)
// The first argument is the SIZE_* kind. Width and height can be 0, for instance when minimised,
// so layout code shouldn't divide by them unchecked.
#define ON_WM_SIZE()                                                           \
    AFX_WM(WM_SIZE, AFX_THIS(pTarget)->OnSize(static_cast<UINT>(call.wParam),                      \
                                              static_cast<short>(LOWORD(call.lParam)),              \
                                              static_cast<short>(HIWORD(call.lParam))); return TRUE;)
// The casts to short keep the sign: a low word of 0xFFF6 is x = -10, not 65526.
#define ON_WM_MOVE()                                                           \
    AFX_WM(WM_MOVE, AFX_THIS(pTarget)->OnMove(static_cast<short>(LOWORD(call.lParam)),             \
                                              static_cast<short>(HIWORD(call.lParam))); return TRUE;)
// The id keeps its full pointer width, so a pointer used as a timer id arrives whole.
#define ON_WM_TIMER()                                                          \
    AFX_WM(WM_TIMER, AFX_THIS(pTarget)->OnTimer(static_cast<UINT_PTR>(call.wParam)); return TRUE;)
#define ON_WM_SHOWWINDOW()                                                     \
    AFX_WM(WM_SHOWWINDOW, AFX_THIS(pTarget)->OnShowWindow(static_cast<BOOL>(call.wParam),           \
                                                          static_cast<UINT>(call.lParam)); return TRUE;)
#define ON_WM_ENABLE()                                                         \
    AFX_WM(WM_ENABLE, AFX_THIS(pTarget)->OnEnable(static_cast<BOOL>(call.wParam)); return TRUE;)
// The argument is the window that loses the focus; its handle can be 0 when no window had it.
#define ON_WM_SETFOCUS()                                                       \
    AFX_WM(WM_SETFOCUS, AFX_THIS(pTarget)->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam))); \
           return TRUE;)
// Here the argument is the window that receives the focus, again possibly a zero handle.
#define ON_WM_KILLFOCUS()                                                      \
    AFX_WM(WM_KILLFOCUS, AFX_THIS(pTarget)->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam))); \
           return TRUE;)
// The position is 16 bits wide: 70000 arrives as 4464, so long ranges need the position from the
// scroll info. lParam is 0 when the window's own scroll bar sent the message.
#define ON_WM_HSCROLL()                                                        \
    AFX_WM(WM_HSCROLL, AFX_THIS(pTarget)->OnHScroll(LOWORD(call.wParam), HIWORD(call.wParam),       \
                                                    CWnd::ScrollBarFromHandle(reinterpret_cast<HWND>(call.lParam))); \
           return TRUE;)
#define ON_WM_VSCROLL()                                                        \
    AFX_WM(WM_VSCROLL, AFX_THIS(pTarget)->OnVScroll(LOWORD(call.wParam), HIWORD(call.wParam),       \
                                                    CWnd::ScrollBarFromHandle(reinterpret_cast<HWND>(call.lParam))); \
           return TRUE;)
#define ON_WM_MOUSEMOVE() AFX_WM_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_WM_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_WM_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_WM_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_WM_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_WM_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_WM_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_WM_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_WM_MOUSE(WM_MBUTTONUP, OnMButtonUp)
// Shares the mouse dispatcher, but wParam is a hit-test code here and the point is in screen
// coordinates.
#define ON_WM_NCMOUSEMOVE() AFX_WM_MOUSE(WM_NCMOUSEMOVE, OnNcMouseMove)
// The wheel distance must be read as signed: 0xFF88 is -120, one notch towards the user. The point
// is in screen coordinates, unlike that of the button messages.
#define ON_WM_MOUSEWHEEL()                                                     \
    AFX_WM(WM_MOUSEWHEEL, call.lResult = AFX_THIS(pTarget)->OnMouseWheel(                          \
                              LOWORD(call.wParam), static_cast<short>(HIWORD(call.wParam)),          \
                              AFX_POINT(call.lParam)); return TRUE;)
#define ON_WM_KEYDOWN() AFX_WM_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_WM_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_WM_KEY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_WM_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_GETDLGCODE()                                                     \
    AFX_WM(WM_GETDLGCODE, call.lResult = AFX_THIS(pTarget)->OnGetDlgCode(); return TRUE;)
// A TRUE result stops further processing, which keeps the cursor the handler has set.
#define ON_WM_SETCURSOR()                                                      \
    AFX_WM(WM_SETCURSOR, call.lResult = AFX_THIS(pTarget)->OnSetCursor(                            \
                             CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)), LOWORD(call.lParam), \
                             HIWORD(call.lParam)); return TRUE;)
// The point is in screen coordinates, and the result is an HT* code.
#define ON_WM_NCHITTEST()                                                      \
    AFX_WM(WM_NCHITTEST, call.lResult = AFX_THIS(pTarget)->OnNcHitTest(AFX_POINT(call.lParam)); return TRUE;)
// wParam is passed whole, and the system uses its low four bits: mask with 0xFFF0 before
// comparing, so that 0xF012 is recognised as SC_MOVE (0xF010).
#define ON_WM_SYSCOMMAND()                                                     \
    AFX_WM(WM_SYSCOMMAND, AFX_THIS(pTarget)->OnSysCommand(static_cast<UINT>(call.wParam), call.lParam); \
           return TRUE;)
// A menu asked for by keyboard has an lParam of -1, which arrives as the point (-1, -1).
#define ON_WM_CONTEXTMENU()                                                    \
    AFX_WM(WM_CONTEXTMENU, AFX_THIS(pTarget)->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)), \
                                                            AFX_POINT(call.lParam)); return TRUE;)
// When the argument is FALSE, a TRUE result lets the deactivation go ahead.
#define ON_WM_NCACTIVATE()                                                     \
    AFX_WM(WM_NCACTIVATE, call.lResult = AFX_THIS(pTarget)->OnNcActivate(static_cast<BOOL>(call.wParam)); \
           return TRUE;)
// The low word is the WA_* state and the high word the minimised flag, which is passed last, after
// the other window.
#define ON_WM_ACTIVATE()                                                       \
    AFX_WM(WM_ACTIVATE, AFX_THIS(pTarget)->OnActivate(LOWORD(call.wParam),                         \
                                                      CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam)), \
                                                      static_cast<BOOL>(HIWORD(call.wParam))); return TRUE;)
#define ON_WM_ACTIVATEAPP()                                                    \
    AFX_WM(WM_ACTIVATEAPP, AFX_THIS(pTarget)->OnActivateApp(static_cast<BOOL>(call.wParam),         \
                                                            static_cast<DWORD>(call.lParam)); return TRUE;)
#define ON_WM_QUERYDRAGICON()                                                  \
    AFX_WM(WM_QUERYDRAGICON, call.lResult = reinterpret_cast<LRESULT>(AFX_THIS(pTarget)->OnQueryDragIcon()); \
           return TRUE;)
#define ON_WM_CAPTURECHANGED()                                                 \
    AFX_WM(WM_CAPTURECHANGED, AFX_THIS(pTarget)->OnCaptureChanged(                                  \
                                  CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam))); return TRUE;)
// The record belongs to the sender and should be used just during the call.
#define ON_WM_WINDOWPOSCHANGED()                                               \
    AFX_WM(WM_WINDOWPOSCHANGED, AFX_THIS(pTarget)->OnWindowPosChanged(                              \
                                    reinterpret_cast<WINDOWPOS*>(call.lParam)); return TRUE;)
#define ON_WM_DRAWITEM()                                                       \
    AFX_WM(WM_DRAWITEM, AFX_THIS(pTarget)->OnDrawItem(static_cast<int>(call.wParam),               \
                                                      reinterpret_cast<LPDRAWITEMSTRUCT>(call.lParam)); \
           call.lResult = TRUE; return TRUE;)
// The handler answers by writing the sizes into the record; the TRUE result merely says that it
// was processed.
#define ON_WM_MEASUREITEM()                                                    \
    AFX_WM(WM_MEASUREITEM, AFX_THIS(pTarget)->OnMeasureItem(static_cast<int>(call.wParam),         \
                                                            reinterpret_cast<LPMEASUREITEMSTRUCT>(call.lParam)); \
           call.lResult = TRUE; return TRUE;)
// All WM_CTLCOLOR* messages: HBRUSH OnCtlColor(CDC*, CWnd*, UINT nCtlColor).
#define ON_WM_CTLCOLOR()                                                       \
    AFX_WM(WM_CTLCOLOR, {                                                      \
        AFX_CTLCOLOR* pCtl = static_cast<AFX_CTLCOLOR*>(call.pExtra);          \
        call.lResult = reinterpret_cast<LRESULT>(AFX_THIS(pTarget)->OnCtlColor(                     \
            CDC::FromHandle(pCtl->hDC), CWnd::FromHandle(pCtl->hWnd), pCtl->nCtlType));             \
        return TRUE;                                                           \
    })

// --- Reflected window messages (in the control's map) ---
// HBRUSH CtlColor(CDC*, UINT nCtlColor); NULL lets the parent answer.
#define ON_WM_CTLCOLOR_REFLECT()                                               \
    AFX_WM(WM_REFLECT_BASE + WM_CTLCOLOR, {                                    \
        AFX_CTLCOLOR* pCtl = static_cast<AFX_CTLCOLOR*>(call.pExtra);          \
        HBRUSH hBrush = AFX_THIS(pTarget)->CtlColor(CDC::FromHandle(pCtl->hDC), pCtl->nCtlType);    \
        call.lResult = reinterpret_cast<LRESULT>(hBrush);                      \
        return hBrush != NULL;                                                 \
    })
// No scroll bar argument is passed, as the target is itself the control that scrolled.
#define ON_WM_HSCROLL_REFLECT()                                                \
    AFX_WM(WM_REFLECT_BASE + WM_HSCROLL, AFX_THIS(pTarget)->HScroll(LOWORD(call.wParam), HIWORD(call.wParam)); \
           return TRUE;)
#define ON_WM_VSCROLL_REFLECT()                                                \
    AFX_WM(WM_REFLECT_BASE + WM_VSCROLL, AFX_THIS(pTarget)->VScroll(LOWORD(call.wParam), HIWORD(call.wParam)); \
           return TRUE;)
// The control's id is dropped, since the target is the control to draw; the record still holds it.
#define ON_WM_DRAWITEM_REFLECT()                                               \
    AFX_WM(WM_REFLECT_BASE + WM_DRAWITEM, AFX_THIS(pTarget)->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(call.lParam)); \
           call.lResult = TRUE; return TRUE;)
#define ON_WM_MEASUREITEM_REFLECT()                                            \
    AFX_WM(WM_REFLECT_BASE + WM_MEASUREITEM,                                   \
           AFX_THIS(pTarget)->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(call.lParam));       \
           call.lResult = TRUE; return TRUE;)

// --- Any message: LRESULT fn(WPARAM, LPARAM) ---
#define ON_MESSAGE(message, memberFxn)                                         \
    AFX_WM(message, call.lResult = AFX_THIS(pTarget)->memberFxn(call.wParam, call.lParam); return TRUE;)

// --- Commands (menus, accelerators, and control notifications) ---
#define ON_COMMAND(id, memberFxn)                                              \
    AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, id, AFX_THIS(pTarget)->memberFxn(); return TRUE;)
// BOOL fn(UINT nID): FALSE passes the command on.
#define ON_COMMAND_EX(id, memberFxn)                                           \
    AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, id, return AFX_THIS(pTarget)->memberFxn(call.nID);)
// Both ends are included: with 100 to 104, command 102 calls the handler with 102.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                \
    AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, AFX_THIS(pTarget)->memberFxn(call.nID); return TRUE;)
// One FALSE from the handler passes on just that command; the other ids of the range are
// unaffected.
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                             \
    AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, return AFX_THIS(pTarget)->memberFxn(call.nID);)
// BN_CLICKED and CN_COMMAND are both 0, so a click entry and an ON_COMMAND entry for one id match
// the same calls, and the one listed first wins.
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                 \
    AFX_ENTRY(WM_COMMAND, wNotifyCode, id, id, AFX_THIS(pTarget)->memberFxn(); return TRUE;)
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                   \
    AFX_ENTRY(WM_COMMAND, wNotifyCode, id, idLast, AFX_THIS(pTarget)->memberFxn(call.nID); return TRUE;)
// The id is 0 because the map belongs to the control itself, which needs no id to recognise its
// own notifications.
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                             \
    AFX_ENTRY(WM_REFLECT_BASE + WM_COMMAND, wNotifyCode, 0, 0, AFX_THIS(pTarget)->memberFxn(); return TRUE;)
// BOOL fn(): FALSE lets the parent handle the notification too.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                          \
    AFX_ENTRY(WM_REFLECT_BASE + WM_COMMAND, wNotifyCode, 0, 0, return AFX_THIS(pTarget)->memberFxn();)

// --- Notifications (WM_NOTIFY): void fn(NMHDR*, LRESULT*) ---
#define AFX_NOTIFY_ARGS                                                        \
    static_cast<AFX_NOTIFY*>(call.pExtra)->pNMHDR, static_cast<AFX_NOTIFY*>(call.pExtra)->pResult
// The handler's return value is void; what the control gets back is whatever it writes to
// *pResult.
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                  \
    AFX_ENTRY(WM_NOTIFY, wNotifyCode, id, id, AFX_THIS(pTarget)->memberFxn(AFX_NOTIFY_ARGS); return TRUE;)
// void fn(UINT nID, NMHDR*, LRESULT*)
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                    \
    AFX_ENTRY(WM_NOTIFY, wNotifyCode, id, idLast,                              \
              AFX_THIS(pTarget)->memberFxn(call.nID, AFX_NOTIFY_ARGS); return TRUE;)
// BOOL fn(UINT nID, NMHDR*, LRESULT*)
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                               \
    AFX_ENTRY(WM_NOTIFY, wNotifyCode, id, id, return AFX_THIS(pTarget)->memberFxn(call.nID, AFX_NOTIFY_ARGS);)
// Decides per call: the handler sees the id and can take some controls of the range while
// returning FALSE for others.
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn)                 \
    AFX_ENTRY(WM_NOTIFY, wNotifyCode, id, idLast, return AFX_THIS(pTarget)->memberFxn(call.nID, AFX_NOTIFY_ARGS);)
// Returns TRUE in each case, so the parent isn't offered the notification; use the _EX form to
// share it.
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                              \
    AFX_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, wNotifyCode, 0, 0,                  \
              AFX_THIS(pTarget)->memberFxn(AFX_NOTIFY_ARGS); return TRUE;)
// BOOL fn(NMHDR*, LRESULT*): FALSE lets the parent handle it too.
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                           \
    AFX_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, wNotifyCode, 0, 0, return AFX_THIS(pTarget)->memberFxn(AFX_NOTIFY_ARGS);)

// --- Control notifications by family ---
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
// Buttons send their focus notifications only when they have the BS_NOTIFY style.
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
// Sent for the user's choices, not for SetCurSel. The edit part may still show the old text at
// this point, so read the text by the selected index.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
// Setting a single-line edit's text from code sends this too, so a handler that rewrites the text
// must guard against calling itself again.
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
// Comes before the changed text is drawn, whereas EN_CHANGE comes after.
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
// List boxes send this and the double click only with the LBS_NOTIFY style.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
// Needs the SS_NOTIFY style on the static control, and an id that is its own instead of the shared
// -1.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
