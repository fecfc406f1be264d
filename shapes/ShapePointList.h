// A shape's vertices or device points. A big drawing holds two such lists
// per shape, and most of its shapes are ports of a single point: one point
// stands in the list itself, where a vector would hold an empty pointer
// pair and a block of its own; more points live with the components. The
// operations are those of std::vector that the shapes use, with the same
// meaning (resize and assign fill with the given or zero points).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "model/ComponentMemory.h"

class CShapePointList {
public:
    typedef POINT value_type;
    typedef POINT* iterator;
    typedef const POINT* const_iterator;

    CShapePointList() noexcept : m_one{0, 0} {}
    CShapePointList(const CShapePointList& other) : m_one{0, 0} { assign(other.begin(), other.end()); }
    CShapePointList(CShapePointList&& other) noexcept : m_one{0, 0} { swap(other); }
    CShapePointList& operator=(const CShapePointList& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    CShapePointList& operator=(CShapePointList&& other) noexcept
    {
        CShapePointList taken(std::move(other));
        swap(taken);
        return *this;
    }
    ~CShapePointList() { FreeHeap(); }

    size_t size() const { return m_nSize; }
    bool empty() const { return m_nSize == 0; }
    size_t capacity() const { return IsHeap() ? m_nCapacity : kInline; }
    POINT* data() { return IsHeap() ? m_pHeap : &m_one; }
    const POINT* data() const { return IsHeap() ? m_pHeap : &m_one; }
    iterator begin() { return data(); }
    iterator end() { return data() + m_nSize; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + m_nSize; }
    POINT& operator[](size_t nIndex) { return data()[nIndex]; }
    const POINT& operator[](size_t nIndex) const { return data()[nIndex]; }
    POINT& front() { return data()[0]; }
    const POINT& front() const { return data()[0]; }
    POINT& back() { return data()[m_nSize - 1]; }
    const POINT& back() const { return data()[m_nSize - 1]; }

    void clear() { m_nSize = 0; }
    void reserve(size_t nCount)
    {
        if (nCount > capacity())
            Reallocate(nCount);
    }
    void push_back(POINT point)
    {
        if (m_nSize == capacity())
            Reallocate(Grown(m_nSize + 1));
        data()[m_nSize++] = point;
    }
    void resize(size_t nCount, POINT fill = POINT{0, 0})
    {
        reserve(nCount);
        for (size_t i = m_nSize; i < nCount; ++i)
            data()[i] = fill;
        m_nSize = Count(nCount);
    }
    void assign(size_t nCount, POINT fill)
    {
        clear();
        resize(nCount, fill);
    }
    // The points may be the list's own.
    void assign(const POINT* pFirst, const POINT* pLast)
    {
        const size_t nCount = static_cast<size_t>(pLast - pFirst);
        if (nCount > capacity()) {
            CShapePointList bigger;
            bigger.Reallocate(nCount);
            std::memcpy(bigger.data(), pFirst, nCount * sizeof(POINT));
            bigger.m_nSize = Count(nCount);
            swap(bigger);
            return;
        }
        if (nCount)
            std::memmove(data(), pFirst, nCount * sizeof(POINT));
        m_nSize = Count(nCount);
    }
    iterator insert(const_iterator position, POINT point)
    {
        const size_t nIndex = static_cast<size_t>(position - begin());
        if (m_nSize == capacity())
            Reallocate(Grown(m_nSize + 1));
        POINT* p = data();
        std::memmove(p + nIndex + 1, p + nIndex, (m_nSize - nIndex) * sizeof(POINT));
        p[nIndex] = point;
        ++m_nSize;
        return p + nIndex;
    }
    iterator erase(const_iterator position)
    {
        const size_t nIndex = static_cast<size_t>(position - begin());
        POINT* p = data();
        std::memmove(p + nIndex, p + nIndex + 1, (m_nSize - nIndex - 1) * sizeof(POINT));
        --m_nSize;
        return p + nIndex;
    }
    void swap(CShapePointList& other) noexcept
    {
        std::swap(m_storage, other.m_storage);
        std::swap(m_nSize, other.m_nSize);
        std::swap(m_nCapacity, other.m_nCapacity);
    }

private:
    static const size_t kInline = 1;

    bool IsHeap() const { return m_nCapacity > kInline; }
    static uint32_t Count(size_t n)
    {
        if (n > UINT32_MAX / sizeof(POINT))
            throw std::bad_alloc();
        return static_cast<uint32_t>(n);
    }
    size_t Grown(size_t nNeeded) const { return nNeeded < 2 * m_nSize ? 2 * m_nSize : nNeeded; }
    // Room for nCount points (more than inline), the points kept.
    void Reallocate(size_t nCount)
    {
        const uint32_t nCapacity = Count(nCount);
        POINT* pNew = static_cast<POINT*>(AllocateComponentMemory(nCapacity * sizeof(POINT)));
        if (m_nSize)
            std::memcpy(pNew, data(), m_nSize * sizeof(POINT));
        FreeHeap();
        m_pHeap = pNew;
        m_nCapacity = nCapacity;
    }
    void FreeHeap()
    {
        if (IsHeap())
            FreeComponentMemory(m_pHeap);
        m_nCapacity = 0;
    }

    union {
        POINT* m_pHeap;
        POINT m_one;
        struct {
            char bytes[sizeof(POINT) > sizeof(POINT*) ? sizeof(POINT) : sizeof(POINT*)];
        } m_storage;
    };
    uint32_t m_nSize = 0;
    // Beyond kInline the points live apart; 0 or kInline while inline.
    uint32_t m_nCapacity = 0;
};
