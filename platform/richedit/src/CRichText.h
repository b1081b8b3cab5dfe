// The text of a rich edit control with its formats, apart from any window.
// Characters carry a character format that names only the attributes set
// on them; the others come from the default format, so a new default colour
// reaches every character that was not given a colour of its own. Lines are
// the paragraphs between line breaks ('\n'), each with a paragraph format.
#pragma once

#include <richedit.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::richedit {

// Character attributes, with the mask of those that are set.
struct CCharFormat {
    DWORD m_dwMask = 0;       // CFM_* of the attributes this format sets
    DWORD m_dwEffects = 0;    // CFE_* (bold, italic, underline, strike-out, auto colour)
    COLORREF m_crColour = 0;
    LONG m_nHeightTwips = 0;
    std::string m_strFace;

    bool operator==(const CCharFormat&) const = default;
    // This format with the attributes `change` sets laid over it.
    CCharFormat With(const CCharFormat& change) const;
    static CCharFormat FromRecord(const CHARFORMATA& record);
    void ToRecord(CHARFORMATA& record) const;
};

struct CParaFormat {
    LONG m_nStartIndentTwips = 0;
    LONG m_nRightIndentTwips = 0;
    LONG m_nOffsetTwips = 0;
    WORD m_nAlignment = PFA_LEFT;
    std::vector<LONG> m_anTabsTwips;

    bool operator==(const CParaFormat&) const = default;
    void Apply(const PARAFORMAT& record);
    void ToRecord(PARAFORMAT& record) const;
};

class CRichText {
public:
    CRichText();

    const std::string& Text() const { return m_strText; }
    LONG Length() const { return static_cast<LONG>(m_strText.size()); }
    // Replaces all text; "\r\n" and lone "\r" become line breaks. Formats
    // go back to the default.
    void SetText(const std::string& text);
    // Replaces [from, to) with `text`, which takes the format of the
    // character before it. Returns the position after the new text.
    LONG Replace(LONG from, LONG to, const std::string& text);

    // --- Lines ---
    int LineCount() const { return static_cast<int>(m_anLineStarts.size()); }
    LONG LineStart(int line) const { return m_anLineStarts[static_cast<size_t>(line)]; }
    // Characters of the line, without its line break.
    LONG LineLength(int line) const;
    int LineOf(LONG position) const;

    // --- Character formats ---
    const CCharFormat& DefaultFormat() const { return m_defaultFormat; }
    void SetDefaultFormat(const CCharFormat& change) { m_defaultFormat = m_defaultFormat.With(change); }
    // The format a character shows: the default with its own attributes over it.
    CCharFormat EffectiveFormat(LONG position) const;
    const CCharFormat& OwnFormat(LONG position) const { return m_formats[m_anFormatOf[static_cast<size_t>(position)]]; }
    void ApplyFormat(LONG from, LONG to, const CCharFormat& change);
    // The attributes shared by every character of the range (the mask
    // tells which are the same throughout), as EM_GETCHARFORMAT reports.
    CCharFormat CommonFormat(LONG from, LONG to) const;

    // --- Paragraph formats ---
    const CParaFormat& ParagraphFormat(int line) const { return m_aParagraphs[static_cast<size_t>(line)]; }
    void ApplyParagraphFormat(LONG from, LONG to, const PARAFORMAT& record);

private:
    void Relines();
    uint16_t Intern(const CCharFormat& format);

    std::string m_strText;
    std::vector<uint16_t> m_anFormatOf;   // per character, into m_formats
    std::vector<CCharFormat> m_formats;   // [0] sets nothing
    CCharFormat m_defaultFormat;
    std::vector<LONG> m_anLineStarts;
    std::vector<CParaFormat> m_aParagraphs;
};

} // namespace platform::richedit
