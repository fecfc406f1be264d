// The drawing tools, the connector tools, zoom, pan and symbol placement,
// driven with real mouse messages through the view: each creation is one
// undoable command that selects what it made, and no gesture leaves
// feedback on the screen or the mouse captured.
#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>

#include "ControllerTestSupport.h"
#include "document/GeometryCommands.h"
#include "document/InsertDeleteCommands.h"
#include "model/RefPtr.h"
#include "resources/resource.h"
#include "shapes/ClosedCurveComponent.h"
#include "shapes/CurveComponent.h"
#include "shapes/CurveConnectorLine.h"
#include "shapes/EllipseComponent.h"
#include "shapes/LineComponent.h"
#include "shapes/PolygonComponent.h"
#include "shapes/PolylineComponent.h"
#include "shapes/StraightConnectorLine.h"

namespace {

// The bench with snap to grid off, so that points land where the mouse
// went; the snapping test turns it on.
class CToolsBench : public CControllerBench {
public:
    // The base class is fully built before this body runs, so the switch reaches a live viewport.
    // Tests that compare exact corners such as 160,120 depend on it.
    CToolsBench() { Viewport().m_bSnapToGrid = FALSE; }
};

// The tool command's part: the Ready state and the tool's cursor.
void EnterTool(CControllerBench& b, ControllerState state, UINT nCursor)
{
    // No template is handed over here. The connector and symbol tests that need one go through
    // BeginLink, BeginDrawSymbol or BeginInsertSymbol instead, which set the state themselves.
    b.Controller()->SetState(state);
    b.Controller()->SetToolCursor(nCursor);
}

// Relies on a new component being appended behind the existing ones, so the last child is what a
// gesture has just made. If the gesture made nothing, this returns a fixture component, which is
// why several tests compare the child count first. An empty diagram gives null.
CComponent* LastChild(CControllerBench& b)
{
    const int n = b.Diagram()->GetChildCount();
    return n ? b.Diagram()->GetChild(n - 1) : nullptr;
}

// The selection is exactly the component.
void ExpectSelectedAlone(CControllerBench& b, CComponent* pComponent)
{
    // A failing ASSERT leaves only this helper, so entry 0 is never read from an empty list, but
    // the calling test carries on with its next line.
    CComponentList* pSelection = b.Controller()->GetSelection();
    ASSERT_EQ(1, pSelection->GetSize());
    EXPECT_EQ(pComponent, (*pSelection)[0]);
}

// Answers 0,0,0,0 for null or for a component that is not a shape, so a missing result shows up as
// a failed comparison instead of a crash.
RECT UprightRect(CComponent* pComponent)
{
    RECT rect = {0, 0, 0, 0};
    if (CShapeComponent* pShape = dynamic_cast<CShapeComponent*>(pComponent))
        pShape->GetUnrotatedRect(rect);
    return rect;
}

// RECT has no equality operator, so rectangles are compared as text, which also makes a failure
// readable: {160, 120, 230, 170} becomes "160,120,230,170".
std::string Str(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Builds "x,y x,y" from the world coordinates in vertex order, for example "160,120 240,135" for a
// line. Null also ends up as "not a shape", because dynamic_cast passes null through.
std::string VerticesOf(CComponent* pComponent)
{
    std::string text;
    CShapeComponent* pShape = dynamic_cast<CShapeComponent*>(pComponent);
    if (!pShape)
        return "not a shape";
    for (int i = 0; i < pShape->GetVertexCount(); ++i) {
        POINT pt;
        pShape->GetVertexWorld(&pt, i);
        text += (i ? " " : "") + std::to_string(pt.x) + "," + std::to_string(pt.y);
    }
    return text;
}

// The dynamic class of the component is the one named.
bool IsA(CComponent* pComponent, const char* pszClass)
{
    // The null test has to come first, since typeid of a dereferenced null pointer throws. The
    // text of a type name differs between compilers, with a prefix or a length around the class
    // name, so only a substring is looked for; a class whose name contains the wanted one would
    // match as well.
    return pComponent && std::strstr(typeid(*pComponent).name(), pszClass) != nullptr;
}

// Plain int, so that the tables can hold state numbers and a failure prints one. The tests expect
// 0 once a tool has finished its work and handed control back.
int StateOf(CControllerBench& b) { return static_cast<int>(b.Controller()->GetState()); }

// A connector template as the connector tool commands make one.
CConnector* NewConnectorTemplate(bool bCurve)
{
    // The result is a bare pointer. The callers put it into a CRefPtr at once, so the connector
    // outlives a cancelled gesture and its reference count can be examined afterwards.
    CConnector* pConnector = new CConnector;
    CStraightConnectorLine* pPath = bCurve ? new CCurveConnectorLine : new CStraightConnectorLine;
    pConnector->SetPath(pPath);
    return pConnector;
}

// Symbol A's own port at (90, 200), away from the fixture's connector.
CSnapPoint* AddPortToSymbolA(CControllerBench& b)
{
    // The port is added straight to the symbol, without a command, so the history stays untouched
    // and the bounds have to be updated by hand after the port is in. The tests press at (92,
    // 202), two units off in both directions, and expect the tool to take this port all the same.
    CSymbolComponent* pA = dynamic_cast<CSymbolComponent*>(b.Get("SymbolA"));
    CSnapPoint* pPort = AddPortAt(pA, 90, 200);
    pA->UpdateBounds(nullptr, FALSE);
    return pPort;
}

} // namespace

namespace {

// A 40 x 20 symbol at the origin, as a library hands one over.
CSymbolComponent* NewSymbolTemplate()
{
    // The bounds are updated last, once the rectangle is inside, so that the template has its 40 x
    // 20 size before a tool asks for it. As with the connector template, the caller takes the
    // first reference.
    CSymbolComponent* pSymbol = new CSymbolComponent;
    pSymbol->Create();
    pSymbol->AppendChild(CFixtureDiagram::NewRectangle(RECT{0, 0, 40, 20}));
    pSymbol->UpdateBounds(nullptr, FALSE);
    return pSymbol;
}

// Integer division drops the half of an odd sum, which is one reason why the placement test allows
// a difference of 1.
POINT CentreOf(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

} // namespace

// ---- Rectangle-like tools ----

TEST(ControllerTools, RectangleEllipseAndTextDragsInsertOneSelectedComponent)
{
    // In the Shift rows the larger side is applied to both directions from the press point. The
    // rectangle is dragged 70 x 30, so its bottom becomes 110 + 70 = 180; the ellipse is dragged
    // 30 x 60, so its right side becomes 170 + 60 = 230.
    struct SCase {
        const char* pszName;
        ControllerState ready;
        UINT nCursor;
        UINT nFlags;
        POINT from, to;
        RECT expected;
    } cases[] = {
        {"CRectangleComponent",
         ControllerState::RectangleReady,
         IDC_RECTANGLE_TOOL,
         0,
         {160, 120},
         {230, 170},
         {160, 120, 230, 170}},
        // Dragged up and to the left: the rectangle is normalised.
        {"CRectangleComponent",
         ControllerState::RectangleReady,
         IDC_RECTANGLE_TOOL,
         0,
         {230, 170},
         {160, 120},
         {160, 120, 230, 170}},
        // Shift makes a square of the larger side.
        {"CRectangleComponent",
         ControllerState::RectangleReady,
         IDC_RECTANGLE_TOOL,
         MK_SHIFT,
         {160, 110},
         {230, 140},
         {160, 110, 230, 180}},
        {"CEllipseComponent",
         ControllerState::EllipseReady,
         IDC_ELLIPSE_TOOL,
         0,
         {170, 115},
         {270, 175},
         {170, 115, 270, 175}},
        {"CEllipseComponent",
         ControllerState::EllipseReady,
         IDC_ELLIPSE_TOOL,
         MK_SHIFT,
         {170, 115},
         {200, 175},
         {170, 115, 230, 175}},
        {"CTextComponent", ControllerState::TextReady, IDC_TEXT_TOOL, 0, {160, 120}, {260, 170}, {160, 120, 260, 170}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.pszName) + " " + Str(c.expected));
        // A fresh bench for each row keeps children, selection, state and history of one tool from
        // reaching the next.
        CToolsBench b;
        EnterTool(b, c.ready, c.nCursor);
        const int nBefore = b.Diagram()->GetChildCount();
        // Taken after the tool is entered and before the mouse moves, so only what the drag itself
        // records is counted.
        const CHistoryMark mark = b.Mark();
        b.Drag(b.ToDevice(c.from.x, c.from.y), b.ToDevice(c.to.x, c.to.y), c.nFlags);
        // The text tool opens the editor of its new text; closing it unchanged
        // is no further edit.
        b.Controller()->EndTextEdit();
        // Must stop the test when nothing was inserted: LastChild would then return a fixture
        // component, and the checks below would judge the wrong object.
        ASSERT_EQ(nBefore + 1, b.Diagram()->GetChildCount());
        CComponent* pNew = LastChild(b);
        EXPECT_TRUE(IsA(pNew, c.pszName)) << typeid(*pNew).name();
        EXPECT_EQ(Str(c.expected), Str(UprightRect(pNew)));
        ExpectSelectedAlone(b, pNew);
        EXPECT_EQ(0, StateOf(b));
        b.ExpectOneCommandSince(mark);
        b.Pump();
        b.ExpectCleanScreenAndNoCapture();
    }
}

TEST(ControllerTools, SnapToGridPutsTheCornersOnTheGrid)
{
    // Uses the plain bench, since CToolsBench would switch snapping off.
    CControllerBench b;
    b.Viewport().m_bSnapToGrid = TRUE;
    EnterTool(b, ControllerState::RectangleReady, IDC_RECTANGLE_TOOL);
    b.Drag(b.ToDevice(161, 121), b.ToDevice(229, 171));
    // The expected corners come from the viewport's own SnapToGrid, so the test holds for whatever
    // grid spacing is set. It checks that the tool snaps both the press and the release point, not
    // how the rounding works.
    const POINT a = b.Viewport().SnapToGrid(161, 121);
    const POINT z = b.Viewport().SnapToGrid(229, 171);
    EXPECT_EQ(Str(RECT{a.x, a.y, z.x, z.y}), Str(UprightRect(LastChild(b))));
}

TEST(ControllerTools, RectangleDraggedPastThePageStopsAtItsEdge)
{
    CToolsBench b;
    EnterTool(b, ControllerState::RectangleReady, IDC_RECTANGLE_TOOL);
    // The page is 600 x 400 and the view shows its top-left part: turn the
    // view so that the page's right edge is visible first.
    b.Viewport().ScrollTo(300, 0);
    b.Pump();
    // The device points are worked out after the scroll, because the same logical point lies
    // elsewhere in the window before it. The release at x = 640 is 40 units beyond the page and is
    // cut to 600, while the bottom at 260 lies within the page and stays.
    b.Drag(b.ToDevice(540, 200), b.ToDevice(640, 260));
    EXPECT_EQ("540,200,600,260", Str(UprightRect(LastChild(b))));
}

TEST(ControllerTools, AClickWithoutAMoveCreatesNothingExceptAText)
{
    // The expected states are bare numbers, so renumbering ControllerState breaks these rows even
    // if the tools behave as before. The rectangle, ellipse and line tools stay in a tool state
    // after the click, while the last two rows go back to 0. The symbol row is entered without a
    // template, so there is nothing to place.
    struct SCase {
        ControllerState ready;
        UINT nCursor;
        int nStateAfter;
    } cases[] = {
        {ControllerState::RectangleReady, IDC_RECTANGLE_TOOL, 12},
        {ControllerState::EllipseReady, IDC_ELLIPSE_TOOL, 33},
        {ControllerState::LineReady, IDC_LINE_TOOL, 18},
        {ControllerState::OleObjectReady, IDC_OLE_OBJECT_TOOL, 0},
        {ControllerState::SymbolDrawReady, IDC_PLACE_SYMBOL, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ready));
        CToolsBench b;
        EnterTool(b, c.ready, c.nCursor);
        const CHistoryMark mark = b.Mark();
        b.Click(b.ToDevice(200, 150));
        EXPECT_EQ(c.nStateAfter, StateOf(b));
        b.ExpectNoCommandSince(mark);
        b.ExpectCleanScreenAndNoCapture();
    }
}

