// Where the edit control's text goes: lines (hard breaks, and word wrap in
// a multi-line edit without horizontal scrolling), the x of every position
// and the position under a point. All in text coordinates: x from the
// start of a line before alignment and scrolling, y by line index.
#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <vector>

namespace platform::controls {

struct CEditLine {
    size_t m_nStart;    // first character
    size_t m_nLength;   // characters shown (no line break)
    size_t m_nNext;     // where the next line starts
    int m_nWidth;       // pixels
};

class CEditLayout {
public:
    struct CFormat {
        bool m_bMultiLine = false;
        bool m_bWrap = false;      // wrap words at m_nWidth
        int m_nWidth = 0;          // pixels of the formatting rectangle
        char m_chPassword = 0;     // shown instead of every character when not 0
    };

    // Takes the font's metrics from a DC that has it selected.
    void MeasureFont(HDC dc);
    void Lay(const std::string& text, const CFormat& format);

    int LineHeight() const { return m_nLineHeight; }
    int AverageCharWidth() const { return m_nAverageCharWidth; }
    size_t LineCount() const { return m_vecLines.size(); }
    const CEditLine& Line(size_t index) const { return m_vecLines[index]; }
    const std::vector<CEditLine>& Lines() const { return m_vecLines; }
    // The line a position is on; a position where a wrapped line ends is at
    // the start of the next one.
    size_t LineOf(size_t pos) const;
    // x of a position within its line.
    int XOf(const std::string& text, size_t pos) const;
    // The position on `line` nearest to x.
    size_t PosAt(const std::string& text, size_t line, int x) const;
    // Widest line, pixels.
    int Width() const { return m_nWidestLine; }

    // Width of [start, end) of a line whose first character is at
    // lineStart: tabs step to the next tab stop from there.
    int RunWidth(const std::string& text, size_t lineStart, size_t start, size_t end) const;
    char Shown(char c) const { return m_chPassword ? m_chPassword : c; }
    int CharWidth(char c) const { return m_anWidths[static_cast<unsigned char>(Shown(c))]; }
    int TabWidth() const { return 8 * m_nAverageCharWidth; }
    // The x after character c drawn at x of its line (tabs go to the next stop).
    int Advance(char c, int x) const
    {
        if (c == '\t' && !m_chPassword) {
            const int tab = TabWidth();
            return (x / tab + 1) * tab;
        }
        return x + CharWidth(c);
    }

private:
    void LayHardLine(const std::string& text, size_t start, size_t end, size_t next, const CFormat& format);

    std::array<int, 256> m_anWidths{};
    int m_nLineHeight = 16;
    int m_nAverageCharWidth = 7;
    char m_chPassword = 0;
    std::vector<CEditLine> m_vecLines;
    int m_nWidestLine = 0;
};

} // namespace platform::controls
