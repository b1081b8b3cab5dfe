/*
 * Checks CString's value behaviour and the names held by the application object, without a window
 * or a message loop. The string tests build their own local strings and share no state. Several of
 * them carry one string through a chain of edits, so each expected text depends on the lines
 * before it and a step cannot be moved alone. The last test needs a process with no application
 * object alive when it starts.
 */
#include <afxwin.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CString, ConstructionAndValueSemantics)
{
    EXPECT_TRUE(CString().IsEmpty());
    // The cast selects the string constructor for the null pointer, which must give an empty
    // string.
    EXPECT_TRUE(CString(static_cast<LPCSTR>(nullptr)).IsEmpty());
    EXPECT_STREQ(CString("abcdef", 3), "abc");
    EXPECT_STREQ(CString('-', 4), "----");
    CString strOriginal("panel");
    CString strCopy = strOriginal;
    strCopy.SetAt(0, 'P');
    EXPECT_STREQ(strOriginal, "panel"); // copies are independent
    EXPECT_STREQ(strCopy, "Panel");
    EXPECT_EQ(strCopy.GetAt(4), 'l');
    strCopy.Empty();
    EXPECT_EQ(strCopy.GetLength(), 0);
}

TEST(CString, JoiningAndComparing)
{
    CString strPath = "Software";
    strPath += '\\';
    strPath += CString("Korvane");
    EXPECT_STREQ(strPath + "\\" + "Vantor", "Software\\Korvane\\Vantor");
    EXPECT_STREQ("[" + strPath + ']', "[Software\\Korvane]");
    EXPECT_TRUE(strPath == "Software\\Korvane");
    EXPECT_TRUE("Software\\Korvane" == strPath);
    // Operators compare case-sensitively; only CompareNoCase ignores case.
    EXPECT_TRUE(strPath != CString("software\\korvane"));
    EXPECT_EQ(strPath.CompareNoCase("SOFTWARE\\KORVANE"), 0);
    EXPECT_LT(CString("Alpha").Compare("Beta"), 0);
    EXPECT_TRUE(CString("Alpha") < CString("Beta"));
    EXPECT_TRUE(CString("B") > CString("A"));
}

TEST(CString, PartsAndSearchesClampToTheString)
{
    const CString str("Line In");
    // Counts and positions outside the string are clamped. In Mid(-3, 2) the start becomes 0 while
    // the count stays 2, which gives "Li".
    struct Case {
        CString strGot;
        const char* pszExpected;
    } cases[] = {
        {str.Left(4), "Line"}, {str.Left(99), "Line In"}, {str.Left(-1), ""},  {str.Right(2), "In"},
        {str.Right(99), "Line In"}, {str.Mid(5), "In"}, {str.Mid(2, 3), "ne "}, {str.Mid(99), ""},
        {str.Mid(-3, 2), "Li"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.strGot, c.pszExpected);
    EXPECT_EQ(str.Find('n'), 2);
    // The search starts at index 3, past the 'n' at 2, but the result still counts from the start
    // of the string.
    EXPECT_EQ(str.Find('n', 3), 6);
    EXPECT_EQ(str.Find('x'), -1);
    EXPECT_EQ(str.Find("In"), 5);
    EXPECT_EQ(str.Find("In", 6), -1);
    EXPECT_EQ(str.ReverseFind('n'), 6);
    // The earliest position wins, not the order of the set: the space at 4 comes before the 'I' at
    // 5.
    EXPECT_EQ(str.FindOneOf(" I"), 4);
}

TEST(CString, ChangingInPlace)
{
    CString str("  Mixer Page \t\n");
    str.TrimLeft();
    str.TrimRight();
    EXPECT_STREQ(str, "Mixer Page");
    str.MakeUpper();
    EXPECT_STREQ(str, "MIXER PAGE");
    str.MakeLower();
    EXPECT_STREQ(str, "mixer page");
    EXPECT_EQ(str.Replace("e", "EE"), 2);
    EXPECT_STREQ(str, "mixEEr pagEE");
    // An empty search text matches nothing, so the string stays as it was.
    EXPECT_EQ(str.Replace("", "x"), 0);
    EXPECT_EQ(str.Replace(' ', '_'), 1);
    EXPECT_EQ(str.Remove('E'), 4);
    EXPECT_STREQ(str, "mixr_pag");
    // Inserting at 4 gives "mixre_pag"; deleting one character at 5 then removes the underscore.
    str.Insert(4, 'e');
    str.Delete(5, 1);
    EXPECT_STREQ(str, "mixrepag");
    CString strDots("..x..");
    strDots.TrimLeft('.');
    strDots.TrimRight(".");
    EXPECT_STREQ(strDots, "x");
}

TEST(CString, FormatGrowsToAnyLength)
{
    CString str;
    str.Format("%2.1f dB", -4.5);
    EXPECT_STREQ(str, "-4.5 dB");
    const std::string strLong(5000, 'z');
    str.Format("<%s>%d", strLong.c_str(), 7);
    // Two brackets, 5000 letters and one digit make 5003.
    EXPECT_EQ(str.GetLength(), 5003);
    EXPECT_STREQ(str.Right(3), "z>7");
}

TEST(CString, BufferAccessKeepsContentsAndTakesTheNewLength)
{
    CString str("ab");
    char* pBuffer = str.GetBuffer(16);
    EXPECT_STREQ(pBuffer, "ab");
    std::strcpy(pBuffer, "written by C");
    str.ReleaseBuffer();
    EXPECT_STREQ(str, "written by C");
    EXPECT_EQ(str.GetLength(), 12);
    str.GetBuffer(0);
    // An explicit length cuts the 12 characters to 7 without searching for a terminator.
    str.ReleaseBuffer(7);
    EXPECT_STREQ(str, "written");
    // The copy writes no terminator, so the later ReleaseBuffer depends on the one
    // GetBufferSetLength put at index 3.
    std::memcpy(str.GetBufferSetLength(3), "xyz", 3);
    str.ReleaseBuffer();
    EXPECT_STREQ(str, "xyz");
}

TEST(CWinApp, TheApplicationObjectAndItsRegistryNames)
{
    EXPECT_EQ(AfxGetApp(), nullptr);
    {
        CWinApp app("Vantor");
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_EQ(app.m_pszRegistryKey, nullptr);
        app.SetRegistryKey("Korvane");
        EXPECT_STREQ(app.m_pszRegistryKey, "Korvane");
        // The profile name comes from the title given to the constructor.
        EXPECT_STREQ(app.m_pszProfileName, "Vantor");
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
}

} // namespace
