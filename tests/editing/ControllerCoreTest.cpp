// The editing controller's core: which handler each mouse message reaches in
// each state, the status reports, cursors, keys, capture, auto-scrolling and
// the geometry rules.
#include <cmath>
#include <functional>
#include <string>

#include "ControllerTestSupport.h"
#include "framework/Resource.h"
#include "model/Property.h"
#include "model/UnitScale.h"

namespace {

using State = ControllerState;

// A controller whose per-state handlers only note their names. A Start
// state's move handler enters the state after its own, as the real ones do
// on the first move.
class CRecordingController : public CDiagramController {
public:
    using CDiagramController::CDiagramController;

    // Names land here in the order the handlers run, so a test can compare a whole sequence. The
    // feedback overrides add to this list but not to flags, so the two lists stop matching index
    // for index once a timer tick has run.
    std::vector<std::string> calls;
    std::vector<UINT> flags;
    // While this is set, ShowFeedback calls OnTimer on it from within the running tick. The
    // pointer is not owned, and the test that sets it puts it back to null after its tick.
    CRecordingController* pReenter = nullptr;
    // One shot: ShowFeedback clears it before it throws, so a later tick on the same controller
    // runs to its end.
    bool bThrowOnShow = false;

    // Writes the state field directly, so nothing that SetState does besides takes place, such as
    // the report to the main window. That lets a test start from a state without making the
    // gesture that leads to it.
    void Force(State state) { m_state = state; }
    BOOL TimerSet() const { return m_autoScroll.m_bTimerSet; }
    POINT PressDevice() const { return m_gesture.m_ptPressDevice; }
    POINT PressLogical() const { return m_gesture.m_ptPressLogical; }
    POINT LastMouse() const { return m_gesture.m_ptLastMouse; }
    int MoveDx() const { return m_gesture.m_nMoveDx; }
    int MoveDy() const { return m_gesture.m_nMoveDy; }
    // Returned by reference so that a test can plant points and then see whether the controller
    // dropped them.
    std::vector<POINT>& Points() { return m_gesture.m_points; }
    void SetApplyDefaults(BOOL bOn) { m_bApplyDefaults = bOn; }

// The handler's name becomes the recorded text through the # operator, so the strings in the
// dispatch table must match the method names letter for letter. The base handler is not called, so
// no real editing happens, and override makes the compiler reject a name that the base class does
// not declare as virtual.
#define NOTE(name)                                                                                                     \
    void name(UINT nFlags, POINT) override { Note(#name, nFlags); }
// The next state is the current number plus one, which relies on ControllerState listing each
// tracking state right after its Start state. That is how one OnPolyStartMouseMove can serve four
// tools: from PolygonStart it enters PolygonTracking, from PolycurveStart it enters
// PolycurveTracking.
#define NOTE_AND_ENTER_NEXT(name)                                                                                      \
    void name(UINT nFlags, POINT) override                                                                             \
    {                                                                                                                  \
        Note(#name, nFlags);                                                                                           \
        m_state = static_cast<State>(static_cast<int>(m_state) + 1);                                                   \
    }
    NOTE(OnReleaseBeforeDrag)
    NOTE(OnSelectMouseMove)
    NOTE(OnSelectReadyLButtonDblClk)
    NOTE_AND_ENTER_NEXT(OnMoveStartMouseMove)
    NOTE(OnMovingMouseMove)
    NOTE(OnMovingLButtonUp)
    NOTE_AND_ENTER_NEXT(OnRotateStartMouseMove)
    NOTE(OnRotatingMouseMove)
    NOTE(OnRotatingLButtonUp)
    NOTE_AND_ENTER_NEXT(OnScaleStartMouseMove)
    NOTE(OnScalingMouseMove)
    NOTE(OnScalingLButtonUp)
    NOTE_AND_ENTER_NEXT(OnSelectRectStartMouseMove)
    NOTE(OnSelectRectTrackingMouseMove)
    NOTE(OnSelectRectTrackingLButtonUp)
    NOTE(OnSnapPointReadyMouseMove)
    NOTE_AND_ENTER_NEXT(OnControlStartMouseMove)
    NOTE(OnControllingMouseMove)
    NOTE(OnControllingLButtonUp)
    NOTE_AND_ENTER_NEXT(OnVertexMoveStartMouseMove)
    NOTE(OnVertexMovingMouseMove)
    NOTE(OnVertexMovingLButtonUp)
    NOTE_AND_ENTER_NEXT(OnPortMoveStartMouseMove)
    NOTE(OnPortMovingMouseMove)
    NOTE(OnPortMovingLButtonUp)
    NOTE(OnPortMoveStartLButtonUp)
    NOTE(OnRectangleReadyLButtonDown)
    NOTE_AND_ENTER_NEXT(OnRectangleStartMouseMove)
    NOTE(OnRubberRectMouseMove)
    NOTE(OnRectangleTrackingLButtonUp)
    NOTE(OnRectangleStartLButtonUp)
    NOTE(OnTextReadyLButtonDown)
    NOTE_AND_ENTER_NEXT(OnTextStartMouseMove)
    NOTE(OnTextTrackingLButtonUp)
    NOTE(OnTextStartLButtonUp)
    NOTE(OnEllipseReadyLButtonDown)
    NOTE_AND_ENTER_NEXT(OnEllipseStartMouseMove)
    NOTE(OnEllipseTrackingMouseMove)
    NOTE(OnEllipseTrackingLButtonUp)
    NOTE(OnEllipseStartLButtonUp)
    NOTE(OnImageReadyLButtonUp)
    NOTE(OnOleObjectReadyLButtonDown)
    NOTE_AND_ENTER_NEXT(OnOleObjectStartMouseMove)
    NOTE(OnOleObjectTrackingLButtonUp)
    NOTE(OnOleObjectStartLButtonUp)
    NOTE(OnSnapPointReadyLButtonUp)
    NOTE(OnLineReadyLButtonDown)
    NOTE_AND_ENTER_NEXT(OnLineStartMouseMove)
    NOTE(OnLineTrackingMouseMove)
    NOTE(OnLineTrackingLButtonUp)
    NOTE(OnLineStartLButtonUp)
    NOTE(OnPolyReadyLButtonDown)
    NOTE_AND_ENTER_NEXT(OnPolyStartMouseMove)
    NOTE(OnPolyTrackingLButtonDown)
    NOTE(OnPolyTrackingMouseMove)
    NOTE(OnPolyTrackingLButtonDblClk)
    NOTE(OnPolyTrackingRButtonUp)
    NOTE(OnLinkReadyLButtonDown)
    NOTE(OnLinkDrawingLButtonDown)
    NOTE(OnLinkMouseMove)
    NOTE(OnLinkDrawingLButtonDblClk)
    NOTE(OnLinkRButtonUp)
    NOTE(OnZoomReadyLButtonDown)
    NOTE(OnZoomReadyRButtonUp)
    NOTE_AND_ENTER_NEXT(OnZoomRectStartMouseMove)
    NOTE(OnZoomRectTrackingMouseMove)
    NOTE(OnZoomRectStartLButtonUp)
    NOTE(OnZoomRectTrackingLButtonUp)
    NOTE(OnPanReadyLButtonDown)
    NOTE(OnPanningMouseMove)
    NOTE(OnPanningLButtonUp)
    NOTE(OnSymbolDrawReadyLButtonDown)
    NOTE_AND_ENTER_NEXT(OnSymbolDrawStartMouseMove)
    NOTE(OnSymbolDrawingMouseMove)
    NOTE(OnSymbolDrawingLButtonUp)
    NOTE(OnSymbolInsertReadyLButtonUp)
    NOTE(EndSymbolPlacement)
#undef NOTE
#undef NOTE_AND_ENTER_NEXT
    void OnSelectButtonDown(UINT nFlags, POINT, int nButton) override
    {
        // The button number becomes part of the recorded name because left and right presses share
        // this handler; without it the table could not tell them apart. Button 1 gives
        // "OnSelectButtonDown 1".
        Note("OnSelectButtonDown " + std::to_string(nButton), nFlags);
    }
    void HideFeedback() override { calls.push_back("HideFeedback"); }
    void ShowFeedback() override
    {
        // Recorded before the throw and before the nested tick, so the call shows up in both
        // cases. If the nested tick were not refused, it would come back here and add further
        // entries to the list.
        calls.push_back("ShowFeedback");
        if (bThrowOnShow) {
            bThrowOnShow = false;
            // An int, which is the type the throwing test names in its EXPECT_THROW.
            throw 3;
        }
        // A tick that runs inside another one is refused.
        if (pReenter)
            pReenter->OnTimer(1001);
    }

private:
    void Note(const std::string& name, UINT nFlags)
    {
        calls.push_back(name);
        flags.push_back(nFlags);
    }
};

// Handed to the bench as the viewport's factory. It has to be a plain function with this
// signature, and it is what makes the downcast in C() valid.
CViewportController* MakeRecording(CDiagramViewport* pViewport) { return new CRecordingController(pViewport); }

class ControllerCore : public ::testing::Test {
protected:
    // Edit mode is on before each test body starts, because the double click handler and the
    // controller's own popup depend on it. Tests for the other mode switch it off themselves.
    ControllerCore() : bench(&MakeRecording) { bench.Diagram()->SetEditMode(TRUE); }

    // The cast is unchecked. It holds as long as the fixture's bench is built with MakeRecording;
    // a bench made with another factory needs its own cast.
    CRecordingController* C() { return static_cast<CRecordingController*>(bench.Viewport().GetController()); }
    // The centre of the drawing area, far from its edges.
    POINT Inside()
    {
        // The rectangle is in the view's client pixels and leaves out the rulers, so its left edge
        // is greater than 0 and the centre has to be the mean of both edges, not half the width.
        RECT area;
        bench.Viewport().GetRect(&area);
        return POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    }
    RECT Area()
    {
        RECT area;
        bench.Viewport().GetRect(&area);
        return area;
    }

    // Google Test builds a new fixture object for each test, so the recorded calls, the forced
    // state and the scroll position do not carry over from one test to the next.
    CControllerBench bench;
};

// Where each mouse message goes in each state; "" means the state ignores
// it. Start states that enter their tracking state on the first move run
// both handlers for that move.
struct DispatchRow {
    State state;
    // Each of the six texts is the exact expected result of Joined: handler names in call order
    // with one space between them. Two names in one cell therefore also fix which handler runs
    // first.
    const char* down;
    const char* move;
    const char* up;
    const char* dblclk;
    const char* rdown;
    // May hold kContext instead of a handler name, for the states in which the right release leads
    // to the context menu.
    const char* rup;
};

// The number at the end is the one that OnSelectButtonDown appends, 1 for the left button and 2
// for the right.
const char* const kSelectDown = "OnSelectButtonDown 1";
const char* const kSelectRDown = "OnSelectButtonDown 2";
// Not a handler name. The dispatch test adds this text itself when a message brought up a popup or
// a menu request, so that the menu can stand in the same column as the handlers.
const char* const kContext = "context menu";

// There are two kinds of Start state on a move. RectangleStart lists two handlers, because the
// tracking handler runs in the same move once the state has advanced. MoveStart, RotateStart,
// ScaleStart, ControlStart, PortMoveStart and VertexMoveStart list one: their state advances too,
// but the tracking handler waits for the next move. A new state needs a row here, with "" for each
// message it ignores.
const DispatchRow kDispatch[] = {
    {State::SelectReady, kSelectDown, "OnSelectMouseMove", "", "OnSelectReadyLButtonDblClk", kSelectRDown, kContext},
    {State::SelectRectStart, "", "OnSelectRectStartMouseMove OnSelectRectTrackingMouseMove", "OnReleaseBeforeDrag", "",
     "", ""},
    {State::SelectRectTracking, "", "OnSelectRectTrackingMouseMove", "OnSelectRectTrackingLButtonUp", "", "", ""},
    {State::RotateReady, kSelectDown, "OnSelectMouseMove", "", "", kSelectRDown, kContext},
    {State::RotateStart, "", "OnRotateStartMouseMove", "OnReleaseBeforeDrag", "", "", ""},
    {State::Rotating, "", "OnRotatingMouseMove", "OnRotatingLButtonUp", "", "", ""},
    {State::MoveStart, "", "OnMoveStartMouseMove", "OnReleaseBeforeDrag", "", "", ""},
    {State::Moving, "", "OnMovingMouseMove", "OnMovingLButtonUp", "", "", ""},
    {State::ScaleStart, "", "OnScaleStartMouseMove", "OnReleaseBeforeDrag", "", "", ""},
    {State::Scaling, "", "OnScalingMouseMove", "OnScalingLButtonUp", "", "", ""},
    {State::ControlStart, "", "OnControlStartMouseMove", "OnReleaseBeforeDrag", "", "", ""},
    {State::Controlling, "", "OnControllingMouseMove", "OnControllingLButtonUp", "", "", ""},
    {State::RectangleReady, "OnRectangleReadyLButtonDown", "", "", "", "", ""},
    {State::RectangleStart, "", "OnRectangleStartMouseMove OnRubberRectMouseMove", "OnRectangleStartLButtonUp", "", "",
     ""},
    {State::RectangleTracking, "", "OnRubberRectMouseMove", "OnRectangleTrackingLButtonUp", "", "", ""},
    {State::TextReady, "OnTextReadyLButtonDown", "", "", "", "", ""},
    {State::TextStart, "", "OnTextStartMouseMove OnRubberRectMouseMove", "OnTextStartLButtonUp", "", "", ""},
    {State::TextTracking, "", "OnRubberRectMouseMove", "OnTextTrackingLButtonUp", "", "", ""},
    {State::LineReady, "OnLineReadyLButtonDown", "", "", "", "", ""},
    {State::LineStart, "", "OnLineStartMouseMove OnLineTrackingMouseMove", "OnLineStartLButtonUp", "", "", ""},
    {State::LineTracking, "", "OnLineTrackingMouseMove", "OnLineTrackingLButtonUp", "", "", ""},
    {State::PolylineReady, "OnPolyReadyLButtonDown", "", "", "", "", ""},
    {State::PolylineStart, "", "OnPolyStartMouseMove OnPolyTrackingMouseMove", "", "", "", ""},
    {State::PolylineTracking, "OnPolyTrackingLButtonDown", "OnPolyTrackingMouseMove", "", "OnPolyTrackingLButtonDblClk",
     "", "OnPolyTrackingRButtonUp"},
    {State::PolygonReady, "OnPolyReadyLButtonDown", "", "", "", "", ""},
    {State::PolygonStart, "", "OnPolyStartMouseMove OnPolyTrackingMouseMove", "", "", "", ""},
    {State::PolygonTracking, "OnPolyTrackingLButtonDown", "OnPolyTrackingMouseMove", "", "OnPolyTrackingLButtonDblClk",
     "", "OnPolyTrackingRButtonUp"},
    {State::PolycurveReady, "OnPolyReadyLButtonDown", "", "", "", "", ""},
    {State::PolycurveStart, "", "OnPolyStartMouseMove OnPolyTrackingMouseMove", "", "", "", ""},
    {State::PolycurveTracking, "OnPolyTrackingLButtonDown", "OnPolyTrackingMouseMove", "",
     "OnPolyTrackingLButtonDblClk", "", "OnPolyTrackingRButtonUp"},
    {State::ClosedCurveReady, "OnPolyReadyLButtonDown", "", "", "", "", ""},
    {State::ClosedCurveStart, "", "OnPolyStartMouseMove OnPolyTrackingMouseMove", "", "", "", ""},
    {State::ClosedCurveTracking, "OnPolyTrackingLButtonDown", "OnPolyTrackingMouseMove", "",
     "OnPolyTrackingLButtonDblClk", "", "OnPolyTrackingRButtonUp"},
    {State::EllipseReady, "OnEllipseReadyLButtonDown", "", "", "", "", ""},
    {State::EllipseStart, "", "OnEllipseStartMouseMove OnEllipseTrackingMouseMove", "OnEllipseStartLButtonUp", "", "",
     ""},
    {State::EllipseTracking, "", "OnEllipseTrackingMouseMove", "OnEllipseTrackingLButtonUp", "", "", ""},
    {State::ImageReady, "", "", "OnImageReadyLButtonUp", "", "", "EndSymbolPlacement"},
    {State::OleObjectReady, "OnOleObjectReadyLButtonDown", "", "", "", "", ""},
    {State::OleObjectStart, "", "OnOleObjectStartMouseMove OnRubberRectMouseMove", "OnOleObjectStartLButtonUp", "", "",
     ""},
    {State::OleObjectTracking, "", "OnRubberRectMouseMove", "OnOleObjectTrackingLButtonUp", "", "", ""},
    {State::SnapPointReady, "", "OnSnapPointReadyMouseMove", "OnSnapPointReadyLButtonUp", "", "",
     "OnOleObjectStartLButtonUp"},
    {State::PortMoveStart, "", "OnPortMoveStartMouseMove", "OnPortMoveStartLButtonUp", "", "", ""},
    {State::PortMoving, "", "OnPortMovingMouseMove", "OnPortMovingLButtonUp", "", "", ""},
    {State::SymbolInsertReady, "", "", "OnSymbolInsertReadyLButtonUp", "", "", "EndSymbolPlacement"},
    {State::SymbolDrawReady, "OnSymbolDrawReadyLButtonDown", "", "", "", "", "EndSymbolPlacement"},
    {State::SymbolDrawStart, "", "OnSymbolDrawStartMouseMove OnSymbolDrawingMouseMove", "EndSymbolPlacement", "", "",
     ""},
    {State::SymbolDrawing, "", "OnSymbolDrawingMouseMove", "OnSymbolDrawingLButtonUp", "", "", "EndSymbolPlacement"},
    {State::VertexMoveStart, "", "OnVertexMoveStartMouseMove", "OnReleaseBeforeDrag", "", "", ""},
    {State::VertexMoving, "", "OnVertexMovingMouseMove", "OnVertexMovingLButtonUp", "", "", ""},
    {State::LinkReady, "OnLinkReadyLButtonDown", "OnLinkMouseMove", "", "", "", "OnLinkRButtonUp"},
    {State::LinkStart, "", "", "", "", "", ""},
    {State::LinkDrawing, "OnLinkDrawingLButtonDown", "OnLinkMouseMove", "", "OnLinkDrawingLButtonDblClk", "",
     "OnLinkRButtonUp"},
    {State::ZoomReady, "OnZoomReadyLButtonDown", "", "", "", "", "OnZoomReadyRButtonUp"},
    {State::ZoomRectStart, "", "OnZoomRectStartMouseMove OnZoomRectTrackingMouseMove", "OnZoomRectStartLButtonUp", "",
     "", ""},
    {State::ZoomRectTracking, "", "OnZoomRectTrackingMouseMove", "OnZoomRectTrackingLButtonUp", "", "", ""},
    {State::PanReady, "OnPanReadyLButtonDown", "", "", "", "", ""},
    {State::PanStart, "", "OnPanningMouseMove", "OnPanningLButtonUp", "", "", ""},
    {State::Panning, "", "OnPanningMouseMove", "OnPanningLButtonUp", "", "", ""},
};

// The separator is added only when something is already there, so an empty list gives "", which
// matches the cells of ignored messages, and {"a", "b"} gives "a b" with no space at either end.
std::string Joined(const std::vector<std::string>& calls)
{
    std::string s;
    for (const std::string& call : calls)
        s += (s.empty() ? "" : " ") + call;
    return s;
}

TEST_F(ControllerCore, EveryMouseMessageReachesTheHandlerOfItsState)
{
    // Compares the number of rows with the number of states, so adding a state without a row does
    // not compile. It looks at the count alone: a state entered twice in place of another would
    // pass.
    static_assert(sizeof(kDispatch) / sizeof(kDispatch[0]) == CONTROLLER_STATE_COUNT, "one row per state");
    const POINT pt = Inside();
    for (const DispatchRow& row : kDispatch) {
        SCOPED_TRACE("state " + std::to_string(static_cast<int>(row.state)));
        // The double click goes out as a bare WM_LBUTTONDBLCLK, because the bench's DoubleClick
        // also sends a press, and the press would add its own handler to the record.
        struct {
            const char* name;
            const char* expected;
            std::function<void()> send;
        } messages[] = {
            {"left press", row.down, [&] { bench.Press(pt); }},
            {"move", row.move, [&] { bench.Move(pt); }},
            {"left release", row.up, [&] { bench.Release(pt); }},
            {"double click", row.dblclk,
             [&] { ::SendMessageA(bench.Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y)); }},
            {"right press", row.rdown, [&] { bench.RightPress(pt); }},
            {"right release", row.rup, [&] { bench.RightRelease(pt); }},
        };
        for (auto& message : messages) {
            // The state is forced again for each message, not once per row, since a handler may
            // have changed it. After the move in RectangleStart the controller is in
            // RectangleTracking, and the release would then reach OnRectangleTrackingLButtonUp
            // instead of OnRectangleStartLButtonUp.
            C()->Force(row.state);
            C()->calls.clear();
            bench.main.contextMenus.clear();
            PopupsShown().clear();
            message.send();
            std::string got = Joined(C()->calls);
            // In edit mode the controller shows the menu itself.
            if (!bench.main.contextMenus.empty() || !PopupsShown().empty())
                got += (got.empty() ? "" : " ") + std::string(kContext);
            // One side is a C string and the other a std::string, so the comparison is by content,
            // not by pointer.
            EXPECT_EQ(message.expected, got) << message.name;
        }
    }
}

// A Start state whose handler stays put (the mouse has not left the press
// pixel) does not run the tracking handler.
TEST_F(ControllerCore, TheTrackingHandlerRunsOnlyOnceItsStateIsEntered)
{
    // Its override replaces the one that notes the name and enters the next state, so the state
    // remains RectangleStart after the move. Had the tracking handler run all the same,
    // "OnRubberRectMouseMove" would follow "stay" in the list.
    struct CStayingController : CRecordingController {
        using CRecordingController::CRecordingController;
        void OnRectangleStartMouseMove(UINT, POINT) override { calls.push_back("stay"); }
    };
    // The fixture's bench already holds a recording controller made by MakeRecording, so this
    // variant needs a bench of its own with its own factory.
    CControllerBench b([](CDiagramViewport* p) -> CViewportController* { return new CStayingController(p); });
    auto* pController = static_cast<CStayingController*>(b.Controller());
    pController->Force(State::RectangleStart);
    b.Move(Inside());
    EXPECT_EQ((std::vector<std::string>{"stay"}), pController->calls);
}

TEST_F(ControllerCore, APressStoresItsPointInDeviceAndLogicalUnits)
{
    // At 200 percent the device and logical values of a point differ, so storing one in place of
    // the other would show. The zoom has to be set before ToDevice is called, which converts with
    // the zoom in force at that moment.
    bench.Viewport().SetZoom(200, 200);
    const POINT device = bench.ToDevice(120, 90);
    bench.Press(device, MK_SHIFT);
    EXPECT_EQ(device.x, C()->PressDevice().x);
    EXPECT_EQ(device.y, C()->PressDevice().y);
    EXPECT_EQ(120, C()->PressLogical().x);
    EXPECT_EQ(90, C()->PressLogical().y);
    // The handler gets the message's flags as they came.
    EXPECT_EQ(static_cast<UINT>(MK_LBUTTON | MK_SHIFT), C()->flags.back());
}

TEST_F(ControllerCore, TheDoubleClickIsIgnoredOutsideEditMode)
{
    bench.Diagram()->SetEditMode(FALSE);
    bench.DoubleClick(Inside());
    // The press that belongs to the double click still gets through. What must be missing is
    // OnSelectReadyLButtonDblClk, which SelectReady receives in edit mode.
    EXPECT_EQ((std::vector<std::string>{"OnSelectButtonDown 1"}), C()->calls);
}

TEST_F(ControllerCore, TheRightReleaseOfTheLinkToolForgetsItsPoints)
{
    // OnLinkRButtonUp is replaced by a stub that only notes its name, so the points must be
    // dropped by the code that dispatches the message, not by the handler.
    C()->Force(State::LinkReady);
    C()->Points().push_back(POINT{1, 2});
    bench.RightRelease(Inside());
    EXPECT_TRUE(C()->Points().empty());
}

// The release asks the view for its context menu at the screen point: in
// edit mode the controller answers with its popup, otherwise the request
// goes on to the view's parent.
TEST_F(ControllerCore, TheRightReleaseAsksTheViewForItsContextMenuAtTheScreenPoint)
{
    ::SetWindowPos(bench.main.m_hWnd, nullptr, 30, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // With the main window at 30, 20, client and screen coordinates differ by exactly that much,
    // and a point passed on unconverted would fail the checks below.
    const POINT pt = Inside();
    bench.RightRelease(pt);
    ASSERT_EQ(1u, PopupsShown().size());
    EXPECT_EQ(pt.x + 30, PopupsShown()[0].pt.x);
    EXPECT_EQ(pt.y + 20, PopupsShown()[0].pt.y);
    EXPECT_TRUE(bench.main.contextMenus.empty());

    bench.Diagram()->SetEditMode(FALSE);
    bench.RightRelease(pt);
    // The list was not cleared, so the count of 1 is still the popup from the first release and
    // shows that the second one opened none.
    EXPECT_EQ(1u, PopupsShown().size());
    ASSERT_EQ(1u, bench.main.contextMenus.size());
    // An entry pairs the window that asked for the menu with the screen point; the view names
    // itself, not its parent.
    EXPECT_EQ(bench.Hwnd(), bench.main.contextMenus[0].first);
    EXPECT_EQ(pt.x + 30, bench.main.contextMenus[0].second.x);
    EXPECT_EQ(pt.y + 20, bench.main.contextMenus[0].second.y);
}

TEST_F(ControllerCore, SetStateTellsTheMainWindow)
{
    C()->SetState(State::Panning);
    C()->SetState(State::SelectReady);
    EXPECT_EQ(State::SelectReady, C()->GetState());
    // The main window receives the plain numbers of the states: Panning is 57, the last of the 58,
    // and SelectReady is 0. Inserting a state before Panning shifts the number and breaks this
    // line. The exact list also shows that nothing was reported while the fixture was set up.
    EXPECT_EQ((std::vector<int>{57, 0}), bench.main.states);
}

// Each move reports the mouse's diagram position in the ruler unit, as the
// unit scale converts logical units.
TEST_F(ControllerCore, EachMoveReportsTheCursorPosition)
{
    bench.Move(bench.ToDevice(100, 60), 0);
    bench.Move(bench.ToDevice(200, 120), 0);
    ASSERT_EQ(2u, bench.main.cursors.size());
    CUnitScale* pScale = bench.Viewport().GetUnitScale();
    for (int i = 0; i < 2; ++i) {
        // The two moves as logical counts: 100, 60 for the first and 200, 120 for the second,
        // matching the points sent above.
        const float counts[2] = {100.0f * (i + 1), 60.0f * (i + 1)};
        for (int nAxis = 0; nAxis < 2; ++nAxis) {
            CUnitValue length(pScale->GetUnit());
            pScale->LogicalToLength(&counts[nAxis], &length, nAxis);
            // The tolerance grows with the value, since the lengths are floats: a length of 50 may
            // be off by 0.051, and one of 0 by 0.001.
            EXPECT_NEAR(length.m_fValue, bench.main.cursors[i][nAxis], 1e-3f * (1 + std::fabs(length.m_fValue)));
        }
    }
    // Guards the comparison above, which would also pass if the conversion gave the same length
    // for every position.
    EXPECT_NE(bench.main.cursors[0][0], bench.main.cursors[1][0]);
}

// The tool cursor shows over the drawing area only; outside it (over a
// ruler) the view's own cursor stays.
TEST_F(ControllerCore, TheToolCursorShowsOverTheDrawingAreaOnly)
{
    const RECT area = Area();
    // Without rulers the area would start at 0, and overRuler would lie inside the drawing area
    // instead of beside it.
    ASSERT_GT(area.left, 0) << "the fixture's view has rulers";
    const POINT overRuler = {area.left / 2, (area.top + area.bottom) / 2};

    // The expected handles can be compared directly because LoadCursor returns the existing handle
    // when a cursor has been loaded before.
    struct {
        const char* name;
        std::function<void()> set;
        HCURSOR expected;
    } cases[] = {
        {"program cursor", [&] { C()->SetToolCursor(3029); },
         ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(3029))},
        {"system cursor", [&] { C()->SetSystemCursor(IDC_SIZENS); }, ::LoadCursorA(nullptr, IDC_SIZENS)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(nullptr, c.expected);
        ::SetCursor(nullptr);
        // The mouse has to be over the drawing area before the cursor is set, so that the new one
        // can take effect without a further move.
        bench.HoverAt(Inside());
        c.set();
        EXPECT_EQ(c.expected, C()->GetToolCursor());
        EXPECT_EQ(c.expected, ::GetCursor()) << "applied at once";
        ::SetCursor(nullptr);
        // The cursor was cleared just before, so finding it again proves that the hover itself put
        // it there and that it is not left over from the call above.
        EXPECT_EQ(c.expected, bench.HoverAt(Inside()));
        EXPECT_NE(c.expected, bench.HoverAt(overRuler));
    }
    // One that cannot be loaded leaves no tool cursor, and the view decides.
    C()->SetToolCursor(1);
    EXPECT_EQ(nullptr, C()->GetToolCursor());
    LRESULT lResult = 0;
    bench.HoverAt(Inside());
    // Sent straight to the controller because its return value is the point here: FALSE means it
    // did not handle WM_SETCURSOR, and the view goes on with its own processing.
    EXPECT_FALSE(C()->OnWndMsg(WM_SETCURSOR, reinterpret_cast<WPARAM>(bench.Hwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE),
                               &lResult));
    bench.MouseAway();
}

// Shift and Ctrl re-run the move at the last mouse point with the keys as
// they are now; a held key's repeats do not; Tab goes no further; other keys
// go on to the view.
TEST_F(ControllerCore, ShiftAndCtrlRerunTheMoveAtTheLastPoint)
{
    const POINT pt = Inside();
    // Gives the controller a last mouse point for the keys to repeat; the record is then cleared
    // so that this move is not counted.
    bench.Move(pt, 0);
    C()->calls.clear();
    C()->flags.clear();

    // HoldKey sets the key's state and KeyDown sends the message. The state comes first because
    // the repeated move takes its flags from the keys as they stand when the message arrives.
    bench.HoldKey(VK_SHIFT, true);
    bench.KeyDown(VK_SHIFT);
    bench.KeyDown(VK_SHIFT, 2);
    bench.HoldKey(VK_CONTROL, true);
    bench.KeyDown(VK_CONTROL);
    bench.HoldKey(VK_SHIFT, false);
    bench.KeyUp(VK_SHIFT);
    bench.HoldKey(VK_CONTROL, false);
    bench.KeyUp(VK_CONTROL);
    EXPECT_EQ(4u, C()->calls.size());
    // One entry per real change: Shift down, Ctrl down with Shift held, Shift up with Ctrl held,
    // Ctrl up. The repeated Shift message in between adds none, hence four calls for five
    // messages.
    EXPECT_EQ((std::vector<UINT>{MK_SHIFT, MK_SHIFT | MK_CONTROL, MK_CONTROL, 0}), C()->flags);
    EXPECT_EQ(pt.x, C()->LastMouse().x);
    EXPECT_EQ(pt.y, C()->LastMouse().y);

    struct {
        UINT message;
        UINT vk;
        BOOL handled;
    } keys[] = {
        {WM_KEYDOWN, VK_TAB, TRUE},     {WM_KEYDOWN, 'A', FALSE},    {WM_KEYDOWN, VK_RETURN, FALSE},
        {WM_KEYUP, 'A', FALSE},         {WM_KEYDOWN, VK_NEXT, TRUE}, {WM_KEYDOWN, VK_PRIOR, TRUE},
        {WM_KEYDOWN, VK_ESCAPE, FALSE}, // nothing to cancel in a Ready state
    };
    for (auto& k : keys) {
        SCOPED_TRACE(k.vk);
        LRESULT lResult = 0;
        // The low word of 1 is the repeat count and the high word of 0 leaves the "was already
        // down" bit clear, so each key down counts as a first press and not as a repeat.
        EXPECT_EQ(k.handled, C()->OnWndMsg(k.message, k.vk, MAKELPARAM(1, 0), &lResult));
    }
}

TEST_F(ControllerCore, PageUpAndDownScrollTheViewByAPage)
{
    const RECT before = bench.Viewport().GetVisibleRect();
    bench.KeyDown(VK_NEXT);
    const RECT down = bench.Viewport().GetVisibleRect();
    EXPECT_GT(down.top, before.top);
    EXPECT_EQ(before.left, down.left);
    bench.KeyDown(VK_PRIOR);
    // Asks only for a move back up, not for the exact starting position.
    EXPECT_LT(bench.Viewport().GetVisibleRect().top, down.top);
}

TEST_F(ControllerCore, BeginAndEndCaptureHoldAndLetGoOfTheMouse)
{
    C()->BeginCapture();
    EXPECT_EQ(bench.Hwnd(), ::GetCapture());
    // The owner is kept in a static of the class, apart from the system's capture, so both have to
    // be set together and cleared together.
    EXPECT_EQ(C(), CViewportController::GetCaptureOwner());
    C()->EndCapture();
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(nullptr, CViewportController::GetCaptureOwner());
}

// Near an edge of the drawing area, in a state whose feedback follows the
// mouse, the timer runs; each tick scrolls the view by the step towards
// that edge and moves the drag's offset and press point with it.
TEST_F(ControllerCore, AutoScrollTicksScrollTowardsTheEdgeNearTheMouse)
{
    const RECT area = Area();
    const POINT mid = Inside();
    // dx and dy are the expected scroll of one tick in pixels. The points also probe the depth of
    // the edge zone: 20 pixels from the bottom still counts, and so does the corner pixel itself,
    // where both axes scroll at once.
    struct {
        const char* name;
        POINT at;
        int dx, dy;
    } cases[] = {
        {"right", {area.right - 5, mid.y}, 10, 0},
        {"left", {area.left + 5, mid.y}, -10, 0},
        {"bottom", {mid.x, area.bottom - 20}, 0, 10},
        {"top-left corner", {area.left, area.top}, -10, -10},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is forced before the press. RectangleTracking has no press handler, so the
        // press merely stores its point and the controller stays in a state that follows the
        // mouse.
        C()->Force(State::RectangleTracking);
        bench.Press(mid);
        bench.Move(c.at);
        ASSERT_TRUE(C()->TimerSet());
        const RECT before = bench.Viewport().GetVisibleRect();
        // Recomputed from the logical press point, which stays fixed on the paper while the view
        // scrolls. With a scroll of 10 to the right, a press at device x 300 must be at 290
        // afterwards.
        const POINT press = bench.ToDevice(C()->PressLogical().x, C()->PressLogical().y);
        // The move before the tick may already have left an offset, so the checks compare the
        // change and not the value itself.
        const int dx0 = C()->MoveDx(), dy0 = C()->MoveDy();
        C()->calls.clear();
        // Calling the tick by hand with the timer's id gives exactly one step, without waiting for
        // the real timer.
        C()->OnTimer(1001);
        const RECT after = bench.Viewport().GetVisibleRect();
        EXPECT_EQ(c.dx, after.left - before.left);
        EXPECT_EQ(c.dy, after.top - before.top);
        EXPECT_EQ(c.dx, C()->MoveDx() - dx0);
        EXPECT_EQ(c.dy, C()->MoveDy() - dy0);
        EXPECT_EQ(press.x - c.dx, C()->PressDevice().x);
        EXPECT_EQ(press.y - c.dy, C()->PressDevice().y);
        EXPECT_EQ((std::vector<std::string>{"HideFeedback", "ShowFeedback"}), C()->calls);
        bench.Release(c.at);
        EXPECT_FALSE(C()->TimerSet()) << "the release stops it";
    }
}

TEST_F(ControllerCore, AutoScrollRunsOnlyNearTheEdgeInsideTheDrawingAreaOfAFollowingState)
{
    const RECT area = Area();
    const POINT nearRight = {area.right - 5, (area.top + area.bottom) / 2};
    struct {
        const char* name;
        State state;
        POINT at;
        BOOL timer;
    } cases[] = {
        {"rubber band near the edge", State::RectangleTracking, nearRight, TRUE},
        {"rubber band in the middle", State::RectangleTracking, Inside(), FALSE},
        {"rubber band over the ruler", State::RectangleTracking, {area.left / 2, nearRight.y}, FALSE},
        {"select state near the edge", State::SelectReady, nearRight, FALSE},
        {"rotation near the edge", State::Rotating, nearRight, FALSE},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first gets the timer running near the edge. The FALSE cases then show that the
        // second move stops it, not just that it was never started.
        C()->Force(State::RectangleTracking);
        bench.Move(nearRight);
        ASSERT_TRUE(C()->TimerSet());
        C()->Force(c.state);
        // The capture lets a move over the ruler reach the controller.
        C()->BeginCapture();
        bench.Move(c.at);
        C()->EndCapture();
        EXPECT_EQ(c.timer, C()->TimerSet());
    }

    // A tick with the mouse away from the edges moves nothing; another
    // timer's tick goes on to the view.
    C()->Force(State::RectangleTracking);
    bench.Move(Inside());
    const RECT before = bench.Viewport().GetVisibleRect();
    C()->calls.clear();
    C()->OnTimer(1001);
    LRESULT lResult = 0;
    // 7 is not the auto-scroll timer's id of 1001, so the controller leaves the message unhandled.
    EXPECT_FALSE(C()->OnWndMsg(WM_TIMER, 7, 0, &lResult));
    const RECT after = bench.Viewport().GetVisibleRect();
    EXPECT_TRUE(::EqualRect(&before, &after));
    // An idle tick does not even hide and show the feedback.
    EXPECT_TRUE(C()->calls.empty());
}

TEST_F(ControllerCore, ATickInsideAnotherTickDoesNothing)
{
    const RECT area = Area();
    C()->Force(State::RectangleTracking);
    bench.Move(POINT{area.right - 5, (area.top + area.bottom) / 2});
    // The controller points at itself, so the ShowFeedback of the outer tick calls OnTimer on the
    // same object. A scroll of 10 and a single pair of feedback calls show that the inner tick did
    // nothing.
    C()->pReenter = C();
    const RECT before = bench.Viewport().GetVisibleRect();
    C()->calls.clear();
    C()->OnTimer(1001);
    C()->pReenter = nullptr;
    EXPECT_EQ(10, bench.Viewport().GetVisibleRect().left - before.left);
    EXPECT_EQ((std::vector<std::string>{"HideFeedback", "ShowFeedback"}), C()->calls);
}

TEST_F(ControllerCore, ATickThatThrowsLetsTheNextTickRun)
{
    const RECT area = Area();
    C()->Force(State::RectangleTracking);
    bench.Move(POINT{area.right - 5, (area.top + area.bottom) / 2});
    C()->bThrowOnShow = true;
    EXPECT_THROW(C()->OnTimer(1001), int);
    // Read after the throwing tick, so whatever that tick scrolled is left out. If the mark that
    // refuses nested ticks survived the exception, the next tick would be refused and the
    // difference would be 0 instead of 10.
    const RECT before = bench.Viewport().GetVisibleRect();
    C()->calls.clear();
    C()->OnTimer(1001);
    EXPECT_EQ(10, bench.Viewport().GetVisibleRect().left - before.left);
    EXPECT_EQ((std::vector<std::string>{"HideFeedback", "ShowFeedback"}), C()->calls);
}

TEST_F(ControllerCore, ConstraintsSquareTheRectangleAndAlignTheSegment)
{
    // The longer side sets the square and each axis keeps its own sign. From 10, 10 the point -20,
    // 50 is -30 and 40 away, so the side is 40 and the corner -30, 50; the segment goes vertical
    // to 10, 50. A distance of 0 counts as positive: 10, -30 gives 50, -30.
    struct {
        POINT point;
        POINT square;
        POINT axis;
    } cases[] = {
        {{30, 14}, {30, 30}, {30, 10}},    {{-20, 50}, {-30, 50}, {10, 50}}, {{-5, -25}, {-25, -25}, {10, -25}},
        {{10, 10}, {10, 10}, {10, 10}},    {{40, 40}, {40, 40}, {10, 40}}, // a tie goes vertical
        {{10, -30}, {50, -30}, {10, -30}},
    };
    const POINT base = {10, 10};
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        // Both functions change the point they are given, so each starts from a fresh copy.
        POINT square = c.point;
        C()->ConstrainToSquare(&base, &square);
        EXPECT_EQ(c.square.x, square.x);
        EXPECT_EQ(c.square.y, square.y);
        POINT axis = c.point;
        C()->ConstrainToAxis(&base, &axis);
        EXPECT_EQ(c.axis.x, axis.x);
        EXPECT_EQ(c.axis.y, axis.y);
    }
}

// The page is 600 x 400 from the origin.
TEST_F(ControllerCore, KeepComponentInPageMovesItBackIntoThePage)
{
    // The size is kept and only the position changes. The rectangle from 550 to 650 is 100 wide,
    // so its left edge goes to 600 - 100 = 500, and its top of -20 goes to 0. The axes are treated
    // separately: a width of 700 puts the left edge at 0 while the top stays at 10.
    struct {
        RECT rect;
        POINT topLeft;
    } cases[] = {
        {{40, 40, 140, 100}, {40, 40}},     {{-30, 50, 70, 90}, {0, 50}},     {{550, -20, 650, 30}, {500, 0}},
        {{560, 380, 620, 450}, {540, 330}}, {{100, 10, 800, 60}, {0, 10}},
        // Larger than the page: from its top-left corner, not off it.
        {{300, 200, 1300, 900}, {0, 0}}, {{-500, -300, 500, 700}, {0, 0}},
    };
    for (auto& c : cases) {
        CRectangleComponent* pRect = CFixtureDiagram::NewRectangle(c.rect);
        C()->KeepComponentInPage(pRect);
        POINT topLeft;
        pRect->GetAnchorPoint(&topLeft, 0);
        EXPECT_EQ(c.topLeft.x, topLeft.x) << c.rect.left;
        EXPECT_EQ(c.topLeft.y, topLeft.y) << c.rect.top;
        // The test holds its own reference to the component, which is in no diagram, and has to
        // give it back in each round.
        pRect->Release();
    }
}

TEST_F(ControllerCore, SnapComponentToGridPutsTheAnchorOnTheNearestGridPoint)
{
    CRectangleComponent* pRect = CFixtureDiagram::NewRectangle(RECT{41, 43, 141, 103});
    // The same component runs through all three anchors, so the second and third rounds start from
    // where the round before left it.
    for (int nAnchor : {0, 4, 8}) {
        SCOPED_TRACE(nAnchor);
        C()->SnapComponentToGrid(pRect, nAnchor);
        POINT anchor;
        pRect->GetLogicalAnchorPoint(&anchor, nAnchor);
        // Snapping a point that is already on the grid returns the same point, so equality shows
        // that the anchor landed on it.
        const POINT grid = bench.Viewport().SnapToGrid(anchor.x, anchor.y);
        EXPECT_EQ(grid.x, anchor.x);
        EXPECT_EQ(grid.y, anchor.y);
        RECT r;
        pRect->GetRect(&r);
        EXPECT_EQ(100, r.right - r.left) << "moved, not resized";
    }
    pRect->Release();
}

TEST_F(ControllerCore, NewComponentsGetTheCanvasDefaultsWhileTheyApply)
{
    CPropertyValueList& defaults = bench.Viewport().GetCanvasDefaults();
    // The list must not be empty, since its first entry is read next.
    ASSERT_GT(defaults.GetSize(), 0);
    const int nId = defaults[0]->GetId();
    for (BOOL bApply : {TRUE, FALSE}) {
        SCOPED_TRACE(bApply);
        CRectangleComponent* pRect = CFixtureDiagram::NewRectangle(RECT{0, 0, 10, 10});
        // The component may have the property from the start. With the defaults switched off its
        // presence must stay as it was, which is why the expectation below is bApply or bHadIt and
        // not bApply alone.
        const BOOL bHadIt = pRect->FindProperty(nId, FALSE) != nullptr;
        C()->SetApplyDefaults(bApply);
        C()->ApplyDefaultProperties(pRect);
        EXPECT_EQ(bApply || bHadIt, pRect->FindProperty(nId, FALSE) != nullptr);
        pRect->Release();
    }
}

// Without a factory every view makes the editing controller; a factory that
// answers NULL leaves the view without one. A factory belongs to its own
// viewport: a view made while another view has one still makes the editing
// controller.
TEST(ControllerCreation, EveryViewMakesTheEditingControllerUnlessItsFactoryDecides)
{
    {
        CControllerBench b;
        ASSERT_NE(nullptr, b.Controller());
        EXPECT_EQ(State::SelectReady, b.Controller()->GetState());
        EXPECT_EQ(12, b.Controller()->GetZoomLadderSize());
    }
    {
        CControllerBench b([](CDiagramViewport*) -> CViewportController* { return nullptr; });
        EXPECT_EQ(nullptr, b.Viewport().GetController());
        // Made while the first bench is still alive, so a factory kept in shared state would leave
        // this view without a controller too.
        CControllerBench other;
        EXPECT_NE(nullptr, other.Controller());
        // Checked again because creating the second view must not give the first one a controller
        // after the fact.
        EXPECT_EQ(nullptr, b.Viewport().GetController());
    }
}

} // namespace