TEST(ControllerTools, TextClickMakesAPointTextAndItsEditorTextIsOneMoreCommand)
{
    // Two marks split the work: the first covers the click that inserts the text, the second what
    // is typed. They must be separate commands, so that undoing the typing leaves the text
    // component in place.
    CToolsBench b;
    EnterTool(b, ControllerState::TextReady, IDC_TEXT_TOOL);
    const CHistoryMark mark = b.Mark();
    b.Click(b.ToDevice(200, 150));
    CTextComponent* pText = dynamic_cast<CTextComponent*>(LastChild(b));
    ASSERT_NE(nullptr, pText);
    EXPECT_EQ(0, StateOf(b));
    ExpectSelectedAlone(b, pText);
    // A point text is sized to its text about the click.
    const RECT rect = UprightRect(pText);
    // The midpoint is halved in integers, so an odd width or height can put it one unit beside the
    // click.
    EXPECT_LE(std::abs((rect.left + rect.right) / 2 - 200), 1) << Str(rect);
    EXPECT_LE(std::abs((rect.top + rect.bottom) / 2 - 150), 1) << Str(rect);
    // Its editor is open at once; what is typed becomes the text on closing.
    ASSERT_NE(nullptr, pText->GetEditWindow());
    // Checked while the editor is still open, which shows that opening it adds no command of its
    // own.
    b.ExpectOneCommandSince(mark);

    const CHistoryMark typed = b.Mark();
    // Changes only the content of the editor window; the component takes the text over, and the
    // command is recorded, when EndTextEdit closes the window.
    pText->SetEditText("Typed");
    b.Controller()->EndTextEdit();
    EXPECT_EQ(nullptr, pText->GetEditWindow());
    EXPECT_STREQ("Typed", static_cast<LPCSTR>(pText->GetText()));
    b.ExpectOneCommandSince(typed);
}

