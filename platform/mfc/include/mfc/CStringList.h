// CStringList: a doubly linked list of CStrings walked by POSITION, as the
// framework's list classes are. A POSITION stays valid until its element
// is removed.
#pragma once

#include <mfc/CObject.h>
#include <afxstr.h>

struct __POSITION {};
typedef __POSITION* POSITION;

class CStringList : public CObject {
    DECLARE_DYNAMIC(CStringList)
public:
    CStringList() = default;
    ~CStringList() override;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // The list must not be empty for these.
    CString& GetHead();
    const CString& GetHead() const;
    CString& GetTail();
    const CString& GetTail() const;
    CString RemoveHead();
    CString RemoveTail();

    POSITION AddHead(LPCSTR newElement);
    POSITION AddTail(LPCSTR newElement);
    void AddHead(const CStringList* pNewList);
    void AddTail(const CStringList* pNewList);
    void RemoveAll();

    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;
    // The element at rPosition; rPosition moves on (NULL past the end).
    CString& GetNext(POSITION& rPosition);
    const CString& GetNext(POSITION& rPosition) const;
    CString& GetPrev(POSITION& rPosition);
    const CString& GetPrev(POSITION& rPosition) const;

    CString& GetAt(POSITION position);
    const CString& GetAt(POSITION position) const;
    void SetAt(POSITION pos, LPCSTR newElement);
    void RemoveAt(POSITION position);
    POSITION InsertBefore(POSITION position, LPCSTR newElement);
    POSITION InsertAfter(POSITION position, LPCSTR newElement);

    // Exact (case-sensitive) match after startAfter (NULL: from the head).
    POSITION Find(LPCSTR searchValue, POSITION startAfter = NULL) const;
    // The nIndex-th position, NULL when out of range.
    POSITION FindIndex(INT_PTR nIndex) const;

private:
    struct CNode;
    static CNode* NodeOf(POSITION position);
    // A new node with the element between pPrev and pNext.
    POSITION Link(LPCSTR pszElement, CNode* pPrev, CNode* pNext);

    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    INT_PTR m_nCount = 0;
};
