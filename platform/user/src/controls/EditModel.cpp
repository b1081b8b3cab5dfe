/*
 * Keeps the text, the selection and one step of undo, without touching a window. Edits go through
 * ReplaceSelection, which applies the limit, saves the old state and leaves the caret after the
 * new text; the two delete methods only widen an empty selection by one step first. Undo swaps the
 * whole text with the saved copy, so calling it again brings the edit back. The caret helpers step
 * over "\r\n" as one unit.
 */
#include "controls/EditModel.h"

#include <algorithm>

namespace platform::controls {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

std::string CEditModel::SelectedText() const
{
    return m_strText.substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

size_t CEditModel::Clamp(size_t pos) const
{
    pos = std::min(pos, m_strText.size());
    // Between '\r' and '\n' is no place for the caret.
    if (pos > 0 && pos < m_strText.size() && m_strText[pos - 1] == '\r' && m_strText[pos] == '\n')
        --pos;
    return pos;
}

void CEditModel::Select(size_t anchor, size_t caret)
{
    m_nAnchor = Clamp(anchor);
    m_nCaret = Clamp(caret);
    // Placing the caret ends the run, so the next typed character saves a new undo state.
    m_bTypingRun = false;
}

// The limit is not applied here, and the undo state is dropped, so this cannot be undone.
void CEditModel::SetText(std::string_view text)
{
    m_strText.assign(text);
    m_nAnchor = m_nCaret = 0;
    m_bCanUndo = false;
    m_bTypingRun = false;
    m_bModified = false;
}

void CEditModel::RememberForUndo(EEdit kind)
{
    // Consecutive typing keeps the state saved before its first character, so one Undo removes the
    // whole run.
    const bool bContinuesRun = kind == EEdit::Typing && m_bTypingRun && !HasSelection();
    if (!bContinuesRun) {
        m_strUndoText = m_strText;
        m_nUndoAnchor = m_nAnchor;
        m_nUndoCaret = m_nCaret;
        m_bCanUndo = true;
    }
}

bool CEditModel::ReplaceSelection(std::string_view text, EEdit kind, bool* pbTruncated)
{
    const size_t start = SelectionStart();
    const size_t removed = SelectionEnd() - start;
    // The comparison comes first because the text may already exceed the limit, and the unsigned
    // subtraction would wrap. With a limit of 10, 8 characters and 3 of them selected, 5 fit.
    const size_t room = m_strText.size() - removed >= m_nLimit ? 0 : m_nLimit - (m_strText.size() - removed);
    std::string_view inserted = text.substr(0, std::min(text.size(), room));
    // A cut between '\r' and '\n' would leave half a line break.
    if (inserted.size() < text.size() && !inserted.empty() && inserted.back() == '\r')
        inserted.remove_suffix(1);
    // Reported before the early return, so the caller hears of a cut even when nothing fitted.
    if (pbTruncated)
        *pbTruncated = inserted.size() < text.size();
    if (removed == 0 && inserted.empty())
        return false;
    // Has to precede the replacement, as it copies the text and selection as they still are.
    RememberForUndo(kind);
    m_strText.replace(start, removed, inserted);
    m_nAnchor = m_nCaret = start + inserted.size();
    m_bModified = true;
    m_bTypingRun = kind == EEdit::Typing;
    return true;
}

bool CEditModel::DeleteBackward()
{
    if (!HasSelection()) {
        if (m_nCaret == 0)
            return false;
        m_nAnchor = Previous(m_nCaret);
    }
    return ReplaceSelection({}, EEdit::Other);
}

bool CEditModel::DeleteForward()
{
    if (!HasSelection()) {
        if (m_nCaret >= m_strText.size())
            return false;
        m_nAnchor = Next(m_nCaret);
    }
    return ReplaceSelection({}, EEdit::Other);
}

bool CEditModel::Undo()
{
    if (!m_bCanUndo)
        return false;
    std::swap(m_strText, m_strUndoText);
    const size_t anchor = m_nAnchor;
    const size_t caret = m_nCaret;
    // The restored text comes back selected, as the platform shows it.
    m_nAnchor = Clamp(std::min(m_nUndoAnchor, m_nUndoCaret));
    // Deleting "bc" from "abcd" saved the selection 1 to 3; undoing it grows the text by 2, so 1
    // to 3 is selected again. When the text shrinks the caret stays at the start, as the unsigned
    // difference would wrap.
    m_nCaret = Clamp(std::min(m_nUndoAnchor, m_nUndoCaret) + (m_strText.size() > m_strUndoText.size()
                                                                  ? m_strText.size() - m_strUndoText.size()
                                                                  : 0));
    m_nUndoAnchor = anchor;
    m_nUndoCaret = caret;
    m_bTypingRun = false;
    m_bModified = true;
    return true;
}

size_t CEditModel::Previous(size_t pos) const
{
    pos = Clamp(pos);
    if (pos == 0)
        return 0;
    if (pos >= 2 && m_strText[pos - 1] == '\n' && m_strText[pos - 2] == '\r')
        return pos - 2;
    return pos - 1;
}

size_t CEditModel::Next(size_t pos) const
{
    pos = Clamp(pos);
    if (pos >= m_strText.size())
        return m_strText.size();
    if (m_strText[pos] == '\r' && pos + 1 < m_strText.size() && m_strText[pos + 1] == '\n')
        return pos + 2;
    return pos + 1;
}

size_t CEditModel::PreviousWordStart(size_t pos) const
{
    pos = Clamp(pos);
    // Line breaks count as blanks here, so the walk passes over them, unlike in NextWordStart.
    while (pos > 0 && IsBlank(m_strText[pos - 1]))
        --pos;
    while (pos > 0 && !IsBlank(m_strText[pos - 1]))
        --pos;
    return pos;
}

size_t CEditModel::NextWordStart(size_t pos) const
{
    pos = Clamp(pos);
    const size_t size = m_strText.size();
    // A line break ends a word and is a stop of its own.
    if (pos < size && (m_strText[pos] == '\r' || m_strText[pos] == '\n'))
        return Next(pos);
    while (pos < size && !IsBlank(m_strText[pos]))
        ++pos;
    while (pos < size && (m_strText[pos] == ' ' || m_strText[pos] == '\t'))
        ++pos;
    return pos;
}

std::pair<size_t, size_t> CEditModel::WordAround(size_t pos) const
{
    pos = Clamp(pos);
    const size_t size = m_strText.size();
    if (size == 0)
        return {0, 0};
    // At the end of the text (or of a line) the word before counts.
    size_t probe = pos;
    if (probe == size || m_strText[probe] == '\r' || m_strText[probe] == '\n')
        probe = probe > 0 ? probe - 1 : 0;
    const bool bBlank = IsBlank(m_strText[probe]);
    // Keeps line breaks out of the range though IsBlank accepts them; a run of blanks is taken
    // like a word, so position 1 in "a  b" gives 1 to 3.
    auto sameKind = [&](size_t i) {
        const char c = m_strText[i];
        return c != '\r' && c != '\n' && IsBlank(c) == bBlank;
    };
    // On an empty line the probe is itself part of a line break, so the range is empty.
    if (!sameKind(probe))
        return {pos, pos};
    size_t first = probe;
    while (first > 0 && sameKind(first - 1))
        --first;
    size_t last = probe + 1;
    while (last < size && sameKind(last))
        ++last;
    return {first, last};
}

} // namespace platform::controls
