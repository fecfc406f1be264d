#include "model/Outline.h"
#include <cstdlib>
#include "model/Geometry.h"
#include "model/Rounding.h"
#include "model/Transform.h"

void UnionRects(RECT& out, const RECT& a, const RECT& b)
{
    const RECT zero = {0, 0, 0, 0};
    if (EqualRect(&a, &zero)) {
        out = b;
        return;
    }
    if (EqualRect(&b, &zero)) {
        out = a;
        return;
    }
    RECT r;
    r.left = a.left < b.left ? a.left : b.left;
    r.top = a.top < b.top ? a.top : b.top;
    r.right = a.right > b.right ? a.right : b.right;
    r.bottom = a.bottom > b.bottom ? a.bottom : b.bottom;
    out = r;
}

COutline::COutline() { SetRectEmpty(&m_bounds); }

COutline::COutline(const COutline& other)
{
    other.Complete();
    m_polygons = other.m_polygons;
    RecalcBounds();
}

COutline::~COutline() = default;

void COutline::Assign(const COutline& other)
{
    if (this == &other)
        return;
    other.Complete();
    m_pfnDeferred = nullptr;
    m_polygons = other.m_polygons;
    RecalcBounds();
}

void COutline::Append(const COutline& other)
{
    Complete();
    other.Complete();
    const size_t nFirst = m_polygons.size();
    if (&other == this) {
        m_polygons.reserve(2 * nFirst);
        for (size_t i = 0; i < nFirst; ++i)
            m_polygons.push_back(m_polygons[i]);
    } else {
        m_polygons.Append(other.m_polygons.begin(), other.m_polygons.end());
    }
    // Only the added polygons are united: the bounds so far are already
    // the union of the earlier ones, so appending costs what it adds.
    AddPolygonBounds(nFirst);
}

void COutline::AppendDeferred(const RECT& rcAdded, PFNAPPENDPOLYGONS pfnAppend, void* pContext)
{
    Complete();
    UnionRects(m_bounds, GetPolygonBounds(), rcAdded);
    m_pPolygonBounds.reset();
    m_pfnDeferred = pfnAppend;
    m_pDeferredContext = pContext;
}

void COutline::CompleteDeferred() const
{
    // The bounds stay those of the deferral: they describe the outline as it
    // was when it was built, as the component's own bounds do.
    COutline& self = const_cast<COutline&>(*this);
    const PFNAPPENDPOLYGONS pfnAppend = m_pfnDeferred;
    m_pfnDeferred = nullptr;
    // A deferral leaves the polygons' bounds equal to the bounds.
    const RECT bounds = m_bounds;
    pfnAppend(self, m_pDeferredContext);
    self.m_bounds = bounds;
    self.m_pPolygonBounds.reset();
}

void COutline::Reset()
{
    m_pfnDeferred = nullptr;
    m_polygons.clear();
    SetRectEmpty(&m_bounds);
    m_pPolygonBounds.reset();
}

void COutline::RemoveAll() { Reset(); }

void COutline::RecalcBounds()
{
    // An outline without polygons has the all-zero bounds, however it came
    // to be empty (an assignment or mapping of an empty outline included).
    Complete();
    m_pPolygonBounds.reset();
    SetRectEmpty(&m_bounds);
    AddPolygonBounds(0);
}

void COutline::AddPolygonBounds(size_t nFirst)
{
    RECT united = GetPolygonBounds();
    for (size_t i = nFirst; i < m_polygons.size(); ++i)
        UnionRects(united, united, m_polygons[i].GetBounds());
    m_pPolygonBounds.reset();
    m_bounds = united;
}

