/*
 * Keeps strings in a doubly linked list of heap nodes that the list owns. A POSITION is a pointer
 * to a node itself, so it survives changes elsewhere in the list but dies with its node.
 * Insertions go through Link, and the single removals through RemoveAt; these keep the neighbour
 * links, both ends and the count in agreement. Iteration hands out the current string and moves
 * the caller's POSITION on, reaching NULL past the end.
 */
#include <afxcoll.h>

#include <cassert>
#include <cstring>

IMPLEMENT_DYNAMIC(CStringList, CObject)

struct CStringList::CNode : __POSITION {
    CNode* pNext = nullptr;
    CNode* pPrev = nullptr;
    CString data;
};

CStringList::~CStringList()
{
    RemoveAll();
}

CStringList::CNode* CStringList::NodeOf(POSITION position)
{
    // Only null is caught; a position from another list, or of a deleted node, is not recognised.
    assert(position && "a POSITION of this list");
    return static_cast<CNode*>(position);
}

POSITION CStringList::Link(LPCSTR pszElement, CNode* pPrev, CNode* pNext)
{
    // A null pPrev makes the node the new head and a null pNext the new tail. In an empty list
    // both are null, so it becomes both.
    CNode* pNode = new CNode;
    pNode->data = pszElement;
    pNode->pPrev = pPrev;
    pNode->pNext = pNext;
    (pPrev ? pPrev->pNext : m_pHead) = pNode;
    (pNext ? pNext->pPrev : m_pTail) = pNode;
    ++m_nCount;
    return pNode;
}

// The list must not be empty: a null head fails the assertion in NodeOf. The same holds for
// GetTail and the two removals below.
CString& CStringList::GetHead() { return NodeOf(m_pHead)->data; }
const CString& CStringList::GetHead() const { return NodeOf(m_pHead)->data; }
CString& CStringList::GetTail() { return NodeOf(m_pTail)->data; }
const CString& CStringList::GetTail() const { return NodeOf(m_pTail)->data; }

CString CStringList::RemoveHead()
{
    // Copied before RemoveAt deletes the node that holds it.
    CString strHead = GetHead();
    RemoveAt(m_pHead);
    return strHead;
}

CString CStringList::RemoveTail()
{
    CString strTail = GetTail();
    RemoveAt(m_pTail);
    return strTail;
}

POSITION CStringList::AddHead(LPCSTR newElement)
{
    return Link(newElement, nullptr, m_pHead);
}

POSITION CStringList::AddTail(LPCSTR newElement)
{
    return Link(newElement, m_pTail, nullptr);
}

void CStringList::AddHead(const CStringList* pNewList)
{
    // Backwards, so that the new list keeps its order at the head.
    for (POSITION pos = pNewList->GetTailPosition(); pos;)
        AddHead(pNewList->GetPrev(pos));
}

void CStringList::AddTail(const CStringList* pNewList)
{
    for (POSITION pos = pNewList->GetHeadPosition(); pos;)
        AddTail(pNewList->GetNext(pos));
}

void CStringList::RemoveAll()
{
    for (CNode* pNode = m_pHead; pNode;) {
        // Read before the delete, after which the node's link is gone.
        CNode* pNext = pNode->pNext;
        delete pNode;
        pNode = pNext;
    }
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
}

POSITION CStringList::GetHeadPosition() const { return m_pHead; }
POSITION CStringList::GetTailPosition() const { return m_pTail; }

CString& CStringList::GetNext(POSITION& rPosition)
{
    CNode* pNode = NodeOf(rPosition);
    // Moved on before returning, so the caller may remove the returned element's node, given its
    // old position, and carry on.
    rPosition = pNode->pNext;
    return pNode->data;
}

const CString& CStringList::GetNext(POSITION& rPosition) const
{
    // The cast only reuses the walk, which changes the caller's position and not the list; the
    // result is const again.
    return const_cast<CStringList*>(this)->GetNext(rPosition);
}

CString& CStringList::GetPrev(POSITION& rPosition)
{
    CNode* pNode = NodeOf(rPosition);
    rPosition = pNode->pPrev;
    return pNode->data;
}

const CString& CStringList::GetPrev(POSITION& rPosition) const
{
    return const_cast<CStringList*>(this)->GetPrev(rPosition);
}

CString& CStringList::GetAt(POSITION position) { return NodeOf(position)->data; }
const CString& CStringList::GetAt(POSITION position) const { return NodeOf(position)->data; }

void CStringList::SetAt(POSITION pos, LPCSTR newElement)
{
    NodeOf(pos)->data = newElement;
}

void CStringList::RemoveAt(POSITION position)
{
    // Each neighbour is joined to the other; where one is missing, the head or tail pointer is
    // moved instead. Removing the sole node leaves both null.
    CNode* pNode = NodeOf(position);
    (pNode->pPrev ? pNode->pPrev->pNext : m_pHead) = pNode->pNext;
    (pNode->pNext ? pNode->pNext->pPrev : m_pTail) = pNode->pPrev;
    delete pNode;
    --m_nCount;
}

POSITION CStringList::InsertBefore(POSITION position, LPCSTR newElement)
{
    if (!position)
        return AddHead(newElement);
    CNode* pAt = NodeOf(position);
    // If pAt is the head, its pPrev is null and Link updates m_pHead.
    return Link(newElement, pAt->pPrev, pAt);
}

POSITION CStringList::InsertAfter(POSITION position, LPCSTR newElement)
{
    // Null means the end here, whereas InsertBefore takes it as the front.
    if (!position)
        return AddTail(newElement);
    CNode* pAt = NodeOf(position);
    return Link(newElement, pAt, pAt->pNext);
}

POSITION CStringList::Find(LPCSTR searchValue, POSITION startAfter) const
{
    // The search starts behind startAfter, so passing the last result finds the next match, not
    // the same one again.
    CNode* pNode = startAfter ? NodeOf(startAfter)->pNext : m_pHead;
    for (; pNode; pNode = pNode->pNext) {
        if (pNode->data == (searchValue ? searchValue : ""))
            return pNode;
    }
    return NULL;
}

POSITION CStringList::FindIndex(INT_PTR nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return NULL;
    CNode* pNode = m_pHead;
    // Walks nIndex links from the head, so the cost grows with the index; the check above keeps
    // the walk inside the list.
    while (nIndex--)
        pNode = pNode->pNext;
    return pNode;
}
