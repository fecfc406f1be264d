// CPtrList: a doubly linked list of pointers walked by POSITION. The list
// never owns what its elements point to.
#pragma once

#include "framework/NodePool.h"
#include "framework/Object.h"
#include "framework/Position.h"

class CPtrList : public CObject {
    DECLARE_DYNAMIC(CPtrList)
public:
    // Nodes are allocated nBlockSize at a time.
    explicit CPtrList(int nBlockSize = 10) : m_pool(nBlockSize) {}
    ~CPtrList() override { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // Head and tail: the list must not be empty (CNotSupportedException).
    void*& GetHead();
    void* GetHead() const;
    void*& GetTail();
    void* GetTail() const;
    void* RemoveHead();
    void* RemoveTail();

    POSITION AddHead(void* newElement);
    POSITION AddTail(void* newElement);
    void AddHead(CPtrList* pNewList);
    void AddTail(CPtrList* pNewList);
    void RemoveAll();

    POSITION GetHeadPosition() const { return ToPosition(m_pNodeHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pNodeTail); }
    // The element at rPosition; rPosition moves on (null after the last).
    void*& GetNext(POSITION& rPosition);
    void* GetNext(POSITION& rPosition) const;
    void*& GetPrev(POSITION& rPosition);
    void* GetPrev(POSITION& rPosition) const;

    void*& GetAt(POSITION position) { return ToNode(position)->data; }
    void* GetAt(POSITION position) const { return ToNode(position)->data; }
    void SetAt(POSITION pos, void* newElement) { ToNode(pos)->data = newElement; }
    void RemoveAt(POSITION position);
    POSITION InsertBefore(POSITION position, void* newElement);
    POSITION InsertAfter(POSITION position, void* newElement);

    // The first position holding searchValue after startAfter (from the head
    // when null), or null.
    POSITION Find(void* searchValue, POSITION startAfter = nullptr) const;
    // The position of the nIndex-th element, or null.
    POSITION FindIndex(int nIndex) const;

private:
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        void* data;
    };
    static POSITION ToPosition(CNode* pNode) { return reinterpret_cast<POSITION>(pNode); }
    static CNode* ToNode(POSITION pos);
    CNode* NewNode(CNode* pPrev, CNode* pNext, void* data);
    void FreeNode(CNode* pNode);

    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    int m_nCount = 0;
    afx_detail::CNodePool<CNode> m_pool;
};