TEST(ControllerTools, ANarrowTextDragCountsAsAClickAtTheRelease)
{
    CToolsBench b;
    EnterTool(b, ControllerState::TextReady, IDC_TEXT_TOOL);
    // The drag is 3 units wide and 50 high, so a small width alone is enough to treat it as a
    // click. The text is then centred on the release point (163, 170), not on the press at (160,
    // 120) and not on the middle of the drag.
    b.Drag(b.ToDevice(160, 120), b.ToDevice(163, 170));
    b.Controller()->EndTextEdit();
    const RECT rect = UprightRect(LastChild(b));
    EXPECT_LE(std::abs((rect.left + rect.right) / 2 - 163), 1) << Str(rect);
    EXPECT_LE(std::abs((rect.top + rect.bottom) / 2 - 170), 1) << Str(rect);
}

TEST(ControllerTools, TextEditorIsRefusedOnAReadOnlyDiagram)
{
    CToolsBench b;
    CTextComponent* pText = dynamic_cast<CTextComponent*>(b.Get("Text"));
    // The same text is tried twice with only this flag changed, so the success further down shows
    // that the flag, and not the text, caused the refusal.
    b.Diagram()->SetReadOnly(TRUE);
    EXPECT_FALSE(b.Controller()->BeginTextEdit(pText));
    EXPECT_EQ(nullptr, pText->GetEditWindow());
    b.Diagram()->SetReadOnly(FALSE);
    EXPECT_TRUE(b.Controller()->BeginTextEdit(pText));
    // Closes the editor opened by the successful call, so the bench is not torn down with an edit
    // window still open.
    b.Controller()->EndTextEdit();
}

// The frame grows while a long text is typed; the text left behind decides
// what the edit changed, and its undo gives back the frame from before.
TEST(ControllerTools, TextEditUndoGivesBackTheFrameFromBeforeTheEditor)
{
    // Both rows make the frame grow and differ only in the text left at the end. "Short" differs
    // from the old text and must give one command; null stands for putting the old text back,
    // which must give none although the frame was larger in between.
    struct {
        const char* pszLeft;
        bool bCommand;
    } const cases[] = {{"Short", true}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszLeft ? c.pszLeft : "the old text");
        CToolsBench b;
        CTextComponent* pText = dynamic_cast<CTextComponent*>(b.Get("Text"));
        ASSERT_NE(nullptr, pText);
        // A CString of its own, not a pointer into the component, because the component's text may
        // change while the editor is open.
        const CString old = pText->GetText();
        const RECT before = UprightRect(pText);
        const CHistoryMark mark = b.Mark();
        ASSERT_TRUE(b.Controller()->BeginTextEdit(pText));
        // Typed, as the user does: each key tells the controller of the change.
        const HWND hEditor = pText->GetEditWindow()->GetSafeHwnd();
        // The characters go to the editor window as WM_CHAR messages with a repeat count of 1, the
        // way typing arrives. The cast to BYTE keeps a negative char from being sign-extended in
        // the message parameter.
        for (const char* p = " and a great deal more than the frame holds"; *p; ++p)
            ::SendMessageA(hEditor, WM_CHAR, static_cast<BYTE>(*p), 1);
        // Guards the premise of the test: without growth there would be no changed frame to deal
        // with on closing, and both rows would pass without showing anything.
        ASSERT_NE(Str(before), Str(UprightRect(pText))) << "the editor did not grow the frame";
        pText->SetEditText(c.pszLeft ? c.pszLeft : static_cast<LPCSTR>(old));
        b.Controller()->EndTextEdit();
        if (c.bCommand)
            b.ExpectOneCommandSince(mark);
        else
            b.ExpectNoCommandSince(mark);
    }
}

// ---- Line and the point tools ----

TEST(ControllerTools, LineWithShiftRunsAlongTheNearerAxis)
{
    // Shift keeps the longer direction and holds the other at its start value. To (240, 135) the
    // mouse goes 80 across and 15 down, so y stays 120; to (170, 185) it goes 10 across and 65
    // down, so x stays 160. The first row shows that the point is left alone without Shift.
    struct SCase {
        UINT nFlags;
        POINT to;
        const char* pszVertices;
    } cases[] = {
        {0, {240, 135}, "160,120 240,135"},
        {MK_SHIFT, {240, 135}, "160,120 240,120"},
        {MK_SHIFT, {170, 185}, "160,120 160,185"},
    };
    for (const SCase& c : cases) {
        CToolsBench b;
        EnterTool(b, ControllerState::LineReady, IDC_LINE_TOOL);
        const CHistoryMark mark = b.Mark();
        b.Drag(b.ToDevice(160, 120), b.ToDevice(c.to.x, c.to.y), c.nFlags);
        CComponent* pLine = LastChild(b);
        ASSERT_NE(nullptr, dynamic_cast<CLineComponent*>(pLine));
        EXPECT_EQ(c.pszVertices, VerticesOf(pLine));
        ExpectSelectedAlone(b, pLine);
        b.ExpectOneCommandSince(mark);
        b.Pump();
        b.ExpectCleanScreenAndNoCapture();
    }
}

