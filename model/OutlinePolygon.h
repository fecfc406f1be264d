// One polygon of a hit-test outline: a segment when it has two points, a
// closed figure (last vertex joined to the first) when it has three or more.
#pragma once
#include <windows.h>

#include "model/ComponentMemory.h"

class CTransform;

class COutlinePolygon {
public:
    COutlinePolygon();
    COutlinePolygon(const POINT* pPoints, int nCount);
    COutlinePolygon(const COutlinePolygon& other);
    COutlinePolygon(COutlinePolygon&& other) noexcept;
    COutlinePolygon& operator=(const COutlinePolygon& other);
    COutlinePolygon& operator=(COutlinePolygon&& other) noexcept;
    ~COutlinePolygon();

    int GetCount() const { return m_nCount; }
    const POINT* GetPoints() const { return m_nCount == 0 ? nullptr : Data(); }
    const RECT& GetBounds() const { return m_bounds; }

    // The vertex at nIndex, or (0, 0) outside the polygon.
    POINT GetPoint(int nIndex) const;

    // Whether (x, y) lies inside the polygon; a segment with a positive
    // tolerance is a band of half-width nTolerance along it.
    BOOL HitTest(int x, int y, int nTolerance) const;

    // out := this polygon mapped through pTransform (a plain copy for null).
    void Transformed(COutlinePolygon& out, const CTransform* pTransform) const;

    static void MakeSegment(COutlinePolygon& out, int x1, int y1, int x2, int y2);

    // Replaces the points (none for a null pPoints).
    void SetPoints(const POINT* pPoints, int nCount);

private:
    // Segments and the corners of rectangles, ports and arrowheads fit in
    // the polygon itself: an outline rebuilt on every move of such a shape
    // allocates nothing for its points.
    static const int kInline = 4;

    void RecalcBounds();
    const POINT* Data() const { return m_nHeapCapacity ? m_pHeap : m_inline; }
    POINT* Data() { return m_nHeapCapacity ? m_pHeap : m_inline; }
    void FreeHeap();
    // Takes other's points and leaves it empty.
    void TakeFrom(COutlinePolygon& other) noexcept;

    RECT m_bounds;
    int m_nCount = 0;
    // The room of the points held apart, 0 while they stand inline.
    int m_nHeapCapacity = 0;
    // Every component holds outlines: the points stand inline or, beyond
    // kInline, in storage that lives with the components, never both.
    union {
        POINT m_inline[kInline];
        POINT* m_pHeap;
    };
};
