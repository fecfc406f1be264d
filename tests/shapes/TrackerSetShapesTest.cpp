// The tracker set over real shapes and symbols: vertex edits of a tracked
// shape, and the connections that a drag of symbols takes along.
#include <vector>

#include <gtest/gtest.h>

#include "ShapeTestSupport.h"
#include "model/BoolProperty.h"
#include "model/Connection.h"
#include "model/DibCanvas.h"
#include "model/PropertyIds.h"
#include "model/TrackedComponent.h"
#include "model/TrackerSet.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"

namespace {

// Remembers whether it was marked as tracked while a control handle moved,
// and refuses every move of vertex 0.
class CWatchedShape : public CPolygonTestShape {
public:
    // Only the plain move refuses vertex 0; a free move of vertex 0 still reaches the base class,
    // so the two ways of moving can be told apart.
    int MoveVertex(int nIndex, int dx, int dy) override
    {
        return nIndex == 0 ? VERTEXMOVE_REFUSED : CPolygonTestShape::MoveVertex(nIndex, dx, dy);
    }
    int MoveVertexFree(int nIndex, int dx, int dy) override
    {
        // Read before the base class moves anything, so it is the flag as the tracker set it for
        // this call. A later free move overwrites it.
        m_bTrackedDuringFreeMove = GetTrackingFlag();
        return CPolygonTestShape::MoveVertexFree(nIndex, dx, dy);
    }
    // Starts FALSE, so a TRUE in the test also proves that the free move got as far as the shape.
    BOOL m_bTrackedDuringFreeMove = FALSE;
};

// A triangle with its corners at (10,10), (60,10) and (60,40). The caller holds one reference and
// must release it after the tracker has let go of the shape.
CWatchedShape* NewWatchedShape()
{
    CWatchedShape* pShape = NewHeld<CWatchedShape>();
    const POINT points[] = {{10, 10}, {60, 10}, {60, 40}};
    pShape->SetVertexPoints(points, 3);
    pShape->UpdateBounds(nullptr, FALSE);
    return pShape;
}

// The symbol gets its extent from the one framed child, so the bounds are updated after that child
// is in. No reference is taken for the caller: the pointer is good only while the diagram keeps
// the symbol.
CSymbolComponent* NewFramedSymbol(CComponent& diagram, const RECT& frame)
{
    CSymbolComponent* pSymbol = new CSymbolComponent;
    pSymbol->Create();
    pSymbol->AppendChild(new CTestShape(frame));
    diagram.AppendChild(pSymbol);
    pSymbol->UpdateBounds(nullptr, FALSE);
    return pSymbol;
}

// Two symbols side by side, joined at the ports where they touch.
struct JoinedSymbols {
    // As a member it is destroyed after the destructor's body has run, so the test's reference to
    // the connection goes first and the symbols go later.
    CTestDiagram diagram;
    CSymbolComponent* pA;
    CSymbolComponent* pB;
    CSnapPoint* pPortA;
    CSnapPoint* pPortB;
    CConnection* pConnection;

    // The frames share the edge x = 20, and both ports are created at (20, 5) on it, so the two
    // ends of the connection coincide before any drag. The connection has to be added to both
    // symbols, as each keeps its own list.
    JoinedSymbols()
    {
        pA = NewFramedSymbol(diagram, RECT{0, 0, 20, 10});
        pB = NewFramedSymbol(diagram, RECT{20, 0, 40, 10});
        pPortA = AddPort(pA);
        pPortB = AddPort(pB);
        pConnection = new CConnection(pPortA, pPortB);
        pConnection->AddRef(); // the test's
        pA->AddConnection(pConnection);
        pB->AddConnection(pConnection);
    }
    ~JoinedSymbols() { pConnection->Release(); }
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
    // stand in a function that returns a pointer.
    static CSnapPoint* AddPort(CSymbolComponent* pSymbol)
    {
        CSymbolSnapPoint* pPort = new CSymbolSnapPoint;
        pPort->Create(20, 5, 3);
        EXPECT_TRUE(pSymbol->AddPort(pPort));
        return pPort;
    }
};

} // namespace

