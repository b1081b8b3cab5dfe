/*
 * Keeps a growable array of DWORDs in the vector m_adwData behind signed INT_PTR indices. Indices
 * and counts are checked with assert and then handed to the vector, so the checks vanish when
 * NDEBUG is defined. Element writes go through ElementAt; SetAtGrow and InsertAt first lengthen
 * the array through SetSize when the index lies past the end.
 */
#include <afxcoll.h>

#include <cassert>

IMPLEMENT_DYNAMIC(CDWordArray, CObject)

void CDWordArray::SetSize(INT_PTR nNewSize, INT_PTR)
{
    assert(nNewSize >= 0);
    // Growing fills the new elements with 0; shrinking drops the tail.
    m_adwData.resize(static_cast<size_t>(nNewSize), 0);
}

DWORD CDWordArray::GetAt(INT_PTR nIndex) const
{
    assert(nIndex >= 0 && nIndex < GetSize() && "index inside the array");
    return m_adwData[static_cast<size_t>(nIndex)];
}

void CDWordArray::SetAt(INT_PTR nIndex, DWORD newElement)
{
    ElementAt(nIndex) = newElement;
}

DWORD& CDWordArray::ElementAt(INT_PTR nIndex)
{
    assert(nIndex >= 0 && nIndex < GetSize() && "index inside the array");
    return m_adwData[static_cast<size_t>(nIndex)];
}

void CDWordArray::SetAtGrow(INT_PTR nIndex, DWORD newElement)
{
    assert(nIndex >= 0);
    // With 2 elements and nIndex 5, the size becomes 6: elements 2 to 4 are 0 and element 5 takes
    // the value.
    if (nIndex >= GetSize())
        SetSize(nIndex + 1);
    ElementAt(nIndex) = newElement;
}

INT_PTR CDWordArray::Add(DWORD newElement)
{
    m_adwData.push_back(newElement);
    return GetUpperBound();
}

INT_PTR CDWordArray::Append(const CDWordArray& src)
{
    const INT_PTR nOldSize = GetSize();
    // Copy first: src may be this array.
    const std::vector<DWORD> adwSource = src.m_adwData;
    m_adwData.insert(m_adwData.end(), adwSource.begin(), adwSource.end());
    // The old size is also the index of the first appended element.
    return nOldSize;
}

void CDWordArray::Copy(const CDWordArray& src)
{
    if (&src != this)
        m_adwData = src.m_adwData;
}

void CDWordArray::InsertAt(INT_PTR nIndex, DWORD newElement, INT_PTR nCount)
{
    assert(nIndex >= 0 && nCount >= 0);
    // An index past the end leaves a zero-filled gap: inserting at 5 into 2 elements first resizes
    // to 5, which makes the iterator below valid.
    if (nIndex > GetSize())
        SetSize(nIndex);
    m_adwData.insert(m_adwData.begin() + nIndex, static_cast<size_t>(nCount), newElement);
}

void CDWordArray::RemoveAt(INT_PTR nIndex, INT_PTR nCount)
{
    assert(nIndex >= 0 && nCount >= 0 && nIndex + nCount <= GetSize() && "a range inside the array");
    m_adwData.erase(m_adwData.begin() + nIndex, m_adwData.begin() + nIndex + nCount);
}
