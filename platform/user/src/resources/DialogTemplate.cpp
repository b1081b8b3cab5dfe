/*
 * Turns the packed bytes of a dialog template into a CDialogTemplate, in one forward pass.
 * ReadDialogTemplate tells the two forms apart by the second word, then reads the header, the
 * optional font and the items. The reads share one CByteReader inside CTemplateFields, so each
 * helper must consume exactly its own bytes or later fields shift. Groups of fixed fields are read
 * first and checked once afterwards, and the first failed check writes the error text and ends the
 * reading.
 */
#include "resources/DialogTemplate.h"

#include "resources/CByteReader.h"

#include <algorithm>

namespace platform::user {

namespace {

constexpr WORD EXTENDED_VERSION = 1;
constexpr WORD EXTENDED_SIGNATURE = 0xFFFF;
constexpr WORD NAME_IS_ORDINAL = 0xFFFF;

// The variable-length fields after each fixed head; `what` names the field
// a failure is reported for.
class CTemplateFields {
public:
    // Keeps a reference to the caller's error string, which must outlive this object.
    CTemplateFields(const BYTE* data, size_t size, std::string& error) : m_reader(data, size), m_strError(error) {}

    CByteReader& Reader() { return m_reader; }

    // A menu or class: 0x0000 for none, 0xFFFF and a number, or text.
    bool Name(CTemplateName& name, const std::string& what)
    {
        const WORD first = m_reader.Word();
        if (first == NAME_IS_ORDINAL) {
            name.m_bIsOrdinal = true;
            name.m_nOrdinal = m_reader.Word();
        } else if (first != 0) {
            // The first character is already consumed by the test for 0xFFFF, so it is put back in
            // front of the rest: for "OK", `first` holds 'O' and String() gives "K".
            name.m_strText = std::u16string(1, static_cast<char16_t>(first)) + m_reader.String();
        }
        return Check(what);
    }

    bool Text(std::u16string& text, const std::string& what)
    {
        text = m_reader.String();
        return Check(what);
    }

    // true when the reads so far stayed inside the template.
    bool Check(const std::string& what)
    {
        if (!m_reader.Failed())
            return true;
        m_strError = what + " runs past the end of the template";
        return false;
    }

    bool Fail(const std::string& what)
    {
        m_strError = what;
        return false;
    }

private:
    CByteReader m_reader;
    std::string& m_strError;
};

bool ReadFont(CTemplateFields& fields, CDialogTemplate& dialog)
{
    CByteReader& reader = fields.Reader();
    dialog.m_nPointSize = reader.Word();
    if (dialog.m_bExtended) {
        dialog.m_nWeight = reader.Word();
        dialog.m_bItalic = reader.Byte() != 0;
        dialog.m_nCharSet = reader.Byte();
    }
    return fields.Check("the font") && fields.Text(dialog.m_strFace, "the font's face name");
}

// The fixed head differs between the forms in field order, in the help id and in the width of the
// id; position, class, title and creation data are read by the same steps.
bool ReadItem(CTemplateFields& fields, bool extended, size_t index, CDialogItem& item)
{
    const std::string what = "item " + std::to_string(index + 1);
    CByteReader& reader = fields.Reader();
    // Texts and creation data of any length come before an item, so the padding up to the next
    // 4-byte boundary has to be skipped first.
    reader.Align(4);
    if (extended) {
        item.m_dwHelpId = reader.Dword();
        item.m_dwExStyle = reader.Dword();
        item.m_dwStyle = reader.Dword();
    } else {
        item.m_dwStyle = reader.Dword();
        item.m_dwExStyle = reader.Dword();
    }
    item.m_nX = static_cast<short>(reader.Word());
    item.m_nY = static_cast<short>(reader.Word());
    item.m_nWidth = static_cast<short>(reader.Word());
    item.m_nHeight = static_cast<short>(reader.Word());
    item.m_nId = extended ? reader.Dword() : reader.Word();
    if (!fields.Check(what) || !fields.Name(item.m_class, what + "'s class")
        || !fields.Name(item.m_title, what + "'s title"))
        return false;
    if (!item.m_class.m_bIsOrdinal && item.m_class.m_strText.empty())
        return fields.Fail(what + " has no class");

    // The standard form counts its size word in the size; the extended form
    // counts only the data after it.
    const WORD count = reader.Word();
    if (!fields.Check(what + "'s creation data"))
        return false;
    // A count of 6 means 4 data bytes in the standard form and 6 in the extended one. Zero means
    // no data in both, so it must not have the size word subtracted.
    size_t dataSize = count;
    if (!extended && count != 0) {
        if (count < sizeof(WORD))
            return fields.Fail(what + "'s creation data has a size smaller than its size field");
        dataSize = count - sizeof(WORD);
    }
    const BYTE* data = reader.Take(dataSize);
    if (!fields.Check(what + "'s creation data"))
        return false;
    item.m_creationData.assign(data, data + dataSize);
    return true;
}

} // namespace

bool ReadDialogTemplate(const void* data, size_t size, CDialogTemplate& dialog, std::string& error)
{
    CTemplateFields fields(static_cast<const BYTE*>(data), data ? size : 0, error);
    CByteReader& reader = fields.Reader();
    // Filled in place of `dialog`, which is assigned only after the last item succeeds; that keeps
    // the caller's value intact on failure.
    CDialogTemplate read;

    const WORD version = reader.Word();
    const WORD signature = reader.Word();
    read.m_bExtended = signature == EXTENDED_SIGNATURE;
    if (read.m_bExtended) {
        if (version != EXTENDED_VERSION)
            return fields.Fail("extended template of unknown version " + std::to_string(version));
        read.m_dwHelpId = reader.Dword();
        read.m_dwExStyle = reader.Dword();
        read.m_dwStyle = reader.Dword();
    } else {
        // In the standard form these two words are the halves of the style, low half first: 0x00C0
        // and 0x80C8 give 0x80C800C0.
        read.m_dwStyle = static_cast<DWORD>(version) | static_cast<DWORD>(signature) << 16;
        read.m_dwExStyle = reader.Dword();
    }
    const WORD itemCount = reader.Word();
    // Coordinates are signed 16-bit values, so the word 0xFFF6 becomes -10.
    read.m_nX = static_cast<short>(reader.Word());
    read.m_nY = static_cast<short>(reader.Word());
    read.m_nWidth = static_cast<short>(reader.Word());
    read.m_nHeight = static_cast<short>(reader.Word());
    if (!fields.Check("the header") || !fields.Name(read.m_menu, "the menu") || !fields.Name(read.m_class, "the class")
        || !fields.Text(read.m_strCaption, "the caption"))
        return false;
    // The font fields are present only with this style bit; reading them without it would consume
    // the start of the first item.
    read.m_bHasFont = (read.m_dwStyle & DS_SETFONT) != 0;
    if (read.m_bHasFont && !ReadFont(fields, read))
        return false;

    // Every item takes at least its fixed head, so a count the data cannot
    // hold fails below without reserving for it.
    read.m_items.reserve(std::min<size_t>(itemCount, reader.Remaining() / sizeof(DLGITEMTEMPLATE)));
    // With a count of 65535 and 180 bytes left, room for ten items is reserved and the loop stops
    // at the first item that does not fit.
    for (size_t i = 0; i < itemCount; ++i) {
        CDialogItem item;
        if (!ReadItem(fields, read.m_bExtended, i, item))
            return false;
        read.m_items.push_back(std::move(item));
    }
    dialog = std::move(read);
    return true;
}

} // namespace platform::user
