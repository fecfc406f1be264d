// The engine's pointer list: an array of elements that the list neither owns
// nor counts, enumerable through IObjectList. One instantiation per element
// kind; a kind that compares its elements differently overrides the searches.
#pragma once

#include <algorithm>
#include <new>
#include <type_traits>

#include "framework/ArrayGrowth.h"
#include "framework/Object.h"
#include "model/ComponentMemory.h"
#include "model/IObjectList.h"

template <class TElement>
class CObjectList : public CObject, public IObjectList<TElement> {
    // The elements live in the component blocks: most lists belong to
    // components, and a big drawing holds tens of thousands of short ones.
    static_assert(std::is_trivially_copyable<TElement>::value, "the list copies its elements as bytes");

public:
    explicit CObjectList(int nGrowBy = 0) : m_nGrowBy(nGrowBy < 0 ? 0 : nGrowBy) {}
    CObjectList(const CObjectList&) = delete;
    CObjectList& operator=(const CObjectList&) = delete;
    ~CObjectList() override { FreeComponentMemory(m_pData); }

    // The list's own comparisons, in the order instantiations override them.
    // Removes every occurrence, from the last element to the first.
    virtual void RemoveValue(TElement element)
    {
        for (int i = m_nSize - 1; i >= 0; --i) {
            if (IsSameElement(m_pData[i], element))
                RemoveAt(i, 1);
        }
    }
    // Index of the first match at or after nStart, or -1.
    virtual int FindForward(int nStart, TElement element)
    {
        for (int i = std::max(nStart, 0); i < m_nSize; ++i) {
            if (IsSameElement(m_pData[i], element))
                return i;
        }
        return -1;
    }
    // Index of the first match at or before nStart going backward, or -1.
    virtual int FindBackward(int nStart, TElement element)
    {
        for (int i = std::min(nStart, m_nSize - 1); i >= 0; --i) {
            if (IsSameElement(m_pData[i], element))
                return i;
        }
        return -1;
    }
    virtual int IndexOf(TElement element) { return FindForward(0, element); }

    // Appends; answers the new element's index.
    int Add(TElement element)
    {
        const int nIndex = m_nSize;
        SetSize(m_nSize + 1);
        m_pData[nIndex] = element;
        return nIndex;
    }
    void SetAtGrow(int nIndex, TElement element)
    {
        if (nIndex < 0)
            return;
        if (nIndex >= m_nSize)
            SetSize(nIndex + 1);
        m_pData[nIndex] = element;
    }
    // Removes nCount elements from nIndex (clipped to the list); answers the
    // new count.
    int RemoveAt(int nIndex, int nCount)
    {
        if (nIndex < 0 || nIndex >= m_nSize || nCount <= 0)
            return m_nSize;
        nCount = std::min(nCount, m_nSize - nIndex);
        std::copy(m_pData + nIndex + nCount, m_pData + m_nSize, m_pData + nIndex);
        m_nSize -= nCount;
        return m_nSize;
    }
    // Grows or shrinks the list; new slots hold empty elements.
    void SetSize(int nNewSize)
    {
        if (nNewSize < 0)
            nNewSize = 0;
        if (nNewSize > m_nMaxSize)
            Reserve(nNewSize);
        for (int i = m_nSize; i < nNewSize; ++i)
            m_pData[i] = TElement();
        m_nSize = nNewSize;
    }
    void SetGrowBy(int nGrowBy) { m_nGrowBy = nGrowBy < 0 ? 0 : nGrowBy; }
    // Room for nCapacity elements in one step, for a count known ahead.
    void EnsureCapacity(int nCapacity)
    {
        if (nCapacity > m_nMaxSize)
            Reallocate(nCapacity);
    }
    int GetCapacity() const { return m_nMaxSize; }
    int GetSize() const { return m_nSize; }
    TElement* GetData() { return m_pData; }
    TElement& operator[](int nIndex) { return m_pData[nIndex]; }

