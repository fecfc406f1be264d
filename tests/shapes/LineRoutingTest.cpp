// The orthogonal router of a line: routes for each pair of end directions,
// the default directions, the pads, grid points, and rerouting under a
// transform.
#include <gtest/gtest.h>

#include "ShapeTestSupport.h"
#include "model/PropertyIds.h"
#include "shapes/LineComponent.h"

namespace {

// The caller must Release the returned line. The tests check lines with EXPECT rather than ASSERT,
// so a failed comparison still reaches that Release.
CLineComponent* NewLine(POINT a, POINT b)
{
    CLineComponent* pLine = NewHeld<CLineComponent>();
    const POINT points[] = {a, b};
    pLine->SetVertexPoints(points, 2);
    return pLine;
}

// Copies the routed points into a vector so that EXPECT_EQ can compare whole routes, corner count
// included. A router that adds no points yields an empty vector, which the check on a line without
// vertices relies on.
std::vector<POINT> Route(CLineComponent& line, SIZE start, SIZE end)
{
    CPointArray route;
    line.RouteOrthogonal(&route, start, end);
    return std::vector<POINT>(route.GetData(), route.GetData() + route.GetSize());
}

} // namespace

TEST(LineRouting, RoutesForEachPairOfDirections)
{
    // Both directions point outward from their own end, with y growing downwards. An end of (-1,
    // 0) therefore means that the last segment arrives from the left. With start (1, 0) the first
    // row turns at the middle, x = 100. If the end is also (1, 0), the route must pass the end by
    // the default pad, 200 + 50 = 250, and come back. Two rows ignore the end direction: a level
    // line with both ends pointing right stays straight, and coincident ends with equal directions
    // give just the two equal points.
    const struct {
        POINT a, b;
        SIZE start, end;
        std::vector<POINT> route;
    } cases[] = {
        {{0, 0}, {200, 100}, {1, 0}, {-1, 0}, {{0, 0}, {100, 0}, {100, 100}, {200, 100}}},
        {{0, 0}, {200, 100}, {0, 1}, {0, -1}, {{0, 0}, {0, 50}, {200, 50}, {200, 100}}},
        {{0, 0}, {200, 100}, {1, 0}, {0, -1}, {{0, 0}, {200, 0}, {200, 100}}},
        {{0, 0}, {200, 100}, {1, 0}, {1, 0}, {{0, 0}, {250, 0}, {250, 100}, {200, 100}}},
        {{0, 0}, {200, 100}, {-1, 0}, {1, 0}, {{0, 0}, {-50, 0}, {-50, 50}, {250, 50}, {250, 100}, {200, 100}}},
        {{0, 0}, {200, 100}, {0, -1}, {0, 1}, {{0, 0}, {0, -50}, {100, -50}, {100, 150}, {200, 150}, {200, 100}}},
        {{200, 100}, {0, 0}, {-1, 0}, {0, 1}, {{200, 100}, {0, 100}, {0, 0}}},
        {{0, 0}, {200, 0}, {1, 0}, {-1, 0}, {{0, 0}, {200, 0}}},
        {{0, 0}, {200, 0}, {1, 0}, {1, 0}, {{0, 0}, {200, 0}}},
        {{0, 0}, {200, 0}, {0, 1}, {0, -1}, {{0, 0}, {0, 50}, {100, 50}, {100, -50}, {200, -50}, {200, 0}}},
        {{0, 0}, {0, 100}, {1, 0}, {1, 0}, {{0, 0}, {50, 0}, {50, 100}, {0, 100}}},
        {{0, 0}, {0, 0}, {1, 0}, {0, 1}, {{0, 0}, {50, 0}, {50, 50}, {0, 50}, {0, 0}}},
        {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {{0, 0}, {0, 0}}},
    };
    for (const auto& c : cases) {
        CLineComponent* pLine = NewLine(c.a, c.b);
        EXPECT_EQ(c.route, Route(*pLine, c.start, c.end))
            << c.a << "->" << c.b << " start (" << c.start.cx << ", " << c.start.cy << ") end (" << c.end.cx << ", "
            << c.end.cy << ")";
        pLine->Release();
    }
}

TEST(LineRouting, PadsComeFromThePropertiesOrTheDefault)
{
    CLineComponent* pLine = NewLine({0, 0}, {200, 100});
    pLine->SetLongValue(PROPID_PAD_LEFT, 10);
    pLine->SetLongValue(PROPID_PAD_TOP, 20);
    pLine->SetLongValue(PROPID_PAD_RIGHT, 30);
    pLine->SetLongValue(PROPID_PAD_BOTTOM, 40);
    // Only the pads on the sides the route goes round matter here: left gives 0 - 10 = -10 and
    // right 200 + 30 = 230, while the crossing stays at the middle, y = 50.
    EXPECT_EQ((std::vector<POINT>{{0, 0}, {-10, 0}, {-10, 50}, {230, 50}, {230, 100}, {200, 100}}),
              Route(*pLine, SIZE{-1, 0}, SIZE{1, 0}));
    // The vertical counterpart uses the other two pads: top gives -20 and bottom 100 + 40 = 140,
    // with the crossing at x = 100.
    EXPECT_EQ((std::vector<POINT>{{0, 0}, {0, -20}, {100, -20}, {100, 140}, {200, 140}, {200, 100}}),
              Route(*pLine, SIZE{0, -1}, SIZE{0, 1}));
    // A line without its pad properties takes 50 on each side.
    for (int nId : {PROPID_PAD_LEFT, PROPID_PAD_TOP, PROPID_PAD_RIGHT, PROPID_PAD_BOTTOM})
        pLine->RemoveProperty(nId);
    EXPECT_EQ((RECT{50, 50, 50, 50}), pLine->GetPads());
    // Same directions as the first route, so the move from -10 and 230 to -50 and 250 shows that
    // routing uses the defaults too.
    EXPECT_EQ((std::vector<POINT>{{0, 0}, {-50, 0}, {-50, 50}, {250, 50}, {250, 100}, {200, 100}}),
              Route(*pLine, SIZE{-1, 0}, SIZE{1, 0}));
    pLine->Release();
}

