/*
 * Tests how a language is chosen and how its texts are looked up, cut, unescaped and put into
 * windows and message boxes. A test writes the .lng files it needs into a scratch folder, and
 * Start builds the object on that folder with the file lookup on. The results are then compared
 * with texts from the file or from the resources. Selecting a language also changes the active
 * code page, so SetUp and TearDown set that and the system profile back to known values. The
 * dialog tests add a window and reset the UI harness before and after.
 */
#include <LanguageSupport.h>
#include <LanguageTable.h>

#include <afxwin.h>
#include <platform/path.h>
#include <platform/system.h>
#include <platform/ui_harness.h>
#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// The low 10 bits of an LCID hold the primary language and the bits above them the sublanguage:
// 0x0407 is language 0x07 with sublanguage 1.
constexpr LCID LANGUAGE_ENGLISH = 0x0409;
constexpr LCID LANGUAGE_GERMAN = 0x0407;
constexpr LCID LANGUAGE_POLISH = 0x0415;
constexpr UINT IDD_SETTINGS = 300;

// Each test has a program folder of its own, where it writes the language
// files it needs, and starts on the English code page.
class LanguageSupportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::system::SetProfile(platform::system::SystemProfile::WindowsXp);
        platform::SetActiveCodePage(1252);
        m_strFolder = vantor_test::MakeScratchSubfolder("panel-languages");
    }
    void TearDown() override
    {
        // Selecting Polish makes 1250 the active code page and one test switches to the Windows98
        // profile; either would otherwise reach the next test.
        platform::system::ResetProfile();
        platform::SetActiveCodePage(1252);
    }

    void WriteLanguageFile(const std::string& strName, const std::string& strText) const
    {
        // Binary mode keeps line ends and code page bytes exactly as the test gives them. An
        // existing file of that name is replaced, so a test can change the texts under a living
        // object.
        std::ofstream file(m_strFolder + "/" + strName, std::ios::binary);
        file << strText;
    }

    // A language support object as start-up leaves it: the language chosen
    // and the file lookup switched on.
    CLanguageSupport& Start(LCID lcidLanguage)
    {
        // The new object destroys the one before it, so a reference from an earlier Start must not
        // be used after the next.
        m_pLanguage = std::make_unique<CLanguageSupport>(platform::path::FromHost(m_strFolder).c_str());
        m_pLanguage->SelectLanguage(lcidLanguage);
        m_pLanguage->EnableLanguageFile(TRUE);
        return *m_pLanguage;
    }

    static std::string Text(const CLanguageSupport& language, UINT nID, int nSize = 512)
    {
        std::string strBuffer(static_cast<size_t>(nSize), 'x');
        const BOOL bFound = language.GetString(nID, strBuffer.data(), nSize);
        const std::string strText = strBuffer.c_str();
        return bFound ? strText : (strText.empty() ? "<none>" : "<not emptied: " + strText + ">");
    }

    std::string m_strFolder;
    std::unique_ptr<CLanguageSupport> m_pLanguage;
};