// Clicks the points (the first one starts the tool, the last one is double
// clicked) with the button up in between.
void ClickPoints(CControllerBench& b, const std::vector<POINT>& points, UINT nFlags = 0)
{
    // Three points become a click, then a move and a click, then a move and a double click. The
    // move before the later points is needed because a point tool ignores presses until the mouse
    // has moved once. An empty list sends nothing, and a single point is only double clicked.
    for (size_t i = 0; i < points.size(); ++i) {
        const POINT pt = b.ToDevice(points[i].x, points[i].y);
        if (i > 0)
            b.Move(pt, nFlags);
        if (i + 1 == points.size())
            b.DoubleClick(pt, nFlags);
        else
            b.Click(pt, nFlags);
    }
}

TEST(ControllerTools, PointToolsEndWithADoubleClickOnTheLastPoint)
{
    // Shared by the rows, each of which uses the first nPoints entries, so the order here matters.
    const POINT p[] = {{160, 120}, {200, 110}, {240, 130}, {260, 170}, {220, 185}, {180, 175}, {170, 150}};
    // For the two curve tools the vertex count follows 1 + 3 * ((n - 1) / 3) in integer division:
    // 5 points give 1 + 3 = 4 and 7 give 1 + 6 = 7, while 3 points give 1. Points that do not
    // complete a segment are dropped.
    struct SCase {
        ControllerState ready;
        UINT nCursor;
        int nPoints;
        const char* pszClass; // nullptr: nothing is made
        int nVertices;
    } cases[] = {
        {ControllerState::PolylineReady, IDC_POLYLINE_TOOL, 3, "CPolylineComponent", 3},
        {ControllerState::PolylineReady, IDC_POLYLINE_TOOL, 2, "CPolylineComponent", 2},
        {ControllerState::PolygonReady, IDC_POLYGON_TOOL, 4, "CPolygonComponent", 4},
        // Too few points cancel silently; the tool stays.
        {ControllerState::PolygonReady, IDC_POLYGON_TOOL, 2, nullptr, 0},
        // Only complete Bezier segments are kept: 2 or 3 points leave a
        // single vertex, 5 points one segment, 7 two.
        {ControllerState::PolycurveReady, IDC_CURVE_TOOL, 2, "CCurveComponent", 1},
        {ControllerState::PolycurveReady, IDC_CURVE_TOOL, 3, "CCurveComponent", 1},
        {ControllerState::PolycurveReady, IDC_CURVE_TOOL, 5, "CCurveComponent", 4},
        {ControllerState::ClosedCurveReady, IDC_CLOSED_CURVE_TOOL, 3, "CClosedCurveComponent", 1},
        {ControllerState::ClosedCurveReady, IDC_CLOSED_CURVE_TOOL, 7, "CClosedCurveComponent", 7},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.ready)) + " with " + std::to_string(c.nPoints));
        CToolsBench b;
        EnterTool(b, c.ready, c.nCursor);
        const int nBefore = b.Diagram()->GetChildCount();
        const CHistoryMark mark = b.Mark();
        ClickPoints(b, std::vector<POINT>(p, p + c.nPoints));
        // A refused polygon must keep the tool in its Ready state, so the user can start again at
        // once; a completed shape ends the tool with state 0.
        if (!c.pszClass) {
            EXPECT_EQ(static_cast<int>(c.ready), StateOf(b));
            b.ExpectNoCommandSince(mark);
        } else {
            // A failure here leaves the whole test, so the rows after it are not run.
            ASSERT_EQ(nBefore + 1, b.Diagram()->GetChildCount());
            CComponent* pNew = LastChild(b);
            EXPECT_TRUE(IsA(pNew, c.pszClass)) << typeid(*pNew).name();
            EXPECT_EQ(c.nVertices, dynamic_cast<CShapeComponent*>(pNew)->GetVertexCount());
            ExpectSelectedAlone(b, pNew);
            EXPECT_EQ(0, StateOf(b));
            b.ExpectOneCommandSince(mark);
            b.Pump();
        }
        b.ExpectCleanScreenAndNoCapture();
    }
}

TEST(ControllerTools, PolylineWithShiftMakesEachSegmentAxisParallel)
{
    CToolsBench b;
    EnterTool(b, ControllerState::PolylineReady, IDC_POLYLINE_TOOL);
    // The first segment goes 70 across and 8 down, so its end (230, 128) is straightened to (230,
    // 120). The second goes from that corrected corner, 6 across and 60 down, so x stays 230 and
    // the end becomes (230, 180).
    ClickPoints(b, {{160, 120}, {230, 128}, {236, 180}}, MK_SHIFT);
    EXPECT_EQ("160,120 230,120 230,180", VerticesOf(LastChild(b)));
}

TEST(ControllerTools, PointToolIgnoresPressesBeforeTheFirstMove)
{
    CToolsBench b;
    EnterTool(b, ControllerState::PolylineReady, IDC_POLYLINE_TOOL);
    const CHistoryMark mark = b.Mark();
    // The first click only fixes the starting point. The double click that follows on the same
    // spot, with no movement in between, must neither finish the polyline nor cancel it, so no
    // line with a single point can come about.
    b.Click(b.ToDevice(160, 120));
    EXPECT_EQ(static_cast<int>(ControllerState::PolylineStart), StateOf(b));
    b.DoubleClick(b.ToDevice(160, 120));
    EXPECT_EQ(static_cast<int>(ControllerState::PolylineStart), StateOf(b));
    b.ExpectNoCommandSince(mark);
}

TEST(ControllerTools, RightReleaseCancelsAPointToolAndLeavesNothing)
{
    CToolsBench b;
    EnterTool(b, ControllerState::PolycurveReady, IDC_CURVE_TOOL);
    const CHistoryMark mark = b.Mark();
    b.Click(b.ToDevice(160, 120));
    b.Move(b.ToDevice(200, 110), 0);
    b.Click(b.ToDevice(200, 110));
    b.Move(b.ToDevice(240, 160), 0);
    // Comes in the middle of the gesture, with two points set and a third segment following the
    // mouse. A point tool goes back to its Ready state here, unlike the connector and symbol
    // tools, which the right button ends altogether.
    b.RightClick(b.ToDevice(240, 160));
    EXPECT_EQ(static_cast<int>(ControllerState::PolycurveReady), StateOf(b));
    b.ExpectNoCommandSince(mark);
    b.ExpectCleanScreenAndNoCapture();
}

