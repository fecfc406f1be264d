/*
 * Turns the host window's mouse, key and cursor messages into editing gestures. The current
 * ControllerState decides which handler a message reaches; a typical gesture goes from a Ready
 * state through Start to tracking and back. The press point, last mouse point, work list and
 * feedback live in m_gesture and are shared by the handlers, so a press is recorded before its
 * handler runs. CancelGesture is the common way out for Escape and a lost capture: it takes the
 * feedback and shared data down in a fixed order and then sets a Ready state again.
 */
#include "editing/DiagramController.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "document/DiagramModel.h"
#include "editing/ControllerTools.h"
#include "editing/DiagramDropTarget.h"
#include "editing/DiagramViewport.h"
#include "editing/FormatApplier.h"
#include "editing/PortFinder.h"
#include "editing/StatusReports.h"
#include "framework/Resource.h"
#include "model/Connection.h"
#include "model/Rounding.h"
#include "model/UnitScale.h"
#include "shapes/SymbolComponent.h"
#include "shapes/TextComponent.h"

namespace {

using State = ControllerState;

// The cursor resource of a tool's Ready state; 0 for the arrow of the
// select state.
UINT ReadyCursorId(ControllerState ready)
{
    // The argument must be a Ready state. A Start or tracking state falls to the default and gives
    // 0 even when its tool has a cursor of its own.
    UINT nId = 0;
    switch (ready) {
    case State::RotateReady:
        nId = 3015;
        break;
    case State::RectangleReady:
        nId = 3029;
        break;
    case State::TextReady:
        nId = 3016;
        break;
    case State::LineReady:
        nId = 3033;
        break;
    case State::PolylineReady:
        nId = 3035;
        break;
    case State::PolygonReady:
        nId = 3031;
        break;
    case State::PolycurveReady:
        nId = 3034;
        break;
    case State::ClosedCurveReady:
        nId = 3032;
        break;
    case State::EllipseReady:
        nId = 3030;
        break;
    case State::OleObjectReady:
        nId = 22471;
        break;
    case State::SymbolDrawReady:
        nId = 3019;
        break;
    case State::LinkReady:
        nId = 3027;
        break;
    case State::ZoomReady:
        nId = 3017;
        break;
    case State::PanReady:
        nId = 3013;
        break;
    default:
        break;
    }
    return nId;
}

// Sets the cursor when the mouse is over the viewport's drawing area in the
// host window; FALSE (nothing set) otherwise or without a cursor.
BOOL ApplyCursorOverArea(HCURSOR hCursor, CDiagramViewport* pViewport, CWnd* pHost)
{
    if (!hCursor || !pViewport || !pHost || !pHost->GetSafeHwnd())
        return FALSE;
    POINT pt;
    // GetCursorPos reports screen coordinates, while the drawing area is compared in the host's
    // client coordinates.
    if (!::GetCursorPos(&pt) || !::ScreenToClient(pHost->m_hWnd, &pt))
        return FALSE;
    RECT area;
    pViewport->GetRect(&area);
    // PtInRect counts the left and top edges as inside but not the right and bottom ones: with an
    // area from 20 to 500, x = 499 still gets the cursor and 500 does not.
    if (!::PtInRect(&area, pt))
        return FALSE;
    ::SetCursor(hCursor);
    return TRUE;
}

// The Shift and Ctrl keys as they are now, as mouse-message flags.
UINT KeyFlagsNow()
{
    UINT nFlags = 0;
    // GetKeyState sets the high bit of its SHORT while a key is down, which makes the value
    // negative. Mouse buttons are not reported here, so a handler run from a key event finds no
    // MK_LBUTTON in its flags even in the middle of a drag.
    if (::GetKeyState(VK_SHIFT) < 0)
        nFlags |= MK_SHIFT;
    if (::GetKeyState(VK_CONTROL) < 0)
        nFlags |= MK_CONTROL;
    return nFlags;
}

BOOL IsGestureState(State state)
{
    // The list names the states at rest, and whatever is missing from it counts as a running
    // gesture. A new Ready state has to be added here, or Escape would cancel it and ReadyStateOf
    // would send it back to the select or rotate tool.
    switch (state) {
    case State::SelectReady:
    case State::RotateReady:
    case State::RectangleReady:
    case State::TextReady:
    case State::LineReady:
    case State::PolylineReady:
    case State::PolygonReady:
    case State::PolycurveReady:
    case State::ClosedCurveReady:
    case State::EllipseReady:
    case State::ImageReady:
    case State::OleObjectReady:
    case State::SnapPointReady:
    case State::SymbolInsertReady:
    case State::SymbolDrawReady:
    case State::LinkReady:
    case State::LinkStart:
    case State::ZoomReady:
    case State::PanReady:
        return FALSE;
    default:
        return TRUE;
    }
}

// The states in which a mouse move near an edge of the drawing area keeps
// the view scrolling: those that draw feedback which follows the mouse.
BOOL ScrollsNearEdge(State state)
{
    // OnMouseMove scrolls when both the state a move arrives in and the state it leaves behind are
    // listed. MoveStart is absent, so the move that turns it into Moving does not scroll yet, but
    // the next one can.
    switch (state) {
    case State::SelectRectStart:
    case State::SelectRectTracking:
    case State::Moving:
    case State::Scaling:
    case State::ControlStart:
    case State::Controlling:
    case State::RectangleStart:
    case State::RectangleTracking:
    case State::TextStart:
    case State::TextTracking:
    case State::LineStart:
    case State::LineTracking:
    case State::PolylineStart:
    case State::PolylineTracking:
    case State::PolygonStart:
    case State::PolygonTracking:
    case State::PolycurveStart:
    case State::PolycurveTracking:
    case State::ClosedCurveStart:
    case State::ClosedCurveTracking:
    case State::EllipseStart:
    case State::EllipseTracking:
    case State::PortMoving:
    case State::SymbolDrawStart:
    case State::SymbolDrawing:
    case State::VertexMoveStart:
    case State::VertexMoving:
    case State::LinkReady:
    case State::LinkDrawing:
        return TRUE;
    default:
        return FALSE;
    }
}

// The Ready state a cancelled gesture returns to: the tool's own, or for
// the drags of the select and rotate tools the one the press came from.
State ReadyStateOf(State state, State pressedIn)
{
    switch (state) {
    case State::RotateStart:
    case State::Rotating:
        return State::RotateReady;
    case State::RectangleStart:
    case State::RectangleTracking:
        return State::RectangleReady;
    case State::TextStart:
    case State::TextTracking:
        return State::TextReady;
    case State::LineStart:
    case State::LineTracking:
        return State::LineReady;
    case State::PolylineStart:
    case State::PolylineTracking:
        return State::PolylineReady;
    case State::PolygonStart:
    case State::PolygonTracking:
        return State::PolygonReady;
    case State::PolycurveStart:
    case State::PolycurveTracking:
        return State::PolycurveReady;
    case State::ClosedCurveStart:
    case State::ClosedCurveTracking:
        return State::ClosedCurveReady;
    case State::EllipseStart:
    case State::EllipseTracking:
        return State::EllipseReady;
    case State::OleObjectStart:
    case State::OleObjectTracking:
        return State::OleObjectReady;
    case State::SymbolDrawStart:
    case State::SymbolDrawing:
        return State::SymbolDrawReady;
    case State::LinkDrawing:
        return State::LinkReady;
    case State::ZoomRectStart:
    case State::ZoomRectTracking:
        return State::ZoomReady;
    case State::PanStart:
    case State::Panning:
        return State::PanReady;
    default:
        // The selection rectangle and the move, scale, control, port and vertex drags end up here.
        // A drag in Moving returns to RotateReady if its press was made there, and to SelectReady
        // otherwise.
        return pressedIn == State::RotateReady ? State::RotateReady : State::SelectReady;
    }
}

RECT NormalizedRect(LONG x1, LONG y1, LONG x2, LONG y2)
{
    // The corners may come in either order: (50, 80) and (10, 20) give left 10, top 20, right 50,
    // bottom 80. ShiftIntoPage relies on sides sorted this way.
    return RECT{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// How far [lo, hi] must move to lie inside [pageLo, pageHi].
LONG ShiftIntoPage(LONG lo, LONG hi, LONG pageLo, LONG pageHi)
{
    // Back over the far edge first, then over the near one: what is larger
    // than the page starts at its near edge, where the user finds it.
    const LONG placed = std::max(pageLo, std::min(lo, pageHi - (hi - lo)));
    // On a page from 0 to 1000, a span of 950 to 1100 is placed at 850 and so shifts by -100. A
    // span of 200 to 1400 is wider than the page: the far edge alone would place it at -200, the
    // near edge raises that to 0, and the shift is -200.
    return placed - lo;
}

// The status bar's cursor position: the device point in the rulers' unit.
void ReportCursorPosition(CDiagramController& controller, CDiagramViewport* pViewport, POINT point)
{
    // Without a viewport or a unit scale nothing is sent, and the status bar is left as it was.
    CUnitScale* pScale = pViewport ? pViewport->GetUnitScale() : nullptr;
    if (!pScale)
        return;
    POINT logical = point;
    controller.DeviceToLogical(&logical, 1);
    const float counts[2] = {static_cast<float>(logical.x), static_cast<float>(logical.y)};
    float xy[2];
    // Each axis is converted on its own because LogicalToLength takes the axis index. The
    // CUnitValue is created in the rulers' unit beforehand, which tells the conversion what unit
    // the result is wanted in.
    for (int nAxis = 0; nAxis < 2; ++nAxis) {
        CUnitValue length(pScale->GetUnit());
        pScale->LogicalToLength(&counts[nAxis], &length, nAxis);
        xy[nAxis] = length.m_fValue;
    }
    SendStatusCursor(xy);
}

} // namespace

// Messages without an entry here are left to CViewportController. OnKeyDown, OnKeyUp and
// OnSetCursor call SetMsgHandled(FALSE) for the cases they do not take, so that default processing
// still gets those.
BEGIN_MESSAGE_MAP(CDiagramController, CViewportController)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_SETCURSOR()
ON_WM_TIMER()
ON_WM_CONTEXTMENU()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDiagramController::CDiagramController(CDiagramViewport* pViewport)
    : m_pViewport(pViewport), m_zoomLadder{10, 25, 50, 75, 100, 125, 150, 200, 300, 400, 500, 750},
      m_pFormatApplier(std::make_unique<CFormatApplier>(*this)), m_pTools(std::make_unique<CControllerTools>(*this))
{
    // The selection is given the address of a member, so this call must stay paired with
    // RemoveHolder in the destructor.
    m_selection.AddHolder(&m_selectionHolder);
}

CDiagramController::~CDiagramController()
{
    // A controller that goes while it holds the mouse must not leave the
    // process-wide owner pointing at freed memory, nor its timer running.
    if (GetCaptureOwner() == this)
        EndCapture();
    StopAutoScroll();
    m_clipboard.DeleteDropTarget();
    // The holder is taken off while the members it works on still exist; they are destroyed after
    // this body has run.
    m_selection.RemoveHolder(&m_selectionHolder);
    // The viewport is being destroyed around its controller: the copies go
    // without drawing anything.
    m_pViewport = nullptr;
    ClearTrackingCopies();
}

// The object comes from a plain new and is not recorded here, so the caller has to see to its
// deletion.
CViewportController* CreateDiagramController(CDiagramViewport* pViewport) { return new CDiagramController(pViewport); }

// A null pViewport keeps the viewport given to the constructor. The attach fails when the base
// class refuses it; neither the clipboard registration nor the scanner can make it fail.
BOOL CDiagramController::AttachTo(CWnd* pHost, CDiagramViewport* pViewport)
{
    if (!CViewportController::AttachTo(pHost, pViewport))
        return FALSE;
    if (pViewport)
        m_pViewport = pViewport;
    // The private clipboard format, and the drop target where OLE runs; a
    // view that cannot exchange diagrams still edits.
    RegisterClipboardFormat();
    // The scanner's source manager learns the window whose messages it may
    // see; a machine without one simply has no scanner.
    if (m_pHostWnd && m_pHostWnd->GetSafeHwnd())
        m_scanner.Open(m_pHostWnd->GetSafeHwnd());
    return TRUE;
}

BOOL CDiagramController::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // While a scanner's source is enabled it sees every message of the
    // window first; the messages that were its own go no further.
    if (m_scanner.IsSourceEnabled() && m_pHostWnd) {
        // The handler receives separate parameters, while the scanner session wants a whole MSG.
        // It is rebuilt from them and from the time and position that Windows keeps for the
        // message last retrieved.
        MSG msg = {m_pHostWnd->GetSafeHwnd(), message, wParam, lParam, static_cast<DWORD>(::GetMessageTime()), {0, 0}};
        const DWORD pos = ::GetMessagePos();
        // GetMessagePos packs two signed 16-bit coordinates, which are negative on a monitor left
        // of or above the primary one. The cast to short keeps the sign: a low word of 0xFFF6 is
        // -10, not 65526.
        msg.pt.x = static_cast<short>(LOWORD(pos));
        msg.pt.y = static_cast<short>(HIWORD(pos));
        if (m_scanner.ProcessMessage(msg)) {
            // A caller may pass no result pointer, so it is tested before the answer is stored.
            if (pResult)
                *pResult = 0;
            return TRUE;
        }
    }
    // Losing the mouse in the middle of a gesture (another window took it,
    // a menu or a dialog opened) ends the gesture as Escape would. The
    // controller's own EndCapture gives up ownership before it releases,
    // so it never cancels itself here.
    if ((message == WM_CAPTURECHANGED || message == WM_CANCELMODE) && GetCaptureOwner() == this) {
        // In WM_CAPTURECHANGED lParam is the window that gains the capture. If that is the host
        // itself, the mouse has not gone elsewhere and the gesture continues. WM_CANCELMODE names
        // no window, so it cancels without this comparison.
        const HWND hHost = m_pHostWnd ? m_pHostWnd->GetSafeHwnd() : nullptr;
        if (message == WM_CANCELMODE || reinterpret_cast<HWND>(lParam) != hHost)
            CancelGesture();
        // FALSE reports the message as not handled, so default processing still follows after the
        // gesture has been cancelled.
        return FALSE;
    }
    return CViewportController::OnWndMsg(message, wParam, lParam, pResult);
}

// The gesture ports outlive a state change while the new state is a connector or port-drag state.
// Cancelling LinkDrawing leads to LinkReady and keeps them for the next connector, whereas
// cancelling PortMoving leads to the select or rotate tool and drops them. The status report goes
// out even when the state is set to the value it already had.
void CDiagramController::SetState(ControllerState state)
{
    m_state = state;
    if (state != State::LinkReady && state != State::LinkDrawing && state != State::PortMoveStart &&
        state != State::PortMoving)
        m_pTools->ports.m_pGesturePorts.reset();
    SendStatusState(static_cast<int>(state));
}

void CDiagramController::SetToolCursor(UINT nId)
{
    // LoadCursor returns a shared cursor that needs no destroying, so the previous handle can
    // simply be overwritten. If the resource cannot be loaded the handle is null, and OnSetCursor
    // then leaves the cursor to default processing.
    m_hToolCursor = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nId));
    // Applying it now changes the pointer without waiting for a mouse move. When the mouse is
    // outside the drawing area, the stored handle takes effect at a later WM_SETCURSOR.
    ApplyCursorOverArea(m_hToolCursor, m_pViewport, m_pHostWnd);
}

