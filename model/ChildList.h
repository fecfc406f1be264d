// The children of a component and the bounds tree kept over them. Most
// components (shapes, ports) never get a child, and in a big diagram they
// are most of what is loaded: an empty list of the engine's kind and an
// empty tree pointer cost more than one pointer, so both are made when the
// first child comes and a childless component holds only a null pointer.
#pragma once

#include <climits>
#include <memory>

#include "model/ComponentMemory.h"
#include "model/ObjectList.h"

class CChildBoundsTree;
class CComponent;

class CChildList {
public:
    CChildList();
    CChildList(const CChildList&) = delete;
    CChildList& operator=(const CChildList&) = delete;
    ~CChildList();

    int GetSize() const { return m_pData ? m_pData->list.GetSize() : 0; }
    // Valid for 0 .. GetSize() - 1 only.
    CComponent*& operator[](int nIndex) { return m_pData->list[nIndex]; }
    // The list itself, made empty when there is none yet.
    CObjectList<CComponent*>& List();
    bool IsList(const CObjectList<CComponent*>* pList) const { return m_pData && &m_pData->list == pList; }
    int Add(CComponent* pChild) { return RoomForOne().Add(pChild); }
    int IndexOf(CComponent* pChild) { return m_pData ? m_pData->list.IndexOf(pChild) : -1; }
    void InsertAt(CObjectListPosition* pPosition, CComponent* pChild) { RoomForOne().InsertAt(pPosition, pChild); }
    void RemoveAt(int nIndex, int nCount)
    {
        if (m_pData)
            m_pData->list.RemoveAt(nIndex, nCount);
    }
    // The list and the tree go.
    void RemoveAll();

    // The bounds tree over the children, or null.
    CChildBoundsTree* GetBoundsTree() const { return m_pData ? m_pData->pBounds.get() : nullptr; }
    // Takes the tree (null drops the one held).
    void SetBoundsTree(CChildBoundsTree* pTree);

    // The first position whose child may hold an index it no longer has (a
    // removal or an insertion before it moved it), or INT_MAX when every
    // index is right. The indices are written again when one is next read.
    int StaleFrom() const { return m_pData ? m_pData->nStaleFrom : INT_MAX; }
    // While only removals at the first stale position made the indices out
    // of date, every child from there on holds its position plus this
    // number; 0 when that is not known.
    int StaleShift() const { return m_pData ? m_pData->nStaleShift : 0; }
    void MarkStaleFrom(int nFrom)
    {
        if (!m_pData)
            return;
        if (nFrom < m_pData->nStaleFrom)
            m_pData->nStaleFrom = nFrom < 0 ? 0 : nFrom;
        m_pData->nStaleShift = 0;
    }
    // The child at nIndex has left the list and those after it moved up.
    void MarkRemovedAt(int nIndex)
    {
        if (!m_pData)
            return;
        if (m_pData->nStaleFrom == INT_MAX) {
            m_pData->nStaleFrom = nIndex < 0 ? 0 : nIndex;
            m_pData->nStaleShift = 1;
        } else if (m_pData->nStaleShift > 0 && nIndex == m_pData->nStaleFrom) {
            ++m_pData->nStaleShift;
        } else {
            MarkStaleFrom(nIndex);
        }
    }
    void ClearStale()
    {
        if (m_pData) {
            m_pData->nStaleFrom = INT_MAX;
            m_pData->nStaleShift = 0;
        }
    }

private:
    // The list, with room for one more child. Short lists grow by the
    // framework's rule; past the size where its step stops growing, the list
    // grows by half its count, so that a diagram built a child at a time
    // copies each child a bounded number of times.
    CObjectList<CComponent*>& RoomForOne();

    // Made with the component, so it lives in the component blocks too.
    struct SData {
        static void* operator new(size_t nSize) { return AllocateComponentMemory(nSize); }
        static void operator delete(void* p) noexcept { FreeComponentMemory(p); }
        CObjectList<CComponent*> list;
        std::unique_ptr<CChildBoundsTree> pBounds;
        int nStaleFrom = INT_MAX;
        int nStaleShift = 0;
    };
    std::unique_ptr<SData> m_pData;
};
