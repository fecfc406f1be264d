// XOR rubber bands and tracking outlines: drawn twice they leave the screen
// as it was; Escape and a lost capture end any gesture with nothing left on
// the screen, no capture and nothing created.
#include <algorithm>
#include <climits>
#include <functional>
#include <string>

#include "ControllerTestSupport.h"
#include "editing/ControllerTools.h"
#include "framework/Resource.h"
#include "shapes/LabelComponent.h"

namespace {

using State = ControllerState;

// Lets a test put the controller in the middle of a gesture.
class CGestureController : public CDiagramController {
public:
    using CDiagramController::CDiagramController;

    void Force(State state) { m_state = state; }
    void SetPress(POINT device, POINT logical)
    {
        m_gesture.m_ptPressDevice = device;
        m_gesture.m_ptPressLogical = logical;
    }
    std::vector<POINT>& Points() { return m_gesture.m_points; }
    CComponentList& WorkList() { return m_gesture.m_workList; }
    CComponentList& Copies() { return m_gesture.m_trackingCopies; }
    CComponentList& Partners() { return m_gesture.m_trackingPartners; }
    CTrackerSet& Trackers() { return m_gesture.m_trackers; }
    CMoveTool& MoveTool() { return m_pTools->move; }
    POINT LastRubber() const { return m_gesture.m_ptLastRubber; }
    void SetMoveOffset(int dx, int dy)
    {
        m_gesture.m_nMoveDx = dx;
        m_gesture.m_nMoveDy = dy;
    }
    void SetPressedIn(State ready) { m_gesture.m_readyBeforePress = ready; }
    void SetPressedHandle(int nIndex) { m_gesture.m_nPressedHandle = nIndex; }
    void SetLastPoints(POINT device)
    {
        m_gesture.m_ptLastMouse = device;
        m_gesture.m_ptLastRubber = device;
    }
};

CViewportController* MakeGesture(CDiagramViewport* pViewport) { return new CGestureController(pViewport); }

class ControllerFeedback : public ::testing::Test {
protected:
    // At half size the whole page is on the screen.
    ControllerFeedback() : bench(&MakeGesture)
    {
        bench.Viewport().SetZoom(50, 50);
        bench.Viewport().InvalidateAll(FALSE, TRUE);
        bench.Pump();
        visible = bench.Viewport().GetVisibleRect();
    }

    CGestureController* C() { return static_cast<CGestureController*>(bench.Controller()); }
    // A press at a logical point, as OnLButtonDown stores it.
    void PressAt(int x, int y) { C()->SetPress(bench.ToDevice(x, y), POINT{x, y}); }
    // Pixels that differ in the drawing area (the rulers mark the mouse).
    int Differences(const CViewPixels& a, const CViewPixels& b, RECT* pBounds = nullptr)
    {
        RECT area;
        bench.Viewport().GetRect(&area);
        int n = 0;
        RECT bounds = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (a.At(x, y) != b.At(x, y)) {
                    ++n;
                    bounds.left = std::min<LONG>(bounds.left, x);
                    bounds.top = std::min<LONG>(bounds.top, y);
                    bounds.right = std::max<LONG>(bounds.right, x + 1);
                    bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
                }
        if (pBounds)
            *pBounds = bounds;
        return n;
    }

