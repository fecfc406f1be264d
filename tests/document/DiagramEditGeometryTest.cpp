// The diagram's geometry operations over real shapes: the page constraints,
// moving with what a component carries and what follows it, rotating,
// scaling with and without stretching, aligning, spacing, sizing and the
// vertex operations.
#include <gtest/gtest.h>

#include <new>

#include "GeometryTestSupport.h"
#include "model/Geometry.h"
#include "model/PropertyIds.h"

namespace {

LONG LongOf(CComponent* pComponent, int nId)
{
    // The return value is ignored, so a property the call does not fill in reads as 0. An expected
    // 0 alone does not prove that the component has the property.
    LONG value = 0;
    pComponent->GetLongValue(nId, &value);
    return value;
}

int Width(const RECT& rc) { return rc.right - rc.left; }
int Height(const RECT& rc) { return rc.bottom - rc.top; }

// The frame of a rectangle from its four vertices in diagram coordinates.
RECT FrameOf(CComponent* pRect)
{
    const std::vector<POINT> v = VerticesOf(pRect);
    // Starts at the first vertex, not at zero: a frame from 100 to 200 would otherwise reach back
    // to 0. The list must hold at least one vertex. Taking the extremes makes the result
    // independent of the vertex order, which a turn or a mirror changes.
    RECT rc = {v[0].x, v[0].y, v[0].x, v[0].y};
    for (const POINT& p : v) {
        rc.left = std::min(rc.left, p.x);
        rc.top = std::min(rc.top, p.y);
        rc.right = std::max(rc.right, p.x);
        rc.bottom = std::max(rc.bottom, p.y);
    }
    return rc;
}

// Within a few units of the rectangle: a connector's end keeps a small
// distance from the frame it stops at.
bool Touches(const RECT& rc, POINT p)
{
    // The margin counts on both sides: a frame from 300 to 350 accepts 295 to 355. Points inside
    // the frame pass as well.
    const int d = 5;
    return rc.left - d <= p.x && p.x <= rc.right + d && rc.top - d <= p.y && p.y <= rc.bottom + d;
}

} // namespace

