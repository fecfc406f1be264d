// The connector path lines: the straight route and its end adjustment, the
// dynamic route's choice of exit sides, the curve's drawing and outline, the
// connector's Link spacing, and the archive layer each class shares with the
// line.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "ComponentArchiveSupport.h"
#include "ConnectorTestSupport.h"
#include "CurvedShapeTestSupport.h"
#include "model/DibCanvas.h"
#include "model/NumberProperty.h"
#include "model/PropertyIds.h"
#include "shapes/CurveConnectorLine.h"
#include "shapes/DynamicConnectorLine.h"
#include "shapes/ShapeGuids.h"
#include "shapes/StraightConnectorLine.h"
#include "common/TestColors.h"

namespace {


template <class TPath>
TPath* NewPath(std::initializer_list<POINT> vertices)
{
    TPath* pPath = NewHeld<TPath>();
    std::vector<POINT> points(vertices);
    EXPECT_TRUE(pPath->Create(points.data(), static_cast<int>(points.size())));
    return pPath;
}

// Two squares side by side, each with a port at its centre; the left one's
// port asks paths to stop at its frame.
struct TwoSquares {
    CSymbolComponent* pLeft = NewFramedSymbol(RECT{0, 0, 100, 100});
    CSymbolComponent* pRight;
    CSnapPoint* pLeftPort = AddPortAt(pLeft, 50, 50, true);
    CSnapPoint* pRightPort;

    explicit TwoSquares(const RECT& right = RECT{200, 0, 300, 100}, bool bRightClips = false)
    {
        pRight = NewFramedSymbol(right);
        pRightPort = AddPortAt(pRight, (right.left + right.right) / 2, (right.top + right.bottom) / 2, bRightClips);
    }
    ~TwoSquares()
    {
        pLeft->Release();
        pRight->Release();
    }
};

// A parent that sets the Link spacing of the paths below it.
CComponent* NewSpacingParent(LONG nSpacing)
{
    CComponent* pParent = NewHeld<CComponent>();
    CNumberProperty spacing(PROPID_LINK_SPACING);
    spacing.SetValue(nSpacing);
    pParent->AddProperty(&spacing);
    return pParent;
}

} // namespace

TEST(ConnectorPathLine, EachPathAnswersItsInterfaceAndDescribesExactlyTheLinesProperties)
{
    const std::vector<std::function<CLineComponent*()>> makers = {[] { return NewHeld<CStraightConnectorLine>(); },
                                                                  [] { return NewHeld<CDynamicConnectorLine>(); },
                                                                  [] { return NewHeld<CCurveConnectorLine>(); }};
    for (const auto& make : makers) {
        CLineComponent* pPath = make();
        SCOPED_TRACE(pPath->GetRuntimeClass()->m_lpszClassName);
        void* pAnswer = nullptr;
        ASSERT_TRUE(pPath->QueryInterface(IID_IConnectorPath, &pAnswer));
        IConnectorPath* pInterface = static_cast<IConnectorPath*>(pAnswer);
        EXPECT_EQ(pPath, pInterface->GetComponent());
        EXPECT_EQ(2, AddRefInterface(pInterface)) << "one count for the line and its path face";
        ReleaseInterface(pInterface);
        EXPECT_TRUE(pPath->QueryInterface(IID_IVertexList, nullptr));
        EXPECT_EQ(CLineComponent::GetClassDescriptorMap().GetCount(), pPath->GetDescriptorMap()->GetCount());

        // Fewer than two vertices have no ends.
        const POINT one = {7, 8};
        pPath->SetVertexPoints(&one, 1);
        EXPECT_EQ((POINT{0, 0}), pInterface->GetStartPoint());
        EXPECT_EQ((POINT{0, 0}), pInterface->GetEndPoint());
        EXPECT_FALSE(pInterface->Route(nullptr, nullptr));
        EXPECT_FALSE(pInterface->AdjustEndsFree(0, nullptr, nullptr));
        pPath->Release();
    }
    CDynamicConnectorLine* pDynamic = NewHeld<CDynamicConnectorLine>();
    EXPECT_EQ(1, pDynamic->IsOrthogonal());
    pDynamic->Release();
}

