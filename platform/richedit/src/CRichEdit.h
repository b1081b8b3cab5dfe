// The rich edit window: messages over CRichText, a selection made with the
// mouse and keys, copying to the clipboard, typing when not read-only, and
// painting line by line with each run's font and colour, the paragraph's
// indents, alignment and tab stops.
#pragma once

#include "CRichText.h"

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace platform::richedit {

class CRichEdit {
public:
    explicit CRichEdit(HWND window) : m_hWnd(window) {}
    ~CRichEdit();
    CRichEdit(const CRichEdit&) = delete;
    CRichEdit& operator=(const CRichEdit&) = delete;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // A piece of one line drawn in one font without a tab inside.
    struct CRun {
        LONG m_nStart;
        LONG m_nEnd;
        int m_nLeft;
        int m_nRight;
    };
    struct CLineLayout {
        int m_nTop = 0;
        int m_nHeight = 0;
        int m_nAscent = 0;
        std::vector<CRun> m_aRuns;
    };

    DWORD Style() const { return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)); }
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    LONG SelectionStart() const { return std::min(m_nAnchor, m_nCaret); }
    LONG SelectionEnd() const { return std::max(m_nAnchor, m_nCaret); }

    // Fonts and measures
    HFONT FontFor(const CCharFormat& format);
    int TwipsToPixels(LONG twips) const;
    void BaseFormatFromFont(HFONT font);

    // Layout
    void Invalidate();
    void Layout();
    const CLineLayout& LineLayout(int line);
    POINT PositionOf(LONG position);
    LONG PositionAt(POINT client);
    RECT TextArea() const;
    int VisibleLines();

    // Selection and editing
    void Select(LONG anchor, LONG caret);
    void MoveCaret(LONG caret, bool extend);
    void EnsureVisible(LONG position);
    void ReplaceSelection(const std::string& text);
    void Copy();
    void Paste();
    bool OnKeyDown(WPARAM key);
    void UpdateCaret();
    void NotifyChange();

    // Drawing
    void Paint(HDC dc);

    HWND m_hWnd;
    CRichText m_text;
    LONG m_nAnchor = 0;
    LONG m_nCaret = 0;
    int m_nFirstLine = 0;
    bool m_bFocused = false;
    bool m_bSelecting = false;
    bool m_bHideSelection = false;
    bool m_bCaretMade = false;
    COLORREF m_crBackground = CLR_INVALID;   // CLR_INVALID: the window colour
    DWORD m_dwEventMask = 0;
    LONG m_nLimit = 32767;
    HFONT m_hFont = nullptr;
    std::map<std::string, HFONT> m_fonts;
    std::vector<CLineLayout> m_aLayout;
    bool m_bLayoutValid = false;
};

} // namespace platform::richedit
