/*
 * Checks conversion between code pages 1252, 1250 and UTF-8 and UTF-16, in both directions. The
 * two helpers use the usual pair of calls, first to measure and then to convert, while the length
 * and error rules are tested on the bare functions. The active code page is state that outlasts a
 * test, so the test that switches it also restores it.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Passing the length explicitly keeps a terminator out of the count and the result.
std::u16string ToWide(UINT codePage, const std::string& text)
{
    int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string out(static_cast<size_t>(n), u'\0');
    EXPECT_EQ(n, MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n));
    return out;
}

// Both calls write usedDefault, so the caller sees the converting call's answer. It stays null for
// CP_UTF8, where Windows does not accept it.
std::string ToAnsi(UINT codePage, const std::u16string& text, BOOL* usedDefault = nullptr)
{
    int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                usedDefault);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                        usedDefault);
    return out;
}

TEST(CodePage, KnownCharactersRoundTrip)
{
    struct Case {
        UINT codePage;
        unsigned char byte;
        char16_t unicode;
    };
    // 0x81 has no character in 1252 and still round-trips, as U+0081.
    const Case cases[] = {
        {1252, 0x80, u'\u20AC'}, {1252, 0xE4, u'\u00E4'}, {1252, 0x9F, u'\u0178'}, {1252, 0x81, u'\u0081'},
        {1250, 0xB9, u'\u0105'}, {1250, 0x9C, u'\u015B'}, {1250, 0xA3, u'\u0141'}, {1250, 0xEA, u'\u0119'},
    };
    for (const Case& c : cases) {
        const std::string ansi(1, static_cast<char>(c.byte));
        EXPECT_EQ(ToWide(c.codePage, ansi), std::u16string(1, c.unicode)) << c.codePage << " " << int(c.byte);
        EXPECT_EQ(ToAnsi(c.codePage, std::u16string(1, c.unicode)), ansi) << c.codePage << " " << int(c.byte);
    }
}

TEST(CodePage, LengthRules)
{
    // -1 counts the terminator; a short buffer fails with the platform's error.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
    // Room for two of the four units needed.
    WCHAR two[2];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, two, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, 3, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePage, UnmappableUsesDefaultChar)
{
    BOOL used = FALSE;
    EXPECT_EQ(ToAnsi(1252, u"a\u0105b", &used), "a?b"); // ogonek a is not in 1252
    EXPECT_TRUE(used);
    // The literal is split because "\xB9b" would be read as one hex escape. The flag is still TRUE
    // from above, so the call must actively clear it.
    EXPECT_EQ(ToAnsi(1250, u"a\u0105b", &used), "a\xB9" "b");
    EXPECT_FALSE(used);
}

TEST(CodePage, Utf8IncludingSurrogatesAndMalformedBytes)
{
    // One code point, but two UTF-16 units and four UTF-8 bytes.
    const std::u16string music = u"\U0001D11E";
    EXPECT_EQ(ToWide(CP_UTF8, "\xF0\x9D\x84\x9E"), music);
    EXPECT_EQ(ToAnsi(CP_UTF8, music), "\xF0\x9D\x84\x9E");
    EXPECT_EQ(ToWide(CP_UTF8, "a\xC3"), u"a\uFFFD");
    // C0 80 is an overlong form of zero; with the strict flag it fails instead of being replaced.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xC0\x80", 2, nullptr, 0), 0);
}

TEST(CodePage, ActiveCodePageSwitches)
{
    ASSERT_EQ(GetACP(), 1252u);
    EXPECT_EQ(platform::AnsiToUnicode(0xB9), U'\u00B9');
    ASSERT_TRUE(platform::SetActiveCodePage(1250));
    EXPECT_EQ(platform::AnsiToUnicode(0xB9), U'\u0105');
    // An unsupported page is refused.
    EXPECT_FALSE(platform::SetActiveCodePage(437));
    platform::SetActiveCodePage(1252);
}

} // namespace
