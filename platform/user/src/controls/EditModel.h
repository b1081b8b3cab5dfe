// The edit control's text and selection, without any idea of how they look.
//
// Positions are byte offsets into the text (the ANSI code pages of the
// platform have one byte per character). A line break is "\r\n" and is
// stepped over whole. The selection runs from the anchor to the caret; the
// caret is where typing happens.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace platform::controls {

class CEditModel {
public:
    static constexpr size_t DEFAULT_LIMIT = 30000;

    const std::string& Text() const { return m_strText; }
    size_t Length() const { return m_strText.size(); }
    size_t Anchor() const { return m_nAnchor; }
    size_t Caret() const { return m_nCaret; }
    size_t SelectionStart() const { return std::min(m_nAnchor, m_nCaret); }
    size_t SelectionEnd() const { return std::max(m_nAnchor, m_nCaret); }
    bool HasSelection() const { return m_nAnchor != m_nCaret; }
    std::string SelectedText() const;

    // Both ends are clamped to the text and never split a line break.
    void Select(size_t anchor, size_t caret);
    void MoveCaret(size_t caret, bool bExtend) { Select(bExtend ? m_nAnchor : caret, caret); }

    // Replaces all text (no limit applies), caret at the start, no undo.
    void SetText(std::string_view text);
    enum class EEdit { Typing, Other };
    // Replaces the selection; as much of `text` as the limit allows goes in.
    // Returns false when nothing changed. `*pbTruncated` tells whether the
    // limit cut the text.
    bool ReplaceSelection(std::string_view text, EEdit kind, bool* pbTruncated = nullptr);
    // Deletes the selection, or the character before/after the caret.
    bool DeleteBackward();
    bool DeleteForward();

    size_t Limit() const { return m_nLimit; }
    void SetLimit(size_t limit) { m_nLimit = limit; }
    bool IsModified() const { return m_bModified; }
    void SetModified(bool bModified) { m_bModified = bModified; }

    // One level of undo, as the platform's edit has: typing in one run is
    // one step; undoing twice redoes.
    bool CanUndo() const { return m_bCanUndo; }
    bool Undo();
    void ForgetUndo() { m_bCanUndo = false; }

    // --- Moving through the text ---
    size_t Previous(size_t pos) const;
    size_t Next(size_t pos) const;
    // Words are runs of characters other than blanks and line breaks, as
    // the platform's default word breaking has them.
    size_t PreviousWordStart(size_t pos) const;
    size_t NextWordStart(size_t pos) const;
    // The word (or run of blanks) around pos: [first, second).
    std::pair<size_t, size_t> WordAround(size_t pos) const;

private:
    size_t Clamp(size_t pos) const;
    void RememberForUndo(EEdit kind);

    std::string m_strText;
    size_t m_nAnchor = 0;
    size_t m_nCaret = 0;
    size_t m_nLimit = DEFAULT_LIMIT;
    bool m_bModified = false;

    std::string m_strUndoText;
    size_t m_nUndoAnchor = 0;
    size_t m_nUndoCaret = 0;
    bool m_bCanUndo = false;
    bool m_bTypingRun = false;   // the last change was typing that ended at the caret
};

} // namespace platform::controls