TEST(ControllerTools, EscapeCancelsEveryToolGestureAndLeavesNothing)
{
    // Drag and Symbol hold the button down while moving; Points and Link click with the button up
    // in between. Link and Symbol also need a template, so they are started through the
    // controller's Begin methods instead of EnterTool.
    enum Kind { Drag, Points, Link, Symbol };
    struct SCase {
        Kind kind;
        ControllerState ready;
        UINT nCursor;
    } cases[] = {
        {Drag, ControllerState::RectangleReady, IDC_RECTANGLE_TOOL},
        {Drag, ControllerState::EllipseReady, IDC_ELLIPSE_TOOL},
        {Drag, ControllerState::LineReady, IDC_LINE_TOOL},
        {Drag, ControllerState::ZoomReady, IDC_ZOOM_TOOL},
        {Points, ControllerState::PolygonReady, IDC_POLYGON_TOOL},
        {Points, ControllerState::ClosedCurveReady, IDC_CLOSED_CURVE_TOOL},
        {Link, ControllerState::LinkReady, IDC_CONNECTOR_TOOL},
        {Symbol, ControllerState::SymbolDrawReady, IDC_PLACE_SYMBOL},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ready));
        CToolsBench b;
        // Declared outside the branches so that the template stays referenced until the row ends,
        // past the Escape and the late release. It stays null for the kinds without a template.
        CRefPtr<CComponent> held;
        if (c.kind == Link) {
            CSymbolComponent* pA = dynamic_cast<CSymbolComponent*>(b.Get("SymbolA"));
            AddPortAt(pA, 90, 200);
            pA->UpdateBounds(nullptr, FALSE);
            b.Viewport().InvalidateAll(FALSE, TRUE);
            held = CRefPtr<CComponent>(NewConnectorTemplate(false));
            // The static_cast is valid only because held was given a CConnector in the line
            // before.
            b.Controller()->BeginLink(static_cast<CConnector*>(held.Get()));
        } else if (c.kind == Symbol) {
            held = CRefPtr<CComponent>(NewSymbolTemplate());
            b.Controller()->BeginDrawSymbol(held.Get());
        } else {
            EnterTool(b, c.ready, c.nCursor);
        }
        const CHistoryMark mark = b.Mark();
        if (c.kind == Drag || c.kind == Symbol) {
            b.Press(b.ToDevice(160, 120));
            b.Move(b.ToDevice(200, 160));
            b.Move(b.ToDevice(220, 170));
        } else {
            // A link has to start on a port, so it clicks next to the one at (90, 200); the point
            // tools may start anywhere and use (160, 120).
            b.Click(b.ToDevice(c.kind == Link ? 92 : 160, c.kind == Link ? 202 : 120));
            b.Move(b.ToDevice(200, 150), 0);
            b.Click(b.ToDevice(200, 150));
            b.Move(b.ToDevice(220, 170), 0);
        }
        b.PressKey(VK_ESCAPE);
        // Escape ends the gesture but keeps the tool, for the connector and the symbol too, where
        // a right click would lead to state 0.
        EXPECT_EQ(static_cast<int>(c.ready), StateOf(b));
        // For the dragging kinds the button is still down when Escape arrives. This late release
        // must not complete the gesture that was just cancelled, which the checks after it would
        // show as a command.
        b.Release(b.ToDevice(220, 170));
        b.ExpectNoCommandSince(mark);
        b.ExpectCleanScreenAndNoCapture();
    }
}

// ---- Snap point tool ----

TEST(ControllerTools, SnapPointGoesOntoASymbolOrMakesAShapeASymbol)
{
    // The three steps share one bench and build on each other. A successful click ends the tool,
    // so it is entered again before the third step, while the miss in the first step leaves it
    // active for the second.
    CToolsBench b;
    CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(b.Get("SymbolA"));
    const int nPorts = pSymbol->GetPortCount();

    // Nothing under the point: the tool stays and nothing is made.
    EnterTool(b, ControllerState::SnapPointReady, IDC_SNAP_POINT_TOOL);
    CHistoryMark mark = b.Mark();
    b.Click(b.ToDevice(200, 150));
    EXPECT_EQ(static_cast<int>(ControllerState::SnapPointReady), StateOf(b));
    b.ExpectNoCommandSince(mark);

    // On a symbol: one more port there, and the symbol selected.
    mark = b.Mark();
    b.Click(b.ToDevice(70, 225));
    EXPECT_EQ(nPorts + 1, pSymbol->GetPortCount());
    EXPECT_EQ(0, StateOf(b));
    ExpectSelectedAlone(b, pSymbol);
    b.ExpectOneCommandSince(mark);

    // On a plain rectangle: it goes into a new symbol that owns the point.
    CComponent* pRect = b.Get("RectA");
    EnterTool(b, ControllerState::SnapPointReady, IDC_SNAP_POINT_TOOL);
    mark = b.Mark();
    b.Click(b.ToDevice(90, 70));
    // The rectangle must have left the diagram's own children. If it were still there, it would be
    // drawn twice, once by the diagram and once inside the new symbol.
    EXPECT_EQ(-1, b.Diagram()->IndexOfChild(pRect));
    CSymbolComponent* pMade = dynamic_cast<CSymbolComponent*>(LastChild(b));
    ASSERT_NE(nullptr, pMade);
    // The rectangle goes into the symbol as it stood.
    ASSERT_GE(pMade->GetChildCount(), 1);
    EXPECT_TRUE(IsA(pMade->GetChild(0), "CRectangleComponent"));
    // The bounds are those the rectangle had in the diagram, so wrapping it in a symbol neither
    // shifts nor scales it.
    EXPECT_EQ("40,40,140,100", Str(pMade->GetChild(0)->GetBoundsRect()));
    ASSERT_EQ(1, pMade->GetPortCount());
    EXPECT_EQ(90, pMade->GetPort(0)->GetPosition().x);
    EXPECT_EQ(70, pMade->GetPort(0)->GetPosition().y);
    EXPECT_EQ(0, StateOf(b));
    b.ExpectOneCommandSince(mark);
}

// ---- Connector tools ----