void CDiagramController::SetSystemCursor(LPCSTR pszId)
{
    // A null instance makes LoadCursor look among the system cursors, such as IDC_ARROW, instead
    // of the program's resources.
    m_hToolCursor = ::LoadCursorA(nullptr, pszId);
    ApplyCursorOverArea(m_hToolCursor, m_pViewport, m_pHostWnd);
}

void CDiagramController::DeviceToLogical(POINT* pPoints, int nCount)
{
    // The points are converted in place. Without a viewport, or with a count of zero, they keep
    // the values they came with.
    if (m_pViewport && nCount > 0)
        m_pViewport->DPtoLP(pPoints, nCount);
}

void CDiagramController::LogicalToDevice(POINT* pPoints, int nCount)
{
    if (m_pViewport && nCount > 0)
        m_pViewport->LPtoDP(pPoints, nCount);
}

// Ends the running gesture without applying it and returns to the tool it belongs to. In a Ready
// state there is nothing to undo and the call does nothing, so it can be made again after a
// cancel.
void CDiagramController::CancelGesture()
{
    if (!IsGestureState(m_state))
        return;
    // The state to return to is worked out first, while m_state still names the gesture.
    const State ready = ReadyStateOf(m_state, m_gesture.m_readyBeforePress);
    StopAutoScroll();
    // The feedback goes off the screen while the trackers and points that describe it are still
    // filled; they are emptied further down.
    HideFeedback();
    if (m_pViewport)
        m_pViewport->EraseFeedback(&m_gesture.m_trackers);
    EndCapture();
    // The tools first: a dragged connector end takes its connection back
    // from the work list before that is emptied.
    m_pTools->Cancel();
    ClearTrackingCopies();
    m_gesture.m_workList.RemoveAll();
    m_gesture.m_points.clear();
    m_pTools->ports.m_pPortUnderDrag = nullptr;
    // The move offset is kept in m_gesture between mouse moves, so a leftover value would carry
    // over into the next drag.
    m_gesture.m_nMoveDx = m_gesture.m_nMoveDy = 0;
    if (m_pViewport)
        m_pViewport->ShowRectSize(RECT{0, 0, 0, 0});
    // SetState can drop the gesture ports, so it has to follow the tools' Cancel, which runs with
    // the ports still in place.
    SetState(ready);
    if (const UINT nId = ReadyCursorId(ready))
        SetToolCursor(nId);
    else
        SetSystemCursor(IDC_ARROW);
}

