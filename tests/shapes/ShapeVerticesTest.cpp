// The vertex list of a shape: reading and replacing it, single vertices in
// world coordinates, insertion, deletion, moves, the interface offsets that
// move vertices rather than the transform, handles and snapshots.
#include <gtest/gtest.h>

#include "ShapeTestSupport.h"
#include "model/EngineGuids.h"
#include "model/GeometrySnapshot.h"
#include "model/LineEnd.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
#include "resources/resource.h"
#include "shapes/ShapeGuids.h"

namespace {

// A parent that moves everything by (100, 200), and a shape below it that is
// turned by 90 degrees about the origin: world = parent(own(frame)).
struct MovedTurnedShape {
    MovedTurnedShape()
    {
        pParent = NewHeld<CComponent>();
        CTransform* pMove = new CTransform;
        pMove->Translate(100, 200);
        pParent->SetTransform(pMove);
        pShape = NewShape({{0, 0}, {40, 0}, {40, 20}});
        CTransform* pTurn = new CTransform;
        pTurn->Rotate(900);
        pShape->SetTransform(pTurn);
        pParent->AppendChild(pShape);
        pShape->UpdateBounds(nullptr, FALSE);
    }
    ~MovedTurnedShape()
    {
        pShape->Release();
        pParent->Release();
    }
    POINT World(POINT frame)
    {
        CTransform full;
        pShape->GetFullTransform(&full);
        POINT out;
        return *full.TransformPoint(&out, frame.x, frame.y);
    }
    CComponent* pParent;
    CShapeComponent* pShape;
};

} // namespace

TEST(ShapeVertices, TheVertexListIsAnsweredUnderBothIdsAndCountsWithTheShape)
{
    CShapeComponent* pShape = NewShape({{1, 2}});
    void* pFirst = nullptr;
    void* pSecond = nullptr;
    ASSERT_TRUE(pShape->QueryInterface(IID_IVertexList, &pFirst));
    ASSERT_TRUE(pShape->GetGraphicInterface()->QueryInterface(IID_IVertexList2, &pSecond));
    EXPECT_EQ(pFirst, pSecond);
    EXPECT_EQ(static_cast<IVertexList*>(pShape), pFirst);
    // The component's own answers are still there.
    void* pContainer = nullptr;
    EXPECT_TRUE(static_cast<IVertexList*>(pFirst)->QueryInterface(IID_IPropertyContainer, &pContainer));
    EXPECT_EQ(pShape->GetPropertyContainer(), pContainer);

    IVertexList* pList = static_cast<IVertexList*>(pFirst);
    EXPECT_EQ(2, AddRefInterface(pList));
    EXPECT_EQ(1, ReleaseInterface(pShape->GetBoundsInterface()));
    EXPECT_EQ(1, pShape->GetRefCount());
    pShape->Release();
}

TEST(ShapeVertices, TheListIsReadAndReplacedWhole)
{
    CShapeComponent* pShape = NewShape({{1, 2}, {3, 4}, {5, 6}});
    CPointArray array;
    array.Add(POINT{9, 9});
    EXPECT_EQ(3, pShape->GetVertices(&array));
    ASSERT_EQ(3, array.GetSize());
    EXPECT_EQ((POINT{5, 6}), array[2]);
    EXPECT_EQ(3, pShape->CopyVertices(nullptr));

    array.RemoveAt(0);
    EXPECT_EQ(2, pShape->SetVertices(&array));
    EXPECT_EQ((std::vector<POINT>{{3, 4}, {5, 6}}), VerticesOf(*pShape));

    // Without a buffer the list gets the count with (0, 0) places; a count
    // below zero leaves no vertices.
    pShape->SetVertexPoints(nullptr, 2);
    EXPECT_EQ((std::vector<POINT>{{0, 0}, {0, 0}}), VerticesOf(*pShape));
    pShape->SetVertexPoints(nullptr, -5);
    EXPECT_EQ(0, pShape->GetVertexCount());
    pShape->Release();
}

