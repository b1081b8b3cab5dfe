/*
 * Checks that ReadDialogTemplate turns template bytes into a CDialogTemplate, or refuses them with
 * an error text that names the cause. The input comes from compiled resources and from two
 * templates put together byte by byte with CTemplateBuilder. The success tests compare the parsed
 * fields; the failure tests cut or patch the same templates. The patch offsets depend on the exact
 * layout of the hand-built ones, so changing a builder chain means recomputing them.
 */
#include "resources/DialogTemplate.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

using platform::user::CDialogItem;
using platform::user::CDialogTemplate;
using platform::user::CTemplateName;
using platform::user::ReadDialogTemplate;

// The program's own resources come from tests/data/test.rsrc.
const HINSTANCE PROGRAM = nullptr;

using Bytes = std::vector<BYTE>;

// Copies the resource so that tests can cut it freely. A failed lookup is reported and gives an
// empty vector.
Bytes CompiledTemplate(LPCSTR name, WORD language)
{
    HRSRC found = FindResourceExA(PROGRAM, RT_DIALOG, name, language);
    EXPECT_NE(found, nullptr) << GetLastError();
    if (!found)
        return {};
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(PROGRAM, found)));
    return Bytes(data, data + SizeofResource(PROGRAM, found));
}

// The name form that is a number: the flag is set and the text stays empty.
CTemplateName Atom(WORD atom)
{
    return CTemplateName{true, atom, {}};
}

CTemplateName Named(const std::u16string& text)
{
    return CTemplateName{false, 0, text};
}

// Builds templates by hand, for the fields vantor-rc never writes.
struct CTemplateBuilder {
    Bytes m_bytes;

    // Appends the low byte first, so 0x0201 is stored as 01 02. It returns the builder itself so
    // that calls can be chained.
    CTemplateBuilder& Word(WORD value)
    {
        m_bytes.push_back(static_cast<BYTE>(value));
        m_bytes.push_back(static_cast<BYTE>(value >> 8));
        return *this;
    }
    CTemplateBuilder& Dword(DWORD value) { return Word(static_cast<WORD>(value)).Word(static_cast<WORD>(value >> 16)); }
    // Always adds the terminator, so an empty text writes a single zero word, the same as an
    // absent menu or class.
    CTemplateBuilder& Text(const std::u16string& text)
    {
        for (char16_t unit : text)
            Word(unit);
        return Word(0);
    }
    // Counts from the start of the vector, so the template has to begin at byte 0.
    CTemplateBuilder& Align()
    {
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
        return *this;
    }
    // The casts keep the bit pattern of negative values: -5 is written as 0xFFFB.
    CTemplateBuilder& Rect(short x, short y, short cx, short cy)
    {
        return Word(static_cast<WORD>(x)).Word(static_cast<WORD>(y)).Word(static_cast<WORD>(cx)).Word(static_cast<WORD>(cy));
    }
};

// A standard template with a menu by number, a named class, no font, and
// one item with a named class, a title by number and three bytes of data.
Bytes StandardByHand()
{
    CTemplateBuilder b;
    // The style has no DS_SETFONT, so no font fields may follow the title.
    b.Dword(WS_POPUP | WS_CAPTION).Dword(WS_EX_TOPMOST).Word(1).Rect(-5, 6, 100, 50);
    b.Word(0xFFFF).Word(121).Text(u"PanelClass").Text(u"Title");
    b.Align().Dword(WS_CHILD | SS_ICON).Dword(0).Rect(1, 2, 3, 4).Word(42);
    b.Text(u"VantorLamp").Word(0xFFFF).Word(120);
    // The last call returns a reference to b, so the odd third byte is appended to the same
    // vector. The size is 2 for the word itself plus 3 bytes of data.
    b.Word(5).Word(0x0201).m_bytes.push_back(0x03);   // size 5 counts its own word
    return b.m_bytes;
}

// An extended template with a named menu and DS_SHELLFONT.
Bytes ExtendedByHand()
{
    CTemplateBuilder b;
    b.Word(1).Word(0xFFFF).Dword(9).Dword(0).Dword(WS_POPUP | DS_SHELLFONT).Word(1).Rect(0, 0, 60, 30);
    // The two zero words are an empty class and an empty title. Size, weight and the italic and
    // character set bytes come before the face name.
    b.Text(u"MAINMENU").Word(0).Word(0).Word(8).Word(400).Word(0x0100).Text(u"Sans");   // italic 0, character set 1
    b.Align().Dword(3).Dword(WS_EX_CLIENTEDGE).Dword(WS_CHILD).Rect(1, 1, 10, 10).Dword(0x12345678);
    // Here the size word counts the data alone, so 2 covers just the word after it.
    b.Word(0xFFFF).Word(CONTROL_CLASS_EDIT).Text(u"Text").Word(2).Word(0xBEEF);
    return b.m_bytes;
}

