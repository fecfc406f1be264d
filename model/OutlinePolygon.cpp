/*
 * Holds the points of one hit-test polygon either inline or in a block of component memory, keeps
 * their bounding rectangle in step, and answers hit tests by counting edge crossings. A non-zero
 * m_nHeapCapacity is what says that the union holds a pointer, so it has to change together with
 * the storage. New points come in through SetPoints, and Transformed rewrites those of its target
 * in place; both end in RecalcBounds, because HitTest rejects points by the rectangle before it
 * looks at an edge.
 */
#include "model/OutlinePolygon.h"

#include <algorithm>
#include <utility>

#include "model/Geometry.h"
#include "model/Transform.h"

COutlinePolygon::COutlinePolygon() : m_inline{} { SetRectEmpty(&m_bounds); }

COutlinePolygon::COutlinePolygon(const POINT* pPoints, int nCount) : m_inline{} { SetPoints(pPoints, nCount); }

COutlinePolygon::COutlinePolygon(const COutlinePolygon& other) : m_inline{}
{
    SetPoints(other.GetPoints(), other.GetCount());
}

COutlinePolygon& COutlinePolygon::operator=(const COutlinePolygon& other)
{
    if (this != &other)
        SetPoints(other.GetPoints(), other.GetCount());
    return *this;
}

// Expects this polygon to own no block, since the pointer is overwritten without being freed: the
// move constructor starts without one and the move assignment calls FreeHeap first.
void COutlinePolygon::TakeFrom(COutlinePolygon& other) noexcept
{
    m_bounds = other.m_bounds;
    m_nCount = other.m_nCount;
    m_nHeapCapacity = other.m_nHeapCapacity;
    if (m_nHeapCapacity)
        m_pHeap = other.m_pHeap;
    else
        std::copy(other.m_inline, other.m_inline + kInline, m_inline);
    // The block now belongs to this polygon. With its capacity left standing, the other's
    // destructor would free the same block again.
    other.m_nHeapCapacity = 0;
    other.m_nCount = 0;
    SetRectEmpty(&other.m_bounds);
}

// A polygon moved from is left empty.
COutlinePolygon::COutlinePolygon(COutlinePolygon&& other) noexcept { TakeFrom(other); }

COutlinePolygon& COutlinePolygon::operator=(COutlinePolygon&& other) noexcept
{
    if (this != &other) {
        FreeHeap();
        TakeFrom(other);
    }
    return *this;
}

COutlinePolygon::~COutlinePolygon() { FreeHeap(); }

void COutlinePolygon::FreeHeap()
{
    // The capacity is asked, not the pointer: while the points stand inline, the bytes of m_pHeap
    // are coordinates.
    if (m_nHeapCapacity) {
        FreeComponentMemory(m_pHeap);
        m_nHeapCapacity = 0;
    }
}

void COutlinePolygon::SetPoints(const POINT* pPoints, int nCount)
{
    if (!pPoints || nCount < 0)
        nCount = 0;
    if (nCount > kInline) {
        // The storage of as many points or more is used again.
        if (m_nHeapCapacity < nCount) {
            POINT* pNew = static_cast<POINT*>(AllocateComponentMemory(sizeof(POINT) * static_cast<size_t>(nCount)));
            std::copy(pPoints, pPoints + nCount, pNew);
            // The old block goes only after the new one is filled, so an exception from the
            // allocation would leave the polygon as it was.
            FreeHeap();
            m_pHeap = pNew;
            m_nHeapCapacity = nCount;
        } else {
            std::copy(pPoints, pPoints + nCount, m_pHeap);
        }
    } else {
        // The points may be this polygon's own.
        POINT points[kInline];
        std::copy(pPoints, pPoints + nCount, points);
        // The block is released before the inline points are written, because they share the union
        // with its pointer. A polygon going from six points to four gives up its block here, and
        // Data() then returns m_inline.
        FreeHeap();
        std::copy(points, points + nCount, m_inline);
    }
    m_nCount = nCount;
    RecalcBounds();
}

void COutlinePolygon::RecalcBounds() { GetPointsBoundingRect(&m_bounds, GetPoints(), GetCount()); }

POINT COutlinePolygon::GetPoint(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return POINT{0, 0};
    return Data()[nIndex];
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
    // The ray has to end to the right of every vertex, outside the figure; only then does an odd
    // number of crossings mean that it started inside.
    const int rayEnd = m_bounds.right + nTolerance + 50;
    if (n == 2 && nTolerance > 0) {
        if (!InBoundsGrown(m_bounds, x, y, nTolerance))
            return FALSE;
        // The band around the segment: turn the segment onto the x axis,
        // widen it by the tolerance on both sides and turn the four corners
        // back. The band ends exactly at the segment's end points.
        const POINT& a0 = Data()[0];
        const POINT& b0 = Data()[1];
        CTransform turn;
        // For a segment from (0, 0) to (100, 0) and a tolerance of 3 nothing turns, and the band
        // has the corners (0, -3), (100, -3), (100, 3) and (0, 3). The ray from (50, 2) runs to x
        // = 153 and crosses only the edge at x = 100, which is a hit.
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
    // From here on the tolerance does not widen the figure; it only lengthens the ray.
    if (!InBoundsGrown(m_bounds, x, y, 0))
        return FALSE;
    return RayTest(Data(), n, x, y, rayEnd);
}

void COutlinePolygon::Transformed(COutlinePolygon& out, const CTransform* pTransform) const
{
    // With out being this polygon, the points are mapped in place.
    if (&out != this)
        out = *this;
    if (!pTransform)
        return;
    POINT* pPoints = out.Data();
    for (int i = 0; i < out.m_nCount; ++i) {
        POINT mapped;
        pTransform->TransformPoint(&mapped, pPoints[i].x, pPoints[i].y);
        pPoints[i] = mapped;
    }
    // The bounds are taken anew from the mapped points, as a turned rectangle is no longer the
    // upright one around them.
    out.RecalcBounds();
}

void COutlinePolygon::MakeSegment(COutlinePolygon& out, int x1, int y1, int x2, int y2)
{
    const POINT pts[2] = {{x1, y1}, {x2, y2}};
    out.SetPoints(pts, 2);
}
