// CString: the framework's ANSI string, as the system's code uses it.
//
// A value type: copies are independent. GetBuffer hands out the string's own
// storage for C-style writing until ReleaseBuffer. Unlike the framework's
// original, a CString cannot travel through "..." by itself: pass
// (LPCSTR)str to Format and other variadic functions.
#pragma once

#include <windef.h>

#include <cstdarg>
#include <string>

class CString {
public:
    CString() = default;
    CString(const CString& other) = default;
    CString(CString&& other) noexcept = default;
    CString(LPCSTR psz);                  // NULL gives an empty string
    CString(LPCSTR pch, int nLength);     // the first nLength characters
    explicit CString(char ch, int nRepeat = 1);
    ~CString() = default;

    CString& operator=(const CString& other) = default;
    CString& operator=(CString&& other) noexcept = default;
    CString& operator=(LPCSTR psz);
    CString& operator=(char ch);

    // --- Size and characters ---
    int GetLength() const { return static_cast<int>(m_strData.size()); }
    BOOL IsEmpty() const { return m_strData.empty(); }
    void Empty() { m_strData.clear(); }
    // nIndex must lie in 0 .. GetLength() - 1.
    char GetAt(int nIndex) const;
    void SetAt(int nIndex, char ch);
    char operator[](int nIndex) const { return GetAt(nIndex); }
    operator LPCSTR() const { return m_strData.c_str(); }

    // --- Joining ---
    CString& operator+=(const CString& other);
    CString& operator+=(LPCSTR psz);
    CString& operator+=(char ch);
    friend CString operator+(const CString& left, const CString& right);
    friend CString operator+(const CString& left, LPCSTR right);
    friend CString operator+(LPCSTR left, const CString& right);
    friend CString operator+(const CString& left, char right);
    friend CString operator+(char left, const CString& right);

    // --- Comparing: <0, 0, >0 like strcmp; NoCase folds ASCII letters ---
    int Compare(LPCSTR psz) const;
    int CompareNoCase(LPCSTR psz) const;

    // --- Parts; counts are clamped to the string ---
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;

    // --- Searching: index or -1 ---
    int Find(char ch) const;
    int Find(char ch, int nStart) const;
    int Find(LPCSTR pszSub) const;
    int Find(LPCSTR pszSub, int nStart) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR pszCharSet) const;

    // --- Changing in place ---
    void MakeUpper();
    void MakeLower();
    void MakeReverse();
    void TrimLeft();                // white space
    void TrimLeft(char chTarget);
    void TrimLeft(LPCSTR pszTargets);
    void TrimRight();
    void TrimRight(char chTarget);
    void TrimRight(LPCSTR pszTargets);
    // Number of replacements made.
    int Replace(char chOld, char chNew);
    int Replace(LPCSTR pszOld, LPCSTR pszNew);
    int Remove(char ch);
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, LPCSTR psz);
    int Delete(int nIndex, int nCount = 1);

    // --- Resources ---
    // The string resource nID of AfxGetResourceHandle(); FALSE (and the
    // string emptied) when there is none.
    BOOL LoadString(UINT nID);

    // --- printf-style formatting (replaces the contents) ---
    void Format(LPCSTR pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(LPCSTR pszFormat, va_list args);

    // --- Direct buffer access ---
    // A writable buffer of at least nMinBufLength characters plus the
    // terminator, holding the current contents.
    LPSTR GetBuffer(int nMinBufLength);
    LPSTR GetBufferSetLength(int nNewLength);
    // Ends buffer access: the new length is nNewLength, or up to the first
    // zero character when it is -1.
    void ReleaseBuffer(int nNewLength = -1);

private:
    std::string m_strData;
};

bool operator==(const CString& left, const CString& right);
bool operator==(const CString& left, LPCSTR right);
bool operator==(LPCSTR left, const CString& right);
bool operator!=(const CString& left, const CString& right);
bool operator!=(const CString& left, LPCSTR right);
bool operator!=(LPCSTR left, const CString& right);
bool operator<(const CString& left, const CString& right);
bool operator<(const CString& left, LPCSTR right);
bool operator<(LPCSTR left, const CString& right);
bool operator>(const CString& left, const CString& right);
bool operator<=(const CString& left, const CString& right);
bool operator>=(const CString& left, const CString& right);
