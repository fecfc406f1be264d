// The hit-test geometry of a component: polygons in logical coordinates with
// their common bounding rectangle. Shapes fill it from their vertices or
// flattened curves, line ends add their arrowheads, and hit tests, rubber-band
// selection and the clipping of connector lines read it.
#pragma once
#include <windows.h>
#include <memory>
#include <vector>
#include "model/OutlinePolygon.h"
#include "model/OutlinePolygonList.h"

class CTransform;

class COutline {
public:
    // Appends the polygons that a deferred append stands for (see
    // AppendDeferred); called with the outline and the context given there.
    typedef void (*PFNAPPENDPOLYGONS)(COutline& outline, void* pContext);

    COutline();
    COutline(const COutline& other);
    COutline& operator=(const COutline& other)
    {
        Assign(other);
        return *this;
    }
    ~COutline();

    void Assign(const COutline& other);
    void Append(const COutline& other);
    // Room for nPolygons more polygons, so that appending them allocates
    // once rather than growing as they come.
    void ReserveMore(int nPolygons)
    {
        Complete();
        if (nPolygons > 0)
            m_polygons.reserve(m_polygons.size() + static_cast<size_t>(nPolygons));
    }
    void RemoveAll();

    // Append, for polygons that are only fetched when the outline's polygons
    // are first read: the bounds become what Append would give for polygons
    // whose union is rcAdded, and pfnAppend(*this, pContext) adds the
    // polygons themselves later. A parent with thousands of children keeps
    // its bounds up to date this way without copying every child's polygons
    // on each change; the context must outlive the outline's deferral.
    void AppendDeferred(const RECT& rcAdded, PFNAPPENDPOLYGONS pfnAppend, void* pContext);

    int GetPolygonCount() const
    {
        Complete();
        return static_cast<int>(m_polygons.size());
    }
    const COutlinePolygon& GetPolygon(int nIndex) const
    {
        Complete();
        return m_polygons[nIndex];
    }
    const RECT& GetBounds() const { return m_bounds; }
    // The union of the polygons' bounds alone: what this outline adds to the
    // bounds of another that appends it (a Bezier outline's own bounds also
    // cover its control points).
    const RECT& GetPolygonBounds() const { return m_pPolygonBounds ? *m_pPolygonBounds : m_bounds; }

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
    void AddPolygonBounds(size_t nFirst);
    // Fetches the polygons of a deferred append, if one is pending.
    void Complete() const
    {
        if (m_pfnDeferred)
            CompleteDeferred();
    }
    void CompleteDeferred() const;
    static void FlattenBezier(std::vector<POINT>& out, const POINT* pPoints, int nCount);

    RECT m_bounds;
    // The polygons' bounds where they differ from the bounds, which only an
    // open Bezier outline's do; null otherwise, as in nearly every outline
    // of a big drawing.
    std::unique_ptr<RECT> m_pPolygonBounds;
    // A pending deferred append: the polygons are fetched on the first read,
    // which a const reader may trigger.
    mutable PFNAPPENDPOLYGONS m_pfnDeferred = nullptr;
    mutable void* m_pDeferredContext = nullptr;
    mutable COutlinePolygonList m_polygons;
};

// Union of two normalised rectangles; an all-zero rectangle yields the other.
void UnionRects(RECT& out, const RECT& a, const RECT& b);
