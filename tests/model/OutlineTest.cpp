#include <gtest/gtest.h>
#include <utility>
#include <vector>
#include "model/Outline.h"
#include "model/Transform.h"

namespace {

std::vector<POINT> Flattened(const COutline& outline)
{
    // The polyline of an open curve: the first point of each segment, then
    // the last segment's end.
    std::vector<POINT> pts;
    for (int i = 0; i < outline.GetPolygonCount(); ++i) {
        const COutlinePolygon& seg = outline.GetPolygon(i);
        EXPECT_EQ(2, seg.GetCount());
        if (i == 0)
            pts.push_back(seg.GetPoint(0));
        pts.push_back(seg.GetPoint(1));
    }
    return pts;
}

void ExpectPoint(const POINT& pt, LONG x, LONG y)
{
    EXPECT_EQ(x, pt.x);
    EXPECT_EQ(y, pt.y);
}

} // namespace

TEST(Outline, SegmentBandEndsAtTheSegmentEnds)
{
    COutlinePolygon seg;
    COutlinePolygon::MakeSegment(seg, 0, 0, 100, 0);
    EXPECT_TRUE(seg.HitTest(50, 2, 3));
    EXPECT_TRUE(seg.HitTest(50, -2, 3));
    EXPECT_FALSE(seg.HitTest(50, 5, 3));
    EXPECT_FALSE(seg.HitTest(102, 0, 3)); // beyond the end along the segment
    EXPECT_FALSE(seg.HitTest(-2, 0, 3));
    EXPECT_FALSE(seg.HitTest(50, 0, 0)); // no band without a tolerance

    // A diagonal segment: the band follows the direction, not the bounds.
    COutlinePolygon::MakeSegment(seg, 0, 0, 100, 100);
    EXPECT_TRUE(seg.HitTest(52, 48, 4));
    EXPECT_FALSE(seg.HitTest(90, 10, 4)); // inside the grown bounds only
}

TEST(Outline, ClosedPolygonIgnoresTolerance)
{
    const POINT tri[3] = {{0, 0}, {90, 0}, {0, 90}};
    COutlinePolygon polygon(tri, 3);
    for (int tol : {0, 3, 20}) {
        EXPECT_TRUE(polygon.HitTest(30, 30, tol)) << tol;
        EXPECT_FALSE(polygon.HitTest(-1, 30, tol)) << tol;
        EXPECT_FALSE(polygon.HitTest(50, 50, tol)) << tol; // inside the bounds, outside the triangle
    }
    ExpectPoint(polygon.GetPoint(3), 0, 0);
    ExpectPoint(polygon.GetPoint(-1), 0, 0);
}

TEST(Outline, SettersAndBounds)
{
    const POINT pts[3] = {{10, 20}, {-5, 40}, {30, 0}};
    COutline outline;
    outline.SetPolygon(pts, 2);
    ASSERT_EQ(1, outline.GetPolygonCount());
    EXPECT_EQ(2, outline.GetPolygon(0).GetCount());
    outline.SetPolygon(pts, 1);
    EXPECT_EQ(0, outline.GetPolygonCount());
    const RECT zero = {0, 0, 0, 0};
    EXPECT_TRUE(EqualRect(&zero, &outline.GetBounds()));

    outline.SetPolyline(pts, 3);
    ASSERT_EQ(2, outline.GetPolygonCount());
    const RECT all = {-5, 0, 30, 40};
    EXPECT_TRUE(EqualRect(&all, &outline.GetBounds()));

    COutline copy(outline);
    copy.Append(copy);
    EXPECT_EQ(4, copy.GetPolygonCount());
    EXPECT_TRUE(EqualRect(&all, &copy.GetBounds()));

    CTransform move;
    move.Translate(100, 1000);
    COutline moved;
    outline.Transformed(moved, &move);
    const RECT shifted = {95, 1000, 130, 1040};
    EXPECT_TRUE(EqualRect(&shifted, &moved.GetBounds()));

    // Taking the polygons of an empty outline leaves no bounds behind.
    const COutline empty;
    empty.Transformed(moved, &move);
    EXPECT_EQ(0, moved.GetPolygonCount());
    EXPECT_TRUE(EqualRect(&zero, &moved.GetBounds()));
    copy.Assign(empty);
    EXPECT_TRUE(EqualRect(&zero, &copy.GetBounds()));
}

