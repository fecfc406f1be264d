// Placing a component: transform changes, bounds kept in the diagram's
// spatial index, handles, hit tests and containment.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "ComponentTestSupport.h"
#include "model/ComponentArray.h"
#include "model/Geometry.h"
#include "model/GeometrySnapshot.h"

namespace {

// Compares edge by edge, so a failure names the edge that differs. The reported line is in this
// helper, so a test that calls it for several stages needs a trace to tell them apart.
void ExpectRect(const RECT& expected, const RECT& actual)
{
    EXPECT_EQ(expected.left, actual.left);
    EXPECT_EQ(expected.top, actual.top);
    EXPECT_EQ(expected.right, actual.right);
    EXPECT_EQ(expected.bottom, actual.bottom);
}

// A scale divided by a zero extent gives infinity or NaN; std::isfinite rejects both, and one bad
// coefficient out of the six is enough to fail.
bool IsFinite(const CTransform& t)
{
    for (float f : {t.m11, t.m12, t.m21, t.m22, t.dx, t.dy}) {
        if (!std::isfinite(f))
            return false;
    }
    return true;
}

// The shape is attached first and then measured. With FALSE the parent isn't told of the new
// bounds, so a test that checks the parent's own bounds must trigger their update itself.
CTestShape* NewShape(CComponent& parent, const RECT& frame)
{
    CTestShape* pShape = new CTestShape(frame);
    parent.AppendChild(pShape);
    pShape->UpdateBounds(nullptr, FALSE);
    return pShape;
}

} // namespace

TEST(ComponentGeometry, SetBoundsScalesAboutTheTopLeftAndMoves)
{
    CTestDiagram diagram;
    CTestShape* pShape = NewShape(diagram, RECT{0, 0, 50, 50});
    pShape->SetBounds(RECT{10, 10, 110, 60});
    ExpectRect(RECT{10, 10, 110, 60}, pShape->GetBoundsRect());
    const CTransform* t = pShape->GetTransform();
    ASSERT_NE(nullptr, t);
    // The width goes from 50 to 100, a factor of 2, while the height stays 50, a factor of 1. The
    // frame starts at the origin, so the offset is simply the new top-left corner (10, 10).
    EXPECT_FLOAT_EQ(2.0f, t->m11);
    EXPECT_FLOAT_EQ(1.0f, t->m22);
    EXPECT_FLOAT_EQ(10.0f, t->dx);
    EXPECT_FLOAT_EQ(10.0f, t->dy);

    // Empty requests leave the component as it is.
    pShape->SetBounds(RECT{5, 5, 5, 40});
    // One empty side is enough to refuse the whole request: here the width is 0 though the height
    // of 30 is usable, and above left equals right.
    pShape->ScaleToSize(SIZE{0, 30}, HANDLE_TOPLEFT);
    ExpectRect(RECT{10, 10, 110, 60}, pShape->GetBoundsRect());
}

TEST(ComponentGeometry, AFlatShapeNeverGetsAnInfiniteTransform)
{
    // A horizontal line has no height to scale from: that side keeps its
    // factor, the other side and the move still apply.
    CTestDiagram diagram;
    CTestShape* pLine = NewShape(diagram, RECT{0, 20, 100, 20});
    pLine->SetBounds(RECT{0, 0, 200, 40});
    ASSERT_NE(nullptr, pLine->GetTransform());
    EXPECT_TRUE(IsFinite(*pLine->GetTransform()));
    // The width doubles from 100 to 200 and the top moves from 20 to 0. The requested height of 40
    // can't be reached from a height of 0, so the bottom ends at 0 as well.
    ExpectRect(RECT{0, 0, 200, 0}, pLine->GetBoundsRect());

    // The same case turned round: the width is 0 and the height can be scaled from 100 to 50.
    CTestShape* pVertical = NewShape(diagram, RECT{30, 0, 30, 100});
    pVertical->ScaleToSize(SIZE{40, 50}, HANDLE_TOPLEFT);
    ASSERT_NE(nullptr, pVertical->GetTransform());
    EXPECT_TRUE(IsFinite(*pVertical->GetTransform()));

    float sx = 2.0f, sy = 3.0f, cx = 0.0f, cy = 0.0f;
    struct CSquareSizes : CTestShape {
        using CTestShape::CTestShape;
        // Ignores the proposed rectangle and asks for 10 by 10, so the scale has to be worked back
        // from a size that differs from the current one.
        SIZE* ConstrainSize(SIZE* pOut, const RECT&) override
        {
            pOut->cx = pOut->cy = 10;
            return pOut;
        }
    };
    CSquareSizes* pConstrained = new CSquareSizes(RECT{0, 0, 100, 0});
    diagram.AppendChild(pConstrained);
    pConstrained->UpdateBounds(nullptr, FALSE);
    // The factors are passed in and corrected in place. The frame is 100 wide, so sx becomes 10 /
    // 100 = 0.1; its height is 0, so sy has nothing to be divided by and keeps the 3 it came with.
    pConstrained->ConstrainScale(&sx, &sy, &cx, &cy);
    EXPECT_TRUE(std::isfinite(sx) && std::isfinite(sy));
    EXPECT_FLOAT_EQ(0.1f, sx);
    EXPECT_FLOAT_EQ(3.0f, sy);
}