TEST(DiagramPage, AComponentFitsWhereItsWholeRectangleLiesInThePageEdgesIncluded)
{
    CGeometryDiagram diagram;
    CRectangleComponent* pRect = diagram.AddRect(10, 10, 110, 60);
    const RECT page = diagram->GetPageRect();
    const RECT rc = BoundsOf(pRect);
    const int w = Width(rc), h = Height(rc);
    // Tries the edges flush and then one unit beyond. The position is the top left corner, so the
    // last one that fits on the right is page.right - w, and at the bottom page.bottom - h.
    const struct {
        POINT at;
        BOOL bFits;
    } cases[] = {
        {{page.left, page.top}, TRUE},      {{page.right - w, page.bottom - h}, TRUE},
        {{page.left - 1, page.top}, FALSE}, {{page.right - w + 1, page.top}, FALSE},
        {{page.left, page.top - 1}, FALSE}, {{page.left, page.bottom - h + 1}, FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bFits, diagram->FitsInPage(c.at, pRect)) << c.at.x << ", " << c.at.y;

    CRectangleComponent* pOther = diagram.AddRect(300, 300, 400, 400);
    CListOf both{pRect, pOther};
    // This offset brings the first rectangle's left edge to 0. One unit more takes it off the page
    // while the second, near 300, is still well inside.
    EXPECT_TRUE(diagram->CanMoveComponents(&both, -rc.left, 0));
    EXPECT_FALSE(diagram->CanMoveComponents(&both, -rc.left - 1, 0)) << "one that leaves is enough";
    CListOf none{};
    // With nothing in the list nothing can leave the page, so even a huge offset is allowed.
    EXPECT_TRUE(diagram->CanMoveComponents(&none, -5000, 0));
}

TEST(DiagramPage, PointsAreClampedIntoThePage)
{
    CGeometryDiagram diagram;
    const RECT page = diagram->GetPageRect();
    // Covers left alone, right and bottom together, top alone, and a point inside. The coordinates
    // are clamped independently: the first point keeps its 20 while its x goes to the edge.
    POINT points[] = {{-5, 20}, {page.right + 9, page.bottom + 1}, {30, -1}, {40, 50}};
    EXPECT_TRUE(diagram->ClampPointsToPage(points, 4));
    EXPECT_EQ(page.left, points[0].x);
    EXPECT_EQ(20, points[0].y);
    EXPECT_EQ(page.right, points[1].x);
    EXPECT_EQ(page.bottom, points[1].y);
    EXPECT_EQ(page.top, points[2].y);
    EXPECT_EQ(40, points[3].x);
    EXPECT_EQ(50, points[3].y);
}

TEST(DiagramPage, OffsetsAndPositionsAreCorrectedSoThatTheSetStaysInThePage)
{
    CGeometryDiagram diagram;
    const RECT page = diagram->GetPageRect();
    // Most rows state the correction as a plain number, so they depend on the default page. The
    // far-edge row puts its right edge at 760 + 8 = 768 and its bottom at 1040 + 10 = 1050;
    // another default size needs new numbers there. On the left, 3 - 10 would pass the edge at 0,
    // so -10 shrinks to -3.
    const struct {
        RECT rect;
        int dx, dy;
        BOOL bResult;
        int dxOut, dyOut;
    } cases[] = {
        {{3, 100, 53, 150}, -10, 0, TRUE, -3, 0},         // 3 from the left edge
        {{100, 5, 150, 55}, 0, -20, TRUE, 0, -5},         // 5 from the top
        {{700, 1000, 760, 1040}, 20, 20, TRUE, 8, 10},    // the far edges
        {{100, 100, 200, 200}, 7, -9, TRUE, 7, -9},       // inside: unchanged
        {{-10, 0, 800, 10}, 0, 0, FALSE, 0, 0},           // wider than the page
        {{0, 0, 10, page.bottom + 1}, 3, 3, FALSE, 3, 3}, // taller: untouched
    };
    for (const auto& c : cases) {
        // The call writes the corrected offsets through the pointers, so it gets copies and the
        // table keeps the wanted values. The list is empty because the given rectangle alone
        // decides.
        int dx = c.dx, dy = c.dy;
        CListOf none{};
        EXPECT_EQ(c.bResult, diagram->ConstrainOffsetToPage(&none, &dx, &dy, &c.rect)) << c.rect.left;
        EXPECT_EQ(c.dxOut, dx) << c.rect.left;
        EXPECT_EQ(c.dyOut, dy) << c.rect.left;
    }

    // A wanted top-left position beyond the page ends at the edge.
    const RECT moving = {0, 0, 100, 50};
    // The lower edge counts, not just the corner: a top 10 above the page bottom would leave 40 of
    // the 50 units outside, so y goes back to bottom - 50. The list may be null since a rectangle
    // is given.
    int x = -20, y = page.bottom - 10;
    EXPECT_TRUE(diagram->ConstrainPositionToPage(nullptr, &x, &y, &moving));
    EXPECT_EQ(page.left, x);
    EXPECT_EQ(page.bottom - 50, y);

    // Without a rectangle the components' union moves; none at all is fine.
    CRectangleComponent* pA = diagram.AddRect(10, 10, 60, 60);
    CRectangleComponent* pB = diagram.AddRect(100, 10, 150, 60);
    CListOf both{pA, pB};
    // The union runs from 10 to 150, so its left edge allows a move of 10: the wanted -50 becomes
    // -10.
    int dx = -50, dy = 0;
    EXPECT_TRUE(diagram->ConstrainOffsetToPage(&both, &dx, &dy, nullptr));
    EXPECT_EQ(page.left - BoundsOf(pA).left, dx);
    CListOf none{};
    // Neither a rectangle nor a component: there is nothing to hold back, so the position stays
    // off the page and the call still succeeds.
    x = -99;
    y = -99;
    EXPECT_TRUE(diagram->ConstrainPositionToPage(&none, &x, &y, nullptr));
    EXPECT_EQ(-99, x);
}

TEST(DiagramMove, AZeroOffsetDoesNothingAndAMoveKeepsThePreviousBounds)
{
    CGeometryDiagram diagram;
    CRectangleComponent* pRect = diagram.AddRect(10, 10, 60, 40);
    CListOf list{pRect};
    const RECT before = BoundsOf(pRect);
    // Cleared after the rectangle is added, so that a set flag can come from the move alone.
    diagram->SetChangedFlag(0);
    diagram->MoveComponents(&list, 0, 0);
    EXPECT_EQ(0, diagram->GetChangedFlag());

    diagram->MoveComponents(&list, 15, -5);
    RECT expected = before;
    OffsetRect(&expected, 15, -5);
    EXPECT_TRUE(RectIs(expected, pRect));
    // The previous bounds keep the place before the move, 10, 10, 60, 40, while the current ones
    // are 25, 5, 75, 35.
    EXPECT_TRUE(SameRect(before, pRect->GetPreviousBounds()));
    EXPECT_EQ(1, diagram->GetChangedFlag());

    // Listed twice (and a gap in the list), it still moves once.
    CRectangleComponent* pOther = diagram.AddRect(100, 10, 150, 40);
    const RECT other = BoundsOf(pOther);
    // The null entry must be skipped, and the repeated one must not move again: moving once per
    // entry would shift the first rectangle by 6, 8 instead of 3, 4.
    CListOf twice{pRect, pOther, nullptr, pRect};
    diagram->MoveComponents(&twice, 3, 4);
    OffsetRect(&expected, 3, 4);
    EXPECT_TRUE(RectIs(expected, pRect));
    RECT expectedOther = other;
    OffsetRect(&expectedOther, 3, 4);
    EXPECT_TRUE(RectIs(expectedOther, pOther));
}

namespace {

// A rectangle whose translation throws once a shared count of translations
// runs out, as one that cannot allocate would.
class CThrowingRectangle : public CRectangleComponent {
public:
    explicit CThrowingRectangle(int* pnLeft) : m_pnLeft(pnLeft) {}
    void Translate(int dx, int dy) override
    {
        // The count is tested before it is lowered: with 2 left, two translations pass and the
        // third throws. That leaves the count at -1, so later calls pass again, and the
        // translations that put the moved ones back do not throw.
        if ((*m_pnLeft)-- == 0)
            throw std::bad_alloc();
        CRectangleComponent::Translate(dx, dy);
    }

private:
    int* m_pnLeft;
};

} // namespace

TEST(DiagramMove, AMoveThatThrowsHalfWayPutsBackWhatMoved)
{
    // k is the number of rectangles that move before the failure: at 0 the first one throws and
    // nothing has to be put back, at 3 the last one throws and three have to return.
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        CGeometryDiagram diagram;
        // All four rectangles share this count. It is set before they are built, so building them
        // must not translate anything, or the count would run out too early.
        int nLeft = k;
        CComponentList list;
        std::vector<RECT> before;
        for (int i = 0; i < 4; ++i) {
            CRectangleComponent* pRect = new CThrowingRectangle(&nLeft);
            pRect->CreatePlain(10 + 100 * i, 10, 60 + 100 * i, 40);
            diagram->AppendChild(pRect);
            pRect->UpdateBounds(nullptr, FALSE);
            list.Add(pRect);
            before.push_back(BoundsOf(pRect));
        }
        EXPECT_THROW(diagram->MoveComponents(&list, 15, -5), std::bad_alloc);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(RectIs(before[size_t(i)], list[i])) << i;
    }
}

