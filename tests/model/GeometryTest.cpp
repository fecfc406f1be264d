/*
 * Pins down the integer geometry used for lines, rectangles and their handles: orientation,
 * crossings, overlap, angles, projection, anchor points and the conversion between points and
 * logical units. Most tests run a table of inputs with expected results through one function. The
 * rows concentrate on touching edges, ties, zero lengths and halves, where a different rounding or
 * comparison would show. The unit conversions are checked against real device contexts, with
 * expectations built from the resolution the system reports.
 */
#include <gtest/gtest.h>

#include "framework/DC.h"
#include "model/Geometry.h"

namespace {

TEST(Geometry, OrientationAndSegmentCrossings)
{
    // The sign of the cross product decides: 10 * 5 - 0 * 5 = 50 gives 1, and -50 gives -1. There
    // is no third result, so a product of 0 counts as -1.
    EXPECT_EQ(1, GetOrientation({0, 0}, {10, 0}, {5, 5}));
    EXPECT_EQ(-1, GetOrientation({0, 0}, {10, 0}, {5, -5}));
    EXPECT_EQ(-1, GetOrientation({0, 0}, {10, 0}, {20, 0})); // collinear
    // Far-apart points do not overflow the cross product.
    EXPECT_EQ(1, GetOrientation({-2000000000, 0}, {2000000000, 0}, {0, 1}));

    const struct {
        // Segments that only run along each other count as not crossing, even where they overlap.
        // The last row meets at x = -1.5, and -1.5 + 0.5 = -1 is already whole; rounding halves
        // away from zero would give -2.
        POINT a, b, c, d;
        bool crosses;
        POINT at;
    } cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true, {5, 5}},
        {{0, 0}, {10, 0}, {5, -5}, {5, 5}, true, {5, 0}},
        {{0, 0}, {10, 0}, {20, -5}, {20, 5}, false, {0, 0}},
        {{0, 0}, {10, 0}, {5, 0}, {15, 0}, false, {0, 0}}, // collinear overlap
        {{0, 0}, {10, 0}, {0, 5}, {10, 5}, false, {0, 0}}, // parallel
        // trunc(t*dx + 0.5): an offset of -1.7 becomes -1, not -2.
        {{0, 0}, {-10, 0}, {-1, 5}, {-2, -5}, true, {-1, 0}},
    };
    for (const auto& c : cases) {
        // Both functions must reach the same verdict, since one only tests and the other also
        // computes the point.
        EXPECT_EQ(c.crosses, SegmentsIntersect(c.a, c.b, c.c, c.d));
        POINT at = {-99, -99};
        EXPECT_EQ(c.crosses, GetSegmentIntersection(c.a, c.b, c.c, c.d, &at));
        // The point is compared for real crossings only; its content after a failed call is left
        // open.
        if (c.crosses) {
            EXPECT_EQ(c.at.x, at.x);
            EXPECT_EQ(c.at.y, at.y);
        }
    }
}

TEST(Geometry, BoxesAndRectangleOverlap)
{
    // The corners are passed larger one first, so the box must work in either order. Its edges
    // belong to it: x = 10 is inside, 11 is not.
    EXPECT_TRUE(PointInSegmentBox({10, 0}, {10, 10}, {0, 0}));
    EXPECT_FALSE(PointInSegmentBox({11, 0}, {10, 10}, {0, 0}));
    EXPECT_TRUE(SegmentInBox({1, 1}, {9, 9}, {0, 0}, {10, 10}));
    // Both ends have to lie in the box; here 19 is beyond the right edge at 10.
    EXPECT_FALSE(SegmentInBox({1, 1}, {19, 9}, {0, 0}, {10, 10}));

    const struct {
        // Shared edges count as overlap, unlike in the Win32 IntersectRect. In the plus sign
        // neither rectangle has a corner inside the other, so a test of corners alone would miss
        // it.
        RECT r1, r2;
        bool overlap;
    } cases[] = {
        {{0, 0, 10, 10}, {10, 0, 20, 10}, true},  // side by side, touching
        {{0, 0, 10, 10}, {2, 2, 5, 5}, true},     // containment
        {{2, 2, 5, 5}, {0, 0, 10, 10}, true},     // the other way
        {{0, 4, 20, 6}, {8, 0, 12, 20}, true},    // a plus sign
        {{8, 0, 12, 20}, {0, 4, 20, 6}, true},    // the same, edges swapped
        {{0, 0, 10, 10}, {11, 0, 20, 10}, false}, // apart
        {{0, 0, 10, 10}, {5, 5, 15, 15}, true},   // corners overlapping
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.overlap, RectsOverlap(c.r1, c.r2)) << c.r1.left << "," << c.r2.left;
}

