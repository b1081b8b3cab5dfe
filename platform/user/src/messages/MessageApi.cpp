// Sending, posting and reading messages.
#include "input/CInputState.h"
#include "messages/CMessagePump.h"
#include "messages/CMessageQueue.h"
#include "window/CWindowManager.h"
#include "input/KeyboardLayout.h"

#include <mutex>
#include <strings.h>
#include <string>
#include <unordered_map>

using namespace platform::user;

namespace {

bool IsBroadcast(HWND window)
{
    return window == HWND_BROADCAST;
}

// A window filter of GetMessageA/PeekMessageA: none, -1 (thread messages
// only) or a live window; anything else fails with the platform's error.
bool IsFilterWindow(HWND window)
{
    // The value -1 is tested ahead of IsWindow because it is a filter code, not a live handle, and
    // would otherwise be refused.
    if (!window || window == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)) || IsWindow(window))
        return true;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

// Returns handles, not pointers: a window procedure reached during a broadcast can destroy or
// create top-level windows, so callers look each handle up again just before using it.
std::vector<HWND> TopLevelHandles()
{
    std::vector<HWND> handles;
    for (CWindow* window : CWindowManager::Instance().Desktop().m_apChildren)
        handles.push_back(window->m_hWnd);
    return handles;
}

// Builds the message with the current time and cursor position, then picks the queue: the window's
// thread if there is a window, the calling thread for a null handle. Fails with the error set when
// the window is unknown or the thread has no queue.
BOOL PostTo(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg{};
    msg.hwnd = handle;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    GetCursorPos(&msg.pt);
    DWORD threadId = CurrentThreadId();
    if (handle) {
        std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
        if (!window)
            return FALSE;
        // A thread id of 0 names no owner; the message then stays with the calling thread.
        if (window->m_dwThreadId)
            threadId = window->m_dwThreadId;
    }
    // The caller's own queue is fetched through ForCurrentThread; for another thread a missing
    // queue is an error, since nobody there would read the message.
    std::shared_ptr<CMessageQueue> queue =
        threadId == CurrentThreadId() ? CMessageQueue::ForCurrentThread() : CMessageQueue::ForThread(threadId);
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    queue->Post(msg);
    return TRUE;
}

} // namespace

extern "C" {

// A broadcast calls the top-level windows one after another, drops their answers and returns 0.
// The shared pointer keeps the window object alive while its procedure runs, even if that
// procedure destroys the window.
LRESULT WINAPI SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsBroadcast(handle)) {
        for (HWND window : TopLevelHandles()) {
            if (std::shared_ptr<CWindow> found = CWindowManager::Instance().Find(window))
                CMessagePump::Send(*found, message, wParam, lParam);
        }
        return 0;
    }
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window)
        return 0;
    return CMessagePump::Send(*window, message, wParam, lParam);
}

// The limit holds for each window of another thread; a window of this
// thread is called directly, as SendMessageA does.
LRESULT WINAPI SendMessageTimeoutA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, UINT,
                                   UINT timeoutMilliseconds, DWORD_PTR* result)
{
    if (IsBroadcast(handle)) {
        // The limit starts afresh for each window: with 1000 ms and three silent windows of other
        // threads the call can take about three seconds. A window that does not answer does not
        // stop the rest.
        for (HWND window : TopLevelHandles()) {
            if (std::shared_ptr<CWindow> found = CWindowManager::Instance().Find(window))
                CMessagePump::SendWithin(*found, message, wParam, lParam, timeoutMilliseconds);
        }
        return TRUE;
    }
    std::shared_ptr<CWindow> window = CWindowManager::Instance().FindOrFail(handle);
    if (!window)
        return 0;
    const std::optional<LRESULT> answer = CMessagePump::SendWithin(*window, message, wParam, lParam, timeoutMilliseconds);
    // An empty optional means that no answer came in time. An answer of 0 is still an answer, so
    // success is told by the return value and the answer goes through `result`.
    if (!answer) {
        SetLastError(ERROR_TIMEOUT);
        return 0;
    }
    if (result)
        *result = static_cast<DWORD_PTR>(*answer);
    return TRUE;
}

BOOL WINAPI SendNotifyMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null pointer has two meanings here, broadcast or failed lookup; the next test separates
    // them, and FindOrFail is not asked about the broadcast handle.
    std::shared_ptr<CWindow> window = IsBroadcast(handle) ? nullptr : CWindowManager::Instance().FindOrFail(handle);
    if (!window && !IsBroadcast(handle))
        return FALSE;
    // Another thread's window gets it posted, so the caller does not wait.
    if (window && window->m_dwThreadId && window->m_dwThreadId != CurrentThreadId())
        return PostTo(handle, message, wParam, lParam);
    SendMessageA(handle, message, wParam, lParam);
    return TRUE;
}

BOOL WINAPI PostMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsBroadcast(handle)) {
        // Posts that fail, say because a window went away after the list was taken, do not change
        // the result of a broadcast.
        for (HWND window : TopLevelHandles())
            PostTo(window, message, wParam, lParam);
        return TRUE;
    }
    return PostTo(handle, message, wParam, lParam);
}

