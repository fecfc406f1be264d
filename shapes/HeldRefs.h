// Counted objects held while a reaction works through them (a reaction may
// remove one from the list it came from). Connection events run for every
// symbol of a big move and each sees a handful of records: the usual few
// are held on the stack, only a longer list reaches the heap.
#pragma once

#include <vector>

#include "model/RefPtr.h"

template <class T, int kInline = 8>
class CHeldRefs {
public:
    CHeldRefs() = default;
    CHeldRefs(const CHeldRefs&) = delete;
    CHeldRefs& operator=(const CHeldRefs&) = delete;

    // Takes one more reference to the object.
    void Add(T* p)
    {
        if (m_nCount < kInline)
            m_inline[m_nCount] = CRefPtr<T>(p);
        else
            m_deeper.emplace_back(p);
        ++m_nCount;
    }
    int GetSize() const { return m_nCount; }
    T* operator[](int nIndex) const
    {
        return nIndex < kInline ? m_inline[nIndex].Get() : m_deeper[static_cast<size_t>(nIndex - kInline)].Get();
    }

private:
    CRefPtr<T> m_inline[kInline];
    std::vector<CRefPtr<T>> m_deeper;
    int m_nCount = 0;
};