TEST(Outline, PolygonsKeepTheirPointsWhateverTheirSizeAndHistory)
{
    // Rebuilt with fewer and more points than before, copied, moved as the
    // list of polygons grows and mapped in place and into another outline,
    // each polygon holds exactly its own points.
    std::vector<POINT> pts;
    for (int i = 0; i < 9; ++i)
        pts.push_back(POINT{10 * i, i * i - 20});
    auto expectPoints = [&](const COutlinePolygon& polygon, int nCount, int dx, int dy) {
        ASSERT_EQ(nCount, polygon.GetCount());
        for (int i = 0; i < nCount; ++i) {
            EXPECT_EQ(pts[size_t(i)].x + dx, polygon.GetPoint(i).x) << i;
            EXPECT_EQ(pts[size_t(i)].y + dy, polygon.GetPoint(i).y) << i;
        }
    };
    CTransform move;
    move.Translate(7, -3);
    COutline outline, other, grown;
    const RECT none = {0, 0, 0, 0};
    other.SetPolyline(pts.data(), 9); // eight segments to be mapped over
    for (int nCount : {9, 4, 5, 3, 9, 4}) {
        SCOPED_TRACE(nCount);
        outline.SetPolygon(pts.data(), nCount);
        ASSERT_EQ(1, outline.GetPolygonCount());
        expectPoints(outline.GetPolygon(0), nCount, 0, 0);

        COutline copy(outline);
        expectPoints(copy.GetPolygon(0), nCount, 0, 0);
        grown.Append(outline); // the list grows: earlier polygons move
        outline.Transformed(other, &move);
        ASSERT_EQ(1, other.GetPolygonCount());
        expectPoints(other.GetPolygon(0), nCount, 7, -3);
        outline.Transformed(outline, &move);
        expectPoints(outline.GetPolygon(0), nCount, 7, -3);
        EXPECT_EQ(outline.GetPolygon(0).GetBounds().left, pts[0].x + 7);
        expectPoints(copy.GetPolygon(0), nCount, 0, 0);
    }
    const int counts[] = {9, 4, 5, 3, 9, 4};
    ASSERT_EQ(6, grown.GetPolygonCount());
    for (int i = 0; i < 6; ++i)
        expectPoints(grown.GetPolygon(i), counts[i], 0, 0);
    // An outline appended to itself doubles.
    grown.Append(grown);
    ASSERT_EQ(12, grown.GetPolygonCount());
    for (int i = 0; i < 12; ++i)
        expectPoints(grown.GetPolygon(i), counts[i % 6], 0, 0);

    // A polygon moved from is left empty, inline points or not.
    for (int nCount : {3, 9}) {
        COutlinePolygon from(pts.data(), nCount);
        COutlinePolygon to(std::move(from));
        expectPoints(to, nCount, 0, 0);
        EXPECT_EQ(0, from.GetCount());
        from = std::move(to);
        expectPoints(from, nCount, 0, 0);
        EXPECT_EQ(0, to.GetCount());
    }
    outline.RemoveAll();
    EXPECT_EQ(0, outline.GetPolygonCount());
    EXPECT_TRUE(EqualRect(&none, &outline.GetBounds()));
}

TEST(Outline, HitPolygonIndexTakesTheFirstHit)
{
    const POINT a[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const POINT b[4] = {{50, 50}, {150, 50}, {150, 150}, {50, 150}};
    COutline outline, second;
    outline.SetPolygon(a, 4);
    second.SetPolygon(b, 4);
    outline.Append(second);
    EXPECT_EQ(1, outline.HitPolygonIndex(120, 120, 0));
    EXPECT_EQ(0, outline.HitPolygonIndex(75, 75, 0));
    EXPECT_EQ(-1, outline.HitPolygonIndex(10, 140, 0));
    EXPECT_FALSE(outline.HitTest(10, 140, 0));
}

TEST(Outline, StraightBezierFlattensToTwoPieces)
{
    const POINT line[7] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}};
    COutline outline;
    outline.SetBezier(line, 4);
    std::vector<POINT> pts = Flattened(outline);
    ASSERT_EQ(3u, pts.size());
    ExpectPoint(pts[0], 0, 0);
    ExpectPoint(pts[1], 15, 0);
    ExpectPoint(pts[2], 30, 0);
    // The bounds hold every control point grown by one.
    const RECT bounds = {-1, -1, 31, 1};
    EXPECT_TRUE(EqualRect(&bounds, &outline.GetBounds()));

    // Five or six points still make one segment; seven make two.
    for (int n : {5, 6}) {
        outline.SetBezier(line, n);
        EXPECT_EQ(2, outline.GetPolygonCount()) << n;
    }
    outline.SetBezier(line, 7);
    pts = Flattened(outline);
    ASSERT_EQ(5u, pts.size());
    ExpectPoint(pts[3], 45, 0);
    ExpectPoint(pts[4], 60, 0);

    // Three points or fewer are taken as a polyline.
    outline.SetBezier(line, 3);
    EXPECT_EQ(2, outline.GetPolygonCount());
}

