// The drags that edit one component point by point, driven by real mouse
// messages: vertices, Ctrl clicks that insert and delete them, the control
// handle, and a connector end dragged onto a port; then the gestures cut
// short by Escape or a lost capture.
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "model/IVertexList.h"
#include "model/PropertyIds.h"
#include "shapes/Connector.h"
#include "shapes/LineComponent.h"
#include "shapes/RoundRectComponent.h"
#include "shapes/SnapPoint.h"

namespace {

// Runs each gesture on a live diagram in edit mode and gives the tests the controller's state, the
// screen check and the history marks of the base bench. A test builds a bench, adds or selects a
// component, and takes its mark only then, so that the set-up is not counted as a command. It then
// sends the mouse messages and expects state 0, a clean screen and either one command or none
// since the mark. The components hang in the bench's own diagram, so every case that needs a fresh
// start builds a new bench.
class CVertexBench : public CControllerBench {
public:
    CVertexBench()
    {
        Diagram()->SetEditMode(TRUE);
        // With the grid on, drop points such as (230, 170) or (206, 300) could be pulled elsewhere
        // and the exact coordinates expected below would not hold.
        Viewport().m_bSnapToGrid = 0;
    }
    // Adds the component to the diagram, selected, and shows it.
    template <class T>
    T* AddSelected(T* pComponent)
    {
        pComponent->UpdateBounds(nullptr, FALSE);
        Diagram()->AppendChild(pComponent);
        // The gesture must meet this component alone, so whatever was selected before is dropped
        // first.
        Controller()->GetSelection()->RemoveAll();
        Controller()->GetSelection()->Add(pComponent);
        Viewport().InvalidateAll(FALSE, TRUE);
        Pump();
        return pComponent;
    }
    CLineComponent* AddLine(std::vector<POINT> points)
    {
        CLineComponent* pLine = new CLineComponent;
        pLine->Create(points.data(), static_cast<int>(points.size()));
        return AddSelected(pLine);
    }
    void ExpectCleanAfterPaint()
    {
        Pump();
        ExpectCleanScreenAndNoCapture();
    }
    // A symbol with a free port at (200, 300), added to the diagram; then
    // the connector alone is selected.
    CSnapPoint* AddSymbolCAndSelectConnector()
    {
        CSymbolComponent* pC = new CSymbolComponent;
        pC->Create();
        pC->AppendChild(CFixtureDiagram::NewRectangle(RECT{200, 280, 260, 320}));
        CSnapPoint* pPortC = AddPortAt(pC, 200, 300);
        AddSelected(pC);
        // AddSelected left the new symbol selected; the press on the connector's end needs the
        // connector selected instead.
        Controller()->GetSelection()->RemoveAll();
        Controller()->GetSelection()->Add(Get("Connector"));
        Viewport().InvalidateAll(FALSE, TRUE);
        Pump();
        return pPortC;
    }
    // Drags the connector's target end from PortB at (300, 230) and releases
    // it 6 units off the port at (200, 300), where it lands.
    void DragTargetEndToSymbolC()
    {
        // The press only arms the drag, and the first move turns PortMoveStart into PortMoving.
        // The last move and the release share one point, 6 units right of the port, so the join
        // depends on the port attracting the end and not on an exact hit.
        Press(At(300, 230));
        EXPECT_EQ(static_cast<int>(ControllerState::PortMoveStart), State());
        Move(At(250, 270));
        EXPECT_EQ(static_cast<int>(ControllerState::PortMoving), State());
        Move(At(206, 300));
        Release(At(206, 300));
        EXPECT_EQ(0, State());
    }
    POINT At(int x, int y) { return ToDevice(x, y); }
    int State() { return static_cast<int>(Controller()->GetState()); }
};

std::vector<POINT> Vertices(CComponent* pComponent)
{
    CPointVector points;
    // Kind 1 asks for the vertices; the control handle further down is asked for with kind 2.
    pComponent->GetHandles(points, 1);
    return std::vector<POINT>(points.begin(), points.end());
}

} // namespace

