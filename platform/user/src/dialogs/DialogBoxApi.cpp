// CreateDialogParamA, DialogBoxParamA and their in-memory forms, EndDialog,
// and the modal loop.
#include "dialogs/CDialogBuilder.h"
#include "dialogs/CDialogState.h"
#include "dialogs/ModalDialog.h"

#include <optional>

namespace platform::user {

namespace {

// A template in memory carries no size: one from GlobalAlloc is bounded by
// its block; otherwise the caller's template is trusted, as on the platform.
constexpr size_t UNBOUNDED_TEMPLATE = 1 << 20;

// Gives the reader its upper bound without disturbing the caller's last error, which a failed
// lookup of an ordinary pointer could change.
size_t MemoryTemplateSize(const void* data)
{
    const DWORD error = GetLastError();
    HGLOBAL block = GlobalHandle(data);
    SetLastError(error);
    if (!block)
        return UNBOUNDED_TEMPLATE;
    // GlobalLock gives the block's start, which a template must be.
    const void* start = GlobalLock(block);
    GlobalUnlock(block);
    SetLastError(error);
    // A pointer into the middle of a block does not match its start, so it gets the fixed bound of
    // 1048576 bytes instead of the block's size.
    return start == data ? GlobalSize(block) : UNBOUNDED_TEMPLATE;
}

std::optional<CDialogTemplate> ReadTemplate(const void* data, size_t size)
{
    CDialogTemplate dialogTemplate;
    std::string error;
    // Null data is caught here for both the resource and the in-memory path. The reader's error
    // text is dropped; callers see only the last error.
    if (!data || !ReadDialogTemplate(data, size, dialogTemplate, error)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return std::nullopt;
    }
    return dialogTemplate;
}

std::optional<CDialogTemplate> ResourceTemplate(HINSTANCE instance, LPCSTR name)
{
    HRSRC resource = FindResourceA(instance, name, RT_DIALOG);
    if (!resource)
        return std::nullopt;
    HGLOBAL loaded = LoadResource(instance, resource);
    return ReadTemplate(LockResource(loaded), SizeofResource(instance, resource));
}

// A null parent is allowed and means no owner; only a handle that is not a window fails.
bool ParentIsValid(HWND parent)
{
    if (parent && !IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return true;
}

HWND CreateModeless(HINSTANCE instance, const std::optional<CDialogTemplate>& dialogTemplate, HWND parent,
                    DLGPROC procedure, LPARAM initParam)
{
    // The template is tested first, so a failed lookup keeps the last error it set.
    if (!dialogTemplate || !ParentIsValid(parent))
        return nullptr;
    return CDialogBuilder(instance, *dialogTemplate, parent, procedure, initParam).Create(false);
}

// -1 when the dialog cannot be made, 0 for a bad parent, as the platform answers.
INT_PTR RunModal(HINSTANCE instance, const std::optional<CDialogTemplate>& dialogTemplate, HWND parent,
                 DLGPROC procedure, LPARAM initParam)
{
    // Tested before the template: with both bad, the answer is 0 and not -1.
    if (!ParentIsValid(parent))
        return 0;
    if (!dialogTemplate)
        return -1;
    const HWND owner = DialogOwner(parent);
    HWND dialog = CDialogBuilder(instance, *dialogTemplate, owner, procedure, initParam).Create(true);
    if (!dialog)
        return -1;
    return RunModalDialog(dialog, owner);
}

} // namespace

HWND DialogOwner(HWND parent)
{
    // The dialog manager disables whole top-level windows, so a control passed as parent leads to
    // the window that contains it.
    return parent ? GetAncestor(parent, GA_ROOT) : nullptr;
}

// Shows the dialog, disables the owner and pumps messages until EndDialog marks the dialog as
// ended, the window is gone or WM_QUIT arrives. It then restores the owner, destroys the dialog
// and returns the stored result. firstIdle, if given, runs at most once, when the queue is first
// empty and the dialog is about to wait.
INT_PTR RunModalDialog(HWND dialog, HWND owner, const std::function<void()>& firstIdle)
{
    CDialogState* state = CDialogState::Of(dialog);
    if (!state)
        return -1;
    state->m_bModal = true;
    // Only an owner disabled here is recorded, so one that was already disabled stays that way. If
    // the dialog procedure called EndDialog during WM_INITDIALOG, the owner is not touched, the
    // dialog is not shown and the loop does not start.
    if (owner && IsWindowEnabled(owner) && !state->m_bEnded) {
        EnableWindow(owner, FALSE);
        state->m_hDisabledOwner = owner;
    }
    if (!state->m_bEnded && !IsWindowVisible(dialog))
        ShowWindow(dialog, SW_SHOWNORMAL);
    const bool sendIdle = owner && !(GetWindowLongA(dialog, GWL_STYLE) & DS_NOIDLEMSG);
    bool busy = true;      // WM_ENTERIDLE goes to the owner once per run of messages
    bool waited = false;
    std::optional<int> quit;
    // IsWindow comes first because Of returns nullptr for a destroyed handle.
    while (IsWindow(dialog) && !CDialogState::Of(dialog)->m_bEnded) {
        MSG msg{};
        // With the queue empty the steps are WM_ENTERIDLE to the owner, then firstIdle, then a
        // blocking wait. The first two go back to the top of the loop, since their code may have
        // posted messages or ended the dialog.
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (busy && sendIdle && IsWindow(owner)) {
                busy = false;
                SendMessageA(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
                continue;
            }
            if (!waited) {
                waited = true;
                if (firstIdle) {
                    firstIdle();
                    continue;
                }
            }
            // The return value is not needed: WM_QUIT is recognised by its message number below.
            GetMessageA(&msg, nullptr, 0, 0);
        }
        busy = true;
        if (msg.message == WM_QUIT) {
            // The quit message has been taken off the queue, so its code is kept and posted again
            // at the end for the loop outside this one.
            quit = static_cast<int>(msg.wParam);
            break;
        }
        // Keys such as Tab, Return and Escape are handled as dialog navigation; what is not
        // consumed is dispatched as usual.
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    INT_PTR result = 0;
    // EndDialog has normally enabled the owner and cleared the field already. This covers a loop
    // left by WM_QUIT, where the result is still its initial 0. The result is copied out now
    // because destroying the window drops the record.
    if (CDialogState* ended = CDialogState::Find(dialog)) {
        result = ended->m_nResult;
        if (ended->m_hDisabledOwner && IsWindow(ended->m_hDisabledOwner))
            EnableWindow(ended->m_hDisabledOwner, TRUE);
        ended->m_hDisabledOwner = nullptr;
    }
    if (IsWindow(dialog)) {
        // The owner takes the activation back before the dialog goes.
        if (owner && IsWindow(owner) && GetActiveWindow() == dialog)
            SetActiveWindow(owner);
        DestroyWindow(dialog);
    }
    if (quit)
        PostQuitMessage(*quit);
    return result;
}

} // namespace platform::user

using namespace platform::user;

extern "C" {

HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure,
                               LPARAM initParam)
{
    return CreateModeless(instance, ResourceTemplate(instance, templateName), parent, procedure, initParam);
}

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent,
                                       DLGPROC procedure, LPARAM initParam)
{
    return CreateModeless(instance, ReadTemplate(dialogTemplate, MemoryTemplateSize(dialogTemplate)), parent,
                          procedure, initParam);
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure,
                               LPARAM initParam)
{
    return RunModal(instance, ResourceTemplate(instance, templateName), parent, procedure, initParam);
}

INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent,
                                       DLGPROC procedure, LPARAM initParam)
{
    return RunModal(instance, ReadTemplate(dialogTemplate, MemoryTemplateSize(dialogTemplate)), parent, procedure,
                    initParam);
}

