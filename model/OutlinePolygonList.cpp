/*
 * Keeps polygons in one raw block behind a small head with their count and capacity, constructing
 * and destroying them by hand. Additions make sure of room first, through Grow or reserve, and
 * both leave the move to a larger block to Reallocate. The count always covers just the
 * constructed polygons, so it changes one by one with them.
 */
#include "model/OutlinePolygonList.h"

#include <new>
#include <utility>

#include "model/ComponentMemory.h"

COutlinePolygonList& COutlinePolygonList::operator=(const COutlinePolygonList& other)
{
    if (this != &other) {
        // The block is kept, so assigning no more polygons than it has room for does not replace
        // it.
        clear();
        Append(other.begin(), other.end());
    }
    return *this;
}

COutlinePolygonList::~COutlinePolygonList()
{
    // Freeing the block runs no destructors, and polygons with more than four points own storage
    // of their own.
    clear();
    FreeComponentMemory(m_pBlock);
}

void COutlinePolygonList::reserve(size_t nCount)
{
    if (nCount > Capacity())
        Reallocate(nCount);
}

void COutlinePolygonList::Grow(size_t nNeeded)
{
    if (nNeeded <= Capacity())
        return;
    // With three polygons in a block for four, adding two needs 5; twice the size is 6, so the new
    // block takes 6. Adding ten needs 13 and gets exactly that.
    const size_t nDouble = 2 * size();
    Reallocate(nNeeded < nDouble ? nDouble : nNeeded);
}

void COutlinePolygonList::Reallocate(size_t nCapacity)
{
    // Keeps the capacity within its 32-bit field and the byte count below from wrapping where
    // size_t has 32 bits.
    if (nCapacity > (UINT32_MAX - sizeof(SBlock)) / sizeof(COutlinePolygon))
        throw std::bad_alloc();
    SBlock* pNew = static_cast<SBlock*>(AllocateComponentMemory(sizeof(SBlock) + nCapacity * sizeof(COutlinePolygon)));
    const size_t nSize = size();
    COutlinePolygon* pTo = reinterpret_cast<COutlinePolygon*>(pNew + 1);
    for (size_t i = 0; i < nSize; ++i) {
        // The move cannot throw and hands over a polygon's own storage by pointer, so no points
        // are allocated again and the old block can be given up afterwards.
        new (pTo + i) COutlinePolygon(std::move(Items()[i]));
        Items()[i].~COutlinePolygon();
    }
    pNew->nSize = static_cast<uint32_t>(nSize);
    pNew->nCapacity = static_cast<uint32_t>(nCapacity);
    FreeComponentMemory(m_pBlock);
    m_pBlock = pNew;
}

void COutlinePolygonList::resize(size_t nCount)
{
    for (size_t n = size(); n > nCount; --n) {
        Items()[n - 1].~COutlinePolygon();
        --m_pBlock->nSize;
    }
    // Also ends clear() on a list without a block, before m_pBlock is read below.
    if (nCount <= size())
        return;
    reserve(nCount);
    while (m_pBlock->nSize < nCount) {
        new (Items() + m_pBlock->nSize) COutlinePolygon();
        ++m_pBlock->nSize;
    }
}

void COutlinePolygonList::push_back(const COutlinePolygon& polygon)
{
    if (size() < Capacity()) {
        new (Items() + m_pBlock->nSize) COutlinePolygon(polygon);
        ++m_pBlock->nSize;
        return;
    }
    // The polygon may be one of this list's own, which growing moves.
    COutlinePolygon copy(polygon);
    Grow(size() + 1);
    new (Items() + m_pBlock->nSize) COutlinePolygon(std::move(copy));
    ++m_pBlock->nSize;
}

void COutlinePolygonList::Append(const COutlinePolygon* pFirst, const COutlinePolygon* pLast)
{
    if (pFirst == pLast)
        return;
    // This may free the old block, which is why the range must not lie in this list. As the range
    // is not empty, there is a block afterwards.
    Grow(size() + static_cast<size_t>(pLast - pFirst));
    // Each copy is counted once made, so that a failing one leaves the list
    // whole.
    for (const COutlinePolygon* p = pFirst; p != pLast; ++p) {
        new (Items() + m_pBlock->nSize) COutlinePolygon(*p);
        ++m_pBlock->nSize;
    }
}