TEST(Geometry, BoundingRectOfPoints)
{
    // Filled with other numbers first, so that the reset to zeros for an empty list is visible.
    // The null pointer is allowed because the count is 0.
    RECT rc = {1, 2, 3, 4};
    GetPointsBoundingRect(&rc, nullptr, 0);
    EXPECT_TRUE(rc.left == 0 && rc.top == 0 && rc.right == 0 && rc.bottom == 0);
    // Right and bottom are the largest coordinates themselves, not one past them, so a single
    // point gives a rectangle of no size.
    const POINT one[] = {{7, -3}};
    GetPointsBoundingRect(&rc, one, 1);
    EXPECT_TRUE(rc.left == 7 && rc.top == -3 && rc.right == 7 && rc.bottom == -3);
    const POINT many[] = {{7, -3}, {-2, 5}, {4, 9}};
    GetPointsBoundingRect(&rc, many, 3);
    EXPECT_TRUE(rc.left == -2 && rc.top == -3 && rc.right == 7 && rc.bottom == 9);
}

TEST(Geometry, AnglesLengthsAndProjection)
{
    const struct {
        // Angles are in tenths of a degree. Left of the start the arctangent gets 1800 added:
        // (-10, 10) gives -450 + 1800 = 1350, so results run past 1800 instead of wrapping to
        // negative ones. A segment of no length gives 900.
        int x2, y2, angle;
    } angles[] = {
        {0, 0, 900},
        {10, 0, 0},
        {-10, 0, 1800},
        {0, -10, -900},
        {0, 10, 900},
        {-10, -10, 2250},
        {10, 10, 450},
        {10, -10, -450},
        {-10, 10, 1350},
        // pi taken as 3.14159 decides these: 772.5004 and 2572.5004 tenths
        // (with the exact pi they would be 772.4997 and 2572.4997).
        {31, 137, 773},
        {-31, -137, 2573},
    };
    for (const auto& a : angles)
        EXPECT_EQ(a.angle, GetSegmentAngle(0, 0, a.x2, a.y2)) << a.x2 << "," << a.y2;

    EXPECT_EQ(5, GetSegmentLength(0, 0, 3, 4));
    EXPECT_EQ(1, GetSegmentLength(0, 0, 1, 1));  // 1.414
    EXPECT_EQ(2, GetSegmentLength(0, 0, 1, -2)); // 2.236
    // 60000 squared is 3,600,000,000, more than a signed 32-bit integer holds, so the squares need
    // a wider type.
    EXPECT_EQ(100000, GetSegmentLength(0, 0, 60000, 80000));

    POINT foot;
    ProjectPointOnLine(&foot, {0, 0}, {10, 0}, {4, 7});
    EXPECT_TRUE(foot.x == 4 && foot.y == 0);
    ProjectPointOnLine(&foot, {0, 0}, {10, 0}, {-5, 3}); // not clamped
    EXPECT_TRUE(foot.x == -5 && foot.y == 0);
    ProjectPointOnLine(&foot, {0, 0}, {10, 10}, {0, 5}); // 2.5 rounds to 3
    EXPECT_TRUE(foot.x == 3 && foot.y == 3);
    // The squared length is the divisor of the projection, so equal end points need a way out of
    // their own: the start point is returned.
    ProjectPointOnLine(&foot, {4, 4}, {4, 4}, {9, 9}); // a line of no length
    EXPECT_TRUE(foot.x == 4 && foot.y == 4);
}

TEST(Geometry, DirectionToPoint)
{
    const RECT rc = {0, 0, 100, 40}; // centre (50, 20)
    const struct {
        // Width / |dx| is compared with height / |dy|, and the smaller quotient picks the axis;
        // the sign follows the side of the centre. A zero offset would be a division by zero, so
        // the first rows cover it, with the centre itself giving (0, 1).
        POINT p;
        int dx, dy;
    } cases[] = {
        {{50, 20}, 0, 1},  {{50, 0}, 0, -1}, {{50, 30}, 0, 1},
        {{10, 20}, -1, 0}, {{90, 20}, 1, 0}, {{150, 25}, 1, 0}, // 100/100 = 1 < 40/5 = 8: horizontal
        {{60, 60}, 0, 1},                                       // 100/10 = 10 > 40/40 = 1: vertical
        {{100, 60}, 0, 1},                                      // 100/50 = 2 > 40/40 = 1: vertical
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        SIZE dir;
        GetDirectionToPoint(&dir, cases[i].p, rc);
        EXPECT_EQ(cases[i].dx, dir.cx) << i;
        EXPECT_EQ(cases[i].dy, dir.cy) << i;
    }
    // Ties go vertical: 100/50 = 2 and 40/20 = 2.
    SIZE dir;
    GetDirectionToPoint(&dir, {0, 0}, rc);
    EXPECT_EQ(0, dir.cx);
    EXPECT_EQ(-1, dir.cy);
}