TEST(DiagramMove, AContainerCarriesWhatLiesWhollyInsideIt)
{
    CGeometryDiagram diagram;
    CRectangleComponent* pContainer = diagram.AddRect(100, 100, 300, 300);
    // Carrying depends on this flag of the container; the rectangles inside need no setting.
    SetEditFlag(pContainer, CEditProperties::SubCanContain, 1);
    CRectangleComponent* pInside = diagram.AddRect(120, 120, 150, 150);
    // Sticks out of the container on the right and at the bottom, 350 against 300, so overlapping
    // alone must not be enough to be carried.
    CRectangleComponent* pPartly = diagram.AddRect(280, 280, 350, 350);
    const RECT inside = BoundsOf(pInside), partly = BoundsOf(pPartly);

    CListOf list{pContainer};
    diagram->MoveComponents(&list, 10, 20);
    RECT expected = inside;
    OffsetRect(&expected, 10, 20);
    EXPECT_TRUE(RectIs(expected, pInside));
    EXPECT_TRUE(RectIs(partly, pPartly));
}

TEST(DiagramMove, ALabelMovedAloneChangesItsSpacingAndWithItsSymbolMovesAlong)
{
    CGeometryDiagram diagram;
    CSymbolComponent* pSymbol = diagram.AddSymbol(RECT{100, 100, 200, 160});
    CLabelComponent* pLabel = pSymbol->AddLabel("Pump", nullptr);
    // The label is dereferenced from here on, so a null has to end the test.
    ASSERT_NE(nullptr, pLabel);
    const RECT label = BoundsOf(pLabel);

    CListOf alone{pLabel};
    diagram->MoveComponents(&alone, 12, -4);
    // A label moved alone keeps its new place as a distance from where its symbol would put it.
    // The distance starts at 0, so after one move it equals the offset.
    EXPECT_EQ(12, LongOf(pLabel, PROPID_HORZ_SPACING));
    EXPECT_EQ(-4, LongOf(pLabel, PROPID_VERT_SPACING));
    RECT expected = label;
    OffsetRect(&expected, 12, -4);
    EXPECT_TRUE(RectIs(expected, pLabel));

    // The symbol carries its label; the spacing stays.
    const RECT symbol = BoundsOf(pSymbol);
    CListOf withSymbol{pSymbol};
    diagram->MoveComponents(&withSymbol, 30, 0);
    // The expected place adds up both moves, 42 across and -4 down. The spacing must still be 12:
    // writing the symbol's 30 into it as well would shift the label again at its next placement.
    OffsetRect(&expected, 30, 0);
    EXPECT_TRUE(RectIs(expected, pLabel));
    EXPECT_EQ(12, LongOf(pLabel, PROPID_HORZ_SPACING));
    EXPECT_EQ(symbol.left + 30, BoundsOf(pSymbol).left);
}