TEST(ControllerTools, ConnectorJoinsTwoPortsAndFollowsTheSymbol)
{
    // The gesture is a press on the source port, a click for a bend and a press on the target
    // port. The test then moves one symbol to show that the link is a lasting attachment and not
    // just matching coordinates.
    CToolsBench b;
    CSymbolComponent* pA = dynamic_cast<CSymbolComponent*>(b.Get("SymbolA"));
    CSymbolComponent* pB = dynamic_cast<CSymbolComponent*>(b.Get("SymbolB"));
    // Ports of their own, away from the fixture's connector.
    CSnapPoint* pFrom = AddPortAt(pA, 90, 200);
    CSnapPoint* pTo = AddPortAt(pB, 350, 200);
    pA->UpdateBounds(nullptr, FALSE);
    pB->UpdateBounds(nullptr, FALSE);
    b.Viewport().InvalidateAll(FALSE, TRUE);

    CRefPtr<CConnector> connector(NewConnectorTemplate(false));
    ASSERT_TRUE(b.Controller()->BeginLink(connector.Get()));
    const int nBefore = b.Diagram()->GetChildCount();
    const CHistoryMark mark = b.Mark();
    // A press away from a port is ignored.
    b.Click(b.ToDevice(220, 150));
    EXPECT_EQ(static_cast<int>(ControllerState::LinkReady), StateOf(b));
    b.Move(b.ToDevice(92, 202), 0);
    b.Press(b.ToDevice(92, 202));
    // The source port is taken on the press; the release that follows adds no point of its own, as
    // the three vertices below show.
    EXPECT_EQ(static_cast<int>(ControllerState::LinkDrawing), StateOf(b));
    b.Release(b.ToDevice(92, 202));
    b.Move(b.ToDevice(200, 150), 0);
    b.Click(b.ToDevice(200, 150));
    b.Move(b.ToDevice(349, 202), 0);
    // Reaching a port ends the connector with a single press, whereas an open end needs a double
    // click.
    b.Press(b.ToDevice(349, 202));
    b.Release(b.ToDevice(349, 202));

    EXPECT_EQ(0, StateOf(b));
    EXPECT_EQ(nullptr, b.Controller()->GetTemplate());
    ASSERT_EQ(nBefore + 1, b.Diagram()->GetChildCount());
    // The template object itself goes into the diagram, not a copy, so the attachments can be read
    // from the pointer held here.
    ASSERT_EQ(connector.Get(), LastChild(b));
    EXPECT_EQ(pFrom, connector->GetAttachedSourcePort());
    EXPECT_EQ(pTo, connector->GetAttachedTargetPort());
    // The ends lie on the ports, not where the mouse was: (92, 202) becomes (90, 200) and (349,
    // 202) becomes (350, 200). The bend stays exactly where it was clicked.
    EXPECT_EQ("90,200 200,150 350,200", VerticesOf(connector->GetPathLine()));
    b.ExpectOneCommandSince(mark);
    b.Pump();
    b.ExpectCleanScreenAndNoCapture();

    // Moving the symbol takes the connector's end along.
    CComponentList moved;
    moved.Add(pB);
    // Only the target symbol is in the list, so only that end moves, from (350, 200) by (20, 30)
    // to (370, 230). The bend and the source end stay.
    ASSERT_NE(nullptr, b.Controller()->MoveComponents(&moved, 20, 30));
    EXPECT_EQ("90,200 200,150 370,230", VerticesOf(connector->GetPathLine()));
}

TEST(ControllerTools, CurveConnectorKeepsItsEndsAndOneCorner)
{
    CToolsBench b;
    AddPortToSymbolA(b);
    CRefPtr<CConnector> connector(NewConnectorTemplate(true));
    b.Controller()->BeginLink(connector.Get());
    const CHistoryMark mark = b.Mark();
    // The clicks at (150, 150) and (200, 170) do not survive: the path is reduced to its two ends
    // and one corner. The corner takes x from the source port and y from the final point (260,
    // 120), which gives (90, 120).
    ClickPoints(b, {{92, 202}, {150, 150}, {200, 170}, {260, 120}});
    ASSERT_EQ(connector.Get(), LastChild(b));
    EXPECT_EQ(3, connector->GetVertexCount());
    POINT corner;
    connector->GetVertexWorld(&corner, 1);
    EXPECT_EQ(90, corner.x);
    EXPECT_EQ(120, corner.y);
    // The double click away from a port leaves the target end open.
    EXPECT_EQ(nullptr, connector->GetAttachedTargetPort());
    b.ExpectOneCommandSince(mark);
}

TEST(ControllerTools, RightReleaseDropsTheConnectorAndChangesNothing)
{
    CToolsBench b;
    CSnapPoint* pFrom = AddPortToSymbolA(b);
    CSymbolComponent* pA = dynamic_cast<CSymbolComponent*>(pFrom->GetOwner());
    b.Viewport().InvalidateAll(FALSE, TRUE);
    CRefPtr<CConnector> connector(NewConnectorTemplate(false));
    b.Controller()->BeginLink(connector.Get());
    const CHistoryMark mark = b.Mark();
    b.Click(b.ToDevice(92, 202));
    b.Move(b.ToDevice(180, 150), 0);
    b.Click(b.ToDevice(180, 150));
    b.Move(b.ToDevice(220, 170), 0);
    b.RightClick(b.ToDevice(220, 170));
    EXPECT_EQ(0, StateOf(b));
    EXPECT_EQ(nullptr, b.Controller()->GetTemplate());
    // Only the reference held by this test is left, so the controller has let go of the dropped
    // template.
    EXPECT_EQ(1, connector->GetRefCount());
    // The port the connector started on is not joined to anything.
    CConnectionList joins;
    // The press attached the connector's source to this port while it was being drawn, so
    // cancelling has to undo that join as well as forget the template.
    pA->GetConnectionsAt(pFrom, &joins);
    EXPECT_EQ(0, joins.GetSize());
    b.ExpectNoCommandSince(mark);
    b.ExpectCleanScreenAndNoCapture();
}