TEST(ConnectorPathLine, TheStraightRouteStopsAtTheOutlineOnlyWhereThePortAsks)
{
    TwoSquares squares;
    struct Case {
        const char* pszWhat;
        LONG nSpacing; // 0: no parent
        std::initializer_list<POINT> before;
        std::vector<POINT> after;
    } cases[] = {
        {"two vertices, default spacing", 0, {{0, 0}, {1, 1}}, {{104, 50}, {250, 50}}},
        {"the connector's spacing", 10, {{0, 0}, {1, 1}}, {{110, 50}, {250, 50}}},
        {"inner vertices stay",
         0,
         {{9, 9}, {150, 50}, {150, 300}, {9, 9}},
         {{104, 50}, {150, 50}, {150, 300}, {250, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CStraightConnectorLine* pPath = NewPath<CStraightConnectorLine>(c.before);
        CComponent* pParent = c.nSpacing ? NewSpacingParent(c.nSpacing) : nullptr;
        if (pParent)
            pParent->AppendChild(pPath);
        IConnectorPath* pInterface = pPath->GetConnectorPath();
        EXPECT_TRUE(pInterface->Route(squares.pLeftPort, squares.pRightPort));
        EXPECT_EQ(c.after, VerticesOf(*pPath));
        EXPECT_EQ(c.after.front(), pInterface->GetStartPoint());
        EXPECT_EQ(c.after.back(), pInterface->GetEndPoint());
        if (pParent)
            pParent->Release();
        pPath->Release();
    }

    // An end on a port that does not clip, or without a port, moves only
    // when the port has moved.
    CStraightConnectorLine* pFree = NewPath<CStraightConnectorLine>({{1, 2}, {30, 40}});
    IConnectorPath* pInterface = pFree->GetConnectorPath();
    EXPECT_FALSE(pInterface->Route(nullptr, nullptr));
    EXPECT_EQ((std::vector<POINT>{{1, 2}, {30, 40}}), VerticesOf(*pFree));
    EXPECT_TRUE(pInterface->Route(nullptr, squares.pRightPort));
    EXPECT_FALSE(pInterface->Route(nullptr, squares.pRightPort));
    EXPECT_EQ((std::vector<POINT>{{1, 2}, {250, 50}}), VerticesOf(*pFree));
    pFree->Release();
}

TEST(ConnectorPathLine, OnlyDraggingTheVertexNextToAnEndClipsThatEndAgain)
{
    TwoSquares squares(RECT{200, 0, 300, 100}, true);
    CStraightConnectorLine* pPath = NewPath<CStraightConnectorLine>({{0, 0}, {150, 50}, {150, 60}, {0, 0}});
    IConnectorPath* pInterface = pPath->GetConnectorPath();
    pInterface->Route(squares.pLeftPort, squares.pRightPort);
    const std::vector<POINT> routed = VerticesOf(*pPath);
    EXPECT_EQ((POINT{104, 50}), routed[0]);
    EXPECT_LT(routed[3].x, 200) << "the target end stops before the right square";

    // Vertex 1 goes down to (150, 100): only the source end follows it.
    pPath->MoveVertex(1, 0, 50);
    EXPECT_FALSE(pInterface->AdjustEnds(0, squares.pLeftPort, squares.pRightPort));
    EXPECT_TRUE(pInterface->AdjustEnds(1, squares.pLeftPort, squares.pRightPort));
    std::vector<POINT> adjusted = VerticesOf(*pPath);
    EXPECT_NE(routed[0], adjusted[0]);
    EXPECT_EQ(routed[3], adjusted[3]);
    EXPECT_FALSE(pInterface->AdjustEnds(1, squares.pLeftPort, squares.pRightPort)) << "already on the outline";

    // Vertex 2 is next to the target end; a port that does not clip stays put.
    pPath->MoveVertex(2, 0, 100);
    EXPECT_TRUE(pInterface->AdjustEnds(2, squares.pLeftPort, squares.pRightPort));
    EXPECT_NE(adjusted[3], VerticesOf(*pPath)[3]);
    adjusted = VerticesOf(*pPath);
    EXPECT_FALSE(pInterface->AdjustEnds(2, squares.pLeftPort, nullptr));
    EXPECT_FALSE(pInterface->AdjustEndsFree(1, squares.pLeftPort, squares.pRightPort));
    EXPECT_EQ(adjusted, VerticesOf(*pPath));
    pPath->Release();
}

TEST(ConnectorPathLine, TheDynamicRouteChoosesItsExitSidesFromTheShapes)
{
    struct Case {
        const char* pszWhat;
        RECT right;
        POINT rightPort;
        std::vector<POINT> route;
    } cases[] = {
        // Apart: out of the right side, in through the left side.
        {"apart", {300, 100, 400, 200}, {350, 150}, {{101, 50}, {200, 50}, {200, 150}, {299, 150}}},
        // Within each other's margins: both ends turn a quarter and leave
        // downward.
        {"close", {140, 0, 240, 100}, {190, 50}, {{50, 101}, {50, 151}, {190, 151}, {190, 101}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CSymbolComponent* pLeft = NewFramedSymbol(RECT{0, 0, 100, 100});
        CSymbolComponent* pRight = NewFramedSymbol(c.right);
        CSnapPoint* pFrom = AddPortAt(pLeft, 50, 50, true);
        CSnapPoint* pTo = AddPortAt(pRight, c.rightPort.x, c.rightPort.y, true);
        CDynamicConnectorLine* pPath = NewPath<CDynamicConnectorLine>({{0, 0}, {0, 0}});
        IConnectorPath* pInterface = pPath->GetConnectorPath();
        EXPECT_TRUE(pInterface->Route(pFrom, pTo));
        EXPECT_EQ(c.route, VerticesOf(*pPath));
        // A dragged inner vertex lasts until the next route; the ends are
        // left to the route.
        pPath->MoveVertex(1, 5, 0);
        EXPECT_FALSE(pInterface->AdjustEnds(1, pFrom, pTo));
        EXPECT_TRUE(pInterface->Route(pFrom, pTo)) << "always true";
        EXPECT_EQ(c.route, VerticesOf(*pPath));
        pPath->Release();
        pLeft->Release();
        pRight->Release();
    }
}

TEST(ConnectorPathLine, ADynamicPathBetweenTwoPortsOfOneShapeLeavesAcross)
{
    CSymbolComponent* pSquare = NewFramedSymbol(RECT{0, 0, 100, 100});
    CSnapPoint* pFrom = AddPortAt(pSquare, 20, 50, true);
    CSnapPoint* pTo = AddPortAt(pSquare, 80, 50, false);
    CDynamicConnectorLine* pPath = NewPath<CDynamicConnectorLine>({{0, 0}, {0, 0}});
    pPath->GetConnectorPath()->Route(pFrom, pTo);
    const std::vector<POINT> route = VerticesOf(*pPath);
    ASSERT_GE(route.size(), 3u);
    // The ports are side by side, so the path would leave sideways: from its
    // own shape it goes down instead, clipped just below the frame (the
    // spacing never takes an end past the point it was clipped toward).
    EXPECT_EQ((POINT{20, 101}), route[0]);
    EXPECT_EQ(20, route[1].x);
    EXPECT_GT(route[1].y, 101);
    // The target does not clip: it ends on its port, entered from the side
    // that faces away from the square's centre.
    EXPECT_EQ((POINT{80, 50}), route.back());
    const POINT before = route[route.size() - 2];
    EXPECT_EQ(50, before.y);
    EXPECT_GT(before.x, 80);
    EXPECT_TRUE(pPath->IsRectilinear());
    pPath->Release();
    pSquare->Release();
}

TEST(ConnectorPathLine, TheCurveIsOneBezierThroughTheSecondVertexTwice)
{
    CCurveConnectorLine* pCurve = NewPath<CCurveConnectorLine>({{0, 0}, {100, 0}, {100, 100}});
    EXPECT_STREQ("Line", [&] {
        static CString text;
        pCurve->GetStringValue(PROPID_TYPE, &text);
        return static_cast<LPCSTR>(text);
    }());
    EXPECT_FALSE(pCurve->HasVertices());
    EXPECT_FALSE(pCurve->CanDeleteVertex());
    PaintSolid(*pCurve, kBlue, false);
    CDibCanvas canvas(120, 120);
    pCurve->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kBlue, canvas.Pixel(87, 12));  // the middle of the curve
    EXPECT_EQ(kWhite, canvas.Pixel(99, 1));  // the corner of the control polygon is not drawn
    EXPECT_EQ(kWhite, canvas.Pixel(50, 50)); // nor the chord

    // It is hit on the curve and on its control polygon, not on the chord.
    pCurve->UpdateBounds(nullptr, FALSE);
    const COutline* pOutline = pCurve->GetOutline();
    EXPECT_TRUE(pOutline->HitTest(87, 12, 2));
    EXPECT_TRUE(pOutline->HitTest(100, 50, 2));
    EXPECT_TRUE(pOutline->HitTest(50, 0, 2));
    EXPECT_FALSE(pOutline->HitTest(50, 50, 2));

    // Further inner vertices play no part in the drawing.
    CCurveConnectorLine* pLonger = NewPath<CCurveConnectorLine>({{0, 0}, {100, 0}, {20, 80}, {100, 100}});
    PaintSolid(*pLonger, kBlue, false);
    CDibCanvas other(120, 120);
    pLonger->GetGraphicInterface()->Draw(other.DC());
    EXPECT_EQ(canvas.Pixels(), other.Pixels());
    pLonger->Release();
    pCurve->Release();
}

TEST(ConnectorPathLine, EachPathIsStoredAsALineUnderItsOwnClass)
{
    const struct {
        const char* pszArchiveName;
        std::function<CShapeComponent*()> make;
    } cases[] = {
        {"c2f",
         [] {
             return NewPath<CStraightConnectorLine>({{10, 20}, {-3, 30}});
         }},
        {"c30",
         [] {
             return NewPath<CDynamicConnectorLine>({{10, 20}, {-3, 30}});
         }},
        {"c8e",
         [] {
             return NewPath<CCurveConnectorLine>({{10, 20}, {5, 0}, {-3, 30}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszArchiveName);
        CShapeComponent* pShape = c.make();
        RemoveAllPropertyValues(*pShape);
        pShape->UpdateBounds(nullptr, FALSE);

        std::vector<BYTE> expected = {0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00};
        expected.insert(expected.end(), c.pszArchiveName, c.pszArchiveName + 3);
        AppendDword(expected, 1); // the line's schema word, and no other
        std::vector<LONG> coordinates;
        for (const POINT& point : VerticesOf(*pShape))
            coordinates.insert(coordinates.end(), {point.x, point.y});
        AppendShapeLayer(expected, coordinates);
        AppendBareComponentBlock(expected, 0, pShape->GetBoundsRect());
        EXPECT_EQ(expected, StoreComponent(pShape));

        ExpectShapeRoundTrip(*pShape, expected);
        pShape->Release();
    }
}