TEST(ShapeVertices, SingleVerticesTravelInWorldCoordinates)
{
    MovedTurnedShape tree;
    CShapeComponent& shape = *tree.pShape;
    POINT out;
    EXPECT_EQ(tree.World({40, 20}), *shape.GetVertexWorld(&out, 2));
    EXPECT_EQ((POINT{80, 240}), tree.World({40, 20})); // turned, then moved

    // Setting answers the old world place and stores the frame point.
    EXPECT_EQ(tree.World({40, 0}), *shape.SetVertexWorld(&out, 1, POINT{100, 250}));
    EXPECT_EQ((POINT{50, 0}), VerticesOf(shape)[1]);

    // Insertion at the count appends; past it, or below 0, nothing happens.
    shape.InsertVertex(3, POINT{90, 200});
    ASSERT_EQ(4, shape.GetVertexCount());
    EXPECT_EQ((POINT{0, 10}), VerticesOf(shape)[3]);
    shape.InsertVertex(5, POINT{1, 1});
    shape.InsertVertex(-1, POINT{1, 1});
    EXPECT_EQ(4, shape.GetVertexCount());
    shape.InsertVertex(0, POINT{100, 210});
    EXPECT_EQ((POINT{10, 0}), VerticesOf(shape)[0]);
    shape.AppendVertex(POINT{100, 200});
    EXPECT_EQ(6, shape.GetVertexCount());
    EXPECT_EQ((POINT{0, 0}), VerticesOf(shape)[5]);
    // Insertion recomputes the bounds.
    EXPECT_EQ((RECT{80, 200, 100, 250}), shape.GetBoundsRect());

    // Deletion answers the removed vertex in frame coordinates.
    EXPECT_EQ((POINT{50, 0}), *shape.DeleteVertex(&out, 2));
    EXPECT_EQ((std::vector<POINT>{{10, 0}, {0, 0}, {40, 20}, {0, 10}, {0, 0}}), VerticesOf(shape));
    EXPECT_EQ((RECT{80, 200, 100, 240}), shape.GetBoundsRect());

    // Invalid indexes touch nothing.
    for (int nIndex : {-1, 5, 1000}) {
        out = POINT{7, 7};
        EXPECT_EQ((POINT{0, 0}), *shape.GetVertexWorld(&out, nIndex));
        out = POINT{7, 7};
        EXPECT_EQ((POINT{0, 0}), *shape.SetVertexWorld(&out, nIndex, POINT{1, 1}));
        out = POINT{7, 7};
        EXPECT_EQ((POINT{0, 0}), *shape.DeleteVertex(&out, nIndex));
        EXPECT_EQ(VERTEXMOVE_REFUSED, shape.MoveVertex(nIndex, 1, 1));
        EXPECT_EQ(VERTEXMOVE_REFUSED, shape.MoveVertexAndUpdate(nIndex, 1, 1));
        EXPECT_EQ(VERTEXMOVE_REFUSED, shape.MoveVertexFreeAndUpdate(nIndex, 1, 1));
    }
    EXPECT_EQ(5, shape.GetVertexCount());
}

TEST(ShapeVertices, MovesAreGivenInTheParentsCoordinates)
{
    MovedTurnedShape tree;
    CShapeComponent& shape = *tree.pShape;
    // Turned by 90 degrees, a move to the right in the parent is a move
    // upwards in the frame (frame y grows to the parent's left).
    EXPECT_EQ(VERTEXMOVE_DONE, shape.MoveVertex(2, 10, 0));
    EXPECT_EQ((POINT{40, 10}), VerticesOf(shape)[2]);
    EXPECT_EQ(VERTEXMOVE_DONE, shape.MoveVertexFree(2, 0, 5));
    EXPECT_EQ((POINT{45, 10}), VerticesOf(shape)[2]);
    // The plain moves leave the bounds; the updating ones recompute them.
    EXPECT_EQ((RECT{80, 200, 100, 240}), shape.GetBoundsRect());
    EXPECT_EQ(VERTEXMOVE_DONE, shape.MoveVertexAndUpdate(1, 0, 30));
    EXPECT_EQ((POINT{70, 0}), VerticesOf(shape)[1]);
    EXPECT_EQ((RECT{90, 200, 100, 270}), shape.GetBoundsRect());

    // Without a transform the offset is added as it is.
    CShapeComponent* pPlain = NewShape({{1, 1}, {5, 5}});
    EXPECT_EQ(VERTEXMOVE_DONE, pPlain->MoveVertexFreeAndUpdate(0, -3, 4));
    EXPECT_EQ((POINT{-2, 5}), VerticesOf(*pPlain)[0]);
    EXPECT_EQ((RECT{-2, 5, 5, 5}), pPlain->GetBoundsRect());
    pPlain->Release();
}