// However a label is set up, a move of its symbol takes it along by the
// offset, once: a label the symbol places follows the placement; any other
// is moved itself. The symbol's bounds still cover it.
TEST(DiagramMove, EveryKindOfLabelMovesOnceWithItsSymbol)
{
    // A plain function pointer is enough because the lambdas below capture nothing.
    struct SCase {
        const char* pszName;
        void (*prepare)(CLabelComponent*);
    };
    const SCase cases[] = {
        {"placed at an anchor point", [](CLabelComponent*) {}},
        {"text orientation off", [](CLabelComponent* pLabel) { pLabel->SetTextOrientationEnabled(FALSE); }},
        {"without an Orientation group", [](CLabelComponent* pLabel) { pLabel->RemoveProperty(PROPID_ORIENTATION); }},
        {"text orientation 2",
         [](CLabelComponent* pLabel) { pLabel->SetLongValue(PROPID_ENABLE_TEXT_ORIENTATION, 2); }},
    };
    for (const SCase& c : cases) {
        CGeometryDiagram diagram;
        CSymbolComponent* pSymbol = diagram.AddSymbol(RECT{100, 100, 200, 160});
        CLabelComponent* pLabel = pSymbol->AddLabel("Pump", nullptr);
        ASSERT_NE(nullptr, pLabel);
        c.prepare(pLabel);
        // The setting may itself shift the label. Its bounds are brought up to date before the
        // expected place is taken, so that just the move is measured.
        pLabel->UpdateBounds(nullptr, TRUE);
        RECT expected = BoundsOf(pLabel);
        OffsetRect(&expected, 7, 11);

        CListOf list{pSymbol};
        diagram->MoveComponents(&list, 7, 11);
        EXPECT_TRUE(RectIs(expected, pLabel)) << c.pszName;
        RECT united;
        const RECT symbol = BoundsOf(pSymbol);
        // The union with the label equals the symbol's own bounds exactly when the label lies
        // inside them, so this shows that the symbol's bounds were refreshed after the label
        // moved.
        UnionRect(&united, &symbol, &expected);
        EXPECT_TRUE(SameRect(united, symbol)) << c.pszName;

        // Listed with its symbol, in either order, it still moves once.
        OffsetRect(&expected, 7, 11);
        // The label stands before its symbol here. Handling the entries one by one would move it
        // by 14, 22 and record a spacing; the 0 below shows that it was not treated as moved
        // alone.
        CListOf both{pLabel, pSymbol};
        diagram->MoveComponents(&both, 7, 11);
        EXPECT_TRUE(RectIs(expected, pLabel)) << c.pszName;
        EXPECT_EQ(0, LongOf(pLabel, PROPID_HORZ_SPACING)) << c.pszName;
    }
}

