/*
 * Keeps one heap-allocated state record per window handle, made by the first Of, looked up without
 * creation by Find, and dropped together with its owned font by Forget.
 */
#include "dialogs/CDialogState.h"

#include <memory>
#include <unordered_map>

namespace platform::user {

namespace {

// Dialogs live on the GUI thread that made them; one table serves them all.
std::unordered_map<HWND, std::unique_ptr<CDialogState>>& States()
{
    static std::unordered_map<HWND, std::unique_ptr<CDialogState>> states;
    return states;
}

} // namespace

CDialogState* CDialogState::Of(HWND dialog)
{
    if (!IsWindow(dialog))
        return nullptr;
    // Indexing inserts an empty pointer for a new handle, filled in just below. The returned
    // record keeps its address when later dialogs grow the table.
    std::unique_ptr<CDialogState>& state = States()[dialog];
    if (!state)
        state = std::make_unique<CDialogState>();
    return state.get();
}

CDialogState* CDialogState::Find(HWND dialog)
{
    auto found = States().find(dialog);
    return found == States().end() ? nullptr : found->second.get();
}

void CDialogState::Forget(HWND dialog)
{
    auto found = States().find(dialog);
    if (found == States().end())
        return;
    if (found->second->m_hOwnedFont)
        DeleteObject(found->second->m_hOwnedFont);
    States().erase(found);
}

} // namespace platform::user