void CDiagramController::ConstrainToSquare(const POINT* pBase, POINT* pPoint)
{
    // Without a base the press point is used. That one is in device units, so pPoint must be in
    // device units as well.
    const POINT base = pBase ? *pBase : m_gesture.m_ptPressDevice;
    const int dx = pPoint->x - base.x;
    const int dy = pPoint->y - base.y;
    // The longer distance sets the side, and each axis keeps its own direction. From base (10, 10)
    // the point (40, -10) has distances 30 and -20 and becomes (40, -20). A distance of zero
    // counts as positive, so (10, 50) becomes (50, 50).
    const int side = std::max(std::abs(dx), std::abs(dy));
    pPoint->x = base.x + (dx < 0 ? -side : side);
    pPoint->y = base.y + (dy < 0 ? -side : side);
}

void CDiagramController::ConstrainToAxis(const POINT* pBase, POINT* pPoint)
{
    // The axis with the larger distance stays free and the other is pinned to the base, which must
    // not be null here. From (100, 100) the point (105, 88) becomes (100, 88). Equal distances
    // give a vertical line.
    if (std::abs(pPoint->y - pBase->y) >= std::abs(pPoint->x - pBase->x))
        pPoint->x = pBase->x;
    else
        pPoint->y = pBase->y;
}