TEST(ComponentGeometry, MovesReFileTheComponentInTheSpatialIndex)
{
    CTestDiagram diagram;
    CTestShape* pShape = NewShape(diagram, RECT{100, 100, 200, 150});
    diagram.m_index.RemoveComponent(pShape); // filed by AppendChild before its first bounds
    // Filing it again puts the index entry under the measured bounds, so the move below starts
    // from an entry that matches the shape.
    diagram.m_index.InsertComponent(pShape);
    pShape->Translate(300, 0);
    ExpectRect(RECT{100, 100, 200, 150}, pShape->GetPreviousBounds());
    ExpectRect(RECT{400, 100, 500, 150}, pShape->GetBoundsRect());
    CComponentList found;
    diagram.m_index.QueryAtPoint(&found, 450, 120, 0);
    ASSERT_EQ(1, found.GetSize());
    EXPECT_EQ(pShape, found[0]);
    // The list still holds the shape from the first query, so a size of 0 shows both that the old
    // place is vacated and that a query replaces earlier results.
    diagram.m_index.QueryAtPoint(&found, 150, 120, 0);
    EXPECT_EQ(0, found.GetSize());

    pShape->MoveTo(0, 0);
    ExpectRect(RECT{0, 0, 100, 50}, pShape->GetBoundsRect());
    // The shape is 100 by 50, so its top-left corner lands at 500 - 50 = 450 and 500 - 25 = 475.
    pShape->CenterAt(500, 500);
    ExpectRect(RECT{450, 475, 550, 525}, pShape->GetBoundsRect());
}

TEST(ComponentGeometry, ChildrenAreHitWithoutTolerance)
{
    CTestDiagram diagram;
    CComponent* pGroup = new CComponent;
    diagram.AppendChild(pGroup);
    CTestShape* pLine = new CTestShape(RECT{0, 50, 100, 50});
    CTestShape* pBox = new CTestShape(RECT{200, 0, 300, 100});
    pGroup->AppendChild(pLine);
    pGroup->AppendChild(pBox);
    pGroup->UpdateBounds(nullptr, FALSE);

    CComponentList hits;
    // Three units beside the line: within the group's band, not the line's.
    EXPECT_EQ(1, pGroup->HitTest(POINT{50, 53}, &hits, 4));
    // The point is 3 units from the line, so the line would be listed too if the group handed its
    // tolerance of 4 down to its children.
    ASSERT_EQ(1, hits.GetSize());
    EXPECT_EQ(pGroup, hits[0]);
    hits.RemoveAll();
    // Inside the box: the group first, then the child.
    EXPECT_EQ(2, pGroup->HitTest(POINT{250, 50}, &hits, 4));
    ASSERT_EQ(2, hits.GetSize());
    EXPECT_EQ(pGroup, hits[0]);
    EXPECT_EQ(pBox, hits[1]);
}