TEST_F(LanguageSupportTest, EveryLanguageOfTheTableFindsItsFileAndCaptions)
{
    struct Case {
        LCID lcid;
        const char* pszFile;
        const char* pszError;
        const char* pszWarning;
    };
    // Sublanguages share a file: 0x0407 and 0x0807 both have primary language 0x07. 0x10407 also
    // masks to 0x07, but 0x0447 masks to 0x47 and falls back to English. The Polish literals are
    // split because a hexadecimal escape swallows every hex digit after it, and the "d" and "e"
    // that follow are such digits.
    const Case cases[] = {
        {0x0406, "Danish.lng", "Fejl", "Advarsel"},
        {0x0407, "German.lng", "Fehler", "Warnung"},
        {0x0807, "German.lng", "Fehler", "Warnung"},
        {0x0C0A, "Spanish.lng", "Error", "Advertencia"},
        {0x040B, "Finnish.lng", "Virhe", "Varoitus"},
        {0x040C, "French.lng", "Erreur", "Avertissement"},
        {0x0410, "Italian.lng", "Errore", "Avviso"},
        {0x0413, "Dutch.lng", "Fout", "Waarschuwing"},
        {0x0414, "Norwegian.lng", "Feil", "Advarsel"},
        {0x0814, "Norwegian.lng", "Feil", "Advarsel"},
        {0x0415, "Polish.lng", "B\xB3\xB9" "d", "Ostrze\xBF" "enie"},
        {0x0416, "Portuguese.lng", "Erro", "Aviso"},
        {0x0816, "Portuguese.lng", "Erro", "Aviso"},
        {0x041D, "Swedish.lng", "Fel", "Varning"},
        {0x0409, "English.lng", "Error", "Warning"},
        {0x0809, "English.lng", "Error", "Warning"},
        {0x0419, "English.lng", "Error", "Warning"}, // Russian has no file
        {0x0000, "English.lng", "Error", "Warning"},
        // Only the low 10 bits are the primary language: a sort order above
        // them does not matter, a primary language past them is not German.
        {0x10407, "German.lng", "Fehler", "Warnung"},
        {0x0447, "English.lng", "Error", "Warning"},
    };
    // One object goes through all the cases, so a file name or caption left over from the previous
    // language would show.
    CLanguageSupport& language = Start(LANGUAGE_ENGLISH);
    const std::string strFolder = platform::path::FromHost(m_strFolder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lcid);
        language.SelectLanguage(c.lcid);
        // The id is kept as given even when its file is a fallback: 0x0419 stays 0x0419 while the
        // file is English.lng.
        EXPECT_EQ(language.GetLanguage(), c.lcid);
        EXPECT_EQ(std::string(language.GetLanguageFile()), strFolder + "\\" + c.pszFile);
        EXPECT_STREQ(language.GetErrorCaption(), c.pszError);
        EXPECT_STREQ(language.GetWarningCaption(), c.pszWarning);
        EXPECT_STREQ(FindLanguageEntry(c.lcid).m_pszFileName, c.pszFile);
    }
}

TEST_F(LanguageSupportTest, SelectingSetsTheThreadLocaleAndItsCodePage)
{
    CLanguageSupport& language = Start(LANGUAGE_POLISH);
    EXPECT_EQ(GetThreadLocale(), LANGUAGE_POLISH);
    EXPECT_EQ(GetACP(), 1250u);
    // The second selection shows that locale and code page follow each change and not just the
    // first one, which Start made.
    language.SelectLanguage(LANGUAGE_GERMAN);
    EXPECT_EQ(GetThreadLocale(), LANGUAGE_GERMAN);
    EXPECT_EQ(GetACP(), 1252u);
}

TEST_F(LanguageSupportTest, WithoutThreadLocalesTheLanguageIsStillChosen)
{
    // The profile has to change before Start, because Start already selects the language.
    platform::system::SetProfile(platform::system::SystemProfile::Windows98);
    WriteLanguageFile("German.lng", "[Strings]\n240=Das Kontrollfeld konnte nicht starten.\n");
    CLanguageSupport& language = Start(LANGUAGE_GERMAN);
    EXPECT_STREQ(language.GetErrorCaption(), "Fehler");
    EXPECT_EQ(Text(language, 240), "Das Kontrollfeld konnte nicht starten.");
}

TEST_F(LanguageSupportTest, TheDefaultProgramFolderIsTheProgramsOwn)
{
    char szPath[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameA(NULL, szPath, sizeof(szPath)), 0u);
    const std::string strPath = szPath;
    // No SelectLanguage call follows, so folder, language and file name all have to come from the
    // default constructor.
    const CLanguageSupport language;
    EXPECT_EQ(std::string(language.GetProgramFolder()), strPath.substr(0, strPath.rfind('\\')));
    // A user locale of 0 is expected to give 1033, which is 0x0409, English.
    const LCID lcidUser = GetUserDefaultLCID() != 0 ? GetUserDefaultLCID() : 1033;
    EXPECT_EQ(language.GetLanguage(), lcidUser);
    EXPECT_EQ(std::string(language.GetLanguageFile()),
              std::string(language.GetProgramFolder()) + "\\" + FindLanguageEntry(lcidUser).m_pszFileName);
}

