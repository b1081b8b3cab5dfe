// The clipboard of the process, and through a bridge the desktop's.
//
// One table holds the formats the owner set, each with the global memory
// block the clipboard now owns (NULL until a delayed format is rendered by
// WM_RENDERFORMAT). One window at a time has it open. When a presenter
// joins the desktop's clipboard (<platform/desktop_clipboard.h>), text set
// here is offered to the desktop on CloseClipboard, and text another
// program of the desktop holds replaces this table's contents when it is
// asked for: it is newer than anything here.
#include <platform/desktop_clipboard.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// One entry of the table. The table owns the handle and releases it through FreeData when the
// entry is replaced or cleared.
struct CClipFormat {
    UINT m_nFormat;
    HANDLE m_hData;   // NULL: promised, rendered on demand by the owner
};

// The shared state; the functions below take m_mutex before they touch it. The clipboard is open
// for a thread, not a window: m_hOpenWindow may be null while it is open. The order of m_formats
// is the order in which formats were first set and is what EnumClipboardFormats reports.
struct CClipboard {
    std::recursive_mutex m_mutex;   // WM_RENDERFORMAT calls back in
    bool m_bOpen = false;
    std::thread::id m_openThread;
    HWND m_hOpenWindow = nullptr;
    HWND m_hOwner = nullptr;
    // Set by EmptyClipboard. CloseClipboard offers text to the desktop only when it is set, so
    // opening the clipboard just to read leaves the desktop's alone.
    bool m_bEmptiedWhileOpen = false;
    // Above zero while a WM_RENDERFORMAT is being answered, when SetClipboardData is accepted
    // without an open clipboard. It is a count because renderings can nest.
    int m_nRendering = 0;
    std::vector<CClipFormat> m_formats;
    platform::desktop::CDesktopClipboard* m_pDesktop = nullptr;
};

// Never destroyed: a bridge that detaches itself at exit still finds it.
CClipboard& Clip()
{
    static CClipboard* clipboard = new CClipboard;
    return *clipboard;
}

std::thread::id ThisThread()
{
    return std::this_thread::get_id();
}

// CF_BITMAP holds a GDI bitmap; the other formats hold global memory.
bool HoldsGlobalMemory(UINT format) { return format != CF_BITMAP; }

void FreeData(UINT format, HANDLE data)
{
    // A promised format that was never rendered has nothing to free.
    if (!data)
        return;
    if (HoldsGlobalMemory(format))
        GlobalFree(data);
    else
        DeleteObject(data);
}

bool OpenedHere(const CClipboard& clip)
{
    // Any window of the opening thread passes; another thread does not, even while the clipboard
    // is open.
    return clip.m_bOpen && clip.m_openThread == ThisThread();
}

CClipFormat* Find(CClipboard& clip, UINT format)
{
    // The pointer leads into the vector, so it is good only until an entry is added or the table
    // is cleared.
    auto found = std::find_if(clip.m_formats.begin(), clip.m_formats.end(),
                              [format](const CClipFormat& entry) { return entry.m_nFormat == format; });
    return found == clip.m_formats.end() ? nullptr : &*found;
}

void FreeAll(CClipboard& clip)
{
    for (const CClipFormat& entry : clip.m_formats)
        FreeData(entry.m_nFormat, entry.m_hData);
    clip.m_formats.clear();
}

// --- Text between CF_TEXT and the desktop ---

std::string ConvertCodePage(const std::string& text, UINT from, UINT to)
{
    if (text.empty())
        return {};
    // Goes through UTF-16 in two steps, each with one call for the length and one for the
    // conversion. Lengths are passed explicitly, so no terminator is counted. A failed conversion
    // has length 0 and ends as an empty string.
    const int wideCount = MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string wide(static_cast<size_t>(wideCount), u'\0');
    MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()), wide.data(), wideCount);
    const int count = WideCharToMultiByte(to, 0, wide.data(), wideCount, nullptr, 0, nullptr, nullptr);
    std::string converted(static_cast<size_t>(count), '\0');
    WideCharToMultiByte(to, 0, wide.data(), wideCount, converted.data(), count, nullptr, nullptr);
    return converted;
}

std::string TextOfBlock(HANDLE block)
{
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    if (!bytes)
        return {};
    const size_t size = GlobalSize(block);
    // The search for the terminator stops at the end of the block, so a block without one is not
    // read past its size.
    std::string text(bytes, strnlen(bytes, size));
    GlobalUnlock(block);
    return text;
}