TEST(ComponentGeometry, AContainerCarriesSiblingsWhollyInsideItsBounds)
{
    CTestDiagram diagram;
    CTestShape* pContainer = NewShape(diagram, RECT{0, 0, 100, 100});
    CTestShape* pInside = NewShape(diagram, RECT{10, 10, 50, 50});
    NewShape(diagram, RECT{10, 10, 100, 50}); // right edge on the container's
    CComponentList carried;
    EXPECT_EQ(0, pContainer->CollectCarried(&carried)); // CanContain is off
    pContainer->SetLongValue(PROPID_CAN_CONTAIN, 1);
    // The return value counts what was added. The box ending at x = 100 isn't carried, because a
    // sibling that touches the container's edge doesn't count as wholly inside.
    EXPECT_EQ(1, pContainer->CollectCarried(&carried));
    ASSERT_EQ(1, carried.GetSize());
    EXPECT_EQ(pInside, carried[0]);
    EXPECT_EQ(0, pContainer->CollectContainedSiblings(&carried)); // already listed

    // Unlike Win32's PtInRect, the right and bottom edges belong to the bounds. The same holds for
    // IntersectsBounds below, where sharing the single corner (100, 100) is an intersection.
    EXPECT_TRUE(pContainer->PtInBounds(POINT{100, 100}));
    EXPECT_FALSE(pContainer->PtInBounds(POINT{101, 50}));
    EXPECT_TRUE(pContainer->IntersectsBounds(RECT{100, 100, 120, 120}));
    EXPECT_FALSE(pContainer->IntersectsBounds(RECT{101, 0, 120, 120}));
}

TEST(ComponentGeometry, HandlesAnchorsAndCentreOrder)
{
    CTestDiagram diagram;
    CTestShape* pShape = NewShape(diagram, RECT{0, 0, 101, 51});
    CPointVector handles;
    pShape->GetHandles(handles, 0);
    ASSERT_EQ(8u, handles.size());
    // Odd sizes round down: 101 / 2 gives 50 here, and 51 / 2 gives 25 for the handle halfway down
    // the right edge. The centre anchor below rounds the same way.
    EXPECT_EQ(50, handles[1].x);
    EXPECT_EQ(101, handles[3].x);
    EXPECT_EQ(25, handles[3].y);
    // The vector still holds the eight handles from the first call, so it must be emptied even
    // when there is nothing to put in.
    pShape->GetHandles(handles, 2);
    EXPECT_TRUE(handles.empty());
    POINT anchor;
    pShape->GetAnchorPoint(&anchor, HANDLE_CENTER);
    EXPECT_EQ(50, anchor.x);
    EXPECT_EQ(25, anchor.y);

    CTestShape* pRight = NewShape(diagram, RECT{300, 0, 310, 10});
    CTestShape* pMiddle = NewShape(diagram, RECT{150, 0, 160, 10});
    // The children were added with centres at x = 50, 305 and 155, so the expected order can come
    // from the comparison but not from the order in the list.
    CComponentArray ordered(CompareHorizontalCentres, diagram.GetChildArray());
    ASSERT_EQ(3, ordered.GetSize());
    EXPECT_EQ(pShape, ordered[0]);
    EXPECT_EQ(pMiddle, ordered[1]);
    EXPECT_EQ(pRight, ordered[2]);
}

TEST(ComponentGeometry, TheDrawingStackMapsAsTheAncestorsTransform)
{
    CTestDiagram diagram;
    CComponent* pOuter = new CComponent;
    CComponent* pInner = new CComponent;
    CTestShape* pShape = new CTestShape(RECT{0, 0, 10, 10});
    diagram.AppendChild(pOuter);
    pOuter->AppendChild(pInner);
    pInner->AppendChild(pShape);
    // Angles are in tenths of a degree: 900 is a quarter turn.
    pInner->Rotate(900, 0.0f, 0.0f, 10, 10);
    pOuter->Translate(100, 50);

    CTransform fromTree;
    pShape->GetAncestorsTransform(&fromTree);
    pShape->PushAncestorTransforms();
    CTransform fromStack;
    // The top has to be read between push and pop. The stack outlives this test, so an unbalanced
    // push would also shift whatever uses it next.
    CTransformStack::Current().Top(&fromStack);
    pShape->PopAncestorTransforms();
    EXPECT_EQ(0, CTransformStack::Current().GetDepth());

    POINT a, b;
    // The point tells the two orders apart: moving first would give (110, 50), which the quarter
    // turn takes to (-50, 110) instead of (100, 60).
    fromTree.TransformPoint(&a, 10, 0);
    fromStack.TransformPoint(&b, 10, 0);
    // The inner rotation first (10, 0) -> (0, 10), then the outer move.
    EXPECT_EQ(100, a.x);
    EXPECT_EQ(60, a.y);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);

    // A component without a transform pushes and pops without a change.
    CTransform before, after;
    CTransformStack::Current().Top(&before);
    pShape->PushTransform();
    pShape->PopTransform();
    CTransformStack::Current().Top(&after);
    EXPECT_EQ(before.dx, after.dx);
    EXPECT_EQ(0, CTransformStack::Current().GetDepth());
}