// The file first (decimal key, then hexadecimal), the string table second.
TEST_F(LanguageSupportTest, LookupTakesTheFileFirstAndTheStringTableSecond)
{
    struct Case {
        const char* pszName;
        const char* pszFile; // NULL: no German.lng
        UINT nID;
        const char* pszExpected;
    };
    // 0xf0 is 240, so both keys name the same text. The decimal key wins even when it stands
    // second in the file, and an empty value counts as missing, which sends the search on to the
    // next place. The framework ids pass the file by: 57344 is 0xE000, yet its "Datei" is not used
    // and the resource text "Open" comes back.
    const Case cases[] = {
        {"decimal key", "[Strings]\n240=Aus der Datei\n", 240, "Aus der Datei"},
        {"hexadecimal key", "[Strings]\n0xf0=Hexadezimal\n", 240, "Hexadezimal"},
        {"decimal key wins", "[Strings]\n0xf0=Hexadezimal\n240=Dezimal\n", 240, "Dezimal"},
        {"empty decimal value", "[Strings]\n240=\n0xf0=Hexadezimal\n", 240, "Hexadezimal"},
        {"keys compare without case", "[strings]\n0xF0=Gross\n", 240, "Gross"},
        {"other section", "[Dialogs]\n240=Anderswo\n", 240, "The control panel could not start."},
        {"neither key", "[Strings]\n241=Lautstärke aus der Datei\n", 240, "The control panel could not start."},
        {"no file", NULL, 240, "The control panel could not start."},
        {"empty file value falls back", "[Strings]\n241=\n", 241, "Lautst\xE4rke"},
        {"German string table", NULL, 241, "Lautst\xE4rke"},
        {"German-only string", NULL, 242, "Nur auf Deutsch"},
        {"nowhere", "[Strings]\n240=x\n", 243, "<none>"},
        {"framework id in the file", "[Strings]\n57344=Datei\n0xe000=Datei\n", 0xE000, "Open"},
        {"framework id without a tip", NULL, 0xE001, "Without a tip"},
        {"framework id nowhere", "[Strings]\n57346=Datei\n", 0xE002, "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The previous case's file has to go first, or the cases without a file would still find
        // it. Removing a file that is not there just fails.
        std::remove((m_strFolder + "/German.lng").c_str());
        if (c.pszFile != NULL)
            WriteLanguageFile("German.lng", c.pszFile);
        EXPECT_EQ(Text(Start(LANGUAGE_GERMAN), c.nID), c.pszExpected);
    }
}

TEST_F(LanguageSupportTest, TheFileIsReadOnlyOnceStartUpEnablesIt)
{
    WriteLanguageFile("German.lng", "[Strings]\n240=Aus der Datei\n");
    CLanguageSupport& language = Start(LANGUAGE_GERMAN);
    // Start has switched the lookup on, so it is switched off again here. The file exists all
    // along, and only the flag decides whether its text or the string table's is returned.
    language.EnableLanguageFile(FALSE);
    EXPECT_EQ(Text(language, 240), "The control panel could not start.");
    language.EnableLanguageFile(TRUE);
    EXPECT_EQ(Text(language, 240), "Aus der Datei");
}

TEST_F(LanguageSupportTest, EnglishWithoutItsFileShowsTheResourceTexts)
{
    CLanguageSupport& language = Start(1033);
    // No English.lng is written, so the texts come from the string table. 241 exists in both
    // languages and gives "Volume" here but "Lautstärke" for German.
    EXPECT_EQ(Text(language, 240), "The control panel could not start.");
    // The string table's German is only the last resort for English.
    EXPECT_EQ(Text(language, 241), "Volume");
    EXPECT_EQ(Text(language, 242), "Nur auf Deutsch");
}

// Escapes are replaced in place: the text keeps its length.
TEST_F(LanguageSupportTest, EscapesBecomeASpaceAndTheirCharacter)
{
    struct Case {
        const char* pszValue;
        const char* pszExpected;
    };
    // A replaced pair becomes a space and one character, so A\nB stays four characters long. In
    // the last case four backslashes are read pair by pair, each pair starting at the backslash
    // the one before left behind: three steps give three spaces and one backslash. The three
    // characters \\n likewise end as two spaces and a line feed.
    const Case cases[] = {
        {"A\\nB", "A \nB"},
        {"A\\tB", "A \tB"},
        {"A\\\\B", "A \\B"},
        {"\\n\\n", " \n \n"},
        {"A\\xB", "A\\xB"},   // not an escape
        {"AB\\", "AB\\"},     // a last backslash has nothing to escape
        {"\\", "\\"},
        {"\\N", "\\N"},       // escapes are lower case
        // The backslash a double backslash leaves is looked at again.
        {"\\\\n", "  \n"},
        {"\\\\\\\\", "   \\"},
    };
    // All values share one file, under keys from 500 upwards; the index i ties each key to its
    // case in both loops.
    std::string strFile = "[Strings]\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        strFile += std::to_string(500 + i) + "=" + cases[i].pszValue + "\n";
    WriteLanguageFile("German.lng", strFile);
    CLanguageSupport& language = Start(LANGUAGE_GERMAN);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].pszValue);
        EXPECT_EQ(Text(language, static_cast<UINT>(500 + i)), cases[i].pszExpected);
    }
}