// A refused template is reported with the reader's error, and the test goes on with whatever
// dialog holds.
CDialogTemplate Read(const Bytes& bytes)
{
    CDialogTemplate dialog;
    std::string error;
    EXPECT_TRUE(ReadDialogTemplate(bytes.data(), bytes.size(), dialog, error)) << error;
    return dialog;
}

TEST(DialogTemplate, ReadsTheStandardFormCompiledByTheResourceCompiler)
{
    const CDialogTemplate dialog = Read(CompiledTemplate(MAKEINTRESOURCEA(300), 0x407));
    EXPECT_FALSE(dialog.m_bExtended);
    EXPECT_EQ(dialog.m_dwStyle, DWORD(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_SYSMENU | WS_CAPTION));
    EXPECT_EQ(dialog.m_dwExStyle, DWORD(WS_EX_TOOLWINDOW));
    EXPECT_EQ((std::vector<short>{dialog.m_nX, dialog.m_nY, dialog.m_nWidth, dialog.m_nHeight}),
              (std::vector<short>{10, 20, 180, 90}));
    EXPECT_TRUE(dialog.m_menu.IsEmpty());
    EXPECT_TRUE(dialog.m_class.IsEmpty());
    EXPECT_EQ(dialog.m_strCaption, u"Einstellungen");
    EXPECT_TRUE(dialog.m_bHasFont);
    EXPECT_EQ(dialog.m_nPointSize, 8u);
    EXPECT_EQ(dialog.m_strFace, u"Sans");

    const DWORD child = WS_CHILD | WS_VISIBLE;
    // The values run style, extended style, help id, x, y, width, height, id, class, title,
    // creation data. The standard form has no help ids, so the third value is 0 throughout.
    const CDialogItem expected[] = {
        {child | WS_GROUP | SS_LEFT, 0, 0, 5, 5, 40, 8, 0xFFFF, Atom(CONTROL_CLASS_STATIC), Named(u"Pegel"), {}},
        {child | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 50, 5, 60, 12, 1001, Atom(CONTROL_CLASS_EDIT), {}, {}},
        {child | WS_TABSTOP | BS_AUTOCHECKBOX, WS_EX_STATICEDGE, 0, 5, 20, 60, 10, 1002, Atom(CONTROL_CLASS_BUTTON),
         Named(u"Stumm"), {}},
        {child | 0x10, 0, 0, 5, 34, 100, 6, 1003, Named(u"VantorMeter"), {}, {}},
        {child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 5, 44, 80, 50, 1004, Atom(CONTROL_CLASS_COMBOBOX), {}, {}},
        {child | BS_GROUPBOX, 0, 0, 2, 2, 176, 60, 0xFFFF, Atom(CONTROL_CLASS_BUTTON), Named(u"Ausgang"), {}},
        {child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 70, 70, 50, 14, IDOK, Atom(CONTROL_CLASS_BUTTON), Named(u"OK"), {}},
    };
    // Stops here on a wrong count, since the loop would otherwise index past the parsed items.
    ASSERT_EQ(dialog.m_items.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_TRUE(dialog.m_items[i] == expected[i]) << "item " << i + 1;
}

TEST(DialogTemplate, ReadsTheExtendedFormWithHelpIdsWideIdsAndFontDetails)
{
    const CDialogTemplate dialog = Read(CompiledTemplate("settings", 0x409));
    EXPECT_TRUE(dialog.m_bExtended);
    EXPECT_EQ(dialog.m_dwHelpId, 77u);
    // WS_POPUPWINDOW stands for popup, border and system menu together.
    EXPECT_EQ(dialog.m_dwStyle, DWORD(WS_POPUPWINDOW | WS_CAPTION | DS_SETFONT));
    EXPECT_EQ(dialog.m_strCaption, u"\u00DC");
    EXPECT_EQ(dialog.m_nPointSize, 9u);
    EXPECT_EQ(dialog.m_nWeight, 700u);
    EXPECT_TRUE(dialog.m_bItalic);
    EXPECT_EQ(dialog.m_nCharSet, 0u);
    EXPECT_EQ(dialog.m_strFace, u"Mono");
    const CDialogItem expected{WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, WS_EX_CLIENTEDGE, 5, 1, 2,
                               3, 4, 70000, Atom(CONTROL_CLASS_BUTTON), Named(u"A"), {}};
    ASSERT_EQ(dialog.m_items.size(), 1u);
    EXPECT_TRUE(dialog.m_items[0] == expected);
}

TEST(DialogTemplate, ReadsMenusClassesTitleOrdinalsAndCreationData)
{
    const CDialogTemplate standard = Read(StandardByHand());
    EXPECT_EQ(standard.m_menu, Atom(121));
    EXPECT_EQ(standard.m_class, Named(u"PanelClass"));
    EXPECT_EQ(standard.m_strCaption, u"Title");
    EXPECT_FALSE(standard.m_bHasFont);
    EXPECT_EQ(standard.m_nX, -5);
    ASSERT_EQ(standard.m_items.size(), 1u);
    EXPECT_EQ(standard.m_items[0].m_class, Named(u"VantorLamp"));
    EXPECT_EQ(standard.m_items[0].m_title, Atom(120));
    EXPECT_EQ(standard.m_items[0].m_nId, 42u);
    // The stored size of 5 includes its own two bytes, which leaves three bytes of data.
    EXPECT_EQ(standard.m_items[0].m_creationData, (Bytes{0x01, 0x02, 0x03}));

    const CDialogTemplate extended = Read(ExtendedByHand());
    EXPECT_EQ(extended.m_menu, Named(u"MAINMENU"));
    EXPECT_TRUE(extended.m_bHasFont);   // DS_SHELLFONT carries DS_SETFONT
    EXPECT_EQ(extended.m_nWeight, 400u);
    EXPECT_FALSE(extended.m_bItalic);
    EXPECT_EQ(extended.m_nCharSet, 1u);
    ASSERT_EQ(extended.m_items.size(), 1u);
    EXPECT_EQ(extended.m_items[0].m_dwHelpId, 3u);
    EXPECT_EQ(extended.m_items[0].m_nId, 0x12345678u);
    // The word 0xBEEF lies in memory low byte first.
    EXPECT_EQ(extended.m_items[0].m_creationData, (Bytes{0xEF, 0xBE}));   // the extended count excludes itself
}

// Each cut copy sits in a buffer of exactly its size, so a read past it is
// seen by the sanitizer build.
TEST(DialogTemplate, EveryTruncatedTemplateIsRefused)
{
    const Bytes templates[] = {CompiledTemplate(MAKEINTRESOURCEA(300), 0x407), CompiledTemplate("settings", 0x409),
                               StandardByHand(), ExtendedByHand()};
    for (const Bytes& whole : templates) {
        // An empty template would skip the loop below and pass without testing anything.
        ASSERT_FALSE(whole.empty());
        // Tries each length from 0 up to one byte short of the whole, so the cut falls inside each
        // field once.
        for (size_t size = 0; size < whole.size(); ++size) {
            const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(size));
            CDialogTemplate dialog;
            // A marker that shows whether a refused template still changed the caller's object.
            dialog.m_strCaption = u"untouched";
            std::string error;
            EXPECT_FALSE(ReadDialogTemplate(cut.data(), cut.size(), dialog, error)) << size << " of " << whole.size();
            EXPECT_NE(error.find("past the end"), std::string::npos) << error;
            EXPECT_EQ(dialog.m_strCaption, u"untouched");
        }
    }
}