TEST(LineRouting, GridPositionsAndDefaultDirections)
{
    // The odd width makes the rounding visible: the middle column is 201 / 2 = 100, cut down to a
    // whole number.
    CLineComponent* pLine = NewLine({0, 0}, {201, 100});
    const RECT pads = {10, 20, 30, 40};
    const struct {
        // The row comes before the column, the reverse of a POINT. Indexes 0 to 4 run from the
        // padded near side through near edge, middle and far edge to the padded far side: columns
        // are -10, 0, 100, 201, 231 and rows -20, 0, 50, 100, 140.
        int nY, nX;
        POINT expected;
    } grid[] = {
        {1, 4, {231, 0}},   {0, 2, {100, -20}}, {2, 2, {100, 50}},  {4, 0, {-10, 140}},
        {3, 3, {201, 100}}, {0, 0, {-10, -20}}, {4, 4, {231, 140}}, {2, 1, {0, 50}},
    };
    for (const auto& g : grid) {
        POINT point;
        pLine->GetDetourPoint(&point, g.nY, g.nX, pads);
        EXPECT_EQ(g.expected, point) << g.nY << ", " << g.nX;
    }
    pLine->Release();

    const struct {
        POINT a, b;
        SIZE start, end;
    } directions[] = {
        {{0, 0}, {100, 100}, {0, 1}, {0, -1}}, // a tie goes vertical
        {{0, 0}, {-101, 100}, {-1, 0}, {1, 0}}, {{0, 0}, {101, -100}, {1, 0}, {-1, 0}},
        {{0, 0}, {10, -100}, {0, -1}, {0, 1}},  {{7, 7}, {7, 7}, {0, -1}, {0, 1}},
    };
    for (const auto& d : directions) {
        CLineComponent* pDirected = NewLine(d.a, d.b);
        // Zero is no expected direction, so a value left unset fails the checks.
        SIZE start = {0, 0}, end = {0, 0};
        // The width must exceed the height for a horizontal start: 101 against 100 does, 100
        // against 100 does not. Coincident ends start upwards.
        pDirected->GetDefaultEndDirections(&start, &end);
        EXPECT_EQ(d.start.cx, start.cx) << d.b;
        EXPECT_EQ(d.start.cy, start.cy) << d.b;
        EXPECT_EQ(d.end.cx, end.cx) << d.b;
        EXPECT_EQ(d.end.cy, end.cy) << d.b;
        pDirected->Release();
    }
}

TEST(LineRouting, RerouteWritesTheWorldRouteBackIntoTheFrame)
{
    // Frame (0, 0)-(100, 50) under a scale of 2 is (0, 0)-(200, 100) in the
    // world; the route is laid there and stored halved.
    CLineComponent* pLine = NewLine({0, 0}, {100, 50});
    // The two inner vertices are off any right-angled route, so they show that rerouting keeps
    // only the ends.
    const POINT inner[] = {{0, 0}, {7, 3}, {9, 1}, {100, 50}};
    pLine->SetVertexPoints(inner, 4);
    CTransform* pScale = new CTransform;
    pScale->Scale(2.0f, 2.0f);
    pLine->SetTransform(pScale);
    pLine->Reroute(SIZE{1, 0}, SIZE{1, 0});
    // The pad applies in world units: 200 + 50 = 250 is stored as 125, not as 100 + 50 = 150.
    EXPECT_EQ((std::vector<POINT>{{0, 0}, {125, 0}, {125, 50}, {100, 50}}), VerticesOf(*pLine));
    EXPECT_TRUE(pLine->IsRectilinear());

    // The default directions of a wide line: out to the right, in from the left.
    pLine->MakeOrthogonal();
    EXPECT_EQ((std::vector<POINT>{{0, 0}, {50, 0}, {50, 50}, {100, 50}}), VerticesOf(*pLine));
    pLine->Release();

    // A line without vertices has no ends to route between.
    CLineComponent* pEmpty = NewHeld<CLineComponent>();
    EXPECT_TRUE(Route(*pEmpty, SIZE{1, 0}, SIZE{-1, 0}).empty());
    pEmpty->MakeOrthogonal();
    EXPECT_EQ(0, pEmpty->GetVertexCount());
    pEmpty->Release();
}