TEST_F(LanguageSupportTest, TextsAreCutToTheBuffer)
{
    WriteLanguageFile("German.lng", "[Strings]\n240=Aus der Datei\n241=ab\\n\n");
    CLanguageSupport& language = Start(LANGUAGE_GERMAN);
    // The size includes the terminating zero, so 4 leaves room for three characters.
    EXPECT_EQ(Text(language, 240, 4), "Aus");
    EXPECT_EQ(Text(language, 241, 4), "ab\\");  // the cut leaves the escape's backslash alone
    EXPECT_EQ(Text(language, 104, 5), "Cont");
    EXPECT_EQ(Text(language, 0xE000, 3), "Op"); // the tip of "Op", cut before it has one
    EXPECT_EQ(Text(language, 104, 1), "");
    char sz[4] = "abc";
    EXPECT_FALSE(language.GetString(104, sz, 0));
    EXPECT_FALSE(language.GetString(104, NULL, 16));
}

TEST_F(LanguageSupportTest, LoadTextEmptiesTheStringWhenNothingHasTheId)
{
    WriteLanguageFile("German.lng", "[Strings]\n240=Aus der Datei\n");
    CLanguageSupport& language = Start(LANGUAGE_GERMAN);
    CString strText = "old";
    EXPECT_STREQ(language.LoadText(240, strText), "Aus der Datei");
    // The string still holds the text of 240 at this point, so a call that left it alone would
    // fail the check.
    EXPECT_STREQ(language.LoadText(243, strText), "");
    // 600 characters come back as 511, one less than 512 for the terminating zero. The same object
    // picks up the rewritten file without a new Start.
    const std::string strLong(600, 'w');
    WriteLanguageFile("German.lng", "[Strings]\n240=" + strLong + "\n");
    EXPECT_EQ(std::string(language.LoadText(240, strText)), strLong.substr(0, 511));
}

class TranslateWindowTest : public LanguageSupportTest {
protected:
    void SetUp() override
    {
        LanguageSupportTest::SetUp();
        platform::ui::Reset();
    }
    void TearDown() override
    {
        // An assertion may end a test before the dialog exists, hence the check. The window is
        // destroyed before the harness is reset, and the temporary CWnd map is emptied so that no
        // wrapper of a dead handle reaches the next test.
        if (m_dialog.GetSafeHwnd() != NULL)
            m_dialog.DestroyWindow();
        platform::ui::Reset();
        CWnd::DeleteTempMap();
        LanguageSupportTest::TearDown();
    }
    static std::string WindowText(HWND hWnd)
    {
        char sz[256] = {};
        GetWindowTextA(hWnd, sz, sizeof(sz));
        return sz;
    }
    std::string ItemText(int nID) const { return WindowText(::GetDlgItem(m_dialog.GetSafeHwnd(), nID)); }

    CDialog m_dialog;
};

TEST_F(TranslateWindowTest, ADialogTakesItsCaptionAndControlTextsFromTheFile)
{
    WriteLanguageFile("German.lng", "[Strings]\n104=Kontrollfeld\n1001=Pegel\n0x3ea=Stumm\n");
    CLanguageSupport& language = Start(LANGUAGE_GERMAN);
    ASSERT_TRUE(m_dialog.Create(IDD_SETTINGS));
    // Caption id 0 leaves the title alone, and so does 243 further down, which has no text
    // anywhere; 104 is found in the file and replaces it. Controls are looked up under their own
    // ids: 1001 by its decimal key, 1002 by 0x3ea.
    language.TranslateWindow(&m_dialog, 0);
    EXPECT_EQ(WindowText(m_dialog.GetSafeHwnd()), "Settings");
    EXPECT_EQ(ItemText(1001), "Pegel");
    EXPECT_EQ(ItemText(1002), "Stumm");
    EXPECT_EQ(ItemText(1003), "Close"); // not in the file: keeps its resource text
    language.TranslateWindow(&m_dialog, 243);
    EXPECT_EQ(WindowText(m_dialog.GetSafeHwnd()), "Settings");
    language.TranslateWindow(&m_dialog, 104);
    EXPECT_EQ(WindowText(m_dialog.GetSafeHwnd()), "Kontrollfeld");
    // A NULL window has to be tolerated; the test passes if the call simply returns.
    language.TranslateWindow(NULL, 104);
}

