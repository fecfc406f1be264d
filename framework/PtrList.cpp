/*
 * Implements a doubly linked list of untyped pointers whose nodes are built in slots taken from
 * m_pool. Insertions obtain a node from NewNode and then hook its neighbours, or the head and tail
 * fields, to it; removals unhook a node first and then pass it to FreeNode. A POSITION is the
 * node's own address in another type, so it is good only while that node is in the list. ToNode
 * turns it back and throws on null, which is also how reading or removing an end of an empty list
 * fails.
 */
#include "framework/PtrList.h"

#include "framework/NotSupportedException.h"

IMPLEMENT_DYNAMIC(CPtrList, CObject)

CPtrList::CNode* CPtrList::ToNode(POSITION pos)
{
    if (pos == nullptr)
        AfxThrowNotSupportedException();
    return reinterpret_cast<CNode*>(pos);
}

// Fills only the new node's own links; the caller must still point the neighbours, or head and
// tail, at it. The initialiser follows CNode's field order, pNext before pPrev, the reverse of the
// parameters.
CPtrList::CNode* CPtrList::NewNode(CNode* pPrev, CNode* pNext, void* data)
{
    CNode* pNode = ::new (m_pool.Take()) CNode{pNext, pPrev, data};
    ++m_nCount;
    return pNode;
}

// The node must already be unlinked. When the count reaches zero RemoveAll walks from m_pNodeHead,
// which has to be null by then, or it would visit the node just destroyed.
void CPtrList::FreeNode(CNode* pNode)
{
    pNode->~CNode();
    m_pool.Give(pNode);
    if (--m_nCount == 0)
        RemoveAll(); // the blocks go with the last node
}

void*& CPtrList::GetHead() { return ToNode(ToPosition(m_pNodeHead))->data; }

void* CPtrList::GetHead() const { return ToNode(ToPosition(m_pNodeHead))->data; }

void*& CPtrList::GetTail() { return ToNode(ToPosition(m_pNodeTail))->data; }

void* CPtrList::GetTail() const { return ToNode(ToPosition(m_pNodeTail))->data; }

void* CPtrList::RemoveHead()
{
    CNode* pOldNode = ToNode(ToPosition(m_pNodeHead));
    // Copied out now because FreeNode ends the node's life.
    void* returnValue = pOldNode->data;
    m_pNodeHead = pOldNode->pNext;
    if (m_pNodeHead != nullptr)
        m_pNodeHead->pPrev = nullptr;
    else
        m_pNodeTail = nullptr;
    FreeNode(pOldNode);
    return returnValue;
}

void* CPtrList::RemoveTail()
{
    CNode* pOldNode = ToNode(ToPosition(m_pNodeTail));
    void* returnValue = pOldNode->data;
    m_pNodeTail = pOldNode->pPrev;
    if (m_pNodeTail != nullptr)
        m_pNodeTail->pNext = nullptr;
    else
        m_pNodeHead = nullptr;
    FreeNode(pOldNode);
    return returnValue;
}

POSITION CPtrList::AddHead(void* newElement)
{
    CNode* pNewNode = NewNode(nullptr, m_pNodeHead, newElement);
    if (m_pNodeHead != nullptr)
        m_pNodeHead->pPrev = pNewNode;
    else
        m_pNodeTail = pNewNode;
    m_pNodeHead = pNewNode;
    return ToPosition(pNewNode);
}

POSITION CPtrList::AddTail(void* newElement)
{
    CNode* pNewNode = NewNode(m_pNodeTail, nullptr, newElement);
    if (m_pNodeTail != nullptr)
        m_pNodeTail->pNext = pNewNode;
    else
        m_pNodeHead = pNewNode;
    m_pNodeTail = pNewNode;
    return ToPosition(pNewNode);
}

void CPtrList::AddHead(CPtrList* pNewList)
{
    // Adding at the head while walking this same list backwards would never reach the end, as each
    // step puts another node in front. A copy gives a fixed source: 1, 2 becomes 1, 2, 1, 2.
    if (pNewList == this) {
        CPtrList copy;
        copy.AddTail(pNewList);
        AddHead(&copy);
        return;
    }
    // Backwards from the other tail, so the order is kept.
    for (CNode* pNode = pNewList->m_pNodeTail; pNode != nullptr; pNode = pNode->pPrev)
        AddHead(pNode->data);
}