TEST(DialogTemplate, DamagedFieldsAreRefusedWithTheirCause)
{
    struct Case {
        const char* name;
        Bytes bytes;
        const char* error;
    };
    // Takes the bytes by value, so the shared template stays intact for the other cases. The at()
    // call throws if an offset lies outside the data.
    auto patched = [](Bytes bytes, size_t at, std::initializer_list<BYTE> values) {
        for (BYTE value : values)
            bytes.at(at++) = value;
        return bytes;
    };
    const Bytes standard = StandardByHand();
    const Bytes extended = ExtendedByHand();
    const size_t standardData = standard.size() - 5;   // the item's creation-data size word
    // Byte 0 of the extended form is its version, and byte 8 of the standard form is the item
    // count, after two DWORDs. The last 18 bytes of the extended form are the class marker and
    // ordinal (4), "Text" with its terminator (10) and the creation data (4). Zeroing the marker
    // there turns the class into an empty string.
    const Case cases[] = {
        {"unknown extended version", patched(extended, 0, {2, 0}), "unknown version 2"},
        {"more items than the data holds", patched(standard, 8, {3, 0}), "item 2 runs past the end"},
        {"creation data smaller than its size word", patched(standard, standardData, {1, 0}), "smaller than its size field"},
        {"creation data longer than the template", patched(standard, standardData, {9, 0}), "creation data runs past"},
        {"extended item without a class", patched(extended, extended.size() - 18, {0, 0}), "has no class"},
        {"unterminated caption", CTemplateBuilder{}.Dword(0).Dword(0).Word(0).Rect(0, 0, 1, 1).Word(0).Word(0).Word('A').m_bytes,
         "the caption runs past"},
    };
    for (const Case& c : cases) {
        CDialogTemplate dialog;
        std::string error;
        EXPECT_FALSE(ReadDialogTemplate(c.bytes.data(), c.bytes.size(), dialog, error)) << c.name;
        // Looks for a part of the message only, so the wording around it may change.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
    CDialogTemplate dialog;
    std::string error;
    // A null pointer must be refused even when the size claims that there is data.
    EXPECT_FALSE(ReadDialogTemplate(nullptr, 100, dialog, error));
}

} // namespace
