/*
 * Turns clicks and drags of the zoom tool into changes of the viewport's scale and position. A
 * press leads to ZoomRectStart; a release there zooms one step, while a first move starts
 * ZoomRectTracking, whose release fits the dragged rectangle. Both releases go back to ZoomReady.
 * The press point and the last rubber corner live in the controller's gesture, in device units.
 */
#include "editing/ZoomTool.h"

#include <algorithm>

#include "document/IDiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "editing/StatusReports.h"
#include "model/RefPtr.h"
#include "model/Rounding.h"
#include "model/UnitScale.h"
#include "resources/resource.h"

void CZoomTool::ZoomStepAt(POINT point, int nIn)
{
    if (!m_controller.m_pViewport)
        return;
    // Converted while the old scale still holds; after SetZoom the same pixel would name another
    // place in the diagram.
    m_controller.DeviceToLogical(&point, 1);
    const int z = m_controller.GetNextZoomStep(nIn);
    m_controller.m_pViewport->SetZoom(z, z);
    m_controller.m_pViewport->CenterOn(point.x, point.y);
    m_controller.RefreshTextEditor();
    m_controller.m_pViewport->InvalidateAll(TRUE, FALSE);
}

void CZoomTool::OnZoomReadyLButtonDown(UINT, POINT point)
{
    m_controller.m_gesture.m_ptPressDevice = point;
    m_controller.SetState(ControllerState::ZoomRectStart);
}

void CZoomTool::OnZoomReadyRButtonUp(UINT, POINT point) { ZoomStepAt(point, 0); }

void CZoomTool::OnZoomRectStartMouseMove(UINT, POINT)
{
    SendStatusSelection(nullptr);
    m_controller.BeginCapture();
    m_controller.SetToolCursor(IDC_ZOOM_RECT);
    m_controller.SetState(ControllerState::ZoomRectTracking);
    // Tracking starts each move by redrawing the last rectangle to take it away, so a first one
    // must be drawn here.
    m_controller.DrawRubberRect(m_controller.m_gesture.m_ptPressDevice.x, m_controller.m_gesture.m_ptPressDevice.y);
}

void CZoomTool::OnZoomRectTrackingMouseMove(UINT, POINT point)
{
    m_controller.DrawRubberRect(m_controller.m_gesture.m_ptLastRubber.x, m_controller.m_gesture.m_ptLastRubber.y);
    m_controller.DrawRubberRect(point.x, point.y);
}

void CZoomTool::OnZoomRectStartLButtonUp(UINT, POINT point)
{
    m_controller.EndCapture();
    ZoomStepAt(point, 1);
    m_controller.SetState(ControllerState::ZoomReady);
}

void CZoomTool::OnZoomRectTrackingLButtonUp(UINT, POINT point)
{
    m_controller.EndCapture();
    // The rectangle goes before the zoom changes the mapping it was drawn
    // with; the repaint after the zoom would not take it away at once.
    m_controller.DrawRubberRect(m_controller.m_gesture.m_ptLastRubber.x, m_controller.m_gesture.m_ptLastRubber.y);
    POINT corners[2] = {m_controller.m_gesture.m_ptPressDevice, point};
    m_controller.DeviceToLogical(corners, 2);
    // A drag can go in any direction: from (300, 200) to (100, 50) still gives left 100, top 50,
    // right 300, bottom 200.
    const RECT rect = {std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                       std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
    // The sides are measured in logical units; a rectangle 4 wide and 100 high changes no zoom,
    // but the tool still goes back to ZoomReady.
    if (m_controller.m_pViewport && rect.right - rect.left >= 5 && rect.bottom - rect.top >= 5) {
        m_controller.m_pViewport->ZoomToRect(&rect);
        m_controller.RefreshTextEditor();
        m_controller.m_pViewport->InvalidateAll(TRUE, FALSE);
    }
    m_controller.SetToolCursor(IDC_ZOOM_TOOL);
    m_controller.SetState(ControllerState::ZoomReady);
}