TEST(ControllerVertex, VertexDragMovesOneVertexWithShiftOnOneAxis)
{
    // All cases drag the middle vertex from (200, 150). To (230, 170) the offsets are 30 and 20,
    // so with Shift x moves to 230 and y stays at 150. A drop at y = 460 ends at 400.
    struct Case {
        const char* name;
        POINT to;
        UINT flags;
        POINT expected;
    } cases[] = {
        {"free", {230, 170}, 0, {230, 170}},
        {"Shift keeps the larger offset", {230, 170}, MK_SHIFT, {230, 150}},
        {"beyond the page stops at its edge", {200, 460}, 0, {200, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVertexBench b;
        CLineComponent* pLine = b.AddLine({{150, 150}, {200, 150}, {250, 120}});
        const CHistoryMark mark = b.Mark();
        b.Drag(b.At(200, 150), b.At(c.to.x, c.to.y), c.flags);
        const std::vector<POINT> v = Vertices(pLine);
        // Stops the test before v[1] is read from a list that is too short.
        ASSERT_EQ(3u, v.size());
        EXPECT_TRUE(v[1] == c.expected) << v[1].x << "," << v[1].y;
        EXPECT_TRUE(v[0] == (POINT{150, 150}));
        EXPECT_EQ(0, b.State());
        b.ExpectCleanAfterPaint();
        b.ExpectOneCommandSince(mark);
    }
}

TEST(ControllerVertex, CtrlClicksInsertAndDeleteVertices)
{
    // The first click, at (200, 152), lies 2 units below the edge at y = 150, and the new vertex
    // lands on the edge at (200, 150). A line of two vertices refuses the deletion, since one
    // point would be left.
    struct Case {
        const char* name;
        std::vector<POINT> line;
        POINT at;
        std::vector<POINT> after; // empty: unchanged, no command
    } cases[] = {
        {"on an edge inserts the projected point",
         {{150, 150}, {250, 150}},
         {200, 152},
         {{150, 150}, {200, 150}, {250, 150}}},
        {"on a vertex of three deletes it", {{150, 150}, {200, 150}, {250, 120}}, {200, 150}, {{150, 150}, {250, 120}}},
        {"on a vertex of two does nothing", {{150, 150}, {250, 150}}, {250, 150}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVertexBench b;
        CLineComponent* pLine = b.AddLine(c.line);
        const CHistoryMark mark = b.Mark();
        b.Click(b.At(c.at.x, c.at.y), MK_CONTROL);
        EXPECT_EQ(0, b.State());
        b.ExpectCleanAfterPaint();
        // An empty list stands for a refused click, not for a line without vertices, so the
        // comparison below must be skipped.
        if (c.after.empty()) {
            b.ExpectNoCommandSince(mark);
            continue;
        }
        const std::vector<POINT> v = Vertices(pLine);
        ASSERT_EQ(c.after.size(), v.size());
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_TRUE(v[i] == c.after[i]) << i;
        b.ExpectOneCommandSince(mark);
    }
}

TEST(ControllerVertex, ControlHandleDragIsOneCommand)
{
    CVertexBench b;
    CRoundRectComponent* pRound = new CRoundRectComponent;
    const RECT frame = {150, 150, 250, 230};
    const POINT corners[4] = {{150, 150}, {250, 150}, {250, 230}, {150, 230}};
    POINT vertices[16];
    // Goes round the four corners four times: index 5 gives corner 1, (250, 150).
    for (int i = 0; i < 16; ++i)
        vertices[i] = corners[i % 4];
    pRound->SetVertexPoints(vertices, 16);
    pRound->SetRect(frame);
    b.AddSelected(pRound);
    POINT handle;
    // The handle's place is read from the component, so the press hits it wherever the shape puts
    // it.
    pRound->GetHandle(&handle, 0, 2);
    // Taken before the drag; the test asks only that the width changes, not by how much.
    const LONG halfWidth = pRound->GetStraightHalfWidth();
    const CHistoryMark mark = b.Mark();
    b.Press(b.At(handle.x, handle.y));
    EXPECT_EQ(static_cast<int>(ControllerState::ControlStart), b.State());
    b.Move(b.At(handle.x + 5, handle.y));
    EXPECT_EQ(static_cast<int>(ControllerState::Controlling), b.State());
    // A second move while already Controlling: however many moves the drag has, the history may
    // gain only one command.
    b.Move(b.At(handle.x + 10, handle.y));
    b.Release(b.At(handle.x + 10, handle.y));
    EXPECT_NE(halfWidth, pRound->GetStraightHalfWidth());
    EXPECT_EQ(0, b.State());
    b.ExpectCleanAfterPaint();
    b.ExpectOneCommandSince(mark);
}

TEST(ControllerVertex, ConnectorEndDraggedOntoAPortIsJoinedAndFollowsItsSymbol)
{
    CVertexBench b;
    CSnapPoint* pPortC = b.AddSymbolCAndSelectConnector();
    CComponent* pC = pPortC->GetOwner();
    CConnector* pConnector = static_cast<CConnector*>(b.Get("Connector"));

    const CHistoryMark mark = b.Mark();
    b.DragTargetEndToSymbolC();
    EXPECT_EQ(pPortC, pConnector->GetAttachedTargetPort());
    EXPECT_EQ(b.Get("PortA"), pConnector->GetAttachedSourcePort());
    EXPECT_EQ(nullptr, ::GetCapture());
    b.ExpectOneCommandSince(mark);
    // The connector's old route is repainted too.
    b.ExpectCleanAfterPaint();

    // Moving the symbol takes the end along.
    b.Controller()->GetSelection()->RemoveAll();
    b.Controller()->GetSelection()->Add(pC);
    b.Viewport().InvalidateAll(FALSE, TRUE);
    b.Pump();
    // Presses inside the symbol's rectangle and moves it down by 20, which takes the port from y =
    // 300 to 320.
    b.Drag(b.At(230, 290), b.At(230, 310));
    POINT end;
    // The target end is the connector's last vertex.
    pConnector->GetHandle(&end, pConnector->GetVertexCount() - 1, 1);
    EXPECT_TRUE(end == pPortC->GetPosition());
    // The comparison with the port would also hold if nothing had moved; the fixed 320 proves that
    // the drag took place.
    EXPECT_EQ(320, end.y);
}

// A free end has no enabled flag of its own until a join turns it off: the
// undo of the join takes it back to none.
TEST(ControllerVertex, FreeConnectorEndJoinedByADragUndoesToTheExactBytes)
{
    CVertexBench b;
    CConnector* pConnector = static_cast<CConnector*>(b.Get("Connector"));
    pConnector->DisconnectTarget();
    CSnapPoint* pEnd = pConnector->GetEndPort(CConnector::TargetEnd);
    // Done before the mark, so the state to return to is an end without the property, not one with
    // it set to some value.
    pEnd->RemoveProperty(PROPID_PORT_ENABLED);
    CSnapPoint* pPortC = b.AddSymbolCAndSelectConnector();

    const CHistoryMark mark = b.Mark();
    b.DragTargetEndToSymbolC();
    EXPECT_EQ(pPortC, pConnector->GetAttachedTargetPort());
    // No undo is made in the test itself; the check against the mark is left to this call.
    b.ExpectOneCommandSince(mark);
}

TEST(ControllerVertex, GesturesCutShortByEscapeOrLostCaptureLeaveNothing)
{
    // Each gesture: what is selected, where the press is and where the mouse
    // goes before the gesture is cut short.
    struct Gesture {
        const char* name;
        const char* selected;
        POINT press, move;
    } gestures[] = {
        {"rubber band", nullptr, {20, 20}, {160, 120}},
        {"move", "RectA", {60, 60}, {90, 80}},
        {"scale", "RectA", {140, 70}, {170, 70}},
        {"connector vertex", "Connector", {140, 230}, {160, 300}},
    };
    for (bool bEscape : {true, false}) {
        for (const Gesture& g : gestures) {
            SCOPED_TRACE(std::string(g.name) + (bEscape ? " cut by Escape" : " cut by a lost capture"));
            CVertexBench b;
            // The rubber band has no component to select and starts with the selection as the
            // bench leaves it.
            if (g.selected) {
                b.Controller()->GetSelection()->Add(b.Get(g.selected));
                b.Viewport().InvalidateAll(FALSE, TRUE);
                b.Pump();
            }
            const CHistoryMark mark = b.Mark();
            b.Press(b.At(g.press.x, g.press.y));
            // Goes halfway first, for "move" from (60, 60) to (75, 70), so the gesture is well
            // under way when it is cut.
            b.Move(b.At((g.press.x + g.move.x) / 2, (g.press.y + g.move.y) / 2));
            b.Move(b.At(g.move.x, g.move.y));
            // Without the capture there would be nothing to lose, and the second way of cutting
            // would test nothing.
            EXPECT_EQ(b.view.m_hWnd, ::GetCapture());
            if (bEscape)
                b.PressKey(VK_ESCAPE);
            else
                ::ReleaseCapture();
            // Checked before the button comes up: the cut itself has to end the gesture.
            EXPECT_EQ(0, b.State());
            // The user still lets go of the button afterwards; this late release must neither
            // finish the gesture nor record a command.
            b.Release(b.At(g.move.x, g.move.y));
            b.ExpectNoCommandSince(mark);
            b.ExpectCleanAfterPaint();
            // Checked after every gesture, though it matters most for the connector's vertex: both
            // ends must still be joined to their first ports.
            if (CConnector* pConnector = dynamic_cast<CConnector*>(b.Get("Connector"))) {
                EXPECT_EQ(b.Get("PortA"), pConnector->GetAttachedSourcePort());
                EXPECT_EQ(b.Get("PortB"), pConnector->GetAttachedTargetPort());
            }
        }
    }
}
