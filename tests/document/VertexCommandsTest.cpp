// The vertex commands over polylines and connectors: inserting, removing and
// moving a vertex, and what undo and redo give back.
#include <memory>

#include <gtest/gtest.h>

#include "GeometryTestSupport.h"
#include "document/VertexCommands.h"

// Runs insert, remove and move commands through a diagram's model and judges undo and redo by
// comparing whole vertex lists. A command is made with new for the model, gets its index and its
// point or offset, then its components, and goes to ExecuteCommand; the tests do not delete it
// afterwards. The lists are copies taken before the command runs, so they keep the former
// coordinates while the live component changes.
TEST(InsertPointCommand, UndoLeavesThePolylineWithItsFormerPoints)
{
    CGeometryDiagram diagram;
    CPolylineComponent* pLine = diagram.AddPolyline({{10, 10}, {50, 10}, {50, 50}, {90, 50}});
    const std::vector<POINT> before = VerticesOf(pLine);
    CInsertPointCommand* pInsert = new CInsertPointCommand(diagram.Model());
    // The new vertex takes place 2 itself: (50, 50) moves from 2 to 3 and four points become five.
    pInsert->SetIndex(2);
    pInsert->SetPoint(POINT{70, 20});
    pInsert->AddComponent(pLine);
    ASSERT_EQ(1, diagram->ExecuteCommand(pInsert));
    const std::vector<POINT> after = VerticesOf(pLine);
    ASSERT_EQ(5u, after.size());
    EXPECT_EQ(70, after[2].x);
    EXPECT_EQ(20, after[2].y);
    EXPECT_TRUE(diagram->Undo());
    EXPECT_TRUE(VerticesOf(pLine) == before);
    EXPECT_TRUE(diagram->Redo());
    EXPECT_TRUE(VerticesOf(pLine) == after);
}

// One command carries one index for two polylines, so the points taken out, (20, 30) and (150,
// 170), have to be kept per component; a single stored point would give one line the other's
// vertex.
TEST(RemovePointCommand, EachComponentGetsItsOwnPointBack)
{
    CGeometryDiagram diagram;
    CPolylineComponent* pA = diagram.AddPolyline({{10, 10}, {20, 30}, {40, 10}});
    CPolylineComponent* pB = diagram.AddPolyline({{100, 100}, {150, 170}, {200, 100}, {210, 140}});
    const std::vector<POINT> a = VerticesOf(pA), b = VerticesOf(pB);
    CRemovePointCommand* pRemove = new CRemovePointCommand(diagram.Model());
    pRemove->SetIndex(1);
    pRemove->AddComponent(pA);
    pRemove->AddComponent(pB);
    ASSERT_EQ(1, diagram->ExecuteCommand(pRemove));
    EXPECT_EQ(2u, VerticesOf(pA).size());
    EXPECT_EQ(3u, VerticesOf(pB).size());
    EXPECT_TRUE(diagram->Undo());
    EXPECT_TRUE(VerticesOf(pA) == a);
    EXPECT_TRUE(VerticesOf(pB) == b);
    EXPECT_TRUE(diagram->Redo());
    EXPECT_EQ(2u, VerticesOf(pA).size());
}

TEST(RemovePointCommand, UndoAddsNothingWhereNothingWasRemoved)
{
    CGeometryDiagram diagram;
    CPolylineComponent* pShort = diagram.AddPolyline({{10, 10}, {20, 30}, {40, 10}});
    CPolylineComponent* pLong = diagram.AddPolyline({{0, 0}, {5, 5}, {10, 0}, {15, 5}, {20, 0}});
    CSymbolComponent* pSymbol = diagram.AddSymbol(RECT{300, 300, 350, 350});
    const std::vector<POINT> shortBefore = VerticesOf(pShort), longBefore = VerticesOf(pLong);
    const RECT symbol = BoundsOf(pSymbol);
    // Index 3 is one past the end of the short line but names (15, 5) in the long one; 5 is one
    // past the end of the long line, and -1 lies before both. The symbol has to come through with
    // its bounds unchanged.
    for (int nIndex : {3, 5, -1}) {
        CRemovePointCommand* pRemove = new CRemovePointCommand(diagram.Model());
        pRemove->SetIndex(nIndex);
        pRemove->AddComponent(pShort);
        pRemove->AddComponent(pLong);
        pRemove->AddComponent(pSymbol);
        // The command counts as executed even when the index fits no component, so Undo still has
        // a step to take back.
        ASSERT_EQ(1, diagram->ExecuteCommand(pRemove));
        EXPECT_TRUE(diagram->Undo());
        EXPECT_TRUE(VerticesOf(pShort) == shortBefore) << "index " << nIndex;
        EXPECT_TRUE(VerticesOf(pLong) == longBefore) << "index " << nIndex;
        EXPECT_TRUE(RectIs(symbol, pSymbol));
    }
}

TEST(MovePointCommands, AVertexMovesByTheOffsetAndBackOnUndo)
{
    for (bool bFree : {false, true}) {
        CGeometryDiagram diagram;
        CPolylineComponent* pLine = diagram.AddPolyline({{10, 10}, {50, 40}, {90, 10}});
        const std::vector<POINT> before = VerticesOf(pLine);
        CMovePointCommand* pMove;
        if (bFree)
            pMove = new CComponentEditCommand(diagram.Model());
        else
            pMove = new CEditPointsCommand(diagram.Model());
        EXPECT_EQ(bFree ? CMDTYPE_COMPONENT_EDIT : CMDTYPE_EDIT_POINTS, pMove->GetTypeID());
        pMove->SetIndex(1);
        pMove->SetOffset(5, -3);
        pMove->AddComponent(pLine);
        ASSERT_EQ(1, diagram->ExecuteCommand(pMove));
        // (50, 40) moved by (5, -3) gives (55, 37).
        EXPECT_EQ(55, VerticesOf(pLine)[1].x) << bFree;
        EXPECT_EQ(37, VerticesOf(pLine)[1].y) << bFree;
        // The test owns the inverse and does not run it. pMove is still used here, after
        // ExecuteCommand, so the model must keep an executed command alive.
        std::unique_ptr<CDiagramCommand> inverse(pMove->CreateInverse());
        EXPECT_EQ(pMove->GetTypeID(), inverse->GetTypeID()) << "moved back the same way";
        EXPECT_TRUE(diagram->Undo());
        EXPECT_TRUE(VerticesOf(pLine) == before) << bFree;
    }
}

TEST(InsertPointCommand, AConnectorsPathTakesTheVertexAndGivesItBack)
{
    CGeometryDiagram diagram;
    CSymbolComponent* pA = diagram.AddSymbol(RECT{100, 100, 150, 150});
    CSymbolComponent* pB = diagram.AddSymbol(RECT{300, 100, 350, 150});
    CConnector* pConnector = diagram.Connect(pA, pB);
    const std::vector<POINT> path = VerticesOf(pConnector->GetPathLine());
    CInsertPointCommand* pInsert = new CInsertPointCommand(diagram.Model());
    pInsert->SetIndex(1);
    pInsert->SetPoint(POINT{225, 40});
    // The command is given the connector, while the vertices compared are those of its path line.
    pInsert->AddComponent(pConnector);
    ASSERT_EQ(1, diagram->ExecuteCommand(pInsert));
    EXPECT_EQ(path.size() + 1, VerticesOf(pConnector->GetPathLine()).size());
    EXPECT_TRUE(diagram->Undo());
    EXPECT_TRUE(VerticesOf(pConnector->GetPathLine()) == path);
}