// The tool looks at the ports once and asks again on every mouse move; a
// change of the diagram in between (here from outside the controller, as
// another view of the document would make it) is seen at the next move: a
// moved symbol's port is found where it went, a deleted one's no longer.
TEST(ControllerTools, ConnectorToolSeesPortsMovedOrDeletedWhileItIsActive)
{
    CToolsBench b;
    CComponent* pA = AddPortToSymbolA(b)->GetOwner();
    CRefPtr<CConnector> connector(NewConnectorTemplate(false));

    ASSERT_TRUE(b.Controller()->BeginLink(connector.Get()));
    // Lets the tool look at the ports in their old places before the diagram changes; without this
    // move the test would not show that an earlier look is refreshed.
    b.Move(b.ToDevice(92, 202), 0);
    CMoveCommand* pMove = new CMoveCommand(b.Diagram());
    pMove->AddComponent(pA);
    // Takes the port from (90, 200) to (90, 300), which is why the following mouse points are at
    // (92, 302).
    pMove->SetOffset(0, 100);
    ASSERT_TRUE(b.Diagram()->ExecuteCommand(pMove));
    b.Move(b.ToDevice(92, 302), 0);
    b.Press(b.ToDevice(92, 302));
    EXPECT_EQ(static_cast<int>(ControllerState::LinkDrawing), StateOf(b)) << "the moved port";
    b.Release(b.ToDevice(92, 302));
    // Ends the link and releases the template, so the same connector can start the second round.
    b.RightClick(b.ToDevice(120, 330));
    ASSERT_EQ(0, StateOf(b));

    ASSERT_TRUE(b.Controller()->BeginLink(connector.Get()));
    b.Move(b.ToDevice(92, 302), 0);
    CDeleteCommand* pDelete = new CDeleteCommand(b.Diagram());
    pDelete->AddComponent(pA);
    ASSERT_TRUE(b.Diagram()->ExecuteCommand(pDelete));
    b.Move(b.ToDevice(92, 302), 0);
    // The same point started a link in the first round. With the symbol deleted the press finds no
    // port and the tool must stay in LinkReady, not attach to a port that is no longer in the
    // diagram.
    b.Press(b.ToDevice(92, 302));
    EXPECT_EQ(static_cast<int>(ControllerState::LinkReady), StateOf(b)) << "the deleted port";
    b.Release(b.ToDevice(92, 302));
    b.RightClick(b.ToDevice(120, 330));
    b.Pump();
    b.ExpectCleanScreenAndNoCapture();
}

// ---- Zoom and pan ----

TEST(ControllerTools, ZoomClicksClimbAndDescendTheLadderAndStopAtItsEnds)
{
    CToolsBench b;
    EnterTool(b, ControllerState::ZoomReady, IDC_ZOOM_TOOL);
    std::string zooms;
    for (int i = 0; i < 8; ++i) {
        // The device point is worked out again for each click, since the previous one changed the
        // zoom and the scroll position.
        b.Click(b.ToDevice(200, 150));
        zooms += std::to_string(b.Viewport().GetZoom().cx) + " ";
        EXPECT_EQ(static_cast<int>(ControllerState::ZoomReady), StateOf(b));
    }
    // Starting from 100, seven clicks reach 750 and the eighth leaves it there, hence the repeated
    // last value.
    EXPECT_EQ("125 150 200 300 400 500 750 750 ", zooms);

    // The climb ended at 750, so the way down needs a fresh start at 100.
    b.Viewport().SetZoom(100, 100);
    zooms.clear();
    for (int i = 0; i < 5; ++i) {
        b.RightClick(b.ToDevice(200, 150));
        zooms += std::to_string(b.Viewport().GetZoom().cx) + " ";
    }
    EXPECT_EQ("75 50 25 10 10 ", zooms);

    // Between two steps the nearer one is skipped.
    b.Viewport().SetZoom(110, 110);
    // 110 lies between the steps 100 and 125. Going up (1) passes over 125 to 150, and going down
    // (0) passes over 100 to 75.
    EXPECT_EQ(150, b.Controller()->GetNextZoomStep(1));
    EXPECT_EQ(75, b.Controller()->GetNextZoomStep(0));
}

TEST(ControllerTools, ZoomClickCentresTheClickedPoint)
{
    CToolsBench b;
    EnterTool(b, ControllerState::ZoomReady, IDC_ZOOM_TOOL);
    b.Click(b.ToDevice(200, 150));
    const RECT visible = b.Viewport().GetVisibleRect();
    // Scroll positions are whole pixels and the zoom is no longer 100 percent, so the centre may
    // be off by a rounding step or two.
    EXPECT_LE(std::abs((visible.left + visible.right) / 2 - 200), 2) << Str(visible);
    EXPECT_LE(std::abs((visible.top + visible.bottom) / 2 - 150), 2) << Str(visible);
}

TEST(ControllerTools, ZoomRectangleZoomsOnlyWhenItIsLargeEnough)
{
    CToolsBench b;
    EnterTool(b, ControllerState::ZoomReady, IDC_ZOOM_TOOL);
    // Only 4 units wide, though 100 high, so a single narrow side is enough for the drag to be
    // ignored.
    b.Drag(b.ToDevice(160, 60), b.ToDevice(164, 160));
    EXPECT_EQ(100, b.Viewport().GetZoom().cx);
    EXPECT_EQ(static_cast<int>(ControllerState::ZoomReady), StateOf(b));
    b.ExpectCleanScreenAndNoCapture();

    b.Drag(b.ToDevice(160, 110), b.ToDevice(260, 180));
    // The resulting zoom depends on the size of the window, so the test asks only for an increase.
    EXPECT_GT(b.Viewport().GetZoom().cx, 100);
    EXPECT_EQ(static_cast<int>(ControllerState::ZoomReady), StateOf(b));
    b.Pump();
    b.ExpectCleanScreenAndNoCapture();
}

TEST(ControllerTools, ZoomSetWithoutSelectionKeepsTheTopLeftPoint)
{
    CToolsBench b;
    // Starts away from the origin, so that a zoom which jumped back to the top-left of the page
    // would be noticed.
    b.Viewport().ScrollTo(40, 30);
    const RECT before = b.Viewport().GetVisibleRect();
    b.Controller()->SetZoomPercent(150);
    EXPECT_EQ(150, b.Viewport().GetZoom().cx);
    const RECT after = b.Viewport().GetVisibleRect();
    EXPECT_EQ(before.left, after.left);
    EXPECT_EQ(before.top, after.top);
}