TEST(ComponentGeometry, SnapshotsPutTheTransformBack)
{
    CTestDiagram diagram;
    CTestShape* pShape = NewShape(diagram, RECT{0, 0, 40, 20});
    // The caller owns the snapshot. One taken before any move records that there was no transform,
    // so restoring it removes the transform rather than leaving an identity behind.
    std::unique_ptr<CGeometrySnapshot> plain(pShape->SaveGeometry());
    EXPECT_EQ(nullptr, plain->GetTransform());
    pShape->Translate(7, 9);
    std::unique_ptr<CGeometrySnapshot> moved(pShape->SaveGeometry());
    ExpectRect(RECT{7, 9, 47, 29}, moved->GetRect());

    EXPECT_TRUE(plain->RestoreTo(pShape));
    EXPECT_EQ(nullptr, pShape->GetTransform());
    ExpectRect(RECT{0, 0, 40, 20}, pShape->GetBoundsRect());
    // The shape has no transform at this point, so the snapshot must have kept the moved one by
    // itself.
    EXPECT_TRUE(moved->RestoreTo(pShape));
    ExpectRect(RECT{7, 9, 47, 29}, pShape->GetBoundsRect());
    EXPECT_FALSE(pShape->RestoreGeometry(nullptr));
    EXPECT_FALSE(moved->RestoreTo(nullptr));

    const POINT points[2] = {{1, 2}, {3, 4}};
    // A count of 0 wins over a valid pointer: nothing is stored and GetPoints gives null.
    moved->SetPoints(points, 0);
    EXPECT_EQ(0, moved->GetPointCount());
    EXPECT_EQ(nullptr, moved->GetPoints());
}

TEST(ComponentGeometry, BoundsMovesTakeTheChildrenAlong)
{
    CComponent* pParent = NewHeld<CComponent>();
    CComponent* pChild = new CComponent;
    pParent->AppendChild(pChild);
    POINT previous;
    SIZE size;
    pParent->GetBoundsInterface()->SetSize(&size, 100, 100);
    pChild->GetBoundsInterface()->SetPosition(&previous, 10, 10);
    pChild->GetBoundsInterface()->SetSize(&size, 10, 10);

    // The whole rectangles move here, so sizes stay: the child goes from (10, 10)-(20, 20) to (15,
    // 15)-(25, 25).
    pParent->GetBoundsInterface()->Offset(&previous, 5, 5);
    ExpectRect(RECT{5, 5, 105, 105}, pParent->GetBoundsRect());
    ExpectRect(RECT{15, 15, 25, 25}, pChild->GetBoundsRect());

    // IGraphic::Offset moves each top-left corner once.
    pParent->GetGraphicInterface()->Offset(&previous, 5, 5);
    EXPECT_EQ(5, previous.x);
    // Right and bottom stay at 105, so the parent shrinks from 100 to 95 units. The position
    // handed back is the one before the move.
    ExpectRect(RECT{10, 10, 105, 105}, pParent->GetBoundsRect());
    ExpectRect(RECT{20, 20, 25, 25}, pChild->GetBoundsRect());

    pParent->GetBoundsInterface()->SetPosition(&previous, 0, 0);
    // The child takes the same absolute position as the parent instead of moving by the parent's
    // shift, which would have put it at 20 - 10 = 10.
    EXPECT_EQ(0, pChild->GetBoundsRect().left);
    EXPECT_EQ(0, pParent->GetBoundsRect().top);
    pParent->Release();
}