// The setters fill the polygons the outline has already, so that a shape
// rebuilt on every move keeps its storage.
void COutline::SetPolyline(const POINT* pPoints, int nCount)
{
    if (!pPoints || nCount < 2) {
        Reset();
        return;
    }
    m_pfnDeferred = nullptr;
    m_polygons.resize(static_cast<size_t>(nCount - 1));
    for (int i = 0; i + 1 < nCount; ++i)
        m_polygons[static_cast<size_t>(i)].SetPoints(pPoints + i, 2);
    RecalcBounds();
}

void COutline::SetPolygon(const POINT* pPoints, int nCount)
{
    if (nCount < 3 || !pPoints) {
        SetPolyline(pPoints, nCount);
        return;
    }
    m_pfnDeferred = nullptr;
    m_polygons.resize(1);
    m_polygons[0].SetPoints(pPoints, nCount);
    RecalcBounds();
}

namespace {

struct PtF {
    float x, y;
    bool operator==(const PtF& o) const { return x == o.x && y == o.y; }
};

PtF Mid(const PtF& a, const PtF& b) { return PtF{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }

// Whether pt lies within one unit of the line through a and b, without a
// square root; a zero-length chord counts as flat.
bool IsFlat(const PtF& a, const PtF& b, const PtF& pt)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float cross = dx * (pt.y - a.y) - dy * (pt.x - a.x);
    return dx * dx + dy * dy >= cross * cross;
}

class CBezierFlattener {
public:
    explicit CBezierFlattener(std::vector<POINT>& out) : m_out(out) {}

    void Segment(PtF p0, PtF p1, PtF p2, PtF p3)
    {
        for (;;) {
            const PtF p01 = Mid(p0, p1), p12 = Mid(p1, p2), p23 = Mid(p2, p3);
            const PtF p012 = Mid(p01, p12), p123 = Mid(p12, p23);
            const PtF m = Mid(p012, p123);
            if (IsFlat(p0, m, p012))
                AddPiece(p0, m);
            else if (!(p01 == p1 && p012 == p2 && m == p3))
                Segment(p0, p01, p012, m);
            if (IsFlat(m, p3, p23)) {
                AddPiece(m, p3);
                return;
            }
            if (m == p0 && p123 == p1 && p23 == p2)
                return; // halving makes no more progress
            p0 = m;
            p1 = p123;
            p2 = p23;
        }
    }

private:
    static POINT Round(const PtF& p) { return POINT{RoundHalfAwayFromZero(p.x), RoundHalfAwayFromZero(p.y)}; }

    void AddPiece(const PtF& from, const PtF& to)
    {
        if (m_out.empty())
            m_out.push_back(Round(from));
        m_out.push_back(Round(to));
    }

    std::vector<POINT>& m_out;
};

} // namespace

void COutline::FlattenBezier(std::vector<POINT>& out, const POINT* pPoints, int nCount)
{
    CBezierFlattener flattener(out);
    const int segments = (nCount - 1) / 3;
    for (int i = 0; i < segments; ++i) {
        const POINT* p = pPoints + 3 * i;
        flattener.Segment(PtF{float(p[0].x), float(p[0].y)}, PtF{float(p[1].x), float(p[1].y)},
                          PtF{float(p[2].x), float(p[2].y)}, PtF{float(p[3].x), float(p[3].y)});
    }
}

void COutline::SetBezier(const POINT* pPoints, int nCount)
{
    if (nCount <= 3 || !pPoints) {
        SetPolyline(pPoints, nCount);
        return;
    }
    std::vector<POINT> flattened;
    FlattenBezier(flattened, pPoints, nCount);
    SetPolyline(flattened.data(), static_cast<int>(flattened.size()));
    // The curve lies inside the hull of its control points: the bounds cover
    // every control point grown by one unit.
    m_pPolygonBounds.reset(new RECT(m_bounds));
    for (int i = 0; i < nCount; ++i) {
        const RECT box = {pPoints[i].x - 1, pPoints[i].y - 1, pPoints[i].x + 1, pPoints[i].y + 1};
        UnionRects(m_bounds, m_bounds, box);
    }
}