// Vertex 2 is pressed at (60,40). The first move puts it at (65,45); the second must give (80,30),
// not the (85,35) that adding both offsets would give. Feedback is undone by drawing it once more,
// so the pixels compare equal again after each pair of drawings.
TEST(TrackerSetShapes, AVertexEditStartsFromThePressAndIsErasedByASecondDrawing)
{
    CDibCanvas canvas(100, 60);
    const std::vector<DWORD> before = canvas.Pixels();
    CWatchedShape* pShape = NewWatchedShape();
    CTrackerSet tracker;
    CComponentList list;
    list.Add(pShape);
    tracker.Attach(&list);

    EXPECT_EQ(VERTEXMOVE_DONE, tracker.MoveVertex(canvas.DC(), 2, 5, 5));
    // Takes the first step's feedback off the canvas. It has to come before ClearFeedback, which
    // drops the entries needed to draw it again.
    tracker.DrawFeedback(canvas.DC());
    tracker.ClearFeedback();
    EXPECT_EQ(VERTEXMOVE_DONE, tracker.MoveVertex(canvas.DC(), 2, 20, -10));
    EXPECT_EQ((std::vector<POINT>{{10, 10}, {60, 10}, {80, 30}}), VerticesOf(*pShape));
    EXPECT_EQ(80, pShape->GetBoundsRect().right);
    EXPECT_EQ(1, tracker.GetFeedbackList().GetSize());
    EXPECT_NE(before, canvas.Pixels());
    tracker.DrawFeedback(canvas.DC());
    EXPECT_EQ(before, canvas.Pixels());
    tracker.ClearFeedback();

    // A control handle moves with the shape marked as tracked, and only then.
    EXPECT_EQ(VERTEXMOVE_DONE, tracker.MoveVertexFree(canvas.DC(), 1, 0, 15));
    EXPECT_TRUE(pShape->m_bTrackedDuringFreeMove);
    EXPECT_FALSE(pShape->GetTrackingFlag());
    // Vertex 2 is back at (60,40) although the last edit left it at (80,30): the free move starts
    // from the pressed polygon as well, and only vertex 1 goes from y 10 to 25.
    EXPECT_EQ((std::vector<POINT>{{10, 10}, {60, 25}, {60, 40}}), VerticesOf(*pShape));
    tracker.DrawFeedback(canvas.DC());
    EXPECT_EQ(before, canvas.Pixels());
    tracker.ClearFeedback();

    // A refused move draws nothing.
    EXPECT_EQ(VERTEXMOVE_REFUSED, tracker.MoveVertex(canvas.DC(), 0, 5, 5));
    EXPECT_EQ(0, tracker.GetFeedbackList().GetSize());
    EXPECT_EQ(before, canvas.Pixels());
    tracker.RemoveAll();
    // Only the test's reference is left once the tracker is emptied, so the Release below is the
    // last one.
    EXPECT_EQ(1, pShape->GetRefCount());
    pShape->Release();
}

// Both kinds of vertex edit must be turned down by the tracker itself, leaving no feedback, no
// pixels and no changed vertex behind.
TEST(TrackerSetShapes, VertexEditsNeedOneTrackedShapeWithVertices)
{
    CDibCanvas canvas(100, 60);
    const std::vector<DWORD> before = canvas.Pixels();
    CWatchedShape* pFirst = NewWatchedShape();
    CWatchedShape* pSecond = NewWatchedShape();
    CTestShape* pFrame = NewHeld<CTestShape>(RECT{10, 10, 50, 40});
    struct Case {
        const char* pszName;
        std::vector<CComponent*> components;
    };
    const Case cases[] = {
        {"two shapes", {pFirst, pSecond}},
        {"no vertex list", {pFrame}},
        {"nothing", {}},
    };
    // Tracker and list are made anew for each case and are gone before the shapes are released
    // below.
    for (const Case& c : cases) {
        CTrackerSet tracker;
        CComponentList list;
        for (CComponent* pComponent : c.components)
            list.Add(pComponent);
        tracker.Attach(&list);
        // Vertex 1 is used because the watched shape accepts it; with vertex 0 the refusal could
        // come from the shape instead of the tracker.
        EXPECT_EQ(VERTEXMOVE_REFUSED, tracker.MoveVertex(canvas.DC(), 1, 5, 5)) << c.pszName;
        EXPECT_EQ(VERTEXMOVE_REFUSED, tracker.MoveVertexFree(canvas.DC(), 1, 5, 5)) << c.pszName;
        EXPECT_EQ(0, tracker.GetFeedbackList().GetSize()) << c.pszName;
    }
    EXPECT_EQ(before, canvas.Pixels());
    EXPECT_EQ((std::vector<POINT>{{10, 10}, {60, 10}, {60, 40}}), VerticesOf(*pFirst));
    pFirst->Release();
    pSecond->Release();
    pFrame->Release();
}

