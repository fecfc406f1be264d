// Lines, polygons, curves and paths that reach far outside what a DC can
// show. GDI rasterises a wide pen or a filled shape over its whole extent
// before it clips: a line to a point sixteen million pixels away takes
// seconds and hundreds of megabytes. Geometry that reaches beyond a generous
// bound around the DC's clip box is cut to that bound first. The bound lies
// so far outside (pen width and miter joins included) that the pixels inside
// the clip box stay those GDI would draw, but for a pixel on an edge where a
// cut point, rounded to whole units, tilts the edge by a hundredth of a
// pixel, or where a far curve is flattened here instead of by GDI.
// Everything nearer goes to GDI as it is, and so does drawing into a
// metafile or under a world transform. Shapes drawn into an open path go in
// whole; the path is cut when it ends.
#pragma once

#include <windows.h>
#include <vector>

namespace afx_far {

// How far beyond the clip box, in device pixels, geometry goes to GDI
// untouched.
constexpr int kReach = 1 << 14;

// A rectangle in logical units, wider than a LONG may hold.
struct Bounds {
    double left, top, right, bottom;
    bool Contains(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The bound of the DC when the points reach beyond it and must be cut;
// false when they go to GDI as they are.
bool NeedsCut(HDC hDC, const POINT* pPoints, size_t nCount, Bounds* pBounds);

// Figures for PolyPolyline or PolyPolygon: the points one after the other,
// and the number of points of each.
struct Figures {
    std::vector<POINT> points;
    std::vector<DWORD> counts;
};

// The pieces of an open polyline inside the bounds.
void CutPolyline(const POINT* pPoints, size_t nCount, const Bounds& bounds, Figures* pOut);
// A closed polygon cut to the bounds: inside them every point keeps its
// winding number, so both fill modes fill the same pixels. Nothing is added
// when nothing of it is left.
void CutPolygon(const POINT* pPoints, size_t nCount, const Bounds& bounds, Figures* pOut);
// A chain of cubic Bezier segments (3k+1 points) as a polyline: flattened
// finely near the bounds, by chords where a segment's control hull lies
// outside them, then cut like a polyline.
void CutBezier(const POINT* pPoints, size_t nCount, const Bounds& bounds, double tolerance, Figures* pOut);

// The figures of a path (as GetPath gives them) cut to the bounds, as
// points and types for PolyDraw; false when the types make no path.
bool CutPath(const POINT* pPoints, const BYTE* pTypes, size_t nCount, const Bounds& bounds, double tolerance,
             std::vector<POINT>* pOutPoints, std::vector<BYTE>* pOutTypes);

// The drawing calls of CDC: the same as GDI's, with far geometry cut.
BOOL Polyline(HDC hDC, const POINT* pPoints, int nCount);
BOOL PolyPolyline(HDC hDC, const POINT* pPoints, const DWORD* pCounts, DWORD nPolylines);
BOOL Polygon(HDC hDC, const POINT* pPoints, int nCount);
BOOL PolyPolygon(HDC hDC, const POINT* pPoints, const INT* pCounts, int nPolygons);
BOOL PolyBezier(HDC hDC, const POINT* pPoints, DWORD nCount);
// A region of the polygon, whose points are logical, in the device units
// that SelectClipRgn takes. GDI builds a region over every row a polygon
// spans, so one reaching far beyond the clip box is cut near it first: what
// the region holds inside the clip box stays the same.
HRGN CreatePolygonRgn(HDC hDC, const POINT* pPoints, size_t nCount, int nMode);
// After EndPath: a path that reaches far is built again from its cut
// figures, so that filling, stroking or clipping with it stays bounded.
void CutPath(HDC hDC);

// Tests draw the reference without the cut.
void EnableForTesting(bool bEnable);

// While it lives, the memory DC draws on the bitmap selected into it now,
// whose size it notes on the calling thread. The DC's clip box always lies
// on that bitmap (or is empty, and nothing is drawn at all), so geometry
// within reach of every pixel of it is known to need no cut without asking
// the DC for its clip box, which costs more than drawing a small shape. The
// bitmap must stay selected while the scope lives; scopes nest, and one of
// a DC that is no memory DC, or has no bitmap, notes nothing.
class CKnownSurface {
public:
    explicit CKnownSurface(HDC hDC);
    ~CKnownSurface();
    CKnownSurface(const CKnownSurface&) = delete;
    CKnownSurface& operator=(const CKnownSurface&) = delete;

    // Whether drawing into the DC, as it maps now, could need a cut for
    // geometry with this logical extent: false only when it surely cannot.
    static bool MayNeedCut(HDC hDC, LONG left, LONG top, LONG right, LONG bottom);

private:
    HDC m_hDC = nullptr;
    LONG m_cx = 0, m_cy = 0;
    CKnownSurface* m_pOuter = nullptr;
};

} // namespace afx_far