// Marks the dialog as ended; a modal loop destroys it once the current
// message returns. The owner is enabled and the dialog hidden at once, so
// the activation goes back to the owner (as the platform does).
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result)
{
    CDialogState* state = CDialogState::Of(dialog);
    if (!state) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Nothing is destroyed here, so the dialog procedure can go on using its window after the
    // call. A modeless dialog is only hidden and still needs DestroyWindow.
    state->m_bEnded = true;
    state->m_nResult = result;
    // The owner is enabled before the dialog is hidden, so that it can take the activation.
    // Clearing the field tells RunModalDialog that nothing is left to enable.
    if (state->m_hDisabledOwner && IsWindow(state->m_hDisabledOwner)) {
        EnableWindow(state->m_hDisabledOwner, TRUE);
        state->m_hDisabledOwner = nullptr;
    }
    if (IsWindowVisible(dialog)) {
        // Read before hiding, as hiding the active window can itself move the activation.
        const bool active = GetActiveWindow() == dialog;
        const HWND owner = GetWindow(dialog, GW_OWNER);
        ShowWindow(dialog, SW_HIDE);
        if (active && owner && IsWindow(owner))
            SetActiveWindow(owner);
    }
    // Wakes a loop that waits.
    PostMessageA(dialog, WM_NULL, 0, 0);
    return TRUE;
}

} // extern "C"