void CDiagramController::SnapComponentToGrid(CComponent* pComponent, int nAnchor)
{
    if (!pComponent || !m_pViewport)
        return;
    float fx = 0.0f, fy = 0.0f;
    pComponent->GetLogicalAnchorPointF(nAnchor, &fx, &fy);
    // The anchor is rounded to whole units first because SnapToGrid takes integer coordinates.
    const POINT anchor = {RoundHalfAwayFromZero(fx), RoundHalfAwayFromZero(fy)};
    const POINT snapped = m_pViewport->SnapToGrid(anchor.x, anchor.y);
    // The whole component shifts by the anchor's distance to its grid point: an anchor at (103,
    // 98) that snaps to (100, 100) moves it by (-3, 2). One already on the grid is not touched.
    if (snapped.x != anchor.x || snapped.y != anchor.y)
        pComponent->Translate(snapped.x - anchor.x, snapped.y - anchor.y);
}

void CDiagramController::KeepComponentInPage(CComponent* pComponent)
{
    CDiagramModel* pModel = GetModel();
    if (!pComponent || !pModel)
        return;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    pComponent->GetAnchorPointF(0, &x0, &y0);
    pComponent->GetAnchorPointF(4, &x1, &y1);
    // Anchors 0 and 4 serve as two opposite corners. Sorting them means that it does not matter
    // which one lies further left or up, and the page rectangle gets the same treatment below.
    const RECT r = NormalizedRect(RoundHalfAwayFromZero(x0), RoundHalfAwayFromZero(y0), RoundHalfAwayFromZero(x1),
                                  RoundHalfAwayFromZero(y1));
    const RECT page0 = pModel->GetPageRect();
    const RECT page = NormalizedRect(page0.left, page0.top, page0.right, page0.bottom);
    const LONG dx = ShiftIntoPage(r.left, r.right, page.left, page.right);
    const LONG dy = ShiftIntoPage(r.top, r.bottom, page.top, page.bottom);
    // A component that already fits gives two zero shifts and is left alone. The axes are
    // independent, so one that sticks out on the right moves horizontally and keeps its height on
    // the page.
    if (dx != 0 || dy != 0)
        pComponent->Translate(dx, dy);
}

