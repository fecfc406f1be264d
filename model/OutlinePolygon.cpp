#include "model/OutlinePolygon.h"
#include "model/Geometry.h"
#include "model/Transform.h"

COutlinePolygon::COutlinePolygon() { SetRectEmpty(&m_bounds); }

COutlinePolygon::COutlinePolygon(const POINT* pPoints, int nCount) { SetPoints(pPoints, nCount); }

COutlinePolygon::COutlinePolygon(const COutlinePolygon& other) { SetPoints(other.GetPoints(), other.GetCount()); }

COutlinePolygon& COutlinePolygon::operator=(const COutlinePolygon& other)
{
    if (this != &other)
        SetPoints(other.GetPoints(), other.GetCount());
    return *this;
}

COutlinePolygon::~COutlinePolygon() = default;

void COutlinePolygon::SetPoints(const POINT* pPoints, int nCount)
{
    if (pPoints && nCount > 0)
        m_points.assign(pPoints, pPoints + nCount);
    else
        m_points.clear();
    RecalcBounds();
}

void COutlinePolygon::RecalcBounds() { GetPointsBoundingRect(&m_bounds, GetPoints(), GetCount()); }

POINT COutlinePolygon::GetPoint(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return POINT{0, 0};
    return m_points[nIndex];
}

namespace {

BOOL InBoundsGrown(const RECT& r, int x, int y, int grow)
{
    return x >= r.left - grow && x <= r.right + grow && y >= r.top - grow && y <= r.bottom + grow;
}

// Even-odd test: a horizontal ray from (x, y) to the right of the bounds,
// counting each edge (the closing edge included) that it crosses.
BOOL RayTest(const POINT* p, int n, int x, int y, int rayEnd)
{
    const POINT from = {x, y};
    const POINT to = {rayEnd, y};
    int crossings = 0;
    for (int i = 0; i < n; ++i) {
        const POINT& a = p[i];
        const POINT& b = p[(i + 1) % n];
        if (SegmentsIntersect(a, b, from, to))
            ++crossings;
    }
    return (crossings & 1) != 0;
}

} // namespace

BOOL COutlinePolygon::HitTest(int x, int y, int nTolerance) const
{
    const int n = GetCount();
    if (n == 0)
        return FALSE;
    const int rayEnd = m_bounds.right + nTolerance + 50;
    if (n == 2 && nTolerance > 0) {
        if (!InBoundsGrown(m_bounds, x, y, nTolerance))
            return FALSE;
        // The band around the segment: turn the segment onto the x axis,
        // widen it by the tolerance on both sides and turn the four corners
        // back. The band ends exactly at the segment's end points.
        const POINT& a0 = m_points[0];
        const POINT& b0 = m_points[1];
        CTransform turn;
        turn.Rotate(-GetSegmentAngle(a0.x, a0.y, b0.x, b0.y));
        POINT a, b;
        turn.TransformPoint(&a, a0.x, a0.y);
        turn.TransformPoint(&b, b0.x, b0.y);
        POINT band[4];
        turn.InverseTransformPoint(&band[0], a.x, a.y - nTolerance);
        turn.InverseTransformPoint(&band[1], b.x, b.y - nTolerance);
        turn.InverseTransformPoint(&band[2], b.x, b.y + nTolerance);
        turn.InverseTransformPoint(&band[3], a.x, a.y + nTolerance);
        return RayTest(band, 4, x, y, rayEnd);
    }
    if (!InBoundsGrown(m_bounds, x, y, 0))
        return FALSE;
    return RayTest(m_points.data(), n, x, y, rayEnd);
}

void COutlinePolygon::Transformed(COutlinePolygon& out, const CTransform* pTransform) const
{
    if (&out != this)
        out = *this;
    if (!pTransform)
        return;
    for (POINT& pt : out.m_points) {
        POINT mapped;
        pTransform->TransformPoint(&mapped, pt.x, pt.y);
        pt = mapped;
    }
    out.RecalcBounds();
}

void COutlinePolygon::MakeSegment(COutlinePolygon& out, int x1, int y1, int x2, int y2)
{
    const POINT pts[2] = {{x1, y1}, {x2, y2}};
    out.SetPoints(pts, 2);
}