// With both ends in the tracked list, the move keeps the connection on both symbols but leaves no
// entry waiting in it.
TEST(TrackerSetShapes, TwoSymbolsDraggedTogetherDropTheEventsOfTheirConnection)
{
    JoinedSymbols joined;
    CDibCanvas canvas(80, 40);
    CTrackerSet tracker;
    CComponentList list;
    list.Add(joined.pA);
    list.Add(joined.pB);
    tracker.Attach(&list);

    // The bounds are measured before the move and shifted by hand, so the check holds whatever a
    // symbol adds around its frame.
    RECT rcA = joined.pA->GetBoundsRect();
    RECT rcB = joined.pB->GetBoundsRect();
    tracker.MoveBy(canvas.DC(), 7, 3);
    OffsetRect(&rcA, 7, 3);
    OffsetRect(&rcB, 7, 3);
    EXPECT_EQ(rcA, joined.pA->GetBoundsRect());
    EXPECT_EQ(rcB, joined.pB->GetBoundsRect());
    // Both ends moved: nobody had to follow, nothing waits, and the two
    // ends still meet.
    EXPECT_EQ(0, joined.pConnection->GetEntryCount());
    EXPECT_EQ(1, joined.pA->GetConnectionCount());
    EXPECT_EQ(1, joined.pB->GetConnectionCount());
    EXPECT_TRUE(joined.pConnection->EndsCoincide());
}

// Only the first symbol is tracked at the press; the second carries the follow value and is handed
// over by Reattach, after which one MoveBy moves both.
TEST(TrackerSetShapes, AFollowingSymbolComesAlongAndIsDrawnWithTheDrag)
{
    JoinedSymbols joined;
    CBoolProperty follow(PROPID_FOLLOW_CONNECTION);
    follow.SetValue(1);
    joined.pB->PutProperty(&follow);
    CDibCanvas canvas(80, 40);
    const std::vector<DWORD> before = canvas.Pixels();
    CTrackerSet tracker;
    CComponentList list;
    list.Add(joined.pA);
    tracker.Attach(&list);
    CComponentList followers;
    followers.Add(joined.pB);
    tracker.Reattach(&followers);
    // Taken before the first step and shifted by the last offset alone. If the steps added up, the
    // symbols would be off by (9, 1) instead of (2, 4).
    RECT rcA = joined.pA->GetBoundsRect();
    RECT rcB = joined.pB->GetBoundsRect();
    OffsetRect(&rcA, 2, 4);
    OffsetRect(&rcB, 2, 4);

    tracker.MoveBy(canvas.DC(), 7, -3);
    tracker.DrawFeedback(canvas.DC());
    tracker.ClearFeedback();
    tracker.MoveBy(canvas.DC(), 2, 4);
    // Each step starts from the press: the follower has come along by the
    // last offset only, its port meeting the moved one.
    EXPECT_EQ(rcA, joined.pA->GetBoundsRect());
    EXPECT_EQ(rcB, joined.pB->GetBoundsRect());
    EXPECT_TRUE(joined.pConnection->EndsCoincide());
    // The dragged symbol's previous bounds are its place after its own move.
    EXPECT_EQ(rcA, joined.pA->GetPreviousBounds());
    // Fatal, because the next line reads the second entry, which must be the follower.
    ASSERT_EQ(2, tracker.GetFeedbackList().GetSize());
    EXPECT_EQ(joined.pB, tracker.GetFeedbackList()[1]->GetComponent());
    RECT rcBounds, rcUnion;
    tracker.GetComponentsBounds(&rcBounds);
    UnionRect(&rcUnion, &rcA, &rcB);
    // The bounds of the tracked components take in the follower too, not only the symbol that was
    // attached first.
    EXPECT_EQ(rcUnion, rcBounds);
    tracker.DrawFeedback(canvas.DC());
    EXPECT_EQ(before, canvas.Pixels());
}
