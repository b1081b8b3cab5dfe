// The desktop's clipboard: how a presenter that shows the desktop on a real
// screen (X11) joins the program's clipboard to the one of the desktop
// around it. The window library calls the bridge on the GUI thread; text
// crosses it in UTF-8 with "\n" line ends (the library converts to and from
// CF_TEXT in the active ANSI code page with "\r\n").
#pragma once

#include <string>

namespace platform::desktop {

class CDesktopClipboard {
public:
    virtual ~CDesktopClipboard() = default;
    // The program's clipboard now holds this text: offer it to the other
    // programs of the desktop. Empty text: it holds none; stop offering.
    virtual void OfferText(const std::string& utf8) = 0;
    // True when another program of the desktop holds clipboard text (the
    // program's own offer does not count).
    virtual bool HasForeignText() = 0;
    // Fetches that text, waiting a bounded time for its owner to answer;
    // false when there is none or the owner did not answer.
    virtual bool FetchText(std::string& utf8) = 0;
};

// Joins the bridge to the clipboard (nullptr detaches it). The bridge must
// stay alive until it is detached.
void SetDesktopClipboard(CDesktopClipboard* clipboard);

} // namespace platform::desktop
