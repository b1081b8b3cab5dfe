/*
 * Keeps the text, a format index per character and a paragraph format per line in step while text
 * is replaced and formats are applied. Edits change the text first and find the line starts again
 * last, from the line breaks in the finished text. Character formats sit in a shared table, and a
 * change points characters at another entry instead of altering one that others use. What a
 * character shows is worked out on reading, by laying its own format over the default.
 */
#include "CRichText.h"

#include <algorithm>
#include <cstring>

namespace platform::richedit {

// --- Formats ---

CCharFormat CCharFormat::With(const CCharFormat& change) const
{
    CCharFormat result = *this;
    constexpr DWORD EFFECT_BITS = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK;
    const DWORD effects = change.m_dwMask & EFFECT_BITS;   // CFM_BOLD and CFE_BOLD share their bit, and so on
    result.m_dwEffects = (result.m_dwEffects & ~effects) | (change.m_dwEffects & effects);
    if (change.m_dwMask & CFM_COLOR) {
        result.m_crColour = change.m_crColour;
        // The auto colour bit travels with CFM_COLOR, so setting a colour without CFE_AUTOCOLOR
        // switches auto colour off.
        result.m_dwEffects = (result.m_dwEffects & ~CFE_AUTOCOLOR) | (change.m_dwEffects & CFE_AUTOCOLOR);
    }
    if (change.m_dwMask & CFM_SIZE)
        result.m_nHeightTwips = change.m_nHeightTwips;
    if (change.m_dwMask & CFM_FACE)
        result.m_strFace = change.m_strFace;
    // Masks add up: an attribute stays set even when its effect is off, so text with bold switched
    // off stays plain over a bold default.
    result.m_dwMask |= change.m_dwMask;
    return result;
}

CCharFormat CCharFormat::FromRecord(const CHARFORMATA& record)
{
    CCharFormat format;
    // Mask bits for attributes not kept here are dropped. The fields below are copied whether or
    // not the mask names them, since With takes only the masked ones.
    format.m_dwMask = record.dwMask & (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK
                                       | CFM_COLOR | CFM_SIZE | CFM_FACE);
    format.m_dwEffects = record.dwEffects;
    format.m_crColour = record.crTextColor;
    format.m_nHeightTwips = record.yHeight;
    // A face name may fill the array without a terminator, so the array bounds its length.
    format.m_strFace.assign(record.szFaceName, strnlen(record.szFaceName, sizeof(record.szFaceName)));
    return format;
}

void CCharFormat::ToRecord(CHARFORMATA& record) const
{
    record.dwMask = m_dwMask;
    record.dwEffects = m_dwEffects;
    record.yHeight = m_nHeightTwips;
    record.yOffset = 0;
    record.crTextColor = m_crColour;
    record.bCharSet = DEFAULT_CHARSET;
    record.bPitchAndFamily = 0;
    std::memset(record.szFaceName, 0, sizeof(record.szFaceName));
    // Stopping one byte short of the array leaves the last zero in place as the terminator.
    std::memcpy(record.szFaceName, m_strFace.data(), std::min(m_strFace.size(), sizeof(record.szFaceName) - 1));
}

void CParaFormat::Apply(const PARAFORMAT& record)
{
    if (record.dwMask & PFM_STARTINDENT)
        m_nStartIndentTwips = record.dxStartIndent;
    else if (record.dwMask & PFM_OFFSETINDENT)
        m_nStartIndentTwips += record.dxStartIndent;   // relative to the present indent
    if (record.dwMask & PFM_RIGHTINDENT)
        m_nRightIndentTwips = record.dxRightIndent;
    if (record.dwMask & PFM_OFFSET)
        m_nOffsetTwips = record.dxOffset;
    if ((record.dwMask & PFM_ALIGNMENT) && record.wAlignment >= PFA_LEFT && record.wAlignment <= PFA_CENTER)
        m_nAlignment = record.wAlignment;
    if (record.dwMask & PFM_TABSTOPS) {
        // The clamp keeps the copy inside rgxTabs whatever count the caller gives; a negative
        // count clears the stops.
        const int count = std::clamp<int>(record.cTabCount, 0, MAX_TAB_STOPS);
        m_anTabsTwips.assign(record.rgxTabs, record.rgxTabs + count);
        std::sort(m_anTabsTwips.begin(), m_anTabsTwips.end());
    }
}

void CParaFormat::ToRecord(PARAFORMAT& record) const
{
    record.dwMask = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS;
    record.dxStartIndent = m_nStartIndentTwips;
    record.dxRightIndent = m_nRightIndentTwips;
    record.dxOffset = m_nOffsetTwips;
    record.wAlignment = m_nAlignment;
    // Apply caps the list at MAX_TAB_STOPS, so the copy fits rgxTabs. Entries past the count keep
    // what the caller had there.
    record.cTabCount = static_cast<SHORT>(m_anTabsTwips.size());
    std::copy(m_anTabsTwips.begin(), m_anTabsTwips.end(), record.rgxTabs);
}

// --- Text ---

CRichText::CRichText()
{
    // Entry 0 must be there before any text, because characters without a format of their own
    // point to it.
    m_formats.emplace_back();
    m_defaultFormat.m_dwMask = CFM_COLOR;
    m_defaultFormat.m_dwEffects = CFE_AUTOCOLOR;
    // Even empty text has one line, starting at 0, with its paragraph format.
    Relines();
}

void CRichText::SetText(const std::string& text)
{
    m_strText.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            m_strText += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            continue;
        }
        m_strText += text[i];
    }
    m_anFormatOf.assign(m_strText.size(), 0);
    // Cleared first, so that Relines fills in default formats instead of keeping the old lines'
    // ones.
    m_aParagraphs.clear();
    Relines();
}