void CPtrList::AddTail(CPtrList* pNewList)
{
    // Fixing the count first stops the loop at the original last element when the list is appended
    // to itself, although pNext then leads on into the new nodes.
    int nCount = pNewList->m_nCount; // the other list may be this one
    CNode* pNode = pNewList->m_pNodeHead;
    for (int i = 0; i < nCount; ++i, pNode = pNode->pNext)
        AddTail(pNode->data);
}

void CPtrList::RemoveAll()
{
    for (CNode* pNode = m_pNodeHead; pNode != nullptr;) {
        // Read before the destructor runs, since the node may not be used afterwards.
        CNode* pNext = pNode->pNext;
        pNode->~CNode();
        pNode = pNext;
    }
    m_nCount = 0;
    m_pNodeHead = m_pNodeTail = nullptr;
    // Comes last because the nodes walked above live in the pool's blocks.
    m_pool.FreeAll();
}

void*& CPtrList::GetNext(POSITION& rPosition)
{
    CNode* pNode = ToNode(rPosition);
    // The position moves on before the return, yet the reference returned still belongs to the
    // node just left.
    rPosition = ToPosition(pNode->pNext);
    return pNode->data;
}

void* CPtrList::GetNext(POSITION& rPosition) const
{
    CNode* pNode = ToNode(rPosition);
    rPosition = ToPosition(pNode->pNext);
    return pNode->data;
}

void*& CPtrList::GetPrev(POSITION& rPosition)
{
    CNode* pNode = ToNode(rPosition);
    rPosition = ToPosition(pNode->pPrev);
    return pNode->data;
}

void* CPtrList::GetPrev(POSITION& rPosition) const
{
    CNode* pNode = ToNode(rPosition);
    rPosition = ToPosition(pNode->pPrev);
    return pNode->data;
}

void CPtrList::RemoveAt(POSITION position)
{
    CNode* pOldNode = ToNode(position);
    if (pOldNode == m_pNodeHead)
        m_pNodeHead = pOldNode->pNext;
    else
        pOldNode->pPrev->pNext = pOldNode->pNext;
    // Tested separately from the head, because a sole node is both: each end then takes a null
    // link and the list is empty.
    if (pOldNode == m_pNodeTail)
        m_pNodeTail = pOldNode->pPrev;
    else
        pOldNode->pNext->pPrev = pOldNode->pPrev;
    FreeNode(pOldNode);
}

POSITION CPtrList::InsertBefore(POSITION position, void* newElement)
{
    if (position == nullptr)
        return AddHead(newElement);
    CNode* pOldNode = ToNode(position);
    // Must precede the relinking below, which overwrites the old pPrev that the new node needs.
    CNode* pNewNode = NewNode(pOldNode->pPrev, pOldNode, newElement);
    if (pOldNode->pPrev != nullptr)
        pOldNode->pPrev->pNext = pNewNode;
    else
        m_pNodeHead = pNewNode;
    pOldNode->pPrev = pNewNode;
    return ToPosition(pNewNode);
}

POSITION CPtrList::InsertAfter(POSITION position, void* newElement)
{
    if (position == nullptr)
        return AddTail(newElement);
    CNode* pOldNode = ToNode(position);
    CNode* pNewNode = NewNode(pOldNode, pOldNode->pNext, newElement);
    if (pOldNode->pNext != nullptr)
        pOldNode->pNext->pPrev = pNewNode;
    else
        m_pNodeTail = pNewNode;
    pOldNode->pNext = pNewNode;
    return ToPosition(pNewNode);
}

POSITION CPtrList::Find(void* searchValue, POSITION startAfter) const
{
    // The search begins one past startAfter, so passing back each result finds duplicates in turn.
    // Values match by address, not by what they point to.
    CNode* pNode = startAfter == nullptr ? m_pNodeHead : ToNode(startAfter)->pNext;
    for (; pNode != nullptr; pNode = pNode->pNext)
        if (pNode->data == searchValue)
            return ToPosition(pNode);
    return nullptr;
}

POSITION CPtrList::FindIndex(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return nullptr;
    CNode* pNode = m_pNodeHead;
    while (nIndex--)
        pNode = pNode->pNext;
    return ToPosition(pNode);
}
