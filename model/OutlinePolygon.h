// One polygon of a hit-test outline: a segment when it has two points, a
// closed figure (last vertex joined to the first) when it has three or more.
#pragma once
#include <windows.h>
#include <vector>

#include "model/ComponentMemory.h"

class CTransform;

class COutlinePolygon {
public:
    COutlinePolygon();
    COutlinePolygon(const POINT* pPoints, int nCount);
    COutlinePolygon(const COutlinePolygon& other);
    COutlinePolygon(COutlinePolygon&& other) noexcept = default;
    COutlinePolygon& operator=(const COutlinePolygon& other);
    COutlinePolygon& operator=(COutlinePolygon&& other) noexcept = default;
    ~COutlinePolygon();

    int GetCount() const { return static_cast<int>(m_points.size()); }
    const POINT* GetPoints() const { return m_points.empty() ? nullptr : m_points.data(); }
    const RECT& GetBounds() const { return m_bounds; }

    // The vertex at nIndex, or (0, 0) outside the polygon.
    POINT GetPoint(int nIndex) const;

    // Whether (x, y) lies inside the polygon; a segment with a positive
    // tolerance is a band of half-width nTolerance along it.
    BOOL HitTest(int x, int y, int nTolerance) const;

    // out := this polygon mapped through pTransform (a plain copy for null).
    void Transformed(COutlinePolygon& out, const CTransform* pTransform) const;

    static void MakeSegment(COutlinePolygon& out, int x1, int y1, int x2, int y2);

private:
    void SetPoints(const POINT* pPoints, int nCount);
    void RecalcBounds();

    RECT m_bounds;
    // Every component holds outlines: their points live with the components.
    std::vector<POINT, TComponentAllocator<POINT>> m_points;
};