void CDiagramController::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The press is kept in device and in logical units before the dispatch, since the handlers
    // read it from m_gesture later in the gesture, after the mouse has moved on.
    m_gesture.m_ptPressDevice = point;
    m_gesture.m_ptPressLogical = point;
    DeviceToLogical(&m_gesture.m_ptPressLogical, 1);
    m_gesture.m_bPressedOnSelected = FALSE;
    // Recorded for the select and rotate tools alone, because ReadyStateOf consults it for their
    // drags. A press with another tool leaves the older value in place.
    if (m_state == State::SelectReady || m_state == State::RotateReady)
        m_gesture.m_readyBeforePress = m_state;
    switch (m_state) {
    case State::SelectReady:
    case State::RotateReady:
        // The last argument tells the shared handler which button was pressed: 1 for the left, 2
        // for the right one that OnRButtonDown passes.
        OnSelectButtonDown(nFlags, point, 1);
        break;
    case State::RectangleReady:
        OnRectangleReadyLButtonDown(nFlags, point);
        break;
    case State::TextReady:
        OnTextReadyLButtonDown(nFlags, point);
        break;
    case State::LineReady:
        OnLineReadyLButtonDown(nFlags, point);
        break;
    case State::PolylineReady:
    case State::PolygonReady:
    case State::PolycurveReady:
    case State::ClosedCurveReady:
        OnPolyReadyLButtonDown(nFlags, point);
        break;
    case State::PolylineTracking:
    case State::PolygonTracking:
    case State::PolycurveTracking:
    case State::ClosedCurveTracking:
        OnPolyTrackingLButtonDown(nFlags, point);
        break;
    case State::EllipseReady:
        OnEllipseReadyLButtonDown(nFlags, point);
        break;
    case State::OleObjectReady:
        OnOleObjectReadyLButtonDown(nFlags, point);
        break;
    case State::SymbolDrawReady:
        OnSymbolDrawReadyLButtonDown(nFlags, point);
        break;
    case State::LinkReady:
        OnLinkReadyLButtonDown(nFlags, point);
        break;
    case State::LinkDrawing:
        OnLinkDrawingLButtonDown(nFlags, point);
        break;
    case State::ZoomReady:
        OnZoomReadyLButtonDown(nFlags, point);
        break;
    case State::PanReady:
        OnPanReadyLButtonDown(nFlags, point);
        break;
    // ImageReady, SymbolInsertReady and SnapPointReady ignore the press; they act when the button
    // is released.
    default:
        break;
    }
}

