#include "editing/ShapeTool.h"

#include <algorithm>
#include <cstdlib>

#include "document/IDiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "editing/StatusReports.h"
#include "editing/ViewportDC.h"
#include "model/EditProperties.h"
#include "model/FillProperties.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
#include "model/RefPtr.h"
#include "resources/resource.h"
#include "shapes/Connector.h"
#include "shapes/EllipseComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"
#include "shapes/TextComponent.h"

void CShapeTool::OnRectangleReadyLButtonDown(UINT, POINT) { m_controller.SetState(ControllerState::RectangleStart); }

void CShapeTool::OnRectangleStartMouseMove(UINT, POINT) { BeginRubberRect(ControllerState::RectangleTracking); }

void CShapeTool::OnRubberRectMouseMove(UINT nFlags, POINT point) { TrackRubberRect(nFlags, point, FALSE); }

void CShapeTool::OnRectangleTrackingLButtonUp(UINT nFlags, POINT point)
{
    const RECT rect = EndRubberRect(nFlags, point);
    CRectangleComponent* pRectangle = new CRectangleComponent;
    pRectangle->Create(rect.left, rect.top, rect.right, rect.bottom);
    InsertNew(pRectangle);
    m_controller.ReturnToSelect();
}

void CShapeTool::OnRectangleStartLButtonUp(UINT, POINT)
{
    m_controller.EndCapture();
    m_controller.SetState(ControllerState::RectangleReady);
    m_controller.SetToolCursor(IDC_RECTANGLE_TOOL);
}

void CShapeTool::OnEllipseReadyLButtonDown(UINT, POINT) { m_controller.SetState(ControllerState::EllipseStart); }

void CShapeTool::OnEllipseStartMouseMove(UINT, POINT) { BeginRubberRect(ControllerState::EllipseTracking); }

void CShapeTool::OnEllipseTrackingMouseMove(UINT nFlags, POINT point) { TrackRubberRect(nFlags, point, TRUE); }

void CShapeTool::OnEllipseTrackingLButtonUp(UINT nFlags, POINT point)
{
    const RECT rect = EndRubberRect(nFlags, point);
    if (CComponent* pEllipse = m_controller.CreateEllipse(rect)) {
        CRefPtr<CComponent> held = CRefPtr<CComponent>::Adopt(pEllipse);
        m_controller.ApplyDefaultProperties(pEllipse);
        m_controller.InsertComponent(pEllipse, 1);
    }
    m_controller.ReturnToSelect();
}

void CShapeTool::OnEllipseStartLButtonUp(UINT, POINT)
{
    m_controller.EndCapture();
    m_controller.SetState(ControllerState::EllipseReady);
    m_controller.SetToolCursor(IDC_ELLIPSE_TOOL);
}

void CShapeTool::OnOleObjectReadyLButtonDown(UINT, POINT) { m_controller.SetState(ControllerState::OleObjectStart); }

void CShapeTool::OnOleObjectStartMouseMove(UINT, POINT) { BeginRubberRect(ControllerState::OleObjectTracking); }

void CShapeTool::OnOleObjectTrackingLButtonUp(UINT nFlags, POINT point)
{
    const RECT rect = EndRubberRect(nFlags, point);
    m_controller.InsertOleObjectAt(rect);
    m_controller.ReturnToSelect();
}

void CShapeTool::OnOleObjectStartLButtonUp(UINT, POINT)
{
    m_controller.EndCapture();
    m_controller.ReturnToSelect();
}

RECT CShapeTool::RectFromPress(POINT logical) const
{
    RECT rect;
    rect.left = std::min(m_controller.m_gesture.m_ptPressLogical.x, logical.x);
    rect.top = std::min(m_controller.m_gesture.m_ptPressLogical.y, logical.y);
    rect.right = std::max(m_controller.m_gesture.m_ptPressLogical.x, logical.x);
    rect.bottom = std::max(m_controller.m_gesture.m_ptPressLogical.y, logical.y);
    return rect;
}

void CShapeTool::BeginRubberRect(ControllerState tracking)
{
    SendStatusSelection(nullptr);
    m_controller.BeginCapture();
    m_controller.m_gesture.m_ptPressLogical = SnapLogical(m_controller.m_gesture.m_ptPressLogical);
    ClampLogical(&m_controller.m_gesture.m_ptPressLogical);
    m_controller.m_gesture.m_ptPressDevice = m_controller.m_gesture.m_ptPressLogical;
    m_controller.LogicalToDevice(&m_controller.m_gesture.m_ptPressDevice, 1);
    // The tracking state first: the drawer picks its pen by the state, and
    // the figure must be erased with the pen it was drawn with.
    m_controller.SetState(tracking);
    if (tracking == ControllerState::EllipseTracking)
        m_controller.DrawRubberEllipse(m_controller.m_gesture.m_ptPressDevice.x,
                                       m_controller.m_gesture.m_ptPressDevice.y);
    else
        m_controller.DrawRubberRect(m_controller.m_gesture.m_ptPressDevice.x, m_controller.m_gesture.m_ptPressDevice.y);
}

RECT CShapeTool::EndRubberRect(UINT nFlags, POINT point, POINT* pRelease)
{
    m_controller.EndCapture();
    if (m_controller.m_state == ControllerState::EllipseTracking)
        m_controller.DrawRubberEllipse(m_controller.m_gesture.m_ptLastRubber.x,
                                       m_controller.m_gesture.m_ptLastRubber.y);
    else
        m_controller.DrawRubberRect(m_controller.m_gesture.m_ptLastRubber.x, m_controller.m_gesture.m_ptLastRubber.y);
    if (nFlags & MK_SHIFT)
        m_controller.ConstrainToSquare(&m_controller.m_gesture.m_ptPressDevice, &point);
    m_controller.DeviceToLogical(&point, 1);
    point = SnapLogical(point);
    ClampLogical(&point);
    if (pRelease)
        *pRelease = point;
    return RectFromPress(point);
}

void CShapeTool::TrackRubberRect(UINT nFlags, POINT point, BOOL bEllipse)
{
    point = SnapDevice(point);
    if (bEllipse)
        m_controller.DrawRubberEllipse(m_controller.m_gesture.m_ptLastRubber.x,
                                       m_controller.m_gesture.m_ptLastRubber.y);
    else
        m_controller.DrawRubberRect(m_controller.m_gesture.m_ptLastRubber.x, m_controller.m_gesture.m_ptLastRubber.y);
    if (nFlags & MK_SHIFT)
        m_controller.ConstrainToSquare(&m_controller.m_gesture.m_ptPressDevice, &point);
    if (bEllipse)
        m_controller.DrawRubberEllipse(point.x, point.y);
    else
        m_controller.DrawRubberRect(point.x, point.y);
}