    // IObjectList
    CObjectListPosition* NewPosition() override { return new CObjectListPosition(0); }
    void First(CObjectListPosition* pPos) override { pPos->m_nIndex = 0; }
    void Next(CObjectListPosition* pPos) override { ++pPos->m_nIndex; }
    void Prev(CObjectListPosition* pPos) override { --pPos->m_nIndex; }
    void Last(CObjectListPosition* pPos) override { pPos->m_nIndex = m_nSize - 1; }
    void RemoveAt(CObjectListPosition* pPos) override { RemoveAt(pPos->m_nIndex, 1); }
    TElement GetAt(CObjectListPosition* pPos) override
    {
        return IsOutOfRange(pPos) ? TElement() : m_pData[pPos->m_nIndex];
    }
    TElement* GetAtPtr(CObjectListPosition* pPos) override
    {
        return IsOutOfRange(pPos) ? nullptr : &m_pData[pPos->m_nIndex];
    }
    TElement* GetDataAt(CObjectListPosition* pPos) override
    {
        return IsOutOfRange(pPos) ? m_pData : &m_pData[pPos->m_nIndex];
    }
    // A write outside the list would corrupt memory; it is ignored.
    void SetAt(CObjectListPosition* pPos, TElement element) override
    {
        if (!IsOutOfRange(pPos))
            m_pData[pPos->m_nIndex] = element;
    }
    void InsertAt(CObjectListPosition* pPos, TElement element) override
    {
        const int nIndex = pPos->m_nIndex;
        if (nIndex < 0 || nIndex > m_nSize)
            return;
        SetSize(m_nSize + 1);
        std::copy_backward(m_pData + nIndex, m_pData + m_nSize - 1, m_pData + m_nSize);
        m_pData[nIndex] = element;
    }
    bool FindNext(CObjectListPosition* pPos, TElement element) override
    {
        int nFound = FindForward(pPos->m_nIndex + 1, element);
        if (nFound < 0)
            nFound = FindForward(0, element);
        if (nFound < 0)
            return false;
        pPos->m_nIndex = nFound;
        return true;
    }
    bool FindPrev(CObjectListPosition* pPos, TElement element) override
    {
        int nFound = pPos->m_nIndex - 1 >= 0 ? FindBackward(pPos->m_nIndex - 1, element) : -1;
        if (nFound < 0)
            nFound = FindBackward(m_nSize - 1, element);
        if (nFound < 0)
            return false;
        pPos->m_nIndex = nFound;
        return true;
    }
    int GetCount() override { return m_nSize; }
    void RemoveAll() override
    {
        FreeComponentMemory(m_pData);
        m_pData = nullptr;
        m_nSize = 0;
        m_nMaxSize = 0;
    }
    bool IsOutOfRange(CObjectListPosition* pPos) override { return pPos->m_nIndex < 0 || pPos->m_nIndex >= m_nSize; }

protected:
    // Element identity; the rectangle list compares by value instead.
    virtual bool IsSameElement(const TElement& a, const TElement& b) { return a == b; }

private:
    // The framework's array growth.
    void Reserve(int nNewSize)
    {
        Reallocate(AfxArrayGrowCapacity(m_nSize, m_pData ? m_nMaxSize : 0, nNewSize, m_nGrowBy));
    }
    void Reallocate(int nNewMax)
    {
        if (static_cast<size_t>(nNewMax) > static_cast<size_t>(-1) / sizeof(TElement))
            throw std::bad_alloc();
        TElement* pNewData =
            static_cast<TElement*>(AllocateComponentMemory(static_cast<size_t>(nNewMax) * sizeof(TElement)));
        std::copy(m_pData, m_pData + m_nSize, pNewData);
        FreeComponentMemory(m_pData);
        m_pData = pNewData;
        m_nMaxSize = nNewMax;
    }

    TElement* m_pData = nullptr;
    int m_nSize = 0;
    int m_nMaxSize = 0;
    int m_nGrowBy;
};
