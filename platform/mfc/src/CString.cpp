/*
 * Implements a byte string with MFC's interface on top of one std::string. Null text arguments
 * mostly count as empty or as nothing to do, out-of-range counts and positions are clamped when
 * cutting and editing, and searches answer -1 when nothing is found. Comparison operators go
 * through Compare, so they share its C-string rules. GetBuffer exposes the string's own storage
 * for outside writing; ReleaseBuffer must follow to settle the length before other methods are
 * used.
 */
#include <afxwin.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// The cast matters: where char is signed, a byte above 127 would be negative, which std::isspace
// does not accept.
bool IsSpace(char ch)
{
    return std::isspace(static_cast<unsigned char>(ch)) != 0;
}

// MFC clamps counts and positions instead of failing.
int Clamp(int nValue, int nLow, int nHigh)
{
    // The lower bound is applied last and wins if the bounds cross.
    return std::max(nLow, std::min(nValue, nHigh));
}

} // namespace

// std::string must not be built from a null pointer, so null becomes empty text.
CString::CString(LPCSTR psz) : m_strData(psz ? psz : "") {}

// Copies exactly nLength bytes, zero bytes included, so pch must have that many.
CString::CString(LPCSTR pch, int nLength) : m_strData(pch && nLength > 0 ? std::string(pch, nLength) : std::string()) {}

CString::CString(char ch, int nRepeat) : m_strData(nRepeat > 0 ? static_cast<size_t>(nRepeat) : 0, ch) {}

CString& CString::operator=(LPCSTR psz)
{
    m_strData = psz ? psz : "";
    return *this;
}

CString& CString::operator=(char ch)
{
    m_strData.assign(1, ch);
    return *this;
}

char CString::GetAt(int nIndex) const
{
    // Positions are checked here, not clamped, and only in builds with assertions. The index equal
    // to the length is already out of range.
    assert(nIndex >= 0 && nIndex < GetLength() && "CString::GetAt: index out of range");
    return m_strData[static_cast<size_t>(nIndex)];
}

void CString::SetAt(int nIndex, char ch)
{
    assert(nIndex >= 0 && nIndex < GetLength() && "CString::SetAt: index out of range");
    m_strData[static_cast<size_t>(nIndex)] = ch;
}

// --- Joining ---

CString& CString::operator+=(const CString& other)
{
    m_strData += other.m_strData;
    return *this;
}

CString& CString::operator+=(LPCSTR psz)
{
    if (psz)
        m_strData += psz;
    return *this;
}

CString& CString::operator+=(char ch)
{
    m_strData += ch;
    return *this;
}

CString operator+(const CString& left, const CString& right)
{
    CString result(left);
    return result += right;
}

CString operator+(const CString& left, LPCSTR right)
{
    CString result(left);
    return result += right;
}

CString operator+(LPCSTR left, const CString& right)
{
    CString result(left);
    return result += right;
}

CString operator+(const CString& left, char right)
{
    CString result(left);
    return result += right;
}

CString operator+(char left, const CString& right)
{
    CString result(left);
    return result += right;
}

// --- Comparing ---

int CString::Compare(LPCSTR psz) const
{
    // Stops at the first zero byte, so text after an embedded one does not count, although
    // GetLength includes it.
    return std::strcmp(m_strData.c_str(), psz ? psz : "");
}

int CString::CompareNoCase(LPCSTR psz) const
{
    return strcasecmp(m_strData.c_str(), psz ? psz : "");
}

bool operator==(const CString& left, const CString& right) { return left.Compare(right) == 0; }
bool operator==(const CString& left, LPCSTR right) { return left.Compare(right) == 0; }
// The operands can be swapped freely because equality is symmetric.
bool operator==(LPCSTR left, const CString& right) { return right.Compare(left) == 0; }
bool operator!=(const CString& left, const CString& right) { return left.Compare(right) != 0; }
bool operator!=(const CString& left, LPCSTR right) { return left.Compare(right) != 0; }
bool operator!=(LPCSTR left, const CString& right) { return right.Compare(left) != 0; }
bool operator<(const CString& left, const CString& right) { return left.Compare(right) < 0; }
bool operator<(const CString& left, LPCSTR right) { return left.Compare(right) < 0; }
// The swap turns the test round: "a" < "b" asks whether "b" compares greater than "a".
bool operator<(LPCSTR left, const CString& right) { return right.Compare(left) > 0; }
bool operator>(const CString& left, const CString& right) { return left.Compare(right) > 0; }
bool operator<=(const CString& left, const CString& right) { return left.Compare(right) <= 0; }
bool operator>=(const CString& left, const CString& right) { return left.Compare(right) >= 0; }