void CDiagramController::OnMouseMove(UINT nFlags, CPoint point)
{
    ReportCursorPosition(*this, m_pViewport, point);
    // OnKeyDown and OnKeyUp replay this point when Shift or Ctrl changes while the mouse stands
    // still.
    m_gesture.m_ptLastMouse = point;
    // Handlers may change m_state, so the dispatch and the scroll test below use the state in
    // which the move arrived.
    const State state = m_state;
    // A Start state's handler may enter its tracking state; the tracking
    // handler then runs for the same move, so that the first move already
    // shows the feedback.
    auto thenIn = [&](State next, void (CDiagramController::*pfnNext)(UINT, POINT)) {
        // The check skips the tracking handler when the Start handler stayed where it was or ended
        // the gesture.
        if (m_state == next)
            (this->*pfnNext)(nFlags, point);
    };
    switch (state) {
    case State::SelectReady:
    case State::RotateReady:
        OnSelectMouseMove(nFlags, point);
        break;
    case State::SelectRectStart:
        OnSelectRectStartMouseMove(nFlags, point);
        thenIn(State::SelectRectTracking, &CDiagramController::OnSelectRectTrackingMouseMove);
        break;
    case State::SelectRectTracking:
        OnSelectRectTrackingMouseMove(nFlags, point);
        break;
    case State::RotateStart:
        OnRotateStartMouseMove(nFlags, point);
        break;
    case State::Rotating:
        OnRotatingMouseMove(nFlags, point);
        break;
    case State::MoveStart:
        OnMoveStartMouseMove(nFlags, point);
        break;
    case State::Moving:
        OnMovingMouseMove(nFlags, point);
        break;
    case State::ScaleStart:
        OnScaleStartMouseMove(nFlags, point);
        break;
    case State::Scaling:
        OnScalingMouseMove(nFlags, point);
        break;
    case State::ControlStart:
        OnControlStartMouseMove(nFlags, point);
        break;
    case State::Controlling:
        OnControllingMouseMove(nFlags, point);
        break;
    case State::RectangleStart:
        OnRectangleStartMouseMove(nFlags, point);
        thenIn(State::RectangleTracking, &CDiagramController::OnRubberRectMouseMove);
        break;
    case State::RectangleTracking:
    case State::TextTracking:
    case State::OleObjectTracking:
        OnRubberRectMouseMove(nFlags, point);
        break;
    case State::TextStart:
        OnTextStartMouseMove(nFlags, point);
        thenIn(State::TextTracking, &CDiagramController::OnRubberRectMouseMove);
        break;
    case State::LineStart:
        OnLineStartMouseMove(nFlags, point);
        thenIn(State::LineTracking, &CDiagramController::OnLineTrackingMouseMove);
        break;
    case State::LineTracking:
        OnLineTrackingMouseMove(nFlags, point);
        break;
    case State::PolylineStart:
    case State::PolygonStart:
    case State::PolycurveStart:
    case State::ClosedCurveStart:
        // The tracking state is found by adding one to the start state: PolylineStart 22 gives 23
        // and ClosedCurveStart 31 gives 32. These pairs must therefore stay next to each other in
        // ControllerState.
        OnPolyStartMouseMove(nFlags, point);
        // Each tool's tracking state follows its start state.
        thenIn(static_cast<State>(static_cast<int>(state) + 1), &CDiagramController::OnPolyTrackingMouseMove);
        break;
    case State::PolylineTracking:
    case State::PolygonTracking:
    case State::PolycurveTracking:
    case State::ClosedCurveTracking:
        OnPolyTrackingMouseMove(nFlags, point);
        break;
    case State::EllipseStart:
        OnEllipseStartMouseMove(nFlags, point);
        thenIn(State::EllipseTracking, &CDiagramController::OnEllipseTrackingMouseMove);
        break;
    case State::EllipseTracking:
        OnEllipseTrackingMouseMove(nFlags, point);
        break;
    case State::OleObjectStart:
        OnOleObjectStartMouseMove(nFlags, point);
        thenIn(State::OleObjectTracking, &CDiagramController::OnRubberRectMouseMove);
        break;
    case State::SnapPointReady:
        OnSnapPointReadyMouseMove(nFlags, point);
        break;
    case State::PortMoveStart:
        OnPortMoveStartMouseMove(nFlags, point);
        break;
    case State::PortMoving:
        OnPortMovingMouseMove(nFlags, point);
        break;
    case State::SymbolDrawStart:
        OnSymbolDrawStartMouseMove(nFlags, point);
        thenIn(State::SymbolDrawing, &CDiagramController::OnSymbolDrawingMouseMove);
        break;
    case State::SymbolDrawing:
        OnSymbolDrawingMouseMove(nFlags, point);
        break;
    case State::VertexMoveStart:
        OnVertexMoveStartMouseMove(nFlags, point);
        break;
    case State::VertexMoving:
        OnVertexMovingMouseMove(nFlags, point);
        break;
    case State::LinkReady:
    case State::LinkDrawing:
        OnLinkMouseMove(nFlags, point);
        break;
    case State::ZoomRectStart:
        OnZoomRectStartMouseMove(nFlags, point);
        thenIn(State::ZoomRectTracking, &CDiagramController::OnZoomRectTrackingMouseMove);
        break;
    case State::ZoomRectTracking:
        OnZoomRectTrackingMouseMove(nFlags, point);
        break;
    case State::PanStart:
    case State::Panning:
        OnPanningMouseMove(nFlags, point);
        break;
    default:
        break;
    }
    // Only a gesture that is still running keeps the view scrolling.
    if (ScrollsNearEdge(state) && ScrollsNearEdge(m_state) && IsNearEdge(point))
        StartAutoScroll();
    else
        StopAutoScroll();
}