TEST(ShapeVertices, InterfaceOffsetsMoveTheVerticesAndLeaveTheTransform)
{
    CShapeComponent* pShape = NewShape({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
    CTransform* pTurn = new CTransform;
    pTurn->Rotate(900);
    pTurn->Translate(300, 10);
    pShape->SetTransform(pTurn);
    pShape->UpdateBounds(nullptr, FALSE);
    const CTransform saved = *pTurn;
    const RECT start = pShape->GetBoundsRect();

    POINT out;
    EXPECT_EQ((POINT{start.left + 10, start.top}), *pShape->GetBoundsInterface()->Offset(&out, 10, 0));
    RECT moved = start;
    OffsetRect(&moved, 10, 0);
    EXPECT_EQ(moved, pShape->GetBoundsRect());
    EXPECT_EQ(moved, pShape->GetOutline()->GetBounds());
    EXPECT_EQ(saved.m11, pShape->GetTransform()->m11);
    EXPECT_EQ(saved.dx, pShape->GetTransform()->dx);
    EXPECT_EQ(saved.dy, pShape->GetTransform()->dy);

    EXPECT_EQ((POINT{moved.left, moved.top - 5}), *pShape->GetGraphicInterface()->Offset(&out, 0, -5));
    OffsetRect(&moved, 0, -5);
    EXPECT_EQ(moved, pShape->GetBoundsRect());

    // SetPosition answers the previous corner.
    EXPECT_EQ((POINT{moved.left, moved.top}), *pShape->GetBoundsInterface()->SetPosition(&out, 0, 0));
    EXPECT_EQ((RECT{0, 0, moved.right - moved.left, moved.bottom - moved.top}), pShape->GetBoundsRect());
    EXPECT_EQ(4, pShape->OffsetVertices(0, 0));
    pShape->Release();
}

TEST(ShapeVertices, OutlineAndBoundsFollowTheVertices)
{
    CShapeComponent* pShape = NewShape({{0, 0}, {30, 0}, {30, 20}});
    CTransform* pMove = new CTransform;
    pMove->Translate(5, 5);
    pShape->SetTransform(pMove);
    pShape->UpdateBounds(nullptr, FALSE);
    // The outline is the closed polygon through the device points.
    ASSERT_EQ(1, pShape->GetOutline()->GetPolygonCount());
    EXPECT_EQ((RECT{5, 5, 35, 25}), pShape->GetBoundsRect());
    RECT logical;
    EXPECT_EQ((RECT{5, 5, 35, 25}), *pShape->GetLogicalBounds(&logical));
    EXPECT_EQ((POINT{35, 5}), pShape->GetDevicePoints()[1]);
    EXPECT_TRUE(pShape->GetOutline()->HitTest(30, 10, 0));

    // The parent-side outline: vertices through the own transform, closed
    // by the first one again.
    COutline bounds;
    pShape->GetBounds(&bounds);
    EXPECT_EQ(3, bounds.GetPolygonCount());
    EXPECT_EQ((RECT{5, 5, 35, 25}), bounds.GetBounds());

    // A shape whose last vertex is gone has nothing left to hit.
    POINT removed;
    for (int i = 0; i < 3; ++i)
        pShape->DeleteVertex(&removed, 0);
    EXPECT_EQ(0, pShape->GetOutline()->GetPolygonCount());
    EXPECT_EQ((RECT{0, 0, 0, 0}), pShape->GetBoundsRect());
    EXPECT_FALSE(pShape->GetOutline()->HitTest(30, 10, 0));
    pShape->Release();
}

TEST(ShapeVertices, RectanglesOfFourVertices)
{
    CShapeComponent* pFour = NewShape({{1, 2}, {9, 2}, {9, 7}, {1, 7}});
    RECT rect;
    EXPECT_EQ((RECT{1, 2, 9, 7}), pFour->GetRect(rect));
    EXPECT_TRUE(pFour->SetRect(RECT{10, 20, 30, 40}));
    EXPECT_EQ((std::vector<POINT>{{10, 20}, {30, 20}, {30, 40}, {10, 40}}), VerticesOf(*pFour));
    // The bounds wait for the next recalculation, and IBounds::GetRect is
    // still the bounds.
    EXPECT_EQ((RECT{1, 2, 9, 7}), *pFour->GetRect(&rect));

    CShapeComponent* pFive = NewShape({{1, 2}, {9, 2}, {9, 7}, {1, 7}, {0, 5}});
    EXPECT_EQ((RECT{0, 0, 0, 0}), pFive->GetRect(rect));
    EXPECT_FALSE(pFive->SetRect(RECT{10, 20, 30, 40}));
    EXPECT_EQ((POINT{1, 2}), VerticesOf(*pFive)[0]);
    pFive->Release();
    pFour->Release();
}

TEST(ShapeVertices, HandlesAndSnapshots)
{
    MovedTurnedShape tree;
    CShapeComponent& shape = *tree.pShape;
    CPointVector handles;
    shape.GetHandles(handles, 1 | 0x10000); // only the low 16 bits count
    ASSERT_EQ(3u, handles.size());
    EXPECT_EQ(tree.World({40, 0}), handles[1]);
    shape.GetHandles(handles, 0); // the component's frame handles
    EXPECT_EQ(8u, handles.size());

    handles.assign(1, POINT{-1, -1});
    shape.GetTransformedHandles(handles, 1);
    ASSERT_EQ(4u, handles.size()); // appended after what was there
    EXPECT_EQ((POINT{-20, 40}), handles[3]);

    CGeometrySnapshot* pSnapshot = shape.SaveGeometry();
    const std::vector<POINT> saved = VerticesOf(shape);
    const RECT savedBounds = shape.GetBoundsRect();
    shape.InsertVertex(0, POINT{0, 0});
    shape.SetTransform(nullptr);
    EXPECT_TRUE(pSnapshot->RestoreTo(&shape));
    EXPECT_EQ(saved, VerticesOf(shape));
    ASSERT_NE(nullptr, shape.GetTransform());
    EXPECT_EQ(savedBounds, shape.GetBoundsRect());
    EXPECT_FALSE(shape.RestoreGeometry(nullptr));
    delete pSnapshot;
}

TEST(ShapeVertices, TypeNameLayerLockAndLineEnds)
{
    CShapeComponent* pShape = NewHeld<CShapeComponent>();
    const POINT points[] = {{0, 0}, {10, 0}, {10, 10}};
    pShape->SetVertexPoints(points, 3);
    EXPECT_TRUE(pShape->FinishCreate(IDS_TYPE_RECTANGLE));
    CString strType, strName;
    pShape->GetStringValue(PROPID_TYPE, &strType);
    pShape->GetStringValue(PROPID_NAME, &strName);
    EXPECT_STREQ("Rectangle", strType);
    EXPECT_STREQ("Rectangle", strName);
    EXPECT_EQ((RECT{0, 0, 10, 10}), pShape->GetBoundsRect());
    EXPECT_EQ((POINT{10, 10}), pShape->GetDevicePoints()[2]);
    EXPECT_FALSE(pShape->FinishCreate(1)); // no such string

    EXPECT_TRUE(pShape->IsLayerUnlocked());
    pShape->SetColorValue(PROPID_LAYER_FLAGS, LAYERFLAG_LOCK | LAYERFLAG_VISIBLE);
    EXPECT_FALSE(pShape->IsLayerUnlocked());

    // Line ends belong to open shapes with a Line group.
    EXPECT_EQ(nullptr, pShape->GetSourceLineEnd());
    CLineProperties line(PROPID_LINE);
    line.SetSourceEndStyle(1);
    line.SetTargetEndStyle(2);
    pShape->AddProperty(&line);
    ASSERT_NE(nullptr, pShape->GetSourceLineEnd());
    ASSERT_NE(nullptr, pShape->GetTargetLineEnd());
    EXPECT_NE(pShape->GetSourceLineEnd(), pShape->GetTargetLineEnd());

    CPolygonTestShape* pClosed = NewHeld<CPolygonTestShape>();
    pClosed->AddProperty(&line);
    EXPECT_EQ(nullptr, pClosed->GetSourceLineEnd());
    EXPECT_EQ(nullptr, pClosed->GetTargetLineEnd());
    pClosed->Release();
    pShape->Release();
}
