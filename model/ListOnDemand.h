// A pointer list that most of its owners never fill, such as a symbol's
// labels: the owner holds a null pointer until the first element comes,
// where an empty list would take six words in every owner. Once made, the
// list stays with its owner. Order and operations are those of CObjectList.
#pragma once

#include <memory>

#include "model/ComponentMemory.h"
#include "model/ObjectList.h"

template <class TElement>
class TListOnDemand {
public:
    int GetSize() const { return m_pList ? m_pList->GetSize() : 0; }
    // Only for an index below GetSize.
    TElement& operator[](int nIndex) { return (*m_pList)[nIndex]; }
    int IndexOf(TElement element) { return m_pList ? m_pList->IndexOf(element) : -1; }
    int Add(TElement element)
    {
        if (!m_pList)
            m_pList.reset(new SList);
        return m_pList->Add(element);
    }
    // Answers the new count.
    int RemoveAt(int nIndex, int nCount) { return m_pList ? m_pList->RemoveAt(nIndex, nCount) : 0; }

private:
    // Made with the component, so it lives in the component blocks too.
    struct SList : CObjectList<TElement> {
        static void* operator new(size_t nSize) { return AllocateComponentMemory(nSize); }
        static void operator delete(void* p) noexcept { FreeComponentMemory(p); }
    };
    std::unique_ptr<SList> m_pList;
};