// --- Parts ---

CString CString::Mid(int nFirst) const
{
    // The full length is more than can remain after nFirst; the clamp in the other overload cuts
    // it to the rest.
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const
{
    const int nStart = Clamp(nFirst, 0, GetLength());
    // With "hello", Mid(3, 10) starts at 3 and takes 2, giving "lo"; Mid(9, 1) starts at 5 and
    // takes 0, giving an empty string.
    const int nTake = Clamp(nCount, 0, GetLength() - nStart);
    return CString(m_strData.c_str() + nStart, nTake);
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    // Clamped before the subtraction so that the start cannot be negative: Right(9) of "hello"
    // takes all 5 from position 0.
    const int nTake = Clamp(nCount, 0, GetLength());
    return Mid(GetLength() - nTake, nTake);
}

// --- Searching ---

int CString::Find(char ch) const
{
    return Find(ch, 0);
}

int CString::Find(char ch, int nStart) const
{
    if (nStart < 0 || nStart >= GetLength())
        return -1;
    const size_t nFound = m_strData.find(ch, static_cast<size_t>(nStart));
    return nFound == std::string::npos ? -1 : static_cast<int>(nFound);
}

int CString::Find(LPCSTR pszSub) const
{
    return Find(pszSub, 0);
}

int CString::Find(LPCSTR pszSub, int nStart) const
{
    // Unlike the search for a char, a start equal to the length is allowed, so an empty pattern is
    // found there: Find("", 5) in "hello" is 5.
    if (!pszSub || nStart < 0 || nStart > GetLength())
        return -1;
    const size_t nFound = m_strData.find(pszSub, static_cast<size_t>(nStart));
    return nFound == std::string::npos ? -1 : static_cast<int>(nFound);
}

int CString::ReverseFind(char ch) const
{
    const size_t nFound = m_strData.rfind(ch);
    return nFound == std::string::npos ? -1 : static_cast<int>(nFound);
}

int CString::FindOneOf(LPCSTR pszCharSet) const
{
    if (!pszCharSet)
        return -1;
    // Gives the first position holding any one of the characters, not a match of the whole set as
    // a word.
    const size_t nFound = m_strData.find_first_of(pszCharSet);
    return nFound == std::string::npos ? -1 : static_cast<int>(nFound);
}

// --- Changing in place ---

void CString::MakeUpper()
{
    // Works byte by byte in the current C locale, so multibyte characters are not converted as
    // units.
    for (char& ch : m_strData)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
}

void CString::MakeLower()
{
    for (char& ch : m_strData)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
}

void CString::MakeReverse()
{
    std::reverse(m_strData.begin(), m_strData.end());
}

void CString::TrimLeft()
{
    const auto first = std::find_if_not(m_strData.begin(), m_strData.end(), IsSpace);
    m_strData.erase(m_strData.begin(), first);
}

void CString::TrimLeft(char chTarget)
{
    // If the string holds nothing but chTarget, the search gives npos and the erase empties it.
    m_strData.erase(0, m_strData.find_first_not_of(chTarget));
}

void CString::TrimLeft(LPCSTR pszTargets)
{
    // The targets are a set of characters, not a prefix: "ab" strips any leading mix of a and b.
    if (pszTargets)
        m_strData.erase(0, m_strData.find_first_not_of(pszTargets));
}

void CString::TrimRight()
{
    const auto last = std::find_if_not(m_strData.rbegin(), m_strData.rend(), IsSpace);
    // base() of the reverse iterator points just past the last character to keep. For an all-space
    // string it is begin(), so everything goes.
    m_strData.erase(last.base(), m_strData.end());
}

void CString::TrimRight(char chTarget)
{
    const size_t nLast = m_strData.find_last_not_of(chTarget);
    // Erases from the character after the last one kept: "abxx" trimmed of x finds 1 and erases
    // from 2. With nothing to keep, it erases from 0.
    m_strData.erase(nLast == std::string::npos ? 0 : nLast + 1);
}

void CString::TrimRight(LPCSTR pszTargets)
{
    if (!pszTargets)
        return;
    const size_t nLast = m_strData.find_last_not_of(pszTargets);
    m_strData.erase(nLast == std::string::npos ? 0 : nLast + 1);
}

int CString::Replace(char chOld, char chNew)
{
    int nCount = 0;
    for (char& ch : m_strData) {
        if (ch == chOld) {
            ch = chNew;
            ++nCount;
        }
    }
    return nCount;
}

int CString::Replace(LPCSTR pszOld, LPCSTR pszNew)
{
    // An empty pattern would match everywhere: nothing to replace.
    if (!pszOld || !*pszOld)
        return 0;
    // Copied first, so the arguments may point into this very string.
    const std::string strOld(pszOld), strNew(pszNew ? pszNew : "");
    std::string strResult;
    int nCount = 0;
    size_t nFrom = 0;
    // The search resumes behind the match in the old text, so inserted text is never scanned
    // again. Replacing "aa" by "b" in "aaa" matches once at 0, resumes at 2 and gives "ba".
    for (size_t nAt; (nAt = m_strData.find(strOld, nFrom)) != std::string::npos; nFrom = nAt + strOld.size()) {
        strResult.append(m_strData, nFrom, nAt - nFrom).append(strNew);
        ++nCount;
    }
    // Adds what follows the last match, or the whole text if there was none.
    strResult.append(m_strData, nFrom, std::string::npos);
    m_strData.swap(strResult);
    return nCount;
}

int CString::Remove(char ch)
{
    const size_t nBefore = m_strData.size();
    // std::remove only moves the kept characters forward; the erase cuts off the leftover tail,
    // whose size is the count returned.
    m_strData.erase(std::remove(m_strData.begin(), m_strData.end(), ch), m_strData.end());
    return static_cast<int>(nBefore - m_strData.size());
}

int CString::Insert(int nIndex, char ch)
{
    // A negative index inserts at the front and one past the end appends.
    m_strData.insert(static_cast<size_t>(Clamp(nIndex, 0, GetLength())), 1, ch);
    return GetLength();
}

int CString::Insert(int nIndex, LPCSTR psz)
{
    if (psz)
        m_strData.insert(static_cast<size_t>(Clamp(nIndex, 0, GetLength())), psz);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    const int nStart = Clamp(nIndex, 0, GetLength());
    // The count is limited to what follows nStart, so an oversized one deletes through to the end.
    m_strData.erase(static_cast<size_t>(nStart), static_cast<size_t>(Clamp(nCount, 0, GetLength() - nStart)));
    return GetLength();
}

// --- Formatting ---

void CString::Format(LPCSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::FormatV(LPCSTR pszFormat, va_list args)
{
    va_list measure;
    // The first vsnprintf uses up its argument list, so measuring runs on a copy and args stays
    // fresh for the writing pass.
    va_copy(measure, args);
    const int nLength = std::vsnprintf(nullptr, 0, pszFormat, measure);
    va_end(measure);
    // A formatting error leaves an empty string rather than the old text.
    if (nLength < 0) {
        m_strData.clear();
        return;
    }
    std::string strResult(static_cast<size_t>(nLength), '\0');
    // The extra byte is for the terminator, which falls on the string's own closing zero.
    std::vsnprintf(strResult.data(), strResult.size() + 1, pszFormat, args);
    // The result is built aside and swapped in last, so an argument may be this string's own text.
    m_strData.swap(strResult);
}

// --- Buffer access ---

LPSTR CString::GetBuffer(int nMinBufLength)
{
    // Only ever lengthens, and the padding counts as text until ReleaseBuffer. The pointer goes
    // stale once the string is resized.
    if (nMinBufLength > GetLength())
        m_strData.resize(static_cast<size_t>(nMinBufLength), '\0');
    return m_strData.data();
}

LPSTR CString::GetBufferSetLength(int nNewLength)
{
    m_strData.resize(static_cast<size_t>(std::max(nNewLength, 0)), '\0');
    return m_strData.data();
}

void CString::ReleaseBuffer(int nNewLength)
{
    // A negative length means up to the first zero byte: after GetBuffer(10) and writing "abc",
    // this gives 3.
    if (nNewLength < 0)
        nNewLength = static_cast<int>(std::strlen(m_strData.c_str()));
    // The clamp means releasing can shorten the string but not extend it.
    m_strData.resize(static_cast<size_t>(Clamp(nNewLength, 0, GetLength())));
}

BOOL CString::LoadString(UINT nID)
{
    // A string resource is at most 4095 characters.
    char szText[4096];
    const int nLength = LoadStringA(AfxGetResourceHandle(), nID, szText, sizeof szText);
    // A missing resource gives length 0, which clears the string and reads nothing from the
    // unfilled buffer.
    m_strData.assign(szText, nLength > 0 ? static_cast<size_t>(nLength) : 0);
    return nLength > 0;
}