TEST(DiagramMove, LabelsAndContentsAreCollectedOnceInListOrder)
{
    CGeometryDiagram diagram;
    CSymbolComponent* pA = diagram.AddSymbol(RECT{100, 100, 160, 140});
    CSymbolComponent* pB = diagram.AddSymbol(RECT{300, 100, 360, 140});
    CLabelComponent* pLabelA = pA->AddLabel("A", nullptr);
    CLabelComponent* pLabelB = pB->AddLabel("B", nullptr);
    ASSERT_TRUE(pLabelA && pLabelB);

    // A shared set keeps up with the list: later calls add nothing twice.
    CComponentList list;
    list.Add(pB);
    list.Add(pA);
    // The set must start with the same components as the list. CollectCarried looks there for what
    // is already listed and adds to both.
    CComponentSet listed{pB, pA};
    // The result is the number of components added: one label for each symbol, then 0 when the
    // same symbol is asked again.
    EXPECT_EQ(1, pB->CollectCarried(&list, &listed));
    EXPECT_EQ(1, pA->CollectCarried(&list, &listed));
    EXPECT_EQ(0, pA->CollectCarried(&list, &listed));
    ASSERT_EQ(4, list.GetSize());
    // Carried components go to the end, so the entries that were there keep their places: B, A,
    // then the label of B and the label of A.
    EXPECT_EQ(pLabelB, list[2]);
    EXPECT_EQ(pLabelA, list[3]);
    EXPECT_EQ(4u, listed.size());

    // Moved with repeats and with what they carry listed as well: each
    // component moves by the offset exactly once.
    CRectangleComponent* pContainer = diagram.AddRect(500, 500, 700, 700);
    SetEditFlag(pContainer, CEditProperties::SubCanContain, 1);
    CRectangleComponent* pInside = diagram.AddRect(520, 520, 550, 550);
    CRectangleComponent* pListedInside = diagram.AddRect(600, 600, 650, 650);
    CRectangleComponent* pOutside = diagram.AddRect(800, 800, 850, 850);
    // Everything that has to move, whether listed below or carried. The second label and the first
    // inner rectangle are missing from the moved list and can come along just through their symbol
    // and container.
    const std::vector<CComponent*> moving{pA, pB, pLabelA, pLabelB, pContainer, pInside, pListedInside};
    std::vector<RECT> before;
    for (CComponent* pComponent : moving)
        before.push_back(BoundsOf(pComponent));
    const RECT outside = BoundsOf(pOutside);

    // Mixes the awkward cases: a label ahead of its symbol, a symbol and a container listed twice,
    // and an inner rectangle that is both listed and carried.
    CListOf mixed{pLabelA, pA, pContainer, pB, pListedInside, pA, pContainer};
    diagram->MoveComponents(&mixed, 7, 11);
    for (size_t i = 0; i < moving.size(); ++i) {
        RECT expected = before[i];
        OffsetRect(&expected, 7, 11);
        EXPECT_TRUE(RectIs(expected, moving[i])) << i;
    }
    EXPECT_TRUE(RectIs(outside, pOutside));
    EXPECT_EQ(0, LongOf(pLabelA, PROPID_HORZ_SPACING)) << "moved with its symbol, not on its own";
}

TEST(DiagramMove, AConnectorFollowsAMovedSymbol)
{
    CGeometryDiagram diagram;
    CSymbolComponent* pA = diagram.AddSymbol(RECT{100, 100, 150, 150});
    CSymbolComponent* pB = diagram.AddSymbol(RECT{300, 100, 350, 150});
    CConnector* pConnector = diagram.Connect(pA, pB);
    const std::vector<POINT> path = VerticesOf(pConnector);
    // The checks below use the first and the last vertex, which should be two different points.
    ASSERT_GE(path.size(), 2u);

    CListOf list{pB};
    diagram->MoveComponents(&list, 0, 200);
    const std::vector<POINT> moved = VerticesOf(pConnector);
    EXPECT_TRUE(Touches(BoundsOf(pA), moved.front())) << "still at the symbol that stayed";
    EXPECT_TRUE(Touches(BoundsOf(pB), moved.back())) << "now at the moved symbol";
    // Guards the check above: the symbol now spans 300 to 350 downwards, so the old end, near its
    // former place, must miss it. If it still touched, the connector would not have needed to
    // follow.
    EXPECT_FALSE(Touches(BoundsOf(pB), path.back()));

    // Moving both ends moves the whole connector along with them.
    CListOf all{pA, pB, pConnector};
    // The connector is listed and also joined to both moved symbols. Following its ends and moving
    // itself must not add up, so the shift is 10 and not 20.
    diagram->MoveComponents(&all, 10, 0);
    const std::vector<POINT> both = VerticesOf(pConnector);
    EXPECT_EQ(moved.front().x + 10, both.front().x);
    EXPECT_EQ(moved.back().x + 10, both.back().x);
}