TEST(ControllerTools, PanDragsTheDiagramWithTheMouseUpToTheRangeEdge)
{
    CToolsBench b;
    // At 200 percent less of the diagram fits into the window, which leaves room to scroll.
    b.Viewport().SetZoom(200, 200);
    b.Pump();
    EnterTool(b, ControllerState::PanReady, IDC_PAN);
    const RECT before = b.Viewport().GetVisibleRect();
    b.main.Clear();
    // These are window pixels, not diagram points passed through ToDevice, because panning follows
    // the mouse on the screen. The press alone only prepares the pan; the first move starts it,
    // and the release returns to PanReady, so the tool can be used again.
    b.Press(POINT{200, 200});
    EXPECT_EQ(static_cast<int>(ControllerState::PanStart), StateOf(b));
    b.Move(POINT{180, 190});
    EXPECT_EQ(static_cast<int>(ControllerState::Panning), StateOf(b));
    b.Move(POINT{160, 180});
    b.Release(POINT{160, 180});
    EXPECT_EQ(static_cast<int>(ControllerState::PanReady), StateOf(b));
    const RECT after = b.Viewport().GetVisibleRect();
    // 40 and 20 pixels at 200 percent.
    EXPECT_EQ(before.left + 20, after.left);
    EXPECT_EQ(before.top + 10, after.top);
    b.ExpectCleanScreenAndNoCapture();

    // Far past the range: the view stops at its edge and stays there.
    b.Press(POINT{200, 200});
    // The mouse travels 3200 pixels, which is 1600 units at this zoom and far more than the 600
    // unit page, so the scroll limit must be reached. Another 100 pixels then have to leave the
    // view unchanged.
    b.Move(POINT{-3000, 200});
    const RECT edge = b.Viewport().GetVisibleRect();
    b.Move(POINT{-3100, 200});
    EXPECT_EQ(edge.left, b.Viewport().GetVisibleRect().left);
    b.Release(POINT{-3100, 200});
}

// ---- Symbol placement ----

TEST(ControllerTools, SymbolIsPlacedByClickOrInADraggedRectangle)
{
    // The drawn rectangle 160..260 by 110..170 gives the centre (210, 140) and the size 100 x 60.
    // The last row has no width, so its height of 50 is ignored too and the template's 40 x 20 is
    // centred on the release point.
    struct SCase {
        bool bDraw;
        POINT from, to;
        POINT centre;
        SIZE size;
    } cases[] = {
        {false, {200, 150}, {200, 150}, {200, 150}, {40, 20}},
        {true, {160, 110}, {260, 170}, {210, 140}, {100, 60}},
        // An empty rectangle places the symbol at its own size on the release.
        {true, {200, 120}, {200, 170}, {200, 170}, {40, 20}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.centre.x) + "," + std::to_string(c.centre.y));
        CToolsBench b;
        CRefPtr<CSymbolComponent> symbol(NewSymbolTemplate());
        ASSERT_TRUE(c.bDraw ? b.Controller()->BeginDrawSymbol(symbol.Get())
                            : b.Controller()->BeginInsertSymbol(symbol.Get()));
        // 44 is the state for drawing the symbol's rectangle and 43 the one for placing it by a
        // click, written as numbers that have to follow the enumeration.
        EXPECT_EQ(c.bDraw ? 44 : 43, StateOf(b));
        const CHistoryMark mark = b.Mark();
        if (c.bDraw)
            b.Drag(b.ToDevice(c.from.x, c.from.y), b.ToDevice(c.to.x, c.to.y));
        else
            b.Click(b.ToDevice(c.from.x, c.from.y));
        // As with the connector, the object handed over is itself inserted, so its bounds can be
        // read through the same pointer.
        ASSERT_EQ(symbol.Get(), LastChild(b));
        const RECT bounds = symbol->GetBoundsRect();
        const POINT centre = CentreOf(bounds);
        EXPECT_LE(std::abs(centre.x - c.centre.x), 1) << Str(bounds);
        EXPECT_LE(std::abs(centre.y - c.centre.y), 1) << Str(bounds);
        EXPECT_LE(std::abs(bounds.right - bounds.left - c.size.cx), 1) << Str(bounds);
        EXPECT_LE(std::abs(bounds.bottom - bounds.top - c.size.cy), 1) << Str(bounds);
        ExpectSelectedAlone(b, symbol.Get());
        EXPECT_EQ(0, StateOf(b));
        EXPECT_EQ(nullptr, b.Controller()->GetTemplate());
        b.ExpectOneCommandSince(mark);
        b.Pump();
        b.ExpectCleanScreenAndNoCapture();
    }
}

TEST(ControllerTools, SymbolPlacementIsRefusedOutsideEditModeAndDroppedByTheRightButton)
{
    CToolsBench b;
    CRefPtr<CSymbolComponent> symbol(NewSymbolTemplate());
    b.Diagram()->SetEditMode(FALSE);
    // A refusal must also leave no template behind, otherwise a later click could still place the
    // symbol.
    EXPECT_FALSE(b.Controller()->BeginInsertSymbol(symbol.Get()));
    EXPECT_EQ(nullptr, b.Controller()->GetTemplate());
    b.Diagram()->SetEditMode(TRUE);

    ASSERT_TRUE(b.Controller()->BeginInsertSymbol(symbol.Get()));
    const CHistoryMark mark = b.Mark();
    b.RightClick(b.ToDevice(200, 150));
    EXPECT_EQ(0, StateOf(b));
    // The count of 1 shows that neither the refused call nor the cancelled placement has kept a
    // reference to the symbol.
    EXPECT_EQ(1, symbol->GetRefCount());
    b.ExpectNoCommandSince(mark);
}

// ---- Auto-scroll ----

TEST(ControllerTools, RubberBandNearTheEdgeScrollsAndTheRectangleKeepsItsAnchor)
{
    CToolsBench b;
    EnterTool(b, ControllerState::RectangleReady, IDC_RECTANGLE_TOOL);
    RECT area;
    b.Viewport().GetRect(&area);
    const POINT press = b.ToDevice(200, 150);
    // Five pixels inside the right edge, close enough to start the auto-scroll while the mouse is
    // still within the view.
    const POINT nearRight = {area.right - 5, press.y + 20};
    const RECT visibleBefore = b.Viewport().GetVisibleRect();
    b.Press(press);
    b.Move(POINT{press.x + 30, press.y + 20});
    b.Move(nearRight);
    // Two ticks of the auto-scroll timer: 10 logical units each.
    b.Controller()->OnTimer(1001);
    b.Controller()->OnTimer(1001);
    EXPECT_EQ(visibleBefore.left + 20, b.Viewport().GetVisibleRect().left);
    // Has to be worked out after the ticks and before the release: the mouse has not moved, but
    // the same pixel now stands for a point 20 units further right.
    const POINT releaseLogical = b.ToLogical(nearRight);
    b.Release(nearRight);
    const RECT made = UprightRect(LastChild(b));
    // The anchor is kept in diagram coordinates. One remembered in pixels would have moved with
    // the view, and the left side would come out at 220 instead of 200.
    EXPECT_EQ(200, made.left);
    EXPECT_EQ(150, made.top);
    EXPECT_EQ(releaseLogical.x, made.right);
    b.Pump();
    b.ExpectCleanScreenAndNoCapture();
}