    CControllerBench bench;
    RECT visible = {0, 0, 0, 0};
};

struct DrawerCase {
    const char* name;
    State state;
    void (CDiagramController::*pfnDraw)(int, int);
};

const DrawerCase kDrawers[] = {
    {"selection rectangle", State::SelectRectTracking, &CDiagramController::DrawRubberRect},
    {"rectangle", State::RectangleTracking, &CDiagramController::DrawRubberRect},
    {"ellipse", State::EllipseTracking, &CDiagramController::DrawRubberEllipse},
    {"line", State::LineTracking, &CDiagramController::DrawRubberLine},
    {"polyline", State::PolylineTracking, &CDiagramController::DrawRubberPolyline},
    {"polygon", State::PolygonTracking, &CDiagramController::DrawRubberPolygon},
    {"curve", State::PolycurveTracking, &CDiagramController::DrawRubberCurve},
};

// Every figure shows, covers the points it was drawn between, and the same
// figure drawn again leaves the screen as it was; Hide and Show redraw the
// state's figure at the last point.
TEST_F(ControllerFeedback, EachFigureDrawnTwiceRestoresThePixels)
{
    for (const DrawerCase& c : kDrawers) {
        SCOPED_TRACE(c.name);
        C()->Force(c.state);
        PressAt(100, 100);
        C()->Points() = {POINT{100, 100}, POINT{200, 120}, POINT{220, 200}, POINT{150, 210}};
        const POINT to = bench.ToDevice(260, 220);
        const CViewPixels clean = bench.Screen();

        (C()->*c.pfnDraw)(to.x, to.y);
        EXPECT_EQ(to.x, C()->LastRubber().x);
        const CViewPixels drawn = bench.Screen();
        RECT bounds;
        EXPECT_GT(Differences(clean, drawn, &bounds), 20);
        EXPECT_LE(bounds.right - 1, to.x) << "nothing beyond the figure";
        EXPECT_LE(bounds.bottom - 1, to.y);

        (C()->*c.pfnDraw)(to.x, to.y);
        EXPECT_EQ(0, Differences(clean, bench.Screen()));

        C()->ShowFeedback();
        EXPECT_EQ(0, Differences(drawn, bench.Screen())) << "Show draws the same figure";
        C()->HideFeedback();
        EXPECT_EQ(0, Differences(clean, bench.Screen())) << "Hide takes it away";
    }
}

// The rectangles of the selection, zoom and symbol tools are dotted; those
// that become components are solid.
TEST_F(ControllerFeedback, SelectionAndZoomRectanglesAreDottedAndDrawingOnesSolid)
{
    const struct {
        State state;
        bool solid;
    } cases[] = {
        {State::SelectRectTracking, false}, {State::ZoomRectTracking, false}, {State::RectangleTracking, true},
        {State::TextTracking, true},        {State::OleObjectTracking, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        C()->Force(c.state);
        PressAt(100, 100);
        const POINT press = bench.ToDevice(100, 100);
        const POINT to = bench.ToDevice(200, 150);
        const CViewPixels clean = bench.Screen();
        C()->DrawRubberRect(to.x, to.y);
        const CViewPixels drawn = bench.Screen();
        int nChanged = 0;
        for (int x = press.x; x <= to.x; ++x)
            nChanged += clean.At(x, press.y) != drawn.At(x, press.y);
        const int nEdge = to.x - press.x + 1;
        if (c.solid)
            EXPECT_EQ(nEdge, nChanged);
        else
            EXPECT_LT(nChanged, nEdge * 3 / 4);
        C()->DrawRubberRect(to.x, to.y);
    }
}

// A rubber rectangle dragged beyond the page stops at its edge, and the
// status bar gets the clamped rectangle's size.
TEST_F(ControllerFeedback, TheMovingCornerIsClampedIntoThePage)
{
    C()->Force(State::RectangleTracking);
    PressAt(500, 300);
    const CViewPixels clean = bench.Screen();
    const POINT beyond = bench.ToDevice(700, 500);
    const POINT corner = bench.ToDevice(600, 400);
    bench.main.Clear();
    C()->DrawRubberRect(beyond.x, beyond.y);
    RECT bounds;
    Differences(clean, bench.Screen(), &bounds);
    EXPECT_EQ(corner.x + 1, bounds.right);
    EXPECT_EQ(corner.y + 1, bounds.bottom);
    ASSERT_EQ(1u, bench.main.selections.size());
    C()->DrawRubberRect(beyond.x, beyond.y);
    EXPECT_EQ(0, Differences(clean, bench.Screen()));
}

// Tracking copies are separate from the components they copy: the drag's
// outlines never move the diagram; clearing them lets every copy go.
TEST_F(ControllerFeedback, TrackingCopiesLeaveTheDiagramAlone)
{
    CComponent* pRect = bench.Get("RectA");
    const RECT before = pRect->GetBoundsRect();
    const CHistoryMark mark = bench.Mark();
    C()->WorkList().Add(pRect);
    C()->MakeTrackingCopies();
    ASSERT_EQ(1, C()->Copies().GetSize());
    CComponent* pCopy = C()->Copies()[0];
    EXPECT_NE(pRect, pCopy);
    pCopy->AddRef();

    C()->Force(State::Moving);
    C()->SetMoveOffset(30, 20);
    const CViewPixels clean = bench.Screen();
    C()->ShowFeedback();
    EXPECT_GT(Differences(clean, bench.Screen()), 20);
    EXPECT_EQ(before, pRect->GetBoundsRect());
    C()->HideFeedback();
    EXPECT_EQ(0, Differences(clean, bench.Screen()));

    C()->ClearTrackingCopies();
    EXPECT_EQ(0, C()->Copies().GetSize());
    EXPECT_EQ(0, C()->Trackers().GetItemCount());
    EXPECT_EQ(0, pCopy->Release()) << "the test held the last reference";
    C()->WorkList().RemoveAll();

    // A symbol's copy comes with copies of what its connector joins it to;
    // dragging both outlines leaves the diagram's connector where it is.
    CComponent* pConnector = bench.Get("Connector");
    const RECT connectorBefore = pConnector->GetBoundsRect();
    C()->WorkList().Add(bench.Get("SymbolA"));
    C()->MakeTrackingCopies();
    EXPECT_EQ(1, C()->Copies().GetSize());
    ASSERT_GE(C()->Partners().GetSize(), 1);
    for (int i = 0; i < C()->Partners().GetSize(); ++i)
        for (int j = 0; j < bench.Diagram()->GetChildCount(); ++j)
            EXPECT_NE(bench.Diagram()->GetChild(j), C()->Partners()[i]) << "partners are copies";
    C()->SetMoveOffset(0, 40);
    C()->ShowFeedback();
    EXPECT_EQ(connectorBefore, pConnector->GetBoundsRect());
    C()->HideFeedback();
    EXPECT_EQ(0, Differences(clean, bench.Screen()));
    C()->ClearTrackingCopies();
    EXPECT_EQ(0, C()->Partners().GetSize());
    C()->WorkList().RemoveAll();
    C()->Force(State::SelectReady);
    bench.ExpectNoCommandSince(mark);
}

// A move copies only symbols with connections, with all that is joined to
// them; the rest is drawn from the diagram itself. Either way the outlines, the status and the snap anchor
// are those of copies of the whole work list, and the diagram is untouched.
TEST_F(ControllerFeedback, AMoveDrawsUnfollowedComponentsWithoutCopies)
{
    // A symbol without connections that carries a label placed by it.
    CSymbolComponent* pLabelled = new CSymbolComponent;
    pLabelled->Create();
    pLabelled->AppendChild(CFixtureDiagram::NewRectangle(RECT{450, 220, 530, 270}));
    pLabelled->UpdateBounds(nullptr, FALSE);
    bench.Diagram()->AppendChild(pLabelled);
    CArialDC dc;
    CLabelComponent* pLabel = pLabelled->AddLabel("Label", dc.DC());
    ASSERT_NE(nullptr, pLabel);
    pLabelled->UpdateBounds(nullptr, FALSE);
    bench.Viewport().InvalidateAll(FALSE, TRUE);
    bench.Pump();
    auto get = [&](const char* pszName) -> CComponent* {
        if (std::string(pszName) == "Labelled")
            return pLabelled;
        return std::string(pszName) == "Label" ? pLabel : bench.Get(pszName);
    };
    const struct {
        const char* name;
        std::vector<const char*> moved;
        int nCopies, nShifted;
    } cases[] = {
        {"nothing joined", {"RectA", "Text", "Group"}, 0, 3},
        {"a connector and both its ends", {"SymbolA", "Connector", "SymbolB", "RectA"}, 3, 1},
        {"a symbol whose connector stays", {"SymbolA", "RectA"}, 1, 1},
        {"a connector whose far end stays", {"Connector", "SymbolA", "Text"}, 2, 1},
        {"a symbol and the label it carries", {"Labelled", "RectA"}, 0, 3},
        {"a label whose symbol stays", {"Label"}, 1, 0},
    };
    const CHistoryMark mark = bench.Mark();
    const CViewPixels clean = bench.Screen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        C()->Force(State::Moving);
        PressAt(100, 100);
        C()->SetMoveOffset(30, 20);
        auto show = [&](auto make, POINT* pAnchor) {
            for (const char* pszName : c.moved)
                C()->WorkList().Add(get(pszName));
            make();
            C()->Trackers().GetAnchorPoint(pAnchor);
            bench.main.Clear();
            C()->ShowFeedback();
            return bench.Screen();
        };
        POINT copiedAnchor, anchor;
        const CViewPixels copied = show([&] { C()->MakeTrackingCopies(); }, &copiedAnchor);
        const std::vector<std::array<float, 4>> copiedStatus = bench.main.selections;
        C()->HideFeedback();
        C()->ClearTrackingCopies();
        C()->WorkList().RemoveAll();

        const CViewPixels shifted = show([&] { C()->MoveTool().MakeMoveTrackers(); }, &anchor);
        EXPECT_EQ(c.nCopies, C()->Copies().GetSize());
        EXPECT_EQ(c.nShifted, C()->Trackers().GetShiftedCount());
        EXPECT_GT(Differences(clean, shifted), 20);
        RECT where;
        EXPECT_EQ(0, Differences(copied, shifted, &where))
            << "outlines differ in " << where.left << "," << where.top << " - " << where.right << "," << where.bottom;
        EXPECT_EQ(copiedStatus, bench.main.selections);
        EXPECT_EQ(copiedAnchor.x, anchor.x);
        EXPECT_EQ(copiedAnchor.y, anchor.y);
        C()->HideFeedback();
        EXPECT_EQ(0, Differences(clean, bench.Screen()));
        C()->ClearTrackingCopies();
        EXPECT_EQ(0, C()->Trackers().GetShiftedCount());
        C()->WorkList().RemoveAll();
    }
    C()->Force(State::SelectReady);
    bench.ExpectNoCommandSince(mark);
}

// Escape in the middle of a gesture, or the capture taken by another
// window, ends it: the feedback is erased, the capture released, the lists
// emptied and the tool's Ready state (with its cursor) is back; nothing is
// created.
TEST_F(ControllerFeedback, EscapeAndLostCaptureCancelEveryGesture)
{
    // The cursor of the Ready state: a program cursor, or 0 for the arrow.
    const struct {
        State state;
        State pressedIn;
        State ready;
        UINT nCursor;
    } cases[] = {
        {State::SelectRectTracking, State::SelectReady, State::SelectReady, 0},
        {State::SelectRectTracking, State::RotateReady, State::RotateReady, 3015},
        {State::Moving, State::SelectReady, State::SelectReady, 0},
        {State::Rotating, State::RotateReady, State::RotateReady, 3015},
        {State::Scaling, State::RotateReady, State::RotateReady, 3015},
        {State::VertexMoving, State::SelectReady, State::SelectReady, 0},
        {State::RectangleStart, State::RectangleReady, State::RectangleReady, 3029},
        {State::RectangleTracking, State::RectangleReady, State::RectangleReady, 3029},
        {State::TextTracking, State::TextReady, State::TextReady, 3016},
        {State::LineTracking, State::LineReady, State::LineReady, 3033},
        {State::PolylineTracking, State::PolylineReady, State::PolylineReady, 3035},
        {State::PolygonTracking, State::PolygonReady, State::PolygonReady, 3031},
        {State::ClosedCurveTracking, State::ClosedCurveReady, State::ClosedCurveReady, 3032},
        {State::EllipseTracking, State::EllipseReady, State::EllipseReady, 3030},
        {State::SymbolDrawing, State::SymbolDrawReady, State::SymbolDrawReady, 3019},
        {State::LinkDrawing, State::LinkReady, State::LinkReady, 3027},
        {State::ZoomRectTracking, State::ZoomReady, State::ZoomReady, 3017},
        {State::Panning, State::PanReady, State::PanReady, 3013},
    };
    const std::function<void()> cancels[] = {
        [&] { bench.KeyDown(VK_ESCAPE); },
        [&] {
            CWnd other;
            ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
            ::SetCapture(other.m_hWnd);
            EXPECT_EQ(other.m_hWnd, ::GetCapture()) << "the new owner keeps the mouse";
            ::ReleaseCapture();
            other.DestroyWindow();
        },
        [&] { ::SendMessageA(bench.Hwnd(), WM_CANCELMODE, 0, 0); },
    };
    const char* const cancelNames[] = {"Escape", "capture taken", "cancel mode"};
    const CHistoryMark mark = bench.Mark();
    for (int k = 0; k < 3; ++k) {
        for (auto& c : cases) {
            SCOPED_TRACE(std::string(cancelNames[k]) + ", state " + std::to_string(static_cast<int>(c.state)));
            bench.Pump();
            // The gesture as its handlers leave it after a few moves.
            C()->SetPressedIn(c.pressedIn);
            PressAt(100, 100);
            C()->Force(c.state);
            C()->BeginCapture();
            C()->Points() = {POINT{100, 100}, POINT{200, 120}};
            C()->WorkList().Add(bench.Get("RectA"));
            C()->MakeTrackingCopies();
            C()->SetMoveOffset(15, 10);
            C()->SetPressedHandle(0);
            C()->SetLastPoints(bench.ToDevice(180, 170));
            C()->ShowFeedback();
            bench.main.Clear();
            RECT now = bench.Viewport().GetVisibleRect();
            ASSERT_TRUE(::EqualRect(&visible, &now));

            cancels[k]();
            now = bench.Viewport().GetVisibleRect();
            ASSERT_TRUE(::EqualRect(&visible, &now));

            EXPECT_EQ(c.ready, C()->GetState());
            EXPECT_EQ(c.nCursor ? ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(c.nCursor))
                                : ::LoadCursorA(nullptr, IDC_ARROW),
                      C()->GetToolCursor());
            EXPECT_EQ((std::vector<int>{static_cast<int>(c.ready)}), bench.main.states);
            EXPECT_TRUE(C()->Points().empty());
            EXPECT_EQ(0, C()->WorkList().GetSize());
            EXPECT_EQ(0, C()->Copies().GetSize());
            bench.ExpectCleanScreenAndNoCapture();
        }
    }
    bench.ExpectNoCommandSince(mark);
}