TEST(DiagramRotate, EachComponentTurnsAboutItsOwnCentre)
{
    CGeometryDiagram diagram;
    CRectangleComponent* pA = diagram.AddRect(100, 100, 200, 140);
    CRectangleComponent* pB = diagram.AddRect(300, 300, 320, 400);
    const RECT a = FrameOf(pA), b = FrameOf(pB);
    CListOf list{pA, pB};
    diagram->SetChangedFlag(0);
    // A zero angle has to leave the changed flag alone, as a zero move does.
    diagram->RotateComponents(&list, 0, 1, 1);
    EXPECT_EQ(0, diagram->GetChangedFlag());

    // The angle is in tenths of a degree, so 900 is a quarter turn and width and height change
    // places: 100 by 40 becomes 40 by 100.
    diagram->RotateComponents(&list, 900, 1, 1);
    EXPECT_EQ(1, diagram->GetChangedFlag());
    for (auto [pRect, before] : {std::make_pair(pA, a), std::make_pair(pB, b)}) {
        const RECT after = FrameOf(pRect);
        EXPECT_EQ(Height(before), Width(after));
        EXPECT_EQ(Width(before), Height(after));
        // Compares the sums of opposite edges, twice the centre, so no half is lost to integer
        // division. The first frame goes from 100..200 to 130..170, and both give 300.
        EXPECT_EQ(before.left + before.right, after.left + after.right) << "same centre";
        EXPECT_EQ(before.top + before.bottom, after.top + after.bottom);
    }
}

TEST(DiagramScale, AComponentThatMayNotStretchKeepsItsProportions)
{
    // The two factors differ, so the result tells which one was used. Free stretching gives 200 by
    // 50. With fixed proportions the handle chooses: the two corners and the right side take the
    // horizontal factor 2 for both sides, top and bottom take the vertical 0.5.
    const struct {
        bool bStretch;
        int nHandle;
        int nWidth, nHeight; // of a 100 x 100 frame scaled by (2, 0.5)
    } cases[] = {
        {true, HANDLE_BOTTOMRIGHT, 200, 50}, {false, HANDLE_TOPLEFT, 200, 200}, {false, HANDLE_BOTTOMRIGHT, 200, 200},
        {false, HANDLE_RIGHT, 200, 200},     {false, HANDLE_TOP, 50, 50},       {false, HANDLE_BOTTOM, 50, 50},
    };
    for (const auto& c : cases) {
        // A fresh diagram for each case, because scaling a rectangle again would build on the size
        // left by the last case.
        CGeometryDiagram diagram;
        CRectangleComponent* pRect = diagram.AddRect(100, 100, 200, 200);
        if (!c.bStretch)
            SetEditFlag(pRect, CEditProperties::SubCanStretch, 0);
        CListOf list{pRect};
        diagram->ScaleComponents(&list, 2.0f, 0.5f, c.nHandle);
        const RECT frame = FrameOf(pRect);
        EXPECT_EQ(c.nWidth, Width(frame)) << c.bStretch << " handle " << c.nHandle;
        EXPECT_EQ(c.nHeight, Height(frame)) << c.bStretch << " handle " << c.nHandle;
    }

    // The mirror survives the kept proportions; scaling by (1, 1) does nothing.
    CGeometryDiagram diagram;
    CRectangleComponent* pRect = diagram.AddRect(100, 100, 200, 200);
    SetEditFlag(pRect, CEditProperties::SubCanStretch, 0);
    CListOf list{pRect};
    diagram->SetChangedFlag(0);
    diagram->ScaleComponents(&list, 1.0f, 1.0f, HANDLE_CENTER);
    EXPECT_EQ(0, diagram->GetChangedFlag());
    const std::vector<POINT> before = VerticesOf(pRect);
    // The factor -1 has size 1, so the frame keeps its size, but its sign must not get lost when
    // one factor is made to serve both directions. About the centre at 150, a corner at 100 goes
    // to 200.
    diagram->ScaleComponents(&list, -1.0f, 1.0f, HANDLE_CENTER);
    const std::vector<POINT> after = VerticesOf(pRect);
    // Vertices keep their index through the mirror, so the first one is now where the second was;
    // comparing frames would show no difference.
    EXPECT_EQ(before[0].x, after[1].x) << "left and right corners change places";
    EXPECT_EQ(before[1].x, after[0].x);
    EXPECT_EQ(before[0].y, after[0].y);
}

