/*
 * Walks the raw bytes of compiled dialog resources and checks each field against the standard and
 * the extended template layout. Locked finds a resource and returns a reader over its bytes; the
 * tests then read the fields strictly in template order. All reads share one offset, so a skipped
 * or mis-sized field shifts everything after it. Reading past the end yields zeros and sets a
 * flag, which each test checks last.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The program's own resources come from tests/data/test.rsrc.
const HINSTANCE PROGRAM = nullptr;

// Reads a dialog template the way the dialog manager walks it.
class CTemplateReader {
public:
    // Keeps a pointer only and does not own the bytes. With null data and size 0 each read takes
    // the overrun path and never touches the pointer.
    CTemplateReader(const void* data, DWORD size) : m_pBytes(static_cast<const BYTE*>(data)), m_nSize(size) {}

    size_t Offset() const { return m_nAt; }
    bool Overran() const { return m_bOverran; }
    // Rounds the offset up to a multiple of four from the template's start: 5 becomes 8, and 8
    // stays 8.
    void Align() { m_nAt = (m_nAt + 3) & ~size_t(3); }

    // Reads count bytes, at most four, since they are copied into a DWORD. It is zeroed first, so
    // on a little-endian machine a shorter field comes out zero-extended.
    DWORD Read(size_t count)
    {
        // A failed read leaves the offset where it is, and the flag is never reset.
        if (m_nAt + count > m_nSize) {
            m_bOverran = true;
            return 0;
        }
        DWORD value = 0;
        std::memcpy(&value, m_pBytes + m_nAt, count);
        m_nAt += count;
        return value;
    }
    WORD Word() { return static_cast<WORD>(Read(2)); }
    DWORD Dword() { return Read(4); }
    std::u16string Text()
    {
        std::u16string text;
        // Consumes the terminating zero. The loop also ends on truncated data, because a failed
        // read returns 0.
        while (WORD unit = Word())
            text += static_cast<char16_t>(unit);
        return text;
    }
    // An ordinal as "#N", else the text.
    std::u16string TextOrOrdinal()
    {
        // Peeks at the 0xFFFF marker without consuming it, after checking that two bytes are left.
        // The words 0xFFFF and 130 come out as "#130"; an empty field falls through to Text and
        // gives an empty string.
        if (m_nAt + 2 <= m_nSize && m_pBytes[m_nAt] == 0xFF && m_pBytes[m_nAt + 1] == 0xFF) {
            Word();
            std::string number = "#" + std::to_string(Word());
            return std::u16string(number.begin(), number.end());
        }
        return Text();
    }

private:
    const BYTE* m_pBytes;
    DWORD m_nSize;
    size_t m_nAt = 0;
    bool m_bOverran = false;
};

struct CExpectedItem {
    DWORD m_nStyle;
    DWORD m_nExStyle;
    short m_rect[4];
    DWORD m_nId;
    std::u16string m_strClass;
    std::u16string m_strText;
};

CTemplateReader Locked(const char* name, WORD language)
{
    HRSRC found = FindResourceExA(PROGRAM, RT_DIALOG, name, language);
    EXPECT_NE(found, nullptr) << GetLastError();
    const void* data = found ? LockResource(LoadResource(PROGRAM, found)) : nullptr;
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 4, 0u);   // item alignment counts from here
    // A failed lookup gives a reader of size 0, so the test goes on and reports mismatches instead
    // of reading through a null pointer.
    return CTemplateReader(data, data ? SizeofResource(PROGRAM, found) : 0);
}

TEST(DialogResources, TemplateHeaderAndItemsAsThePlatformLaysThemOut)
{
    CTemplateReader dialog = Locked(MAKEINTRESOURCEA(300), 0x407);
    EXPECT_EQ(dialog.Dword(), DWORD(0x80 | 0x40 | WS_POPUP | WS_SYSMENU | WS_CAPTION));   // modal frame, set font
    EXPECT_EQ(dialog.Dword(), DWORD(WS_EX_TOOLWINDOW));
    // The item count, which has to match the number of rows in the table below.
    EXPECT_EQ(dialog.Word(), 7u);
    for (WORD expected : {10, 20, 180, 90})
        EXPECT_EQ(dialog.Word(), expected);
    EXPECT_EQ(dialog.TextOrOrdinal(), u"");   // no menu
    EXPECT_EQ(dialog.TextOrOrdinal(), u"");   // the dialog class
    EXPECT_EQ(dialog.Text(), u"Einstellungen");
    EXPECT_EQ(dialog.Word(), 8u);
    EXPECT_EQ(dialog.Text(), u"Sans");

    const DWORD child = WS_CHILD | WS_VISIBLE;
    const CExpectedItem items[] = {
        {child | WS_GROUP, 0, {5, 5, 40, 8}, 0xFFFF, u"#130", u"Pegel"},
        {child | WS_TABSTOP | 0x80, 0, {50, 5, 60, 12}, 1001, u"#129", u""},   // NOT took the border away
        {child | WS_TABSTOP | 0x03, WS_EX_STATICEDGE, {5, 20, 60, 10}, 1002, u"#128", u"Stumm"},
        {child | 0x10, 0, {5, 34, 100, 6}, 1003, u"VantorMeter", u""},
        {child | WS_TABSTOP | WS_VSCROLL | 0x03, 0, {5, 44, 80, 50}, 1004, u"#133", u""},
        {child | 0x07, 0, {2, 2, 176, 60}, 0xFFFF, u"#128", u"Ausgang"},
        {child | WS_TABSTOP | 0x01, 0, {70, 70, 50, 14}, IDOK, u"#128", u"OK"},
    };
    for (const CExpectedItem& item : items) {
        // Names the item in failure messages. Narrowing each character works because these titles
        // are plain ASCII.
        SCOPED_TRACE(std::string(item.m_strText.begin(), item.m_strText.end()));
        const size_t unaligned = dialog.Offset();
        // Each item starts on a DWORD boundary, while the strings before it can end on any even
        // offset.
        dialog.Align();
        EXPECT_LT(dialog.Offset() - unaligned, 4u);
        EXPECT_EQ(dialog.Dword(), item.m_nStyle);
        EXPECT_EQ(dialog.Dword(), item.m_nExStyle);
        for (short expected : item.m_rect)
            EXPECT_EQ(static_cast<short>(dialog.Word()), expected);
        EXPECT_EQ(dialog.Word(), item.m_nId);
        EXPECT_EQ(dialog.TextOrOrdinal(), item.m_strClass);
        EXPECT_EQ(dialog.TextOrOrdinal(), item.m_strText);
        EXPECT_EQ(dialog.Word(), 0u);   // no creation data
    }
    EXPECT_FALSE(dialog.Overran());
    EXPECT_EQ(FindResourceExA(PROGRAM, RT_DIALOG, MAKEINTRESOURCEA(300), 0x409), nullptr);   // German only
}

TEST(DialogResources, ExtendedTemplateByNameCarriesHelpIdsAndFontDetails)
{
    CTemplateReader dialog = Locked("settings", 0x409);
    // Version 1 followed by 0xFFFF marks the extended form; a standard template starts with its
    // style instead.
    EXPECT_EQ(dialog.Word(), 1u);
    EXPECT_EQ(dialog.Word(), 0xFFFFu);
    EXPECT_EQ(dialog.Dword(), 77u);   // help id
    EXPECT_EQ(dialog.Dword(), 0u);
    EXPECT_EQ(dialog.Dword(), DWORD(WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION | 0x40));   // the default style
    EXPECT_EQ(dialog.Word(), 1u);
    for (WORD expected : {0, 0, 120, 40})
        EXPECT_EQ(dialog.Word(), expected);
    EXPECT_EQ(dialog.TextOrOrdinal(), u"");
    EXPECT_EQ(dialog.TextOrOrdinal(), u"");
    EXPECT_EQ(dialog.Text(), u"\u00DC");
    EXPECT_EQ(dialog.Word(), 9u);
    EXPECT_EQ(dialog.Word(), 700u);
    // Italic and character set take one byte each, so together they keep the following text on a
    // word boundary.
    EXPECT_EQ(dialog.Read(1), 1u);   // italic
    EXPECT_EQ(dialog.Read(1), 0u);   // character set
    EXPECT_EQ(dialog.Text(), u"Mono");

    dialog.Align();
    // Extended items begin with help id, extended style and style, whereas standard items begin
    // with style and then extended style.
    EXPECT_EQ(dialog.Dword(), 5u);   // help id
    EXPECT_EQ(dialog.Dword(), DWORD(WS_EX_CLIENTEDGE));
    EXPECT_EQ(dialog.Dword(), DWORD(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | 0x03));
    for (WORD expected : {1, 2, 3, 4})
        EXPECT_EQ(dialog.Word(), expected);
    // 70000 does not fit into 16 bits, so reading a WORD here would lose part of it and shift all
    // later fields.
    EXPECT_EQ(dialog.Dword(), 70000u);   // a full-width id
    EXPECT_EQ(dialog.TextOrOrdinal(), u"#128");
    EXPECT_EQ(dialog.Text(), u"A");
    EXPECT_EQ(dialog.Word(), 0u);
    EXPECT_FALSE(dialog.Overran());
}

} // namespace