void CDiagramController::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Scrolling stops before the dispatch, so the view does not go on moving while the handler
    // finishes the gesture.
    StopAutoScroll();
    switch (m_state) {
    case State::SelectRectStart:
    case State::RotateStart:
    case State::MoveStart:
    case State::ScaleStart:
    case State::ControlStart:
    case State::VertexMoveStart:
        // The button came up before a drag began, so these states share one handler that treats
        // the press as a click.
        OnReleaseBeforeDrag(nFlags, point);
        break;
    case State::SelectRectTracking:
        OnSelectRectTrackingLButtonUp(nFlags, point);
        break;
    case State::Rotating:
        OnRotatingLButtonUp(nFlags, point);
        break;
    case State::Moving:
        OnMovingLButtonUp(nFlags, point);
        break;
    case State::Scaling:
        OnScalingLButtonUp(nFlags, point);
        break;
    case State::Controlling:
        OnControllingLButtonUp(nFlags, point);
        break;
    case State::RectangleStart:
        OnRectangleStartLButtonUp(nFlags, point);
        break;
    case State::RectangleTracking:
        OnRectangleTrackingLButtonUp(nFlags, point);
        break;
    case State::TextStart:
        OnTextStartLButtonUp(nFlags, point);
        break;
    case State::TextTracking:
        OnTextTrackingLButtonUp(nFlags, point);
        break;
    case State::LineStart:
        OnLineStartLButtonUp(nFlags, point);
        break;
    case State::LineTracking:
        OnLineTrackingLButtonUp(nFlags, point);
        break;
    case State::EllipseStart:
        OnEllipseStartLButtonUp(nFlags, point);
        break;
    case State::EllipseTracking:
        OnEllipseTrackingLButtonUp(nFlags, point);
        break;
    case State::ImageReady:
        OnImageReadyLButtonUp(nFlags, point);
        break;
    case State::OleObjectStart:
        OnOleObjectStartLButtonUp(nFlags, point);
        break;
    case State::OleObjectTracking:
        OnOleObjectTrackingLButtonUp(nFlags, point);
        break;
    case State::SnapPointReady:
        OnSnapPointReadyLButtonUp(nFlags, point);
        break;
    case State::PortMoveStart:
        OnPortMoveStartLButtonUp(nFlags, point);
        break;
    case State::PortMoving:
        OnPortMovingLButtonUp(nFlags, point);
        break;
    case State::SymbolInsertReady:
        OnSymbolInsertReadyLButtonUp(nFlags, point);
        break;
    case State::SymbolDrawStart:
        EndSymbolPlacement(nFlags, point);
        break;
    case State::SymbolDrawing:
        OnSymbolDrawingLButtonUp(nFlags, point);
        break;
    case State::VertexMoving:
        OnVertexMovingLButtonUp(nFlags, point);
        break;
    case State::ZoomRectStart:
        OnZoomRectStartLButtonUp(nFlags, point);
        break;
    case State::ZoomRectTracking:
        OnZoomRectTrackingLButtonUp(nFlags, point);
        break;
    case State::PanStart:
    case State::Panning:
        OnPanningLButtonUp(nFlags, point);
        break;
    // The polyline family and LinkDrawing have no case here, because their gestures span several
    // clicks and a release does not end them.
    default:
        break;
    }
}

void CDiagramController::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    IDiagramModel* pDiagram = GetModel();
    // A double click arrives in place of the second button press, so OnLButtonDown does not run
    // for it and m_gesture still holds the press point of the first click.
    if (!pDiagram || !pDiagram->IsEditMode())
        return;
    switch (m_state) {
    case State::SelectReady:
        OnSelectReadyLButtonDblClk(nFlags, point);
        break;
    case State::PolylineTracking:
    case State::PolygonTracking:
    case State::PolycurveTracking:
    case State::ClosedCurveTracking:
        OnPolyTrackingLButtonDblClk(nFlags, point);
        break;
    case State::LinkDrawing:
        OnLinkDrawingLButtonDblClk(nFlags, point);
        break;
    default:
        break;
    }
}

