// The engine's pointer list: an array of elements that the list neither owns
// nor counts, enumerable through IObjectList. One instantiation per element
// kind; a kind that compares its elements differently overrides the searches.
#pragma once

#include <algorithm>
#include <cstring>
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
    explicit CObjectList(int nGrowBy = 0) : m_nGrowBy(nGrowBy < 0 ? 0 : nGrowBy & ~kFrontMoved) {}
    CObjectList(const CObjectList&) = delete;
    CObjectList& operator=(const CObjectList&) = delete;
    ~CObjectList() override { FreeComponentMemory(Block()); }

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
        const int nAfter = m_nSize - nIndex - nCount;
        if (m_nSize >= kFrontMoveFrom && nIndex < nAfter) {
            // Fewer elements stand before the gap than after it: those move
            // up and the list starts later in its block, so that taking
            // elements one at a time from the front costs each one once.
            std::copy_backward(m_pData, m_pData + nIndex, m_pData + nIndex + nCount);
            SetFront(Front() + nCount);
        } else {
            std::copy(m_pData + nIndex + nCount, m_pData + m_nSize, m_pData + nIndex);
        }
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
    void SetGrowBy(int nGrowBy) { m_nGrowBy = (m_nGrowBy & kFrontMoved) | (nGrowBy < 0 ? 0 : nGrowBy & ~kFrontMoved); }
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
        FreeComponentMemory(Block());
        m_nGrowBy &= ~kFrontMoved;
        m_pData = nullptr;
        m_nSize = 0;
        m_nMaxSize = 0;
    }
    bool IsOutOfRange(CObjectListPosition* pPos) override { return pPos->m_nIndex < 0 || pPos->m_nIndex >= m_nSize; }

protected:
    // Element identity; the rectangle list compares by value instead.
    virtual bool IsSameElement(const TElement& a, const TElement& b) { return a == b; }

private:
    // Lists shorter than this close every gap by moving what follows it.
    static const int kFrontMoveFrom = 32;
    // Set in m_nGrowBy (a step never comes near it) while the list starts
    // after the start of its block; the number of places left unused there
    // is then written in the place just before the first element.
    static const int kFrontMoved = 0x40000000;
    static_assert(sizeof(TElement) >= sizeof(int), "a place holds the front's count");

    int Front() const
    {
        int nFront = 0;
        if (m_nGrowBy & kFrontMoved)
            std::memcpy(&nFront, m_pData - 1, sizeof nFront);
        return nFront;
    }
    void SetFront(int nFront)
    {
        const int nMoved = nFront - Front();
        m_pData += nMoved;
        m_nMaxSize -= nMoved;
        if (nFront > 0) {
            m_nGrowBy |= kFrontMoved;
            std::memcpy(m_pData - 1, &nFront, sizeof nFront);
        } else {
            m_nGrowBy &= ~kFrontMoved;
        }
    }
    TElement* Block() const { return m_pData ? m_pData - Front() : nullptr; }

    // The framework's array growth, over the whole block. Places left at the
    // front serve first when they are at least as many as the elements that
    // then move back to the block's start.
    void Reserve(int nNewSize)
    {
        const int nFront = Front();
        if (nFront > 0 && nFront >= m_nSize && nNewSize <= m_nMaxSize + nFront) {
            TElement* pBlock = Block();
            std::copy(m_pData, m_pData + m_nSize, pBlock);
            m_nGrowBy &= ~kFrontMoved;
            m_pData = pBlock;
            m_nMaxSize += nFront;
            return;
        }
        Reallocate(AfxArrayGrowCapacity(m_nSize, m_pData ? m_nMaxSize + nFront : 0, nNewSize, StepOf()));
    }
    int StepOf() const { return m_nGrowBy & ~kFrontMoved; }
    void Reallocate(int nNewMax)
    {
        if (static_cast<size_t>(nNewMax) > static_cast<size_t>(-1) / sizeof(TElement))
            throw std::bad_alloc();
        TElement* pNewData =
            static_cast<TElement*>(AllocateComponentMemory(static_cast<size_t>(nNewMax) * sizeof(TElement)));
        std::copy(m_pData, m_pData + m_nSize, pNewData);
        FreeComponentMemory(Block());
        m_nGrowBy &= ~kFrontMoved;
        m_pData = pNewData;
        m_nMaxSize = nNewMax;
    }

    TElement* m_pData = nullptr;
    int m_nSize = 0;
    int m_nMaxSize = 0;
    int m_nGrowBy;
};