LONG CRichText::Replace(LONG from, LONG to, const std::string& text)
{
    from = std::clamp<LONG>(from, 0, Length());
    to = std::clamp<LONG>(to, from, Length());
    // Taken before the arrays change. At position 0 there is no character before, so the new text
    // gets entry 0.
    const uint16_t format = from > 0 ? m_anFormatOf[static_cast<size_t>(from - 1)] : 0;
    std::string clean;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            clean += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            clean += text[i];
        }
    }
    // Paragraph formats follow their lines: the lines the replaced range
    // joined keep the first one's format.
    const int firstLine = LineOf(from);
    // Both lines must be looked up while the line starts still describe the old text.
    const int lastLine = LineOf(to);
    const CParaFormat kept = m_aParagraphs[static_cast<size_t>(firstLine)];
    m_strText.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), clean);
    m_anFormatOf.erase(m_anFormatOf.begin() + from, m_anFormatOf.begin() + to);
    m_anFormatOf.insert(m_anFormatOf.begin() + from, clean.size(), format);
    m_aParagraphs.erase(m_aParagraphs.begin() + firstLine, m_aParagraphs.begin() + lastLine + 1);
    const size_t added = static_cast<size_t>(std::count(clean.begin(), clean.end(), '\n')) + 1;
    m_aParagraphs.insert(m_aParagraphs.begin() + firstLine, added, kept);
    Relines();
    return from + static_cast<LONG>(clean.size());
}

void CRichText::Relines()
{
    m_anLineStarts.assign(1, 0);
    for (size_t i = 0; i < m_strText.size(); ++i) {
        if (m_strText[i] == '\n')
            m_anLineStarts.push_back(static_cast<LONG>(i + 1));
    }
    // After Replace the count already matches and nothing changes here; after SetText this creates
    // all the entries.
    m_aParagraphs.resize(m_anLineStarts.size());
}

LONG CRichText::LineLength(int line) const
{
    const LONG start = LineStart(line);
    // The next line's start less one leaves out the line break; the last line has none and runs to
    // the end of the text.
    const LONG end = line + 1 < LineCount() ? LineStart(line + 1) - 1 : Length();
    return end - start;
}

int CRichText::LineOf(LONG position) const
{
    position = std::clamp<LONG>(position, 0, Length());
    auto after = std::upper_bound(m_anLineStarts.begin(), m_anLineStarts.end(), position);
    return static_cast<int>(after - m_anLineStarts.begin()) - 1;
}

uint16_t CRichText::Intern(const CCharFormat& format)
{
    // Equal formats share one entry, so the table grows with the number of different formats and
    // not with the text.
    auto found = std::find(m_formats.begin(), m_formats.end(), format);
    if (found != m_formats.end())
        return static_cast<uint16_t>(found - m_formats.begin());
    m_formats.push_back(format);
    return static_cast<uint16_t>(m_formats.size() - 1);
}

CCharFormat CRichText::EffectiveFormat(LONG position) const
{
    if (position < 0 || position >= Length())
        return m_defaultFormat;
    return m_defaultFormat.With(OwnFormat(position));
}

void CRichText::ApplyFormat(LONG from, LONG to, const CCharFormat& change)
{
    from = std::clamp<LONG>(from, 0, Length());
    to = std::clamp<LONG>(to, from, Length());
    for (LONG i = from; i < to; ++i) {
        uint16_t& index = m_anFormatOf[static_cast<size_t>(i)];
        // The reference points into the per-character array, so it stays valid when Intern makes
        // the format table grow.
        index = Intern(m_formats[index].With(change));
    }
}

CCharFormat CRichText::CommonFormat(LONG from, LONG to) const
{
    from = std::clamp<LONG>(from, 0, Length());
    to = std::clamp<LONG>(to, from, Length());
    // An empty range reports the character before it, the one whose format typed text would take.
    if (from == to)
        return EffectiveFormat(from > 0 ? from - 1 : from);
    CCharFormat common = EffectiveFormat(from);
    // Starts with every attribute marked as shared; each later character only removes bits. The
    // values stay those of the first character.
    common.m_dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK | CFM_COLOR
        | CFM_SIZE | CFM_FACE;
    for (LONG i = from + 1; i < to; ++i) {
        const CCharFormat other = EffectiveFormat(i);
        const DWORD differing = common.m_dwEffects ^ other.m_dwEffects;
        // Effect and mask bits have the same positions, so the bits that differ can be cleared
        // from the mask directly.
        common.m_dwMask &= ~(differing & (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK));
        if (other.m_crColour != common.m_crColour || ((other.m_dwEffects ^ common.m_dwEffects) & CFE_AUTOCOLOR))
            common.m_dwMask &= ~CFM_COLOR;
        if (other.m_nHeightTwips != common.m_nHeightTwips)
            common.m_dwMask &= ~CFM_SIZE;
        if (other.m_strFace != common.m_strFace)
            common.m_dwMask &= ~CFM_FACE;
    }
    return common;
}

void CRichText::ApplyParagraphFormat(LONG from, LONG to, const PARAFORMAT& record)
{
    if (from > to)
        std::swap(from, to);
    // A selection that ends where a line starts does not take that line.
    const int first = LineOf(from);
    const int last = LineOf(to > from ? to - 1 : to);
    for (int line = first; line <= last; ++line)
        m_aParagraphs[static_cast<size_t>(line)].Apply(record);
}

} // namespace platform::richedit
