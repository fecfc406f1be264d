// The polygons of an outline. Every component holds an outline, and after
// loading a big drawing nearly all of them are still without polygons: the
// list is then a single null pointer. Its count and room stand in the block
// in front of the polygons, which lives with the components.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/OutlinePolygon.h"

class COutlinePolygonList {
public:
    COutlinePolygonList() = default;
    COutlinePolygonList(const COutlinePolygonList& other) { Append(other.begin(), other.end()); }
    COutlinePolygonList& operator=(const COutlinePolygonList& other);
    ~COutlinePolygonList();

    size_t size() const { return m_pBlock ? m_pBlock->nSize : 0; }
    bool empty() const { return size() == 0; }
    COutlinePolygon& operator[](size_t nIndex) { return Items()[nIndex]; }
    const COutlinePolygon& operator[](size_t nIndex) const { return Items()[nIndex]; }
    const COutlinePolygon* begin() const { return m_pBlock ? Items() : nullptr; }
    const COutlinePolygon* end() const { return m_pBlock ? Items() + m_pBlock->nSize : nullptr; }

    // Room for nCount polygons, those held kept.
    void reserve(size_t nCount);
    // Empty polygons added at the end, or the last ones dropped.
    void resize(size_t nCount);
    void push_back(const COutlinePolygon& polygon);
    // Copies of [pFirst, pLast), which must not lie in this list.
    void Append(const COutlinePolygon* pFirst, const COutlinePolygon* pLast);
    // Drops every polygon; the room stays for the next ones.
    void clear() { resize(0); }

private:
    struct SBlock {
        uint32_t nSize;
        uint32_t nCapacity;
    };
    static_assert(sizeof(SBlock) % alignof(COutlinePolygon) == 0, "the polygons follow the block's head");

    COutlinePolygon* Items() const { return reinterpret_cast<COutlinePolygon*>(m_pBlock + 1); }
    size_t Capacity() const { return m_pBlock ? m_pBlock->nCapacity : 0; }
    // Room for at least nNeeded, growing as a vector grows.
    void Grow(size_t nNeeded);
    void Reallocate(size_t nCapacity);

    SBlock* m_pBlock = nullptr;
};
