/*
 * Draws the temporary figures and outlines that follow the pointer during a drag. Rubber figures
 * are drawn with an inverting pen, so drawing the same figure again at the last point removes it;
 * HideFeedback and ShowFeedback rely on this, and must therefore be called in pairs. Drags of
 * existing components use outlines of private copies instead, which MakeTrackingCopies creates and
 * ClearTrackingCopies releases. The gesture state holds the points, copies and trackers that both
 * kinds share, and the controller's state selects which kind applies.
 */
#include "editing/DiagramController.h"

#include <algorithm>
#include <vector>

#include "document/DiagramModel.h"
#include "document/IDiagramModel.h"
#include "editing/ControllerTools.h"
#include "editing/DiagramRecords.h"
#include "editing/DiagramViewport.h"
#include "editing/ViewportDC.h"
#include "framework/Archive.h"
#include "framework/Exception.h"
#include "framework/MemFile.h"
#include "framework/Pen.h"
#include "framework/Rgn.h"

namespace {

using State = ControllerState;

// The rectangle of a rubber rectangle or ellipse: the far corner's pixels
// are part of the figure.
RECT FigureRect(POINT a, POINT b)
{
    // GDI leaves out the right and bottom edges of a rectangle, hence the added 1. A press at (10,
    // 20) dragged to (4, 50) gives left 4, top 20, right 11, bottom 51, whichever way the pointer
    // went.
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

enum class RubberFigure { Rectangle, Ellipse, Line, Polyline, Polygon, Curve };

// The common steps of every rubber drawer, then the figure.
void DrawRubberFigure(CDiagramController& controller, CDiagramViewport* pViewport, CGestureState& gesture,
                      RubberFigure figure, int x, int y, int nPenStyle)
{
    // Remembered even without a viewport, and in the unclamped device position, so that a later
    // redraw repeats the same calculation and hits the same pixels.
    gesture.m_ptLastRubber = POINT{x, y};
    if (!pViewport)
        return;
    IDiagramModel* pDiagram = controller.GetModel();
    // These figures start from the points collected so far; the other three are defined by the
    // press point and the pointer alone.
    const bool bOpenPath =
        figure == RubberFigure::Polyline || figure == RubberFigure::Polygon || figure == RubberFigure::Curve;

    // The pointer is clamped to the page in logical units and then converted back, so the figure
    // stops at the page edge even when the pointer goes beyond it.
    POINT end = {x, y};
    controller.DeviceToLogical(&end, 1);
    if (pDiagram) {
        pDiagram->ClampPointsToPage(&end, 1);
        // This changes the gesture's own last point, not a copy, so the clamped position is also
        // what later steps see.
        if (bOpenPath && !gesture.m_points.empty())
            pDiagram->ClampPointsToPage(&gesture.m_points.back(), 1);
    }
    if (!bOpenPath) {
        const RECT extent = {gesture.m_ptPressLogical.x, gesture.m_ptPressLogical.y, end.x, end.y};
        pViewport->ShowRectSize(extent);
    }
    controller.LogicalToDevice(&end, 1);
    pViewport->TrackRulerCursor(end.x, end.y);

    std::vector<POINT> path;
    if (bOpenPath) {
        // An empty list has to stop here: path[0] below would be out of range, and path.size() - 1
        // would wrap around.
        if (gesture.m_points.empty())
            return;
        // Converted as a copy, since the gesture's points must stay in logical units.
        path = gesture.m_points;
        controller.LogicalToDevice(path.data(), static_cast<int>(path.size()));
    }

    CViewportDC dc(pViewport, 0);
    const HDC hDC = dc.GetSafeHdc();
    const int nSaved = ::SaveDC(hDC);
    RECT area;
    pViewport->GetRect(&area);
    CRgn clip;
    clip.CreateRectRgnIndirect(&area);
    ::SelectClipRgn(hDC, static_cast<HRGN>(clip.GetSafeHandle()));
    CPen pen;
    // Black under R2_NOTXORPEN inverts the pixels beneath it, so a second identical drawing
    // restores them. Pen style and coordinates must match exactly between the two, or traces
    // remain.
    pen.CreatePen(nPenStyle, 0, RGB(0, 0, 0));
    ::SelectObject(hDC, pen);
    ::SetROP2(hDC, R2_NOTXORPEN);
    ::SelectObject(hDC, ::GetStockObject(NULL_BRUSH));

    switch (figure) {
    case RubberFigure::Rectangle: {
        const RECT r = FigureRect(gesture.m_ptPressDevice, end);
        ::Rectangle(hDC, r.left, r.top, r.right, r.bottom);
        break;
    }
    case RubberFigure::Ellipse: {
        const RECT r = FigureRect(gesture.m_ptPressDevice, end);
        ::Ellipse(hDC, r.left, r.top, r.right, r.bottom);
        break;
    }
    case RubberFigure::Line: {
        const POINT line[2] = {gesture.m_ptPressDevice, end};
        ::Polyline(hDC, line, 2);
        break;
    }
    case RubberFigure::Polyline:
    case RubberFigure::Polygon:
    case RubberFigure::Curve: {
        ::MoveToEx(hDC, path[0].x, path[0].y, nullptr);
        for (size_t i = 1; i < path.size(); ++i)
            ::LineTo(hDC, path[i].x, path[i].y);
        ::LineTo(hDC, end.x, end.y);
        // The closing edge needs at least two placed points. With only one, it would run back over
        // the segment just drawn and invert it away again.
        if (figure == RubberFigure::Polygon && path.size() > 1)
            ::LineTo(hDC, path[0].x, path[0].y);
        // The curve through the complete cubic segments of the list.
        const size_t nBezier = (path.size() - 1) / 3 * 3 + 1;
        // PolyBezier needs 3n + 1 points. Six points give 5 / 3 * 3 + 1 = 4, so the last two wait
        // for the next segment; three points give 1, and no curve is drawn yet.
        if (figure == RubberFigure::Curve && nBezier >= 4) {
            CPen dotted;
            dotted.CreatePen(PS_DOT, 0, RGB(0, 0, 0));
            ::SelectObject(hDC, dotted);
            ::PolyBezier(hDC, path.data(), static_cast<DWORD>(nBezier));
            ::SelectObject(hDC, pen);
        }
        break;
    }
    }
    // The DC lets go of the pen and region before they are deleted.
    ::RestoreDC(hDC, nSaved);
}

// The current state's rubber figure once more at the last rubber point;
// FALSE in a state without one.
BOOL RedrawRubberFigure(CDiagramController& controller, POINT last)
{
    const int x = last.x;
    const int y = last.y;
    // Each state must lead to the same figure that its drag drew, because only an exact repetition
    // erases it. A new state with a rubber figure needs an entry here, otherwise it is treated as
    // one with outlines.
    switch (controller.GetState()) {
    case State::SelectRectTracking:
    case State::RectangleTracking:
    case State::TextTracking:
    case State::OleObjectTracking:
    case State::SymbolDrawing:
    case State::ZoomRectTracking:
        controller.DrawRubberRect(x, y);
        return TRUE;
    case State::LineTracking:
        controller.DrawRubberLine(x, y);
        return TRUE;
    case State::PolylineTracking:
    case State::LinkDrawing:
        controller.DrawRubberPolyline(x, y);
        return TRUE;
    case State::PolygonTracking:
        controller.DrawRubberPolygon(x, y);
        return TRUE;
    case State::PolycurveTracking:
    case State::ClosedCurveTracking:
        controller.DrawRubberCurve(x, y);
        return TRUE;
    case State::EllipseTracking:
        controller.DrawRubberEllipse(x, y);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

// Writes the components to a memory file and reads them back as new objects. On an exception it
// clears what was read so far and returns FALSE.
BOOL CopyForTracking(CDiagramController& controller, CGestureState& gesture, CComponentList* pList)
{
    // The copies go through the records of the private clipboard format, so
    // that they come with the partners that follow them (the connectors of
    // moved symbols) and never share anything with the diagram.
    CDiagramModel* pModel = controller.GetModel();
    try {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar.m_pDocument = pModel ? pModel->GetDocument() : nullptr;
            ar << static_cast<LONG>(gesture.m_ptPressLogical.x) << static_cast<LONG>(gesture.m_ptPressLogical.y);
            controller.WriteComponents(ar, pList);
            ar.Close();
        }
        // The storing archive has been closed and destroyed by the end of the block above, so its
        // buffered data is in the file before reading starts at the beginning.
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        ar.m_pDocument = pModel ? pModel->GetDocument() : nullptr;
        LONG x = 0, y = 0;
        // The press point is read only to get past it; the values are not used, but the records
        // start after these two numbers.
        ar >> x >> y;
        controller.ReadComponents(ar, &gesture.m_trackingCopies, &gesture.m_trackingPartners);
        ar.Close();
    } catch (CException* e) {
        // No copies, no outlines: the drag still ends in its command.
        e->Delete();
        controller.ClearTrackingCopies();
        return FALSE;
    }
    return TRUE;
}

void CDiagramController::DrawRubberRect(int x, int y)
{
    // Selection and zoom rectangles are dotted; the rectangles that become
    // components are solid.
    const BOOL bSolid =
        m_state == State::RectangleTracking || m_state == State::TextTracking || m_state == State::OleObjectTracking;
    DrawRubberFigure(*this, m_pViewport, m_gesture, RubberFigure::Rectangle, x, y, bSolid ? PS_SOLID : PS_DOT);
}

void CDiagramController::DrawRubberEllipse(int x, int y)
{
    DrawRubberFigure(*this, m_pViewport, m_gesture, RubberFigure::Ellipse, x, y, PS_SOLID);
}

void CDiagramController::DrawRubberLine(int x, int y)
{
    DrawRubberFigure(*this, m_pViewport, m_gesture, RubberFigure::Line, x, y, PS_SOLID);
}

void CDiagramController::DrawRubberPolyline(int x, int y)
{
    DrawRubberFigure(*this, m_pViewport, m_gesture, RubberFigure::Polyline, x, y, PS_SOLID);
}

void CDiagramController::DrawRubberPolygon(int x, int y)
{
    DrawRubberFigure(*this, m_pViewport, m_gesture, RubberFigure::Polygon, x, y, PS_SOLID);
}

void CDiagramController::DrawRubberCurve(int x, int y)
{
    DrawRubberFigure(*this, m_pViewport, m_gesture, RubberFigure::Curve, x, y, PS_SOLID);
}

void CDiagramController::HideFeedback()
{
    // Erases by drawing again, so it is right only while the figure is visible; a second call in a
    // row would bring it back. States without a rubber figure have their tracker outlines erased
    // instead.
    if (!RedrawRubberFigure(*this, m_gesture.m_ptLastRubber) && m_pViewport)
        m_pViewport->EraseFeedback(&m_gesture.m_trackers);
}

void CDiagramController::ShowFeedback()
{
    // The rubber figure is tried first and finishes the job if there is one. Empty trackers, as
    // after a failed copy, leave nothing to show.
    if (RedrawRubberFigure(*this, m_gesture.m_ptLastRubber) || !m_pViewport || m_gesture.m_trackers.IsEmpty())
        return;
    // The outlines are transformed again from the copies' saved geometry
    // with the drag's current values: after a scroll the move offset has
    // changed, and the erased outlines are no longer listed.
    switch (m_state) {
    case State::Moving:
        m_pViewport->DrawMoveFeedback(&m_gesture.m_trackers, m_gesture.m_nMoveDx, m_gesture.m_nMoveDy);
        break;
    case State::Rotating:
        // The angle comes from the rotate tool, and the scale factors below from the resize tool;
        // the other drags keep their values in the gesture.
        m_pViewport->DrawRotateFeedback(&m_gesture.m_trackers, m_pTools->rotate.m_nAngle);
        break;
    case State::Scaling: {
        const CResizeTool& resize = m_pTools->resize;
        m_pViewport->DrawScaleFeedback(&m_gesture.m_trackers, resize.m_sx, resize.m_sy, resize.m_nAnchor);
        break;
    }
    case State::VertexMoving:
    case State::PortMoving:
        m_pViewport->DrawVertexFeedback(&m_gesture.m_trackers, m_gesture.m_nPressedHandle, m_gesture.m_nMoveDx,
                                        m_gesture.m_nMoveDy);
        break;
    case State::Controlling:
        m_pViewport->DrawControlFeedback(&m_gesture.m_trackers, m_gesture.m_nPressedHandle, m_gesture.m_nMoveDx,
                                         m_gesture.m_nMoveDy);
        break;
    default:
        m_pViewport->DrawFeedback(&m_gesture.m_trackers);
        break;
    }
}

void CDiagramController::MakeTrackingCopies()
{
    // Copies of an earlier drag go first, since reading adds to the same lists. If copying fails,
    // the trackers stay empty and the drag continues without outlines.
    ClearTrackingCopies();
    if (!CopyForTracking(*this, m_gesture, &m_gesture.m_workList))
        return;
    m_gesture.m_trackers.Attach(&m_gesture.m_trackingCopies);
    m_gesture.m_trackers.Reattach(&m_gesture.m_trackingPartners);
}

void CDiagramController::ClearTrackingCopies()
{
    // The viewport must not keep drawing outlines of copies about to go.
    if (m_pViewport)
        m_pViewport->EraseFeedback(&m_gesture.m_trackers);
    // The trackers are emptied before the copies are released, so they never refer to components
    // that are gone.
    m_gesture.m_trackers.RemoveAll();
    for (CComponentList* pList : {&m_gesture.m_trackingCopies, &m_gesture.m_trackingPartners}) {
        // The lists hold one reference to each copy, which is given back here; RemoveAll then
        // drops the stale pointers.
        for (int i = 0; i < pList->GetSize(); ++i)
            if (CComponent* pCopy = (*pList)[i])
                pCopy->Release();
        pList->RemoveAll();
    }
}
