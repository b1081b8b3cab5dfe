/*
 * Keeps one process-wide list of message boxes and one optional hook, both guarded by the same
 * mutex. Boxes are added in the order they are reported, and readers get a copy of the list.
 */
#include "dialogs/MessageBoxLog.h"

#include <platform/ui_harness.h>

#include <mutex>
#include <vector>

namespace {

std::mutex g_mutex;
platform::ui::MessageBoxHook g_hook;
std::vector<platform::ui::MessageBoxRequest> g_shown;

} // namespace

namespace platform::user {

void LogMessageBox(HWND box, HWND owner, const std::string& text, const std::string& caption, UINT type)
{
    std::lock_guard lock(g_mutex);
    g_shown.push_back(platform::ui::MessageBoxRequest{box, owner, text, caption, type});
}

int AskMessageBoxHook(HWND box, HWND owner, const std::string& text, const std::string& caption, UINT type)
{
    platform::ui::MessageBoxRequest request{box, owner, text, caption, type};
    platform::ui::MessageBoxHook hook;
    {
        std::lock_guard lock(g_mutex);
        g_shown.push_back(request);
        // The hook is copied under the lock and called after it is released, so it may itself read
        // the log or replace the hook without a deadlock.
        hook = g_hook;
    }
    return hook ? hook(request) : 0;
}

} // namespace platform::user

namespace platform::ui {

void SetMessageBoxHook(MessageBoxHook hook)
{
    std::lock_guard lock(g_mutex);
    g_hook = std::move(hook);
}

std::vector<MessageBoxRequest> MessageBoxesShown()
{
    std::lock_guard lock(g_mutex);
    return g_shown;
}

// Empties the list but leaves the hook installed.
void ClearMessageBoxLog()
{
    std::lock_guard lock(g_mutex);
    g_shown.clear();
}

} // namespace platform::ui