void CDiagramController::OnRButtonDown(UINT nFlags, CPoint point)
{
    // With other tools a right press does nothing, which leaves the recorded press point of a
    // running gesture intact; those tools react to the release in OnRButtonUp.
    if (m_state != State::SelectReady && m_state != State::RotateReady)
        return;
    m_gesture.m_ptPressDevice = point;
    m_gesture.m_ptPressLogical = point;
    DeviceToLogical(&m_gesture.m_ptPressLogical, 1);
    m_gesture.m_bPressedOnSelected = FALSE;
    m_gesture.m_readyBeforePress = m_state;
    OnSelectButtonDown(nFlags, point, 2);
}

void CDiagramController::OnRButtonUp(UINT nFlags, CPoint point)
{
    switch (m_state) {
    case State::SelectReady:
    case State::RotateReady:
        // Default processing would turn the release into WM_CONTEXTMENU, but this handler takes
        // the message, so it is sent from here. That message expects screen coordinates, hence the
        // conversion.
        if (m_pHostWnd && m_pHostWnd->GetSafeHwnd()) {
            POINT screen = point;
            ::ClientToScreen(m_pHostWnd->m_hWnd, &screen);
            ::SendMessageA(m_pHostWnd->m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_pHostWnd->m_hWnd),
                           MAKELPARAM(screen.x, screen.y));
        }
        break;
    case State::PolylineTracking:
    case State::PolygonTracking:
    case State::PolycurveTracking:
    case State::ClosedCurveTracking:
        OnPolyTrackingRButtonUp(nFlags, point);
        break;
    case State::ImageReady:
    case State::SymbolInsertReady:
    case State::SymbolDrawReady:
    case State::SymbolDrawing:
        EndSymbolPlacement(nFlags, point);
        break;
    case State::SnapPointReady:
        OnOleObjectStartLButtonUp(nFlags, point);
        break;
    case State::LinkReady:
        // No connector has been started in this state, so leftover points are dropped before the
        // handler shared with LinkDrawing runs. In LinkDrawing they belong to the connector being
        // drawn and are kept.
        m_gesture.m_points.clear();
        OnLinkRButtonUp(nFlags, point);
        break;
    case State::LinkDrawing:
        OnLinkRButtonUp(nFlags, point);
        break;
    case State::ZoomReady:
        OnZoomReadyRButtonUp(nFlags, point);
        break;
    default:
        break;
    }
}

void CDiagramController::OnKeyDown(UINT nChar, UINT nRepCnt, UINT)
{
    switch (nChar) {
    case VK_TAB:
        // Tab is consumed without any action, as the handled flag is left alone.
        break;
    // The tools read Shift and Ctrl from the mouse flags, so a change of either key replays the
    // last mouse position and the feedback follows without a mouse move.
    case VK_SHIFT:
    case VK_CONTROL:
        if (nRepCnt == 1)
            OnMouseMove(KeyFlagsNow(), CPoint(m_gesture.m_ptLastMouse));
        break;
    case VK_ESCAPE:
        // With no gesture running, Escape is passed on as unhandled and the current tool stays
        // selected.
        if (IsGestureState(m_state))
            CancelGesture();
        else
            SetMsgHandled(FALSE);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        if (m_pViewport) {
            if (nChar == VK_PRIOR)
                m_pViewport->ScrollPageBack(1);
            else
                m_pViewport->ScrollPageForward(1);
            // The view has moved by a page, so what was drawn for the old position has to be
            // painted again.
            m_pViewport->InvalidateAll(TRUE, FALSE);
        }
        break;
    default:
        SetMsgHandled(FALSE);
        break;
    }
}

void CDiagramController::OnKeyUp(UINT nChar, UINT nRepCnt, UINT)
{
    // Releasing the key replays the move as well, so the feedback returns to its unconstrained
    // form. Other keys are passed on.
    if ((nChar == VK_SHIFT || nChar == VK_CONTROL) && nRepCnt == 1)
        OnMouseMove(KeyFlagsNow(), CPoint(m_gesture.m_ptLastMouse));
    else
        SetMsgHandled(FALSE);
}

BOOL CDiagramController::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT)
{
    // The message starts out as unhandled so that both early returns leave the cursor to default
    // processing. It is marked as handled once the tool cursor has really been set.
    SetMsgHandled(FALSE);
    // Child windows of the host and its non-client parts, such as borders and scroll bars, keep
    // their own cursors.
    if (!pWnd || !m_pHostWnd || pWnd->GetSafeHwnd() != m_pHostWnd->GetSafeHwnd() || nHitTest != HTCLIENT)
        return FALSE;
    if (!ApplyCursorOverArea(m_hToolCursor, m_pViewport, m_pHostWnd))
        return FALSE;
    SetMsgHandled(TRUE);
    return TRUE;
}

void CDiagramController::ApplyDefaultProperties(CComponent* pComponent)
{
    // With m_bApplyDefaults off, or without a viewport, the component keeps the properties it was
    // built with.
    if (m_bApplyDefaults && m_pViewport && pComponent)
        m_pViewport->ApplyCanvasDefaults(pComponent);
}
