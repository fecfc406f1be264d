/*
 * Scrolls the view with the mouse while the button is down. The press captures the mouse and
 * stores the starting point; each move scrolls by the step since the stored point, then stores its
 * own.
 */
#include "editing/PanTool.h"

#include <algorithm>

#include "document/IDiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "editing/StatusReports.h"
#include "model/RefPtr.h"
#include "model/Rounding.h"
#include "model/UnitScale.h"
#include "resources/resource.h"

void CPanTool::OnPanReadyLButtonDown(UINT, POINT point)
{
    m_controller.SetState(ControllerState::PanStart);
    m_controller.SetToolCursor(IDC_PAN_DOWN);
    m_ptPanLast = point;
    m_controller.BeginCapture();
}

void CPanTool::OnPanningMouseMove(UINT, POINT point)
{
    if (!m_controller.m_pViewport)
        return;
    POINT points[2] = {m_ptPanLast, point};
    // Both points are converted before the scroll, under one mapping: going from logical x 120 to
    // 100 passes 20.
    m_controller.DeviceToLogical(points, 2);
    m_controller.SetState(ControllerState::Panning);
    m_controller.m_pViewport->ScrollTo(points[0].x - points[1].x, points[0].y - points[1].y);
    m_controller.m_pViewport->InvalidateAll(FALSE, TRUE);
    m_ptPanLast = point;
}

void CPanTool::OnPanningLButtonUp(UINT, POINT)
{
    m_controller.EndCapture();
    m_controller.SetState(ControllerState::PanReady);
    m_controller.SetToolCursor(IDC_PAN);
}