// Polish texts are Windows-1250 bytes; they read correctly once the Polish
// locale has made 1250 the active code page.
TEST_F(TranslateWindowTest, PolishTextsReadUnderCodePage1250)
{
    // "Głębokość" and "Wyciszenie dźwięku" in Windows-1250.
    WriteLanguageFile("Polish.lng", "[Strings]\n104=Panel sterowania\n1001=G\xB3\xEA" "boko\x9C\xE6\n"
                                    "1002=Wyciszenie d\x9F" "wi\xEA" "ku\n");
    CLanguageSupport& language = Start(LANGUAGE_POLISH);
    // Everything below depends on this code page, so the test stops here if it is not active.
    ASSERT_EQ(GetACP(), 1250u);
    ASSERT_TRUE(m_dialog.Create(IDD_SETTINGS));
    language.TranslateWindow(&m_dialog, 104);
    const std::string strLevel = ItemText(1001);
    ASSERT_EQ(strLevel, "G\xB3\xEA" "boko\x9C\xE6");
    std::u32string strUnicode;
    // Windows-1250 has one byte per character, so the text converts byte by byte. The unsigned
    // type keeps values above 0x7F from becoming negative.
    for (unsigned char c : strLevel)
        strUnicode += platform::AnsiToUnicode(c);
    EXPECT_EQ(strUnicode, U"Głębokość");
    // Index 12 is the ź: "Wyciszenie" fills 0 to 9, the space is 10 and the "d" is 11.
    EXPECT_EQ(platform::AnsiToUnicode(static_cast<unsigned char>(ItemText(1002)[12])), U'ź');
    // A string-table text is converted into the same code page.
    EXPECT_EQ(Text(language, 250), "G\xB3o\x9Cno\x9C\xE6");
    EXPECT_EQ(platform::AnsiToUnicode(static_cast<unsigned char>(language.GetErrorCaption()[1])), U'ł');
}

TEST_F(LanguageSupportTest, MessageBoxesHaveTheLanguagesCaptionsAndIcons)
{
    WriteLanguageFile("German.lng", "[Strings]\n240=Das Kontrollfeld konnte nicht starten.\n");
    CLanguageSupport& language = Start(LANGUAGE_GERMAN);
    platform::ui::Reset();
    // The hook answers in the user's place, with No for yes/no boxes and OK for the others, so the
    // return value of ShowMessage also depends on the buttons it asked for.
    platform::ui::SetMessageBoxHook([](const platform::ui::MessageBoxRequest& request) {
        return (request.m_nType & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
    });
    struct Case {
        int nKind;
        BOOL bYesNo;
        const char* pszCaption;
        UINT nType;
        int nAnswer;
    };
    // Error and warning bring their own caption and icon and ignore "Eigene". The plain kind and
    // the unknown kind 7 show the caller's caption without an icon. bYesNo alone picks the
    // buttons.
    const Case cases[] = {
        {CLanguageSupport::MESSAGE_ERROR, FALSE, "Fehler", MB_TASKMODAL | MB_OK | MB_ICONHAND, IDOK},
        {CLanguageSupport::MESSAGE_WARNING, TRUE, "Warnung", MB_TASKMODAL | MB_YESNO | MB_ICONEXCLAMATION, IDNO},
        {CLanguageSupport::MESSAGE_PLAIN, TRUE, "Eigene", MB_TASKMODAL | MB_YESNO, IDNO},
        {7, FALSE, "Eigene", MB_TASKMODAL | MB_OK, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nKind);
        // Emptied for each case, so that the count of one and shown[0] refer to this call.
        platform::ui::ClearMessageBoxLog();
        EXPECT_EQ(language.ShowMessage(240, c.nKind, NULL, "Eigene", c.bYesNo), c.nAnswer);
        const auto shown = platform::ui::MessageBoxesShown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].m_strText, "Das Kontrollfeld konnte nicht starten.");
        EXPECT_EQ(shown[0].m_strCaption, c.pszCaption);
        EXPECT_EQ(shown[0].m_nType, c.nType);
    }
    platform::ui::ClearMessageBoxLog();
    language.ShowMessageBox("Direkt", CLanguageSupport::MESSAGE_ERROR, NULL, "Eigene", FALSE);
    ASSERT_EQ(platform::ui::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(platform::ui::MessageBoxesShown()[0].m_strText, "Direkt");
    // The TearDown of this fixture does not touch the UI harness, so the hook and the logged boxes
    // are cleared here.
    platform::ui::SetMessageBoxHook(nullptr);
    platform::ui::Reset();
}

} // namespace
