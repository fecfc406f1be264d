// Shapes that reach far outside the view draw in bounded time and memory,
// and the part inside the view keeps the pixels GDI gives the whole shape.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "framework/DC.h"
#include "framework/FarGeometry.h"
#include "framework/MetaFileDC.h"
#include "model/DibCanvas.h"

namespace {

const int kWidth = 200, kHeight = 150;

unsigned long long PeakCommit()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) ? counters.PeakPagefileUsage : 0;
}

// How far the peak commit rose since an earlier reading. 32-bit Wine reports
// the peak as it stands after memory went back, so it can read lower than
// before: that is no growth, not a wrapped difference.
unsigned long long PeakCommitGrowth(unsigned long long nPeakBefore)
{
    const unsigned long long nPeak = PeakCommit();
    return nPeak > nPeakBefore ? nPeak - nPeakBefore : 0;
}

// The pen of the editor's lines on NT: geometric, mitred, flat ends.
HPEN WidePen(int nWidth, COLORREF color)
{
    LOGBRUSH lb = {BS_SOLID, color, 0};
    return ::ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_JOIN_MITER | PS_ENDCAP_FLAT, static_cast<DWORD>(nWidth), &lb, 0,
                          nullptr);
}

struct Shape {
    const char* name;
    int nPenWidth; // 0: a cosmetic pen
    int nFillMode; // 0: no brush
    std::function<BOOL(CDC&, const std::vector<POINT>&)> draw;
    std::vector<POINT> points;
    int nZoomOut; // logical units per pixel
    // Pixels on the shape's edges that may differ from GDI's: a cut polygon
    // edge or a flattened curve is off the true one by a fraction of a pixel.
    int nEdgePixels;
};

BOOL DrawPolyline(CDC& dc, const std::vector<POINT>& p) { return dc.Polyline(p.data(), static_cast<int>(p.size())); }
BOOL DrawPolygon(CDC& dc, const std::vector<POINT>& p) { return dc.Polygon(p.data(), static_cast<int>(p.size())); }
BOOL DrawCurve(CDC& dc, const std::vector<POINT>& p) { return dc.PolyBezier(p.data(), static_cast<int>(p.size())); }
// A closed curve as the editor draws it: the curve and, when its ends differ,
// a line back to the start, in a path that is stroked and filled.
BOOL DrawClosedCurve(CDC& dc, const std::vector<POINT>& p)
{
    dc.BeginPath();
    dc.PolyBezier(p.data(), static_cast<int>(p.size()));
    if (p.back().x != p.front().x || p.back().y != p.front().y) {
        dc.MoveTo(p.back());
        dc.LineTo(p.front());
    }
    dc.EndPath();
    return dc.StrokeAndFillPath();
}

BOOL DrawTwoPolygons(CDC& dc, const std::vector<POINT>& p)
{
    const INT counts[2] = {4, static_cast<INT>(p.size()) - 4};
    return dc.PolyPolygon(p.data(), counts, 2);
}

// Each reaches some ten times the cut's reach beyond the view: far enough to
// be cut, near enough for GDI to draw the reference uncut.
const std::vector<Shape>& Shapes()
{
    static const std::vector<Shape> shapes = {
        {"thin polyline",
         0,
         0,
         DrawPolyline,
         {{20, 30}, {-160000, 90000}, {150, 100}, {180, 20}, {90000, -7000}},
         1,
         0},
        {"wide polyline",
         7,
         0,
         DrawPolyline,
         {{20, 30}, {-160000, 90000}, {150, 100}, {180, 20}, {90000, -7000}},
         1,
         0},
        {"wide polyline zoomed out", 9, 0, DrawPolyline, {{80, 120}, {-600000, 350000}, {600, 400}, {700, 80}}, 4, 4},
        {"filled polygon",
         3,
         ALTERNATE,
         DrawPolygon,
         {{100, -150000}, {130, 120}, {-140000, 60}, {170, 60}, {30, 140}},
         1,
         4},
        {"winding polygon",
         1,
         WINDING,
         DrawPolygon,
         {{100, -150000}, {130, 120}, {-140000, 60}, {170, 60}, {30, 140}},
         1,
         4},
        {"polygon around the view",
         5,
         ALTERNATE,
         DrawPolygon,
         {{-90000, -80000}, {95000, -70000}, {60, 75}, {-70000, 99000}},
         1,
         4},
        {"two polygons",
         3,
         ALTERNATE,
         DrawTwoPolygons,
         {{10, 10}, {90, 10}, {90, 90}, {10, 90}, {50, 50}, {180000, 60}, {190, 140}, {-3, 130000}},
         1,
         8},
        {"curve",
         5,
         0,
         DrawCurve,
         {{10, 10}, {50000, -30000}, {-20000, 90000}, {150, 120}, {170, 40}, {100, 200}, {30, 140}},
         1,
         400},
        {"closed curve",
         5,
         ALTERNATE,
         DrawClosedCurve,
         {{20, 75}, {-60000, -50000}, {100000, -40000}, {180, 75}, {150, 200}, {50, 100000}, {20, 75}},
         1,
         400},
        {"curve closed by a line",
         5,
         WINDING,
         DrawClosedCurve,
         {{20, 75}, {-60000, -50000}, {100000, -40000}, {180, 75}, {150, 200}, {50, 100000}, {30, 120}},
         1,
         400},
    };
    return shapes;
}