std::string DesktopTextFromAnsi(const std::string& ansi)
{
    std::string lines;
    lines.reserve(ansi.size());
    for (size_t i = 0; i < ansi.size(); ++i) {
        // Drops the carriage return of a line end only: "a\r\nb" becomes "a\nb", while a carriage
        // return on its own stays.
        if (ansi[i] == '\r' && i + 1 < ansi.size() && ansi[i + 1] == '\n')
            continue;
        lines += ansi[i];
    }
    return ConvertCodePage(lines, CP_ACP, CP_UTF8);
}

HANDLE AnsiBlockFromDesktopText(const std::string& utf8)
{
    const std::string ansi = ConvertCodePage(utf8, CP_UTF8, CP_ACP);
    std::string lines;
    lines.reserve(ansi.size() + ansi.size() / 16);
    for (size_t i = 0; i < ansi.size(); ++i) {
        // The reverse step: a bare line feed gets a carriage return, and a pair that is already
        // complete is not doubled.
        if (ansi[i] == '\n' && (i == 0 || ansi[i - 1] != '\r'))
            lines += '\r';
        lines += ansi[i];
    }
    // One byte more than the text, for the terminator that CF_TEXT readers rely on; the copy below
    // includes it.
    HANDLE block = GlobalAlloc(GMEM_MOVEABLE, lines.size() + 1);
    if (!block)
        return nullptr;
    char* bytes = static_cast<char*>(GlobalLock(block));
    std::memcpy(bytes, lines.c_str(), lines.size() + 1);
    GlobalUnlock(block);
    return block;
}

bool DesktopHasText(CClipboard& clip)
{
    return clip.m_pDesktop && clip.m_pDesktop->HasForeignText();
}

// The desktop's text, when another program holds some, replaces what this
// table holds; its owner is then no window of ours.
void TakeDesktopText(CClipboard& clip)
{
    // The text is fetched and its block allocated before anything is cleared, so a failure leaves
    // the table as it was.
    std::string utf8;
    if (!DesktopHasText(clip) || !clip.m_pDesktop->FetchText(utf8))
        return;
    HANDLE block = AnsiBlockFromDesktopText(utf8);
    if (!block)
        return;
    // Remembered before the owner is reset. The former owner is told last, when the table already
    // holds the new text.
    const HWND oldOwner = clip.m_hOwner;
    FreeAll(clip);
    clip.m_hOwner = nullptr;
    clip.m_formats.push_back(CClipFormat{CF_TEXT, block});
    if (oldOwner && IsWindow(oldOwner))
        SendMessageA(oldOwner, WM_DESTROYCLIPBOARD, 0, 0);
}

HANDLE Render(CClipboard& clip, UINT format)
{
    CClipFormat* entry = Find(clip, format);
    if (!entry)
        return nullptr;
    // A promise is filled in by its owner, which calls SetClipboardData from inside this message.
    // If the owner is gone or does not answer, the handle stays null and so does the result.
    if (!entry->m_hData && clip.m_hOwner && IsWindow(clip.m_hOwner)) {
        ++clip.m_nRendering;
        SendMessageA(clip.m_hOwner, WM_RENDERFORMAT, format, 0);
        --clip.m_nRendering;
        // Looked up again, because the handler may have added formats and so moved the entries.
        entry = Find(clip, format);
    }
    return entry ? entry->m_hData : nullptr;
}

void OfferToDesktop(CClipboard& clip)
{
    if (!clip.m_pDesktop)
        return;
    // A text that was only promised is rendered now, since the desktop is handed the text itself.
    // Without any text an empty string is passed.
    HANDLE text = Render(clip, CF_TEXT);
    clip.m_pDesktop->OfferText(text ? DesktopTextFromAnsi(TextOfBlock(text)) : std::string());
}

} // namespace

namespace platform::desktop {

void SetDesktopClipboard(CDesktopClipboard* clipboard)
{
    CClipboard& clip = Clip();
    std::lock_guard lock(clip.m_mutex);
    // The bridge is not owned here; null detaches it, and the table then works on its own.
    clip.m_pDesktop = clipboard;
}

} // namespace platform::desktop