TEST(Geometry, AnchorPointsAndHandleFlips)
{
    const RECT rc = {0, 0, 5, 5};
    // Codes 0 to 7 go clockwise from the top left, corners even and edge middles odd, and 8 is the
    // centre. The odd side of 5 makes the integer middle 5 / 2 = 2.
    const POINT expected[] = {{0, 0}, {2, 0}, {5, 0}, {5, 2}, {5, 5}, {2, 5}, {0, 5}, {0, 2}, {2, 2}};
    for (int code = 0; code <= 8; ++code) {
        POINT pt;
        GetRectAnchorPoint(&pt, rc, code);
        EXPECT_TRUE(pt.x == expected[code].x && pt.y == expected[code].y) << code;
    }
    POINT pt;
    GetRectAnchorPoint(&pt, rc, 42); // unknown codes are the centre
    EXPECT_TRUE(pt.x == 2 && pt.y == 2);
    GetRectAnchorPoint(&pt, {-5, -5, 0, 0}, 8); // truncation toward zero
    EXPECT_TRUE(pt.x == -2 && pt.y == -2);
    float fx, fy;
    GetRectAnchorPointF(rc, 8, &fx, &fy);
    EXPECT_FLOAT_EQ(2.5f, fx);
    EXPECT_FLOAT_EQ(2.5f, fy);
    GetRectAnchorPointF(rc, 3, &fx, &fy);
    EXPECT_FLOAT_EQ(5.0f, fx);
    EXPECT_FLOAT_EQ(2.5f, fy);

    // One negative sign mirrors the codes along that axis. With both negative, corners go to the
    // opposite corner but the edge codes 1, 3, 5 and 7 stay, which differs from applying the two
    // other tables in turn: that would take 1 to 5.
    const int both[] = {4, 1, 6, 3, 0, 5, 2, 7, 8};
    const int xOnly[] = {2, 1, 0, 7, 6, 5, 4, 3, 8};
    const int yOnly[] = {6, 5, 4, 3, 2, 1, 0, 7, 8};
    for (int code = 0; code <= 8; ++code) {
        EXPECT_EQ(both[code], FlipHandleCode(-1, -1, code));
        EXPECT_EQ(xOnly[code], FlipHandleCode(-1, 1, code));
        EXPECT_EQ(yOnly[code], FlipHandleCode(1, -1, code));
        EXPECT_EQ(code, FlipHandleCode(1, 1, code));
        EXPECT_EQ(yOnly[code], FlipHandleCode(0, -1, code)); // 0 is not negative
    }
}

TEST(Geometry, PointsAndLogicalUnits)
{
    HDC hScreen = GetDC(nullptr);
    const int dpiX = GetDeviceCaps(hScreen, LOGPIXELSX);
    ReleaseDC(nullptr, hScreen);
    // Integer division drops the fraction: at 96 dpi, 960 / 72 = 13.33 becomes 13.
    EXPECT_EQ(10 * dpiX / 72, PointsToLogical(10, nullptr, FALSE));
    if (dpiX == 96) {
        EXPECT_EQ(13, PointsToLogical(10, nullptr, FALSE));
    }
    // Without a DC the conversions are those of a fresh memory DC, both ways
    // and along both axes, whatever the sign.
    {
        CDC fresh;
        ASSERT_TRUE(fresh.CreateCompatibleDC(nullptr));
        for (int n : {0, 1, 7, 10, 72, 1000, -10, -1000, 200000}) {
            for (BOOL bVertical : {FALSE, TRUE}) {
                EXPECT_EQ(PointsToLogical(n, &fresh, bVertical), PointsToLogical(n, nullptr, bVertical)) << n;
                EXPECT_EQ(LogicalToPoints(n, &fresh, bVertical), LogicalToPoints(n, nullptr, bVertical)) << n;
            }
        }
    }

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CDC* pDC = &dc;
    // The mode has to come first, because GDI ignores window and viewport extents in MM_TEXT. A
    // logical unit then covers 2 pixels across and 4 down, with y growing upwards.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, -4);
    EXPECT_TRUE(IsYAxisInverted(pDC));
    const int dpiY = GetDeviceCaps(dc.m_hAttribDC, LOGPIXELSY);
    // Device 10*dpi/72 pixels are half as many logical units along x and a
    // quarter along y.
    EXPECT_EQ(72 * dpiX / 72 / 2, PointsToLogical(72, pDC, FALSE));
    // At 96 dpi this is 96 / 4 = 24. The result is positive although the viewport extent is -4, so
    // the direction of the axis doesn't enter the size.
    EXPECT_EQ(72 * dpiY / 72 / 4, PointsToLogical(72, pDC, TRUE));
    EXPECT_EQ(2 * dpiX * 72 / dpiX, LogicalToPoints(dpiX, pDC, FALSE));
    EXPECT_EQ(4 * dpiY * 72 / dpiY, LogicalToPoints(dpiY, pDC, TRUE));
    dc.SetMapMode(MM_TEXT);
    EXPECT_FALSE(IsYAxisInverted(pDC));
    EXPECT_EQ(72, LogicalToPoints(dpiX, pDC, FALSE));
}

} // namespace