// The pixels of a shape drawn into a white DIB with the cut on or off.
std::vector<DWORD> Draw(const Shape& shape, const std::vector<POINT>& points, bool bCut, BOOL* pResult = nullptr)
{
    CDibCanvas canvas(kWidth, kHeight);
    CDC& dc = *canvas.DC();
    if (shape.nZoomOut != 1) {
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(shape.nZoomOut, shape.nZoomOut);
        dc.SetViewportExt(1, 1);
    }
    HPEN hPen =
        shape.nPenWidth > 0 ? WidePen(shape.nPenWidth, RGB(0, 0, 160)) : ::CreatePen(PS_SOLID, 0, RGB(0, 0, 160));
    HBRUSH hBrush = ::CreateSolidBrush(RGB(200, 40, 40));
    HGDIOBJ hOldPen = ::SelectObject(dc.m_hDC, hPen);
    HGDIOBJ hOldBrush = ::SelectObject(dc.m_hDC, hBrush);
    if (shape.nFillMode)
        dc.SetPolyFillMode(shape.nFillMode);
    afx_far::EnableForTesting(bCut);
    const BOOL bResult = shape.draw(dc, points);
    afx_far::EnableForTesting(true);
    if (pResult)
        *pResult = bResult;
    ::SelectObject(dc.m_hDC, hOldPen);
    ::SelectObject(dc.m_hDC, hOldBrush);
    ::DeleteObject(hPen);
    ::DeleteObject(hBrush);
    return canvas.Pixels();
}

int CountDifferent(const std::vector<DWORD>& a, const std::vector<DWORD>& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

// Differing pixels that are not on an edge of the reference: none of their
// neighbours there has the colour the other drawing gave them.
int CountOffEdge(const std::vector<DWORD>& pixels, const std::vector<DWORD>& reference)
{
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const DWORD v = pixels[y * kWidth + x];
            if (v == reference[y * kWidth + x])
                continue;
            bool bEdge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < kWidth && ny < kHeight && reference[ny * kWidth + nx] == v)
                        bEdge = true;
                }
            n += bEdge ? 0 : 1;
        }
    return n;
}

int CountInk(const std::vector<DWORD>& pixels)
{
    int n = 0;
    for (DWORD v : pixels)
        n += (v & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

// The same shape with its far points pushed some thousand times further:
// where GDI alone would take seconds and hundreds of megabytes.
std::vector<POINT> PushedFar(const std::vector<POINT>& points)
{
    std::vector<POINT> distant = points;
    for (POINT& p : distant)
        if (std::abs(p.x) > 1000 || std::abs(p.y) > 1000) {
            p.x *= 800;
            p.y *= 800;
        }
    return distant;
}

} // namespace

TEST(FarGeometry, VisiblePixelsAreThoseOfTheUncutShape)
{
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        BOOL bCut = FALSE, bUncut = FALSE;
        const std::vector<DWORD> cut = Draw(shape, shape.points, true, &bCut);
        const std::vector<DWORD> uncut = Draw(shape, shape.points, false, &bUncut);
        EXPECT_TRUE(bCut);
        EXPECT_TRUE(bUncut);
        EXPECT_GT(CountInk(uncut), 100);
        EXPECT_EQ(CountOffEdge(cut, uncut), 0);
        EXPECT_LE(CountDifferent(cut, uncut), shape.nEdgePixels);
    }
}

TEST(FarGeometry, ShapesReachingMillionsOfPixelsOutDrawQuickly)
{
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const std::vector<POINT> distant = PushedFar(shape.points);
        const unsigned long long nPeakBefore = PeakCommit();
        const DWORD dwStart = ::GetTickCount();
        BOOL bResult = FALSE;
        const std::vector<DWORD> pixels = Draw(shape, distant, true, &bResult);
        const DWORD dwElapsed = ::GetTickCount() - dwStart;
        EXPECT_TRUE(bResult);
        EXPECT_GT(CountInk(pixels), 100);
        EXPECT_LT(dwElapsed, 2000u);
        EXPECT_LT(PeakCommitGrowth(nPeakBefore), 64ull << 20);
    }
}

