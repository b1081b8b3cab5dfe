// CDWordArray: a growable array of DWORDs indexed from 0.
#pragma once

#include <mfc/CObject.h>

#include <vector>

class CDWordArray : public CObject {
    DECLARE_DYNAMIC(CDWordArray)
public:
    CDWordArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_adwData.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_adwData.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    // New elements are 0. nGrowBy is accepted for the framework's signature;
    // storage grows as needed.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
    void RemoveAll() { m_adwData.clear(); }
    void FreeExtra() { m_adwData.shrink_to_fit(); }

    // Indices must lie in 0 .. GetUpperBound().
    DWORD GetAt(INT_PTR nIndex) const;
    void SetAt(INT_PTR nIndex, DWORD newElement);
    DWORD& ElementAt(INT_PTR nIndex);
    DWORD operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    DWORD& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
    const DWORD* GetData() const { return m_adwData.data(); }
    DWORD* GetData() { return m_adwData.data(); }

    // Grows the array when nIndex is past its end.
    void SetAtGrow(INT_PTR nIndex, DWORD newElement);
    INT_PTR Add(DWORD newElement);
    INT_PTR Append(const CDWordArray& src);
    void Copy(const CDWordArray& src);
    // nIndex may be past the end (the gap is filled with 0).
    void InsertAt(INT_PTR nIndex, DWORD newElement, INT_PTR nCount = 1);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

private:
    std::vector<DWORD> m_adwData;
};