void COutline::SetClosedBezier(const POINT* pPoints, int nCount)
{
    if (nCount <= 3 || !pPoints) {
        SetPolygon(pPoints, nCount);
        return;
    }
    std::vector<POINT> flattened;
    FlattenBezier(flattened, pPoints, nCount);
    SetPolygon(flattened.data(), static_cast<int>(flattened.size()));
}

void COutline::Transformed(COutline& out, const CTransform* pTransform) const
{
    Complete();
    out.m_pfnDeferred = nullptr;
    // Each polygon maps on its own, so the target's list (this one's, too)
    // is used again rather than built anew.
    out.m_polygons.resize(m_polygons.size());
    for (size_t i = 0; i < m_polygons.size(); ++i)
        m_polygons[i].Transformed(out.m_polygons[i], pTransform);
    out.RecalcBounds();
}

BOOL COutline::HitTest(int x, int y, int nTolerance) const { return HitPolygonIndex(x, y, nTolerance) >= 0; }

int COutline::HitPolygonIndex(int x, int y, int nTolerance) const
{
    Complete();
    for (size_t i = 0; i < m_polygons.size(); ++i) {
        if (m_polygons[i].HitTest(x, y, nTolerance))
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

int Sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Moves value by step in direction dir, never past limit.
LONG StepTowards(LONG value, int step, int dir, LONG limit)
{
    const LONG moved = value + step * dir;
    if (dir > 0 && moved > limit)
        return limit;
    if (dir < 0 && moved < limit)
        return limit;
    return moved;
}

} // namespace

void COutline::ClipSegment(POINT& ptOut, POINT ptFrom, POINT ptTo, int nSpacing) const
{
    if (ptFrom.x == ptTo.x && ptFrom.y == ptTo.y) {
        ptOut = ptFrom;
        return;
    }
    const int dx = ptTo.x - ptFrom.x;
    const int dy = ptTo.y - ptFrom.y;
    const bool majorX = std::abs(dx) > std::abs(dy);
    const int forward = majorX ? Sign(dx) : Sign(dy);

    // The crossing nearest the to point: the last exit on the way there.
    Complete();
    POINT result = ptFrom;
    for (const COutlinePolygon& polygon : m_polygons) {
        const int n = polygon.GetCount();
        if (n < 2)
            continue;
        const POINT* p = polygon.GetPoints();
        for (int i = 0; i < n; ++i) {
            // Consecutive edges, then the closing edge from the first vertex to the last.
            const POINT& a = i + 1 < n ? p[i] : p[0];
            const POINT& b = i + 1 < n ? p[i + 1] : p[n - 1];
            POINT crossing;
            if (!GetSegmentIntersection(ptFrom, ptTo, a, b, &crossing))
                continue;
            const int ahead = majorX ? (crossing.x - result.x) : (crossing.y - result.y);
            if (ahead * forward > 0)
                result = crossing;
        }
    }
    if (ptTo.x < ptFrom.x && result.x - 1 >= ptTo.x)
        result.x -= 1;
    if (ptTo.y < ptFrom.y && result.y - 1 >= ptTo.y)
        result.y -= 1;

    if (nSpacing != 0) {
        if (dx == 0) {
            result.y = StepTowards(result.y, nSpacing, Sign(dy), ptTo.y);
        } else if (dy == 0) {
            result.x = StepTowards(result.x, nSpacing, Sign(dx), ptTo.x);
        } else {
            const int len = GetSegmentLength(ptFrom.x, ptFrom.y, ptTo.x, ptTo.y);
            const int stepX = MulDiv(nSpacing, std::abs(dx), len);
            const int stepY = MulDiv(nSpacing, std::abs(dy), len);
            result.x = StepTowards(result.x, stepX, Sign(dx), ptTo.x);
            result.y = StepTowards(result.y, stepY, Sign(dy), ptTo.y);
        }
    }
    ptOut = result;
}
