#include "framework/FarGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace afx_far {

namespace {

bool g_bEnabled = true;

struct DPoint {
    double x, y;
};

bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

// Rounds half away from zero into a LONG; the bounds keep every cut point
// inside the LONG range.
LONG ToLong(double v) { return static_cast<LONG>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

// The logical units of one device pixel on each axis.
void PixelSize(HDC hDC, double* pcx, double* pcy)
{
    *pcx = *pcy = 1.0;
    if (::GetMapMode(hDC) == MM_TEXT)
        return;
    SIZE window = {}, viewport = {};
    if (!::GetWindowExtEx(hDC, &window) || !::GetViewportExtEx(hDC, &viewport))
        return;
    // A degenerate extent shows nothing; it must not make the flattening
    // tolerance nil.
    if (viewport.cx != 0 && window.cx != 0)
        *pcx = std::fabs(static_cast<double>(window.cx) / viewport.cx);
    if (viewport.cy != 0 && window.cy != 0)
        *pcy = std::fabs(static_cast<double>(window.cy) / viewport.cy);
}

// How far the current pen reaches beyond the geometry: half its width, a
// square end or a miter join at most the miter limit times that. A generous
// whole width per unit of limit.
double PenReach(HDC hDC)
{
    HGDIOBJ hPen = ::GetCurrentObject(hDC, OBJ_PEN);
    if (hPen == nullptr)
        return 0;
    double width = 1;
    LOGPEN logPen;
    EXTLOGPEN extPen;
    if (::GetObject(hPen, sizeof(logPen), &logPen) == sizeof(logPen))
        width = logPen.lopnWidth.x;
    else if (::GetObject(hPen, sizeof(extPen), &extPen) != 0)
        width = static_cast<double>(extPen.elpWidth);
    FLOAT miter = 10;
    ::GetMiterLimit(hDC, &miter);
    return std::max(width, 1.0) * (std::max(static_cast<double>(miter), 1.0) + 1);
}

bool IsIdentity(const XFORM& x)
{
    return x.eM11 == 1 && x.eM12 == 0 && x.eM21 == 0 && x.eM22 == 1 && x.eDx == 0 && x.eDy == 0;
}

// Cuts a polyline to the bounds, one Liang-Barsky clip per segment in the
// order the points come; consecutive pieces that meet stay one figure so
// that their joins are those of the whole.
class CPolylineCutter {
public:
    CPolylineCutter(const Bounds& bounds, Figures* pOut) : m_bounds(bounds), m_pOut(pOut) {}

    // Starts a new figure at the next segment.
    void Break() { m_bOpen = false; }

    // a and b are the segment's ends; pa and pb their integer points when
    // they are the caller's own, so that they pass unrounded.
    void Segment(DPoint a, DPoint b, const POINT* pa, const POINT* pb)
    {
        double t0 = 0, t1 = 1;
        const double dx = b.x - a.x, dy = b.y - a.y;
        if (!Clip(-dx, a.x - m_bounds.left, &t0, &t1) || !Clip(dx, m_bounds.right - a.x, &t0, &t1) ||
            !Clip(-dy, a.y - m_bounds.top, &t0, &t1) || !Clip(dy, m_bounds.bottom - a.y, &t0, &t1)) {
            Break();
            return;
        }
        if (t1 <= t0 && (dx != 0 || dy != 0)) {
            Break(); // it only touches the bound
            return;
        }
        const POINT from = t0 == 0 && pa ? *pa : POINT{ToLong(a.x + t0 * dx), ToLong(a.y + t0 * dy)};
        const POINT to = t1 == 1 && pb ? *pb : POINT{ToLong(a.x + t1 * dx), ToLong(a.y + t1 * dy)};
        if (!m_bOpen || !(m_pOut->points.back() == from)) {
            m_pOut->points.push_back(from);
            m_pOut->counts.push_back(1);
            m_bOpen = true;
        }
        m_pOut->points.push_back(to);
        ++m_pOut->counts.back();
        // A piece cut at its end leaves the bounds: what follows starts anew.
        if (t1 < 1)
            Break();
    }

private:
    static bool Clip(double p, double q, double* pt0, double* pt1)
    {
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0) {
            if (t > *pt1)
                return false;
            *pt0 = std::max(*pt0, t);
        } else {
            if (t < *pt0)
                return false;
            *pt1 = std::min(*pt1, t);
        }
        return true;
    }

    Bounds m_bounds;
    Figures* m_pOut;
    bool m_bOpen = false;
};

DPoint ToD(const POINT& p) { return DPoint{static_cast<double>(p.x), static_cast<double>(p.y)}; }

// One side of the bounds for Sutherland-Hodgman: the coordinate it limits
// and on which side the inside lies.
struct Edge {
    bool bX;
    double limit;
    bool bBelow; // inside when the coordinate is at most the limit
    bool Inside(const DPoint& p) const
    {
        const double v = bX ? p.x : p.y;
        return bBelow ? v <= limit : v >= limit;
    }
    DPoint Cross(const DPoint& a, const DPoint& b) const
    {
        if (bX) {
            const double t = (limit - a.x) / (b.x - a.x);
            return DPoint{limit, a.y + t * (b.y - a.y)};
        }
        const double t = (limit - a.y) / (b.y - a.y);
        return DPoint{a.x + t * (b.x - a.x), limit};
    }
};

// A corner of a polygon being cut, with the kind of edge that ends at it.
enum EdgeKind { OwnEdge, ClosingEdge, BoundEdge };
struct Vertex {
    DPoint p;
    EdgeKind kind;
};

void ClipToEdge(const std::vector<Vertex>& in, const Edge& edge, std::vector<Vertex>* pOut)
{
    pOut->clear();
    if (in.empty())
        return;
    DPoint prev = in.back().p;
    bool bPrevIn = edge.Inside(prev);
    for (const Vertex& v : in) {
        const bool bIn = edge.Inside(v.p);
        // Leaving keeps the edge's kind up to the bound; entering comes along
        // the bound.
        if (bIn != bPrevIn)
            pOut->push_back(Vertex{edge.Cross(prev, v.p), bIn ? BoundEdge : v.kind});
        if (bIn)
            pOut->push_back(v);
        prev = v.p;
        bPrevIn = bIn;
    }
}

void ClipToBounds(std::vector<Vertex>* pPolygon, const Bounds& bounds)
{
    const Edge edges[4] = {{true, bounds.left, false},
                           {true, bounds.right, true},
                           {false, bounds.top, false},
                           {false, bounds.bottom, true}};
    std::vector<Vertex> out;
    for (const Edge& edge : edges) {
        ClipToEdge(*pPolygon, edge, &out);
        pPolygon->swap(out);
    }
}

// Flattens one cubic segment into line ends appended to pOut (its start is
// already there). A part whose control hull lies outside the bounds is its
// chord: the chord lies in the hull, so the cut removes it all the same.
void FlattenCubic(const DPoint p[4], const Bounds& bounds, double tolerance, int nDepth, std::vector<DPoint>* pOut)
{
    double left = p[0].x, right = p[0].x, top = p[0].y, bottom = p[0].y;
    for (int i = 1; i < 4; ++i) {
        left = std::min(left, p[i].x);
        right = std::max(right, p[i].x);
        top = std::min(top, p[i].y);
        bottom = std::max(bottom, p[i].y);
    }
    const bool bOutside = right < bounds.left || left > bounds.right || bottom < bounds.top || top > bounds.bottom;
    // Three quarters of the largest second difference bound how far the
    // curve strays from its chord.
    const double d =
        std::max(std::max(std::fabs(p[0].x - 2 * p[1].x + p[2].x), std::fabs(p[0].y - 2 * p[1].y + p[2].y)),
                 std::max(std::fabs(p[1].x - 2 * p[2].x + p[3].x), std::fabs(p[1].y - 2 * p[2].y + p[3].y)));
    if (bOutside || 0.75 * d <= tolerance || nDepth >= 40) {
        pOut->push_back(p[3]);
        return;
    }
    auto mid = [](const DPoint& a, const DPoint& b) { return DPoint{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    const DPoint p01 = mid(p[0], p[1]), p12 = mid(p[1], p[2]), p23 = mid(p[2], p[3]);
    const DPoint p012 = mid(p01, p12), p123 = mid(p12, p23);
    const DPoint m = mid(p012, p123);
    const DPoint first[4] = {p[0], p01, p012, m};
    const DPoint second[4] = {m, p123, p23, p[3]};
    FlattenCubic(first, bounds, tolerance, nDepth + 1, pOut);
    FlattenCubic(second, bounds, tolerance, nDepth + 1, pOut);
}

BOOL DrawFigures(HDC hDC, const Figures& figures, bool bClosed)
{
    if (figures.counts.empty())
        return TRUE; // nothing of it can show
    if (bClosed) {
        std::vector<INT> counts(figures.counts.begin(), figures.counts.end());
        return ::PolyPolygon(hDC, figures.points.data(), counts.data(), static_cast<int>(counts.size()));
    }
    return ::PolyPolyline(hDC, figures.points.data(), figures.counts.data(), static_cast<DWORD>(figures.counts.size()));
}

} // namespace

bool NeedsCut(HDC hDC, const POINT* pPoints, size_t nCount, Bounds* pBounds)
{
    if (!g_bEnabled || pPoints == nullptr || nCount == 0)
        return false;
    LONG left = pPoints[0].x, right = left, top = pPoints[0].y, bottom = top;
    for (size_t i = 1; i < nCount; ++i) {
        left = std::min(left, pPoints[i].x);
        right = std::max(right, pPoints[i].x);
        top = std::min(top, pPoints[i].y);
        bottom = std::max(bottom, pPoints[i].y);
    }
    if (!CKnownSurface::MayNeedCut(hDC, left, top, right, bottom))
        return false;
    RECT clip;
    if (::GetClipBox(hDC, &clip) == ERROR)
        return false;
    double cx, cy;
    PixelSize(hDC, &cx, &cy);
    Bounds inReach = {clip.left - kReach * cx, clip.top - kReach * cy, clip.right + kReach * cx,
                      clip.bottom + kReach * cy};
    if (inReach.Contains(left, top) && inReach.Contains(right, bottom))
        return false;

    // Far geometry: rare, so the rest is asked only now. A metafile keeps
    // all it is given; a world transform turns the clip box.
    const DWORD nType = ::GetObjectType(hDC);
    if (nType == OBJ_METADC || nType == OBJ_ENHMETADC)
        return false;
    if (::GetGraphicsMode(hDC) == GM_ADVANCED) {
        XFORM xform;
        if (!::GetWorldTransform(hDC, &xform) || !IsIdentity(xform))
            return false;
    }
    const double pen = PenReach(hDC);
    const double limit = 2147483647.0;
    pBounds->left = std::max(inReach.left - pen, -limit);
    pBounds->top = std::max(inReach.top - pen, -limit);
    pBounds->right = std::min(inReach.right + pen, limit);
    pBounds->bottom = std::min(inReach.bottom + pen, limit);
    if (pBounds->Contains(left, top) && pBounds->Contains(right, bottom))
        return false;
    return true;
}

void CutPolyline(const POINT* pPoints, size_t nCount, const Bounds& bounds, Figures* pOut)
{
    CPolylineCutter cutter(bounds, pOut);
    for (size_t i = 1; i < nCount; ++i)
        cutter.Segment(ToD(pPoints[i - 1]), ToD(pPoints[i]), &pPoints[i - 1], &pPoints[i]);
}

void CutPolygon(const POINT* pPoints, size_t nCount, const Bounds& bounds, Figures* pOut)
{
    std::vector<Vertex> polygon;
    polygon.reserve(nCount + 8);
    for (size_t i = 0; i < nCount; ++i)
        polygon.push_back(Vertex{ToD(pPoints[i]), OwnEdge});
    ClipToBounds(&polygon, bounds);
    const size_t nFirst = pOut->points.size();
    for (const Vertex& v : polygon) {
        const POINT q = {ToLong(v.p.x), ToLong(v.p.y)};
        if (pOut->points.size() == nFirst || !(pOut->points.back() == q))
            pOut->points.push_back(q);
    }
    while (pOut->points.size() > nFirst + 1 && pOut->points.back() == pOut->points[nFirst])
        pOut->points.pop_back();
    // Fewer than three corners enclose nothing.
    if (pOut->points.size() - nFirst < 3) {
        pOut->points.resize(nFirst);
        return;
    }
    pOut->counts.push_back(static_cast<DWORD>(pOut->points.size() - nFirst));
}

void CutBezier(const POINT* pPoints, size_t nCount, const Bounds& bounds, double tolerance, Figures* pOut)
{
    if (nCount < 4)
        return;
    std::vector<DPoint> flat;
    flat.push_back(ToD(pPoints[0]));
    for (size_t i = 0; i + 3 < nCount; i += 3) {
        const DPoint segment[4] = {ToD(pPoints[i]), ToD(pPoints[i + 1]), ToD(pPoints[i + 2]), ToD(pPoints[i + 3])};
        FlattenCubic(segment, bounds, tolerance, 0, &flat);
    }
    CPolylineCutter cutter(bounds, pOut);
    for (size_t i = 1; i < flat.size(); ++i)
        cutter.Segment(flat[i - 1], flat[i], nullptr, nullptr);
}

namespace {

// Cuts figures of pCounts[i] points each and draws what is left, or leaves
// them all to plain when they stay near or GDI would refuse them.
template <class TCount, class TCut, class TPlain>
BOOL DrawCut(HDC hDC, const POINT* pPoints, const TCount* pCounts, size_t nFigures, bool bClosed, TCut cut,
             TPlain plain)
{
    size_t nTotal = 0;
    for (size_t i = 0; pCounts != nullptr && i < nFigures; ++i) {
        if (pCounts[i] < 2)
            return plain();
        nTotal += static_cast<size_t>(pCounts[i]);
    }
    Bounds bounds;
    if (nTotal == 0 || !NeedsCut(hDC, pPoints, nTotal, &bounds))
        return plain();
    Figures figures;
    for (size_t i = 0; i < nFigures; ++i) {
        cut(pPoints, static_cast<size_t>(pCounts[i]), bounds, &figures);
        pPoints += pCounts[i];
    }
    return DrawFigures(hDC, figures, bClosed);
}

} // namespace

BOOL Polyline(HDC hDC, const POINT* pPoints, int nCount)
{
    return DrawCut(hDC, pPoints, &nCount, 1, false, CutPolyline, [=] { return ::Polyline(hDC, pPoints, nCount); });
}

BOOL PolyPolyline(HDC hDC, const POINT* pPoints, const DWORD* pCounts, DWORD nPolylines)
{
    return DrawCut(hDC, pPoints, pCounts, nPolylines, false, CutPolyline,
                   [=] { return ::PolyPolyline(hDC, pPoints, pCounts, nPolylines); });
}

BOOL Polygon(HDC hDC, const POINT* pPoints, int nCount)
{
    return DrawCut(hDC, pPoints, &nCount, 1, true, CutPolygon, [=] { return ::Polygon(hDC, pPoints, nCount); });
}

BOOL PolyPolygon(HDC hDC, const POINT* pPoints, const INT* pCounts, int nPolygons)
{
    return DrawCut(hDC, pPoints, pCounts, nPolygons > 0 ? static_cast<size_t>(nPolygons) : 0, true, CutPolygon,
                   [=] { return ::PolyPolygon(hDC, pPoints, pCounts, nPolygons); });
}

BOOL PolyBezier(HDC hDC, const POINT* pPoints, DWORD nCount)
{
    Bounds bounds;
    if (nCount < 4 || nCount % 3 != 1 || !NeedsCut(hDC, pPoints, nCount, &bounds))
        return ::PolyBezier(hDC, pPoints, nCount);
    double cx, cy;
    PixelSize(hDC, &cx, &cy);
    Figures figures;
    // An eighth of a pixel keeps the flattened curve on GDI's pixels but for
    // rounding at the edges.
    CutBezier(pPoints, nCount, bounds, std::min(cx, cy) / 8, &figures);
    return DrawFigures(hDC, figures, false);
}

namespace {

// One figure of a path cut to the bounds, appended as path points. A closed
// figure stays closed. An open one is filled as if closed but its closing
// edge is not stroked: it starts where what is left of that edge ends and
// ends where it starts, so both keep their pixels.
void CutFigure(const std::vector<DPoint>& flat, bool bClosed, const Bounds& bounds, std::vector<POINT>* pPoints,
               std::vector<BYTE>* pTypes)
{
    std::vector<Vertex> polygon;
    polygon.reserve(flat.size() + 8);
    for (size_t i = 0; i < flat.size(); ++i)
        polygon.push_back(Vertex{flat[i], i == 0 && !bClosed ? ClosingEdge : OwnEdge});
    ClipToBounds(&polygon, bounds);
    const size_t m = polygon.size();
    if (m < 2)
        return;
    size_t nStart = 0;
    if (!bClosed) {
        auto find = [&](EdgeKind kind) {
            for (size_t i = 0; i < m; ++i)
                if (polygon[i].kind == kind)
                    return i;
            return m;
        };
        nStart = find(ClosingEdge);
        if (nStart == m)
            nStart = find(BoundEdge);
        if (nStart == m)
            nStart = 0;
    }
    for (size_t i = 0; i < m; ++i) {
        const DPoint& p = polygon[(nStart + i) % m].p;
        pPoints->push_back(POINT{ToLong(p.x), ToLong(p.y)});
        pTypes->push_back(i == 0 ? PT_MOVETO : PT_LINETO);
    }
    if (bClosed)
        pTypes->back() |= PT_CLOSEFIGURE;
}

} // namespace

bool CutPath(const POINT* pPoints, const BYTE* pTypes, size_t nCount, const Bounds& bounds, double tolerance,
             std::vector<POINT>* pOutPoints, std::vector<BYTE>* pOutTypes)
{
    size_t i = 0;
    while (i < nCount) {
        if ((pTypes[i] & ~PT_CLOSEFIGURE) != PT_MOVETO)
            return false;
        const size_t nFirst = i++;
        bool bClosed = false, bInside = bounds.Contains(pPoints[nFirst].x, pPoints[nFirst].y);
        std::vector<DPoint> flat(1, ToD(pPoints[nFirst]));
        while (i < nCount && !bClosed && (pTypes[i] & ~PT_CLOSEFIGURE) != PT_MOVETO) {
            const BYTE type = pTypes[i] & ~PT_CLOSEFIGURE;
            size_t nLast = i;
            if (type == PT_LINETO) {
                flat.push_back(ToD(pPoints[i]));
            } else if (type == PT_BEZIERTO && i + 2 < nCount && (pTypes[i + 1] & ~PT_CLOSEFIGURE) == PT_BEZIERTO &&
                       (pTypes[i + 2] & ~PT_CLOSEFIGURE) == PT_BEZIERTO) {
                nLast = i + 2;
                const DPoint segment[4] = {ToD(pPoints[i - 1]), ToD(pPoints[i]), ToD(pPoints[i + 1]),
                                           ToD(pPoints[i + 2])};
                FlattenCubic(segment, bounds, tolerance, 0, &flat);
            } else {
                return false;
            }
            for (size_t k = i; k <= nLast; ++k)
                bInside = bInside && bounds.Contains(pPoints[k].x, pPoints[k].y);
            bClosed = (pTypes[nLast] & PT_CLOSEFIGURE) != 0;
            i = nLast + 1;
        }
        if (bInside) {
            // A figure wholly inside keeps its curves for GDI to flatten.
            pOutPoints->insert(pOutPoints->end(), pPoints + nFirst, pPoints + i);
            pOutTypes->insert(pOutTypes->end(), pTypes + nFirst, pTypes + i);
        } else {
            CutFigure(flat, bClosed, bounds, pOutPoints, pOutTypes);
        }
    }
    return true;
}

void CutPath(HDC hDC)
{
    if (!g_bEnabled)
        return;
    const int nCount = ::GetPath(hDC, nullptr, nullptr, 0);
    if (nCount <= 0)
        return;
    std::vector<POINT> points(static_cast<size_t>(nCount));
    std::vector<BYTE> types(static_cast<size_t>(nCount));
    Bounds bounds;
    if (::GetPath(hDC, points.data(), types.data(), nCount) != nCount ||
        !NeedsCut(hDC, points.data(), points.size(), &bounds))
        return;
    double cx, cy;
    PixelSize(hDC, &cx, &cy);
    std::vector<POINT> cutPoints;
    std::vector<BYTE> cutTypes;
    if (!CutPath(points.data(), types.data(), points.size(), bounds, std::min(cx, cy) / 8, &cutPoints, &cutTypes))
        return;
    // The path is built again from the cut figures; the current position
    // stays where the first building left it.
    POINT position;
    ::GetCurrentPositionEx(hDC, &position);
    ::AbortPath(hDC);
    ::BeginPath(hDC);
    if (!cutPoints.empty())
        ::PolyDraw(hDC, cutPoints.data(), cutTypes.data(), static_cast<int>(cutPoints.size()));
    ::EndPath(hDC);
    ::MoveToEx(hDC, position.x, position.y, nullptr);
}

HRGN CreatePolygonRgn(HDC hDC, const POINT* pPoints, size_t nCount, int nMode)
{
    Bounds bounds;
    if (NeedsCut(hDC, pPoints, nCount, &bounds)) {
        Figures cut;
        CutPolygon(pPoints, nCount, bounds, &cut);
        if (cut.points.empty())
            return ::CreateRectRgn(0, 0, 0, 0);
        ::LPtoDP(hDC, cut.points.data(), static_cast<int>(cut.points.size()));
        const std::vector<INT> counts(cut.counts.begin(), cut.counts.end());
        return ::CreatePolyPolygonRgn(cut.points.data(), counts.data(), static_cast<int>(counts.size()), nMode);
    }
    std::vector<POINT> device(pPoints, pPoints + nCount);
    ::LPtoDP(hDC, device.data(), static_cast<int>(device.size()));
    return ::CreatePolygonRgn(device.data(), static_cast<int>(device.size()), nMode);
}

void EnableForTesting(bool bEnable) { g_bEnabled = bEnable; }

namespace {

// The calling thread's innermost surface, in a TLS slot of its own: the
// compiler's thread-local storage looks each access up through a
// lock-guarded table, and every shape drawn asks.
DWORD SurfaceSlot()
{
    static const DWORD nSlot = ::TlsAlloc();
    return nSlot;
}

} // namespace

CKnownSurface::CKnownSurface(HDC hDC)
{
    const DWORD nSlot = SurfaceSlot();
    if (nSlot == TLS_OUT_OF_INDEXES)
        return;
    const DWORD nError = ::GetLastError();
    m_pOuter = static_cast<CKnownSurface*>(::TlsGetValue(nSlot));
    BITMAP bitmap = {};
    const HGDIOBJ hBitmap = hDC && ::GetObjectType(hDC) == OBJ_MEMDC ? ::GetCurrentObject(hDC, OBJ_BITMAP) : nullptr;
    if (hBitmap && ::GetObject(hBitmap, sizeof(bitmap), &bitmap) == sizeof(bitmap) && bitmap.bmWidth > 0 &&
        bitmap.bmHeight != 0) {
        m_hDC = hDC;
        m_cx = bitmap.bmWidth;
        m_cy = std::abs(bitmap.bmHeight);
    }
    ::TlsSetValue(nSlot, this);
    ::SetLastError(nError);
}

CKnownSurface::~CKnownSurface()
{
    const DWORD nSlot = SurfaceSlot();
    if (nSlot == TLS_OUT_OF_INDEXES)
        return;
    const DWORD nError = ::GetLastError();
    ::TlsSetValue(nSlot, m_pOuter);
    ::SetLastError(nError);
}

bool CKnownSurface::MayNeedCut(HDC hDC, LONG left, LONG top, LONG right, LONG bottom)
{
    const DWORD nSlot = SurfaceSlot();
    if (nSlot == TLS_OUT_OF_INDEXES)
        return true;
    const DWORD nError = ::GetLastError();
    const CKnownSurface* pSurface = static_cast<const CKnownSurface*>(::TlsGetValue(nSlot));
    ::SetLastError(nError);
    // A world transform or a mirrored layout turns the clip box: the DC is
    // asked then. These and the mapping are read without a system call.
    if (!pSurface || pSurface->m_hDC != hDC || ::GetGraphicsMode(hDC) != GM_COMPATIBLE || ::GetLayout(hDC) != 0)
        return true;
    POINT windowOrg, viewportOrg;
    SIZE window = {1, 1}, viewport = {1, 1};
    if (!::GetWindowOrgEx(hDC, &windowOrg) || !::GetViewportOrgEx(hDC, &viewportOrg))
        return true;
    if (::GetMapMode(hDC) != MM_TEXT &&
        (!::GetWindowExtEx(hDC, &window) || !::GetViewportExtEx(hDC, &viewport) || window.cx == 0 ||
         window.cy == 0 || viewport.cx == 0 || viewport.cy == 0))
        return true;
    // Within kReach - margin pixels of every pixel of the bitmap, the points
    // are within kReach pixels of any clip box on it, in logical units
    // kReach times the units of a pixel, however the box's corners were
    // rounded (half a unit, which the margin of a unit and more covers).
    const auto within = [](double a, double b, LONG size, double scale) {
        const double margin = 2 + 2 * std::fabs(scale);
        return std::min(a, b) >= size - kReach + margin && std::max(a, b) <= kReach - margin;
    };
    const double sx = static_cast<double>(viewport.cx) / window.cx, sy = static_cast<double>(viewport.cy) / window.cy;
    const double x0 = (static_cast<double>(left) - windowOrg.x) * sx + viewportOrg.x;
    const double x1 = (static_cast<double>(right) - windowOrg.x) * sx + viewportOrg.x;
    const double y0 = (static_cast<double>(top) - windowOrg.y) * sy + viewportOrg.y;
    const double y1 = (static_cast<double>(bottom) - windowOrg.y) * sy + viewportOrg.y;
    return !within(x0, x1, pSurface->m_cx, sx) || !within(y0, y1, pSurface->m_cy, sy);
}

} // namespace afx_far