// The line of a damaged diagram: a wide line to a point sixteen million
// pixels away and back, which GDI took more than ten seconds and 600 MB for.
TEST(FarGeometry, WideLineToAFarPointDrawsQuickly)
{
    const Shape line = {"line", 3, 0, DrawPolyline, {{10, 30}, {-16777126, 16777215}, {60, 80}}, 1, 0};
    const unsigned long long nPeakBefore = PeakCommit();
    const DWORD dwStart = ::GetTickCount();
    BOOL bResult = FALSE;
    const std::vector<DWORD> pixels = Draw(line, line.points, true, &bResult);
    EXPECT_LT(::GetTickCount() - dwStart, 2000u);
    EXPECT_LT(PeakCommitGrowth(nPeakBefore), 64ull << 20);
    EXPECT_TRUE(bResult);
    EXPECT_GT(CountInk(pixels), 50);
}

// A polyline that leaves the bound and comes back is two pieces; the caller's
// own points inside pass unrounded, the cut ones lie on the bound.
TEST(FarGeometry, PolylineIsCutWhereItLeavesTheBound)
{
    const afx_far::Bounds bounds = {-100, -100, 100, 100};
    const POINT line[] = {{0, 0}, {1000, 0}, {0, 50}, {10, 60}};
    afx_far::Figures figures;
    afx_far::CutPolyline(line, 4, bounds, &figures);
    ASSERT_EQ(figures.counts, (std::vector<DWORD>{2, 3}));
    const POINT expected[] = {{0, 0}, {100, 0}, {100, 45}, {0, 50}, {10, 60}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(figures.points[i].x, expected[i].x) << i;
        EXPECT_EQ(figures.points[i].y, expected[i].y) << i;
    }

    // Wholly outside: nothing; a polygon holding the bound: the bound.
    afx_far::Figures none;
    const POINT outside[] = {{200, 200}, {300, -300}, {250, 400}};
    afx_far::CutPolyline(outside, 3, bounds, &none);
    afx_far::CutPolygon(outside, 3, bounds, &none);
    EXPECT_TRUE(none.points.empty());
    EXPECT_TRUE(none.counts.empty());
    afx_far::Figures all;
    const POINT around[] = {{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}};
    afx_far::CutPolygon(around, 4, bounds, &all);
    ASSERT_EQ(all.counts, (std::vector<DWORD>{4}));
    RECT box = {0, 0, 0, 0};
    for (const POINT& p : all.points) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    EXPECT_EQ(box.left, -100);
    EXPECT_EQ(box.top, -100);
    EXPECT_EQ(box.right, 100);
    EXPECT_EQ(box.bottom, 100);
}