TEST(DiagramAlign, EveryComponentButTheLastTakesTheLastOnesEdgeOrCentre)
{
    // The edge sums are odd in both directions, so the centres fall on halves and the rounding is
    // tested too. In mode 4 the target is 261 / 2 = 130, and the first frame, 21 wide, has to land
    // at 120..141, whose sum is 261 again.
    const RECT frames[] = {{10, 10, 31, 41}, {50, 60, 91, 71}, {100, 200, 161, 263}};
    // Modes 0 to 2 align vertically and 3 to 5 horizontally; 6 lies just past the known ones.
    for (int nMode = 0; nMode <= 6; ++nMode) {
        CGeometryDiagram diagram;
        CRectangleComponent* p[3];
        RECT before[3];
        for (int i = 0; i < 3; ++i) {
            p[i] = diagram.AddRect(frames[i].left, frames[i].top, frames[i].right, frames[i].bottom);
            before[i] = BoundsOf(p[i]);
        }
        CListOf list{p[0], p[1], p[2]};
        diagram->AlignComponents(&list, nMode);
        // The reference is the last entry of the list, and its bounds from before the call are
        // used, so a reference that moved would show.
        const RECT r = before[2];
        EXPECT_TRUE(RectIs(r, p[2])) << "the dominant one stays, mode " << nMode;
        for (int i = 0; i < 2; ++i) {
            const RECT b = BoundsOf(p[i]);
            switch (nMode) {
            case 0:
                EXPECT_EQ(r.top, b.top);
                break;
            case 1:
                EXPECT_EQ((r.top + r.bottom) / 2, (b.top + b.bottom) / 2);
                break;
            case 2:
                EXPECT_EQ(r.bottom, b.bottom);
                break;
            case 3:
                EXPECT_EQ(r.left, b.left);
                break;
            case 4:
                EXPECT_EQ((r.left + r.right) / 2, (b.left + b.right) / 2);
                break;
            case 5:
                EXPECT_EQ(r.right, b.right);
                break;
            default:
                EXPECT_TRUE(RectIs(before[i], p[i])) << "an unknown mode moves nothing";
                break;
            }
            // The other direction must keep its value, or an alignment to the left could also pull
            // the components up or down.
            if (nMode <= 2) {
                EXPECT_EQ(before[i].left, b.left) << "only vertically, mode " << nMode;
            } else if (nMode <= 5) {
                EXPECT_EQ(before[i].top, b.top) << "only horizontally, mode " << nMode;
            }
        }
    }

    CGeometryDiagram diagram;
    CRectangleComponent* pAlone = diagram.AddRect(10, 10, 20, 20);
    const RECT alone = BoundsOf(pAlone);
    // A single component is its own reference, so there is nothing to line it up with.
    CListOf one{pAlone};
    diagram->AlignComponents(&one, 3);
    EXPECT_TRUE(RectIs(alone, pAlone));
}

TEST(DiagramSpacing, EvenSpacingSharesTheGapsAndStackingUsesTheGapGiven)
{
    CGeometryDiagram diagram;
    // Listed out of order: the spacing goes by the centres.
    CRectangleComponent* pTop = diagram.AddRect(0, 0, 50, 20);
    CRectangleComponent* pBottom = diagram.AddRect(0, 100, 50, 130);
    CRectangleComponent* pMiddle = diagram.AddRect(0, 40, 50, 70);
    // The gaps are 20 and 30. They have to differ, or even spacing would change nothing and the
    // test would pass without it.
    const int g1 = BoundsOf(pMiddle).top - BoundsOf(pTop).bottom;
    const int g2 = BoundsOf(pBottom).top - BoundsOf(pMiddle).bottom;
    ASSERT_NE(g1, g2);
    const RECT top = BoundsOf(pTop);

    CListOf two{pTop, pMiddle};
    const RECT middle = BoundsOf(pMiddle);
    diagram->SpaceDown(&two);
    EXPECT_TRUE(RectIs(middle, pMiddle)) << "two components are left alone";

    // The list starts with the lowest rectangle, so taking the entries in list order would give
    // wrong neighbours.
    CListOf three{pBottom, pTop, pMiddle};
    diagram->SpaceDown(&three);
    // (20 + 30) / 2 = 25, which puts the middle one at 45..75 and leaves the bottom one at 100:
    // the outer two keep their places and the middle one moves.
    const int gap = (g1 + g2) / 2;
    EXPECT_TRUE(RectIs(top, pTop)) << "the first stays";
    EXPECT_EQ(gap, BoundsOf(pMiddle).top - BoundsOf(pTop).bottom);
    EXPECT_EQ(gap, BoundsOf(pBottom).top - BoundsOf(pMiddle).bottom);
    EXPECT_EQ(0, BoundsOf(pMiddle).left) << "only down";

    // All three span 0 to 50 across, so their centres cannot decide the order and the sort must be
    // stable.
    diagram->StackAcross(&three, 5);
    // Equal centres keep list order: bottom, top, middle from left to right.
    EXPECT_EQ(BoundsOf(pBottom).right + 5, BoundsOf(pTop).left);
    EXPECT_EQ(BoundsOf(pTop).right + 5, BoundsOf(pMiddle).left);
}

