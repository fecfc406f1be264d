// The hit-test geometry of a component: polygons in logical coordinates with
// their common bounding rectangle. Shapes fill it from their vertices or
// flattened curves, line ends add their arrowheads, and hit tests, rubber-band
// selection and the clipping of connector lines read it.
#pragma once
#include <windows.h>
#include <vector>
#include "model/OutlinePolygon.h"

class CTransform;

class COutline {
public:
    COutline();
    COutline(const COutline& other);
    COutline& operator=(const COutline& other)
    {
        Assign(other);
        return *this;
    }
    virtual ~COutline();

    void Assign(const COutline& other);
    void Append(const COutline& other);
    void RemoveAll();

    int GetPolygonCount() const { return static_cast<int>(m_polygons.size()); }
    const COutlinePolygon& GetPolygon(int nIndex) const { return m_polygons[nIndex]; }
    const RECT& GetBounds() const { return m_bounds; }

    // n - 1 segments, one per pair of consecutive points.
    void SetPolyline(const POINT* pPoints, int nCount);
    // One closed polygon for three points or more, else SetPolyline.
    void SetPolygon(const POINT* pPoints, int nCount);
    // Open and closed cubic Bezier curves, flattened to within one unit.
    void SetBezier(const POINT* pPoints, int nCount);
    void SetClosedBezier(const POINT* pPoints, int nCount);

    void Transformed(COutline& out, const CTransform* pTransform) const;

    BOOL HitTest(int x, int y, int nTolerance) const;
    int HitPolygonIndex(int x, int y, int nTolerance) const;

    // The point where the line from ptFrom towards ptTo leaves the outline,
    // moved on towards ptTo by nSpacing (never past it).
    void ClipSegment(POINT& ptOut, POINT ptFrom, POINT ptTo, int nSpacing) const;

    void RecalcBounds();

private:
    void Reset();
    static void FlattenBezier(std::vector<POINT>& out, const POINT* pPoints, int nCount);

    RECT m_bounds;
    std::vector<COutlinePolygon> m_polygons;
};

// Union of two normalised rectangles; an all-zero rectangle yields the other.
void UnionRects(RECT& out, const RECT& a, const RECT& b);