namespace {

// What the parent's outline and logical bounds must be after it heard of a
// child: every child's current outline united, as a pass over all of them
// gives.
void ExpectUnionOfChildren(CComponent& parent, const char* stage)
{
    RECT outline = {0, 0, 0, 0}, logical = {0, 0, 0, 0};
    int nPolygons = 0;
    for (int i = 0; i < parent.GetChildCount(); ++i) {
        CComponent* pChild = parent.GetChild(i);
        const COutline* pOutline = pChild->GetOutline();
        for (int n = 0; n < pOutline->GetPolygonCount(); ++n)
            UnionRects(outline, outline, pOutline->GetPolygon(n).GetBounds());
        // The count reveals a polygon that was lost or left over inside the union, where the
        // rectangles would still agree.
        nPolygons += pOutline->GetPolygonCount();
        UnionRects(logical, logical, pChild->GetLogicalBoundsRect());
    }
    SCOPED_TRACE(stage);
    ExpectRect(outline, parent.GetBoundsRect());
    ExpectRect(outline, parent.GetOutline()->GetBounds());
    ExpectRect(logical, parent.GetLogicalBoundsRect());
    EXPECT_EQ(nPolygons, parent.GetOutline()->GetPolygonCount());
}

} // namespace

TEST(ComponentGeometry, AParentsBoundsFollowEachChildThatChanges)
{
    CTestDiagram diagram;
    std::vector<CTestShape*> shapes;
    for (int i = 0; i < 40; ++i) {
        const int x = (i * 37) % 800, y = (i * 53) % 700;
        CTestShape* pShape = new CTestShape(RECT{x, y, x + 20 + i, y + 10 + i});
        diagram.AppendChild(pShape);
        pShape->UpdateBounds(nullptr, TRUE);
        shapes.push_back(pShape);
    }
    ExpectUnionOfChildren(diagram, "appended");

    // The child that holds the right edge moves inwards: the edge shrinks.
    CTestShape* pRightmost = shapes[0];
    for (CTestShape* pShape : shapes) {
        if (pShape->GetBoundsRect().right > pRightmost->GetBoundsRect().right)
            pRightmost = pShape;
    }
    // Shape 21 spans x = 777 to 818 and is the rightmost. Once it has moved, the edge must fall
    // back to 780, held by shape 20, which can't be found by merely widening the old bounds.
    pRightmost->Translate(-500, 0);
    ExpectUnionOfChildren(diagram, "edge moved in");
    shapes[7]->Translate(900, 400);
    ExpectUnionOfChildren(diagram, "moved out");

    // Changes the parent was not told of count at its next recalculation.
    shapes[3]->m_rcFrame = RECT{-300, -200, -250, -150};
    shapes[3]->UpdateBounds(nullptr, FALSE);
    // Shape 5 is the one that reports a change, yet the parent must also pick up shape 3, which
    // now sets the left and top edges at -300 and -200.
    shapes[5]->Translate(1, 1);
    ExpectUnionOfChildren(diagram, "quiet change");

    // Insertions and removals anywhere in the list.
    CTestShape* pInserted = new CTestShape(RECT{2000, 2000, 2010, 2010});
    // Inserting at 10 shifts the later children by one place, so anything the parent keeps per
    // position has to shift with them.
    diagram.InsertChild(pInserted, 10);
    pInserted->UpdateBounds(nullptr, TRUE);
    ExpectUnionOfChildren(diagram, "inserted");
    diagram.RemoveChild(pInserted);
    diagram.RemoveChild(shapes[3]);
    // This move makes the parent recalculate after both removals. The edges at 2010 and -300 must
    // go, and shape 20 now stands at position 19 in the list.
    shapes[20]->Translate(0, 1);
    ExpectUnionOfChildren(diagram, "removed");

    // A grandchild's move reaches the root through its group.
    CComponent* pGroup = new CComponent;
    diagram.AppendChild(pGroup);
    CTestShape* pInner = new CTestShape(RECT{100, 100, 120, 120});
    pGroup->AppendChild(pInner);
    pGroup->UpdateBounds(nullptr, TRUE);
    ExpectUnionOfChildren(diagram, "group");
    // The group has to be brought up to date before the root, since the root unites the group's
    // outline and not the grandchild's.
    pInner->Translate(-1000, 3000);
    ExpectUnionOfChildren(*pGroup, "grandchild moved, group");
    ExpectUnionOfChildren(diagram, "grandchild moved, root");

    // A full recalculation agrees.
    const RECT incremental = diagram.GetBoundsRect();
    diagram.UpdateBounds(nullptr, FALSE);
    ExpectRect(incremental, diagram.GetBoundsRect());
    ExpectUnionOfChildren(diagram, "recalculated");
}