extern "C" {

BOOL WINAPI OpenClipboard(HWND newOwner)
{
    if (newOwner && !IsWindow(newOwner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    CClipboard& clip = Clip();
    std::lock_guard lock(clip.m_mutex);
    // The thread that has the clipboard open may open it again. That replaces the window but keeps
    // the emptied flag, so a pending offer to the desktop is not lost.
    if (clip.m_bOpen && !OpenedHere(clip)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!clip.m_bOpen)
        clip.m_bEmptiedWhileOpen = false;
    clip.m_bOpen = true;
    clip.m_openThread = ThisThread();
    clip.m_hOpenWindow = newOwner;
    return TRUE;
}

BOOL WINAPI CloseClipboard()
{
    CClipboard& clip = Clip();
    std::lock_guard lock(clip.m_mutex);
    if (!OpenedHere(clip)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    // Done while the clipboard still counts as open, because rendering a promise may call back
    // into these functions.
    if (clip.m_bEmptiedWhileOpen)
        OfferToDesktop(clip);
    clip.m_bOpen = false;
    clip.m_openThread = {};
    clip.m_hOpenWindow = nullptr;
    clip.m_bEmptiedWhileOpen = false;
    return TRUE;
}

BOOL WINAPI EmptyClipboard()
{
    CClipboard& clip = Clip();
    std::lock_guard lock(clip.m_mutex);
    if (!OpenedHere(clip)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    const HWND oldOwner = clip.m_hOwner;
    // The old owner is told before its data is freed and while it is still the owner.
    if (oldOwner && IsWindow(oldOwner))
        SendMessageA(oldOwner, WM_DESTROYCLIPBOARD, 0, 0);
    FreeAll(clip);
    // The window given to OpenClipboard becomes the owner. If that was null there is none, and a
    // promised format cannot be rendered later.
    clip.m_hOwner = clip.m_hOpenWindow;
    clip.m_bEmptiedWhileOpen = true;
    return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT format, HANDLE data)
{
    CClipboard& clip = Clip();
    std::lock_guard lock(clip.m_mutex);
    // The owner answering WM_RENDERFORMAT sets its data without opening.
    if (!OpenedHere(clip) && clip.m_nRendering == 0) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    if (format == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Refuses a handle that is no global memory block before the table takes it over; the table
    // frees what it holds with GlobalFree. After a refusal the caller still owns the handle.
    if (data && HoldsGlobalMemory(format) && GlobalFlags(data) == GMEM_INVALID_HANDLE)
        return nullptr;
    if (CClipFormat* entry = Find(clip, format)) {
        // Setting the same handle again must not free it, as the entry goes on using it.
        if (entry->m_hData != data)
            FreeData(format, entry->m_hData);
        entry->m_hData = data;
    } else {
        clip.m_formats.push_back(CClipFormat{format, data});
    }
    // A promise (NULL) is answered with NULL, as the platform does.
    return data;
}

HANDLE WINAPI GetClipboardData(UINT format)
{
    CClipboard& clip = Clip();
    std::lock_guard lock(clip.m_mutex);
    if (!OpenedHere(clip)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    // Comes before the lookup, so foreign text replaces older contents. The returned handle still
    // belongs to the table, and the caller must not free it.
    TakeDesktopText(clip);
    return Render(clip, format);
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format)
{
    CClipboard& clip = Clip();
    std::lock_guard lock(clip.m_mutex);
    if (format == CF_TEXT && DesktopHasText(clip))
        return TRUE;
    // A promised format counts as available and is not rendered for this. The clipboard need not
    // be open.
    return Find(clip, format) != nullptr;
}

int WINAPI CountClipboardFormats()
{
    CClipboard& clip = Clip();
    std::lock_guard lock(clip.m_mutex);
    // Taking over the desktop's text leaves CF_TEXT as the sole entry, so the answer is 1 even
    // before that has happened.
    if (DesktopHasText(clip))
        return 1;
    return static_cast<int>(clip.m_formats.size());
}

UINT WINAPI EnumClipboardFormats(UINT format)
{
    CClipboard& clip = Clip();
    std::lock_guard lock(clip.m_mutex);
    if (!OpenedHere(clip)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return 0;
    }
    TakeDesktopText(clip);
    // Zero means both the end of the list and a failure; a cleared error code lets the caller tell
    // them apart.
    SetLastError(NO_ERROR);
    if (format == 0)
        return clip.m_formats.empty() ? 0 : clip.m_formats.front().m_nFormat;
    // With CF_TEXT and then CF_BITMAP in the table, 0 gives CF_TEXT, CF_TEXT gives CF_BITMAP, and
    // CF_BITMAP gives 0. A format that is not in the table also gives 0.
    for (size_t i = 0; i + 1 < clip.m_formats.size(); ++i) {
        if (clip.m_formats[i].m_nFormat == format)
            return clip.m_formats[i + 1].m_nFormat;
    }
    return 0;
}

HWND WINAPI GetClipboardOwner()
{
    CClipboard& clip = Clip();
    std::lock_guard lock(clip.m_mutex);
    // Text held by another program has no owner window here, even if the table still names one.
    if (DesktopHasText(clip))
        return nullptr;
    return clip.m_hOwner && IsWindow(clip.m_hOwner) ? clip.m_hOwner : nullptr;
}

HWND WINAPI GetOpenClipboardWindow()
{
    CClipboard& clip = Clip();
    std::lock_guard lock(clip.m_mutex);
    // Null does not prove that the clipboard is closed: it may have been opened without a window.
    return clip.m_bOpen ? clip.m_hOpenWindow : nullptr;
}

} // extern "C"