// A metafile keeps every point it is given.
TEST(FarGeometry, MetafilesKeepTheWholeShapeAndPathsAreCutWhenTheyEnd)
{
    const POINT line[] = {{10, 30}, {-16777126, 16777215}, {60, 80}};
    CMetaFileDC mf;
    ASSERT_TRUE(mf.CreateEnhanced(nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(mf.Polyline(line, 3));
    HENHMETAFILE hEmf = mf.CloseEnhanced();
    ASSERT_NE(hEmf, nullptr);
    ENHMETAHEADER header = {};
    ::GetEnhMetaFileHeader(hEmf, sizeof header, &header);
    EXPECT_LE(header.rclBounds.left, -16777126);
    EXPECT_GE(header.rclBounds.bottom, 16777215);
    ::DeleteEnhMetaFile(hEmf);

    // A path takes the line whole and is cut when it ends: the line's own
    // ends stay, the far corner is gone.
    CDibCanvas canvas(20, 20);
    CDC& dc = *canvas.DC();
    ASSERT_TRUE(dc.BeginPath());
    EXPECT_TRUE(dc.Polyline(line, 3));
    EXPECT_TRUE(dc.EndPath());
    POINT points[8];
    BYTE types[8];
    const int nCount = dc.GetPath(points, types, 8);
    ASSERT_GE(nCount, 3);
    ASSERT_LE(nCount, 8);
    EXPECT_EQ(points[0].x, 10);
    EXPECT_EQ(points[0].y, 30);
    EXPECT_EQ(points[nCount - 1].x, 60);
    EXPECT_EQ(points[nCount - 1].y, 80);
    for (int i = 0; i < nCount; ++i) {
        EXPECT_LT(std::abs(points[i].x), 2 * afx_far::kReach) << i;
        EXPECT_LT(std::abs(points[i].y), 2 * afx_far::kReach) << i;
    }
    dc.AbortPath();
}

// Over a memory DC's bitmap the question for the clip box is skipped only
// where the DC's own answer would be "no cut" too: for a clip box anywhere
// on the bitmap, under the mappings of the view and of an export (moved,
// shrunk, grown, with a flipped axis), for points on both sides of the
// reach. Near the bitmap it is skipped.
TEST(FarGeometry, AKnownSurfaceSkipsTheClipBoxOnlyWhereNoCutIsNeeded)
{
    struct SMapping {
        const char* name;
        int nMode;
        SIZE window, viewport;
        POINT windowOrg, viewportOrg;
    };
    const SMapping mappings[] = {
        {"MM_TEXT", MM_TEXT, {1, 1}, {1, 1}, {0, 0}, {0, 0}},
        {"a band of an export", MM_TEXT, {1, 1}, {1, 1}, {0, 0}, {0, -3000}},
        {"shrunk 4:1", MM_ANISOTROPIC, {400, 400}, {100, 100}, {-70, 50}, {0, 0}},
        {"grown 1:8, y up", MM_ANISOTROPIC, {100, -100}, {800, 800}, {3, 20}, {0, 0}},
        {"shrunk 3:2 and moved", MM_ANISOTROPIC, {300, 300}, {200, 200}, {-6, -4}, {30, -900}},
    };
    const RECT clips[] = {{0, 0, kWidth, kHeight}, {0, 0, 5, 5}, {kWidth - 5, kHeight - 5, kWidth, kHeight}};
    const LONG reach = afx_far::kReach;
    const LONG offsets[] = {-reach - 300, -reach,        -reach + 40, -reach / 2, 0,
                            kWidth / 2,   reach - 400,   reach - 40,  reach,      reach + 300};
    for (const SMapping& m : mappings) {
        SCOPED_TRACE(m.name);
        CDibCanvas canvas(kWidth, kHeight);
        const HDC hDC = canvas.DC()->GetSafeHdc();
        ::SetMapMode(hDC, m.nMode);
        if (m.nMode == MM_ANISOTROPIC) {
            ::SetWindowExtEx(hDC, m.window.cx, m.window.cy, nullptr);
            ::SetViewportExtEx(hDC, m.viewport.cx, m.viewport.cy, nullptr);
        }
        ::SetWindowOrgEx(hDC, m.windowOrg.x, m.windowOrg.y, nullptr);
        ::SetViewportOrgEx(hDC, m.viewportOrg.x, m.viewportOrg.y, nullptr);
        int nSkipped = 0;
        for (const RECT& clip : clips) {
            HRGN hClip = ::CreateRectRgnIndirect(&clip);
            ::SelectClipRgn(hDC, hClip);
            ::DeleteObject(hClip);
            for (LONG dx : offsets)
                for (LONG dy : offsets) {
                    // The device pixel and a neighbour, as logical points.
                    POINT points[2] = {{dx, dy}, {dx + 1, dy + 1}};
                    ::DPtoLP(hDC, points, 2);
                    afx_far::Bounds bounds;
                    const bool bNeeds = afx_far::NeedsCut(hDC, points, 2, &bounds);
                    afx_far::CKnownSurface surface(hDC);
                    const bool bMay = afx_far::CKnownSurface::MayNeedCut(
                        hDC, std::min(points[0].x, points[1].x), std::min(points[0].y, points[1].y),
                        std::max(points[0].x, points[1].x), std::max(points[0].y, points[1].y));
                    EXPECT_TRUE(bMay || !bNeeds) << "device (" << dx << ", " << dy << ")";
                    EXPECT_EQ(bNeeds, afx_far::NeedsCut(hDC, points, 2, &bounds)) << dx << ", " << dy;
                    nSkipped += !bMay;
                    if (dx == kWidth / 2 && dy == kWidth / 2) {
                        EXPECT_FALSE(bMay) << "near the bitmap the clip box is not asked for";
                    }
                }
        }
        EXPECT_GT(nSkipped, 0);
    }
    // A DC that is no memory DC notes nothing.
    CMetaFileDC metafile;
    ASSERT_TRUE(metafile.CreateEnhanced(nullptr, nullptr, nullptr, nullptr));
    {
        afx_far::CKnownSurface surface(metafile.GetSafeHdc());
        EXPECT_TRUE(afx_far::CKnownSurface::MayNeedCut(metafile.GetSafeHdc(), 0, 0, 1, 1));
    }
    ::DeleteEnhMetaFile(metafile.CloseEnhanced());
}
