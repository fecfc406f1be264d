// The ancestors of one component, nearest first. Bounds updates and point
// mappings list them for every moved component, so a chain of the usual
// depth stays on the stack and only a deep nesting reaches the heap.
#pragma once

#include <vector>

class CComponent;

class CAncestorChain {
public:
    void Add(CComponent* pComponent)
    {
        if (m_nCount < kInline)
            m_inline[m_nCount] = pComponent;
        else
            m_deeper.push_back(pComponent);
        ++m_nCount;
    }
    int GetSize() const { return m_nCount; }
    CComponent* operator[](int nIndex) const
    {
        return nIndex < kInline ? m_inline[nIndex] : m_deeper[static_cast<size_t>(nIndex - kInline)];
    }

private:
    static const int kInline = 16;
    CComponent* m_inline[kInline];
    std::vector<CComponent*> m_deeper;
    int m_nCount = 0;
};