BOOL WINAPI PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<CMessageQueue> queue =
        threadId == CurrentThreadId() ? CMessageQueue::ForCurrentThread() : CMessageQueue::ForThread(threadId);
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    MSG msg{};
    // hwnd stays null, which makes this a thread message: no window is tied to it, and a filter of
    // -1 selects it.
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    queue->Post(msg);
    return TRUE;
}

void WINAPI PostQuitMessage(int exitCode)
{
    CMessageQueue::ForCurrentThread()->PostQuit(exitCode);
}

// Has three results: FALSE for WM_QUIT, TRUE for other messages and -1 for bad arguments. As -1
// counts as true in a plain loop condition, callers have to test for it separately.
BOOL WINAPI GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax)
{
    if (!message) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (!IsFilterWindow(window))
        return -1;
    CMessagePump::Get(*message, window, filterMin, filterMax);
    return message->message == WM_QUIT ? FALSE : TRUE;
}

// A bad argument gives FALSE just as an empty queue does; the last error tells them apart.
BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!message) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!IsFilterWindow(window))
        return FALSE;
    return CMessagePump::Peek(*message, window, filterMin, filterMax, removeFlags) ? TRUE : FALSE;
}

BOOL WINAPI WaitMessage()
{
    // Idle tasks run before the thread sleeps, and work is looked for again after each run or
    // wake-up, because a task may have produced a message and a wake-up need not bring one.
    while (!CMessagePump::HasWork()) {
        if (CMessagePump::RunIdleTasks())
            continue;
        CMessagePump::WaitForMessage();
    }
    return TRUE;
}

DWORD WINAPI GetQueueStatus(UINT flags)
{
    MSG msg{};
    DWORD status = 0;
    if (CMessageQueue::ForCurrentThread()->HasPosted())
        status |= QS_POSTMESSAGE;
    auto waiting = [&](UINT first, UINT last) {
        // Peeks without removing, so asking for the status leaves the queue as it was. Quit is
        // kept from passing the filters; otherwise a pending WM_QUIT would be counted as key,
        // mouse, paint and timer input.
        return CMessagePump::Peek(msg, nullptr, first, last, PM_NOREMOVE, /*quitThroughFilters=*/false);
    };
    if (waiting(WM_KEYFIRST, WM_KEYLAST))
        status |= QS_KEY;
    if (waiting(WM_MOUSEFIRST, WM_MOUSELAST))
        status |= QS_MOUSE;
    if (waiting(WM_PAINT, WM_PAINT))
        status |= QS_PAINT;
    if (waiting(WM_TIMER, WM_TIMER))
        status |= QS_TIMER;
    // Both words carry the same bits, those present now and asked for: a due timer with QS_TIMER
    // (0x10) in `flags` gives 0x00100010.
    return (status & flags) << 16 | (status & flags);
}

BOOL WINAPI InSendMessage()
{
    return CMessageQueue::InCrossThreadSend() ? TRUE : FALSE;
}

// Lets the sending thread go on with `result` while this one keeps working
// on its message.
BOOL WINAPI ReplyMessage(LRESULT result)
{
    return CMessageQueue::ReplyToCurrentSend(result) ? TRUE : FALSE;
}

DWORD WINAPI GetMessagePos()
{
    const POINT point = CMessageQueue::ForCurrentThread()->m_ptLastMessage;
    // Coordinates are packed as signed 16-bit halves, so points left of or above the origin
    // survive: (-5, 10) becomes 0x000AFFFB.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(static_cast<SHORT>(point.x)),
                                       static_cast<WORD>(static_cast<SHORT>(point.y))));
}

LONG WINAPI GetMessageTime()
{
    return static_cast<LONG>(CMessageQueue::ForCurrentThread()->m_dwLastMessageTime);
}

LPARAM WINAPI GetMessageExtraInfo()
{
    return 0;
}

BOOL WINAPI TranslateMessage(const MSG* message)
{
    if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN))
        return FALSE;
    const char character = platform::user::CharacterForKey(static_cast<BYTE>(message->wParam));
    if (!character)
        return FALSE;
    // The copy keeps the window, time and lParam of the key message. It is posted, so the
    // character is read from the queue after the key-down has been handed out.
    MSG translated = *message;
    translated.message = message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // The cast through BYTE stops sign extension: a character 0xE9 gives wParam 0xE9, not a huge
    // value.
    translated.wParam = static_cast<BYTE>(character);
    CMessageQueue::ForCurrentThread()->Post(translated);
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* message)
{
    if (!message) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return CMessagePump::Dispatch(*message);
}

// The same name always gives the same number, in the platform's range.
UINT WINAPI RegisterWindowMessageA(LPCSTR name)
{
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    static std::mutex mutex;
    static std::unordered_map<std::string, UINT> messages;
    // Lower-casing makes names that differ just in case share a number.
    std::string key = name;
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::lock_guard lock(mutex);
    // emplace leaves an existing entry alone and returns it. The size is read before the
    // insertion, so the first name gets 0xC000 and the second 0xC001; numbers stay unique because
    // entries are not erased. The lock covers both steps.
    auto [entry, added] = messages.emplace(key, 0xC000u + static_cast<UINT>(messages.size()));
    return entry->second;
}

} // extern "C"