TEST(Outline, CurvedBezierStaysWithinOneUnitOfTheCurve)
{
    const POINT ctrl[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    COutline outline;
    outline.SetBezier(ctrl, 4);
    const std::vector<POINT> pts = Flattened(outline);
    ASSERT_GT(pts.size(), 8u);
    ExpectPoint(pts.front(), 0, 0);
    ExpectPoint(pts.back(), 100, 0);
    bool bMidpoint = false; // the curve's point at t = 1/2 ends a piece
    for (const POINT& pt : pts)
        bMidpoint |= pt.x == 50 && pt.y == 75;
    EXPECT_TRUE(bMidpoint);
    for (size_t i = 1; i < pts.size(); ++i)
        EXPECT_LE(pts[i - 1].x, pts[i].x); // this curve runs left to right

    COutline closed;
    closed.SetClosedBezier(ctrl, 4);
    ASSERT_EQ(1, closed.GetPolygonCount());
    EXPECT_EQ(static_cast<int>(pts.size()), closed.GetPolygon(0).GetCount());
    EXPECT_EQ(75, closed.GetBounds().bottom); // no control points in the bounds
    EXPECT_TRUE(closed.HitTest(50, 40, 0));
}

TEST(Outline, ClipSegmentExamples)
{
    const POINT square[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    COutline outline;
    outline.SetPolygon(square, 4);
    struct Case {
        POINT from, to;
        int spacing;
        LONG x, y;
    } cases[] = {
        {{50, 50}, {250, 50}, 4, 104, 50},   {{50, 50}, {-150, 50}, 4, -4, 50}, // crossing (1, 50), one unit on, then the spacing
        {{50, 50}, {60, 50}, 4, 54, 50}, // no crossing: the spacing from the start
        {{50, 50}, {52, 50}, 4, 52, 50}, // never past the end
        {{50, 50}, {250, 50}, 0, 100, 50},   {{50, 50}, {50, 300}, 4, 50, 104}, {{50, 50}, {50, 50}, 4, 50, 50},
        {{50, 50}, {250, 150}, 10, 109, 79}, // MulDiv(10, 200, 224) = 9 and MulDiv(10, 100, 224) = 4
    };
    for (const Case& c : cases) {
        POINT out = {-999, -999};
        outline.ClipSegment(out, c.from, c.to, c.spacing);
        EXPECT_EQ(c.x, out.x) << c.to.x << "," << c.to.y;
        EXPECT_EQ(c.y, out.y) << c.to.x << "," << c.to.y;
    }
}

namespace {

// The polygons a deferred append stands for, and how often they were asked for.
struct CDeferredPolygons {
    COutline polygons;
    int nFetched = 0;
    static void Append(COutline& outline, void* pContext)
    {
        CDeferredPolygons* pThis = static_cast<CDeferredPolygons*>(pContext);
        ++pThis->nFetched;
        outline.Append(pThis->polygons);
    }
};

} // namespace

TEST(Outline, AppendedPolygonsAddOnlyTheirOwnBounds)
{
    // A curve's bounds cover its control points; appending to it unites the
    // polygons' bounds alone, as recomputing every polygon would.
    const POINT curve[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    COutline outline;
    outline.SetBezier(curve, 4);
    const RECT hull = {-1, -1, 101, 101};
    EXPECT_TRUE(EqualRect(&hull, &outline.GetBounds()));
    const RECT curveOnly = outline.GetPolygonBounds();
    EXPECT_LT(curveOnly.bottom, 100);
    const POINT aside[2] = {{200, 10}, {210, 20}};
    COutline segment;
    segment.SetPolyline(aside, 2);
    outline.Append(segment);
    COutline recomputed(outline);
    EXPECT_TRUE(EqualRect(&recomputed.GetBounds(), &outline.GetBounds()));
    const RECT united = {0, 0, 210, curveOnly.bottom};
    EXPECT_TRUE(EqualRect(&united, &outline.GetBounds()));
}

TEST(Outline, OnlyTheCurveItselfHasBoundsBeyondItsPolygons)
{
    // What is made from a curve's outline, or replaces it, has the bounds
    // of its polygons again.
    const POINT curve[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    COutline outline;
    outline.SetBezier(curve, 4);
    const RECT curveOnly = outline.GetPolygonBounds();
    COutline copy(outline), mapped;
    outline.Transformed(mapped, nullptr);
    for (const COutline* pMade : {&copy, &mapped}) {
        EXPECT_TRUE(EqualRect(&curveOnly, &pMade->GetBounds()));
        EXPECT_TRUE(EqualRect(&curveOnly, &pMade->GetPolygonBounds()));
    }

    CDeferredPolygons deferred;
    const POINT box[4] = {{10, 10}, {50, 10}, {50, 140}, {10, 140}};
    deferred.polygons.SetPolygon(box, 4);
    outline.AppendDeferred(deferred.polygons.GetPolygonBounds(), &CDeferredPolygons::Append, &deferred);
    const RECT united = {0, 0, curveOnly.right, 140};
    EXPECT_TRUE(EqualRect(&united, &outline.GetBounds()));
    EXPECT_TRUE(EqualRect(&united, &outline.GetPolygonBounds()));
    // Fetching the deferred polygons keeps both.
    EXPECT_LT(0, outline.GetPolygonCount());
    EXPECT_EQ(1, deferred.nFetched);
    EXPECT_TRUE(EqualRect(&united, &outline.GetBounds()));
    EXPECT_TRUE(EqualRect(&united, &outline.GetPolygonBounds()));

    const POINT own[2] = {{0, 0}, {5, 5}};
    outline.SetBezier(curve, 4);
    outline.SetPolyline(own, 2);
    const RECT segment = {0, 0, 5, 5};
    EXPECT_TRUE(EqualRect(&segment, &outline.GetBounds()));
    EXPECT_TRUE(EqualRect(&segment, &outline.GetPolygonBounds()));
}

TEST(Outline, DeferredPolygonsComeOnFirstReadWithTheBoundsAtOnce)
{
    CDeferredPolygons deferred;
    const POINT box[4] = {{10, 10}, {50, 10}, {50, 40}, {10, 40}};
    deferred.polygons.SetPolygon(box, 4);
    const POINT own[2] = {{0, 0}, {5, 5}};
    COutline outline;
    outline.SetPolyline(own, 2);
    outline.AppendDeferred(deferred.polygons.GetPolygonBounds(), &CDeferredPolygons::Append, &deferred);
    const RECT united = {0, 0, 50, 40};
    EXPECT_TRUE(EqualRect(&united, &outline.GetBounds()));
    EXPECT_EQ(0, deferred.nFetched);

    // Every reader of the polygons sees them, fetched once.
    EXPECT_TRUE(outline.HitTest(30, 30, 0));
    EXPECT_EQ(2, outline.GetPolygonCount());
    EXPECT_EQ(4, outline.GetPolygon(1).GetCount());
    COutline copy(outline);
    EXPECT_EQ(2, copy.GetPolygonCount());
    EXPECT_EQ(1, deferred.nFetched);

    // A copy or an append takes the deferred polygons along; a new content
    // drops them unfetched.
    outline.SetPolyline(own, 2);
    outline.AppendDeferred(deferred.polygons.GetPolygonBounds(), &CDeferredPolygons::Append, &deferred);
    COutline appended;
    appended.Append(outline);
    EXPECT_EQ(2, appended.GetPolygonCount());
    EXPECT_TRUE(EqualRect(&united, &appended.GetBounds()));
    EXPECT_EQ(2, deferred.nFetched);
    outline.AppendDeferred(deferred.polygons.GetPolygonBounds(), &CDeferredPolygons::Append, &deferred);
    outline.RemoveAll();
    EXPECT_EQ(0, outline.GetPolygonCount());
    outline.AppendDeferred(deferred.polygons.GetPolygonBounds(), &CDeferredPolygons::Append, &deferred);
    outline.Assign(copy);
    EXPECT_EQ(2, outline.GetPolygonCount());
    EXPECT_EQ(2, deferred.nFetched);
}