TEST(DiagramSameSize, TheGivenSidesChangeAboutTheHandleGiven)
{
    CGeometryDiagram diagram;
    CRectangleComponent* pA = diagram.AddRect(10, 10, 60, 40);
    CRectangleComponent* pB = diagram.AddRect(100, 100, 120, 200);
    CListOf list{pA, pB};
    // The handle names the side that stays put. With the right edges fixed at 60 and 120, a width
    // of 80 gives left edges of -20 and 40; the -20 shows that the sizes are not held inside the
    // page.
    diagram->SetComponentsWidth(&list, 80, HANDLE_RIGHT);
    EXPECT_TRUE(RectIs(RECT{-20, 10, 60, 40}, pA));
    EXPECT_TRUE(RectIs(RECT{40, 100, 120, 200}, pB));

    // The top stays, so the bottoms become 10 + 50 = 60 and 100 + 50 = 150. The widths set before
    // must not change.
    diagram->SetComponentsHeight(&list, 50, HANDLE_TOP);
    EXPECT_TRUE(RectIs(RECT{-20, 10, 60, 60}, pA));
    EXPECT_TRUE(RectIs(RECT{40, 100, 120, 150}, pB));

    // Both sides change at once about the top left corner: 40, 100 stays and 70, 130 follows.
    diagram->SetComponentsSize(&list, SIZE{30, 30}, HANDLE_TOPLEFT);
    EXPECT_TRUE(RectIs(RECT{40, 100, 70, 130}, pB));
}

TEST(DiagramVertices, AConnectorsVerticesAreThoseOfItsPath)
{
    CGeometryDiagram diagram;
    CSymbolComponent* pA = diagram.AddSymbol(RECT{100, 100, 150, 150});
    CSymbolComponent* pB = diagram.AddSymbol(RECT{300, 100, 350, 150});
    CConnector* pConnector = diagram.Connect(pA, pB);
    // Counted on the path line inside the connector, since that is where a vertex edit of the
    // connector has to arrive.
    const size_t nBefore = VerticesOf(pConnector->GetPathLine()).size();
    CListOf list{pConnector};
    diagram->InsertVertex(&list, 1, POINT{225, 60});
    EXPECT_EQ(nBefore + 1, VerticesOf(pConnector->GetPathLine()).size());
    // A transform on the connector would mean that the edit had been applied to it instead of to
    // its path.
    EXPECT_EQ(nullptr, pConnector->GetTransform()) << "the connector itself does not change";

    diagram->MoveVertexFree(&list, 1, 0, 20);
    // The inserted vertex was at 60 and moves down by 20. Index 1 still has to be the inserted
    // one, so the path may not be rebuilt between the two calls.
    EXPECT_EQ(80, VerticesOf(pConnector->GetPathLine())[1].y);
    diagram->DeleteVertex(&list, 1);
    EXPECT_EQ(nBefore, VerticesOf(pConnector->GetPathLine()).size());

    // A component without vertices is passed over.
    CSymbolComponent* pSymbol = diagram.AddSymbol(RECT{400, 400, 450, 450});
    const RECT symbol = BoundsOf(pSymbol);
    CPolylineComponent* pLine = diagram.AddPolyline({{0, 0}, {10, 0}, {10, 10}});
    // The symbol comes first, so a call that gave up at a component without vertices would never
    // reach the line, whose last vertex has to go from 10 to 15.
    CListOf mixed{pSymbol, pLine};
    diagram->MoveVertex(&mixed, 2, 5, 5);
    EXPECT_EQ(15, VerticesOf(pLine)[2].x);
    EXPECT_TRUE(RectIs(symbol, pSymbol));
}