// Escape in a Ready state has nothing to cancel and goes on to the view.
TEST_F(ControllerFeedback, EscapeInAReadyStateChangesNothing)
{
    C()->Force(State::RectangleReady);
    LRESULT lResult = 0;
    EXPECT_FALSE(C()->OnWndMsg(WM_KEYDOWN, VK_ESCAPE, MAKELPARAM(1, 0), &lResult));
    EXPECT_EQ(State::RectangleReady, C()->GetState());
    EXPECT_TRUE(bench.main.states.empty());
}

// An auto-scroll tick moves the view under a rubber band: the band keeps
// its anchor on the diagram and is the only figure on the screen.
TEST_F(ControllerFeedback, AnAutoScrollTickRedrawsTheBandAtItsNewPlace)
{
    RECT area;
    bench.Viewport().GetRect(&area);
    C()->Force(State::RectangleTracking);
    PressAt(150, 150);
    const POINT nearRight = {area.right - 5, (area.top + area.bottom) / 2};
    C()->SetLastPoints(nearRight);
    C()->ShowFeedback();
    const RECT visible = bench.Viewport().GetVisibleRect();
    C()->OnTimer(1001);
    ASSERT_EQ(10, bench.Viewport().GetVisibleRect().left - visible.left);
    const CViewPixels withBand = bench.Screen();
    C()->HideFeedback();
    const CViewPixels without = bench.Screen();
    RECT bounds;
    EXPECT_GT(Differences(withBand, without, &bounds), 20);
    EXPECT_EQ(bench.ToDevice(150, 150).x, bounds.left) << "anchored at the press point on the diagram";
    bench.ExpectCleanScreenAndNoCapture();
}

} // namespace
