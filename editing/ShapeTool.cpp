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

void CShapeTool::OnRectangleStartMouseMove(UINT, POINT)
{
    m_controller.BeginRubberRect(ControllerState::RectangleTracking);
}

void CShapeTool::OnRubberRectMouseMove(UINT nFlags, POINT point) { m_controller.TrackRubberRect(nFlags, point, FALSE); }

void CShapeTool::OnRectangleTrackingLButtonUp(UINT nFlags, POINT point)
{
    const RECT rect = m_controller.EndRubberRect(nFlags, point);
    CRectangleComponent* pRectangle = new CRectangleComponent;
    pRectangle->Create(rect.left, rect.top, rect.right, rect.bottom);
    m_controller.InsertNew(pRectangle);
    m_controller.ReturnToSelect();
}

void CShapeTool::OnRectangleStartLButtonUp(UINT, POINT)
{
    m_controller.EndCapture();
    m_controller.SetState(ControllerState::RectangleReady);
    m_controller.SetToolCursor(IDC_RECTANGLE_TOOL);
}

void CShapeTool::OnEllipseReadyLButtonDown(UINT, POINT) { m_controller.SetState(ControllerState::EllipseStart); }

void CShapeTool::OnEllipseStartMouseMove(UINT, POINT)
{
    m_controller.BeginRubberRect(ControllerState::EllipseTracking);
}

void CShapeTool::OnEllipseTrackingMouseMove(UINT nFlags, POINT point)
{
    m_controller.TrackRubberRect(nFlags, point, TRUE);
}

void CShapeTool::OnEllipseTrackingLButtonUp(UINT nFlags, POINT point)
{
    const RECT rect = m_controller.EndRubberRect(nFlags, point);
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

void CShapeTool::OnOleObjectStartMouseMove(UINT, POINT)
{
    m_controller.BeginRubberRect(ControllerState::OleObjectTracking);
}

void CShapeTool::OnOleObjectTrackingLButtonUp(UINT nFlags, POINT point)
{
    const RECT rect = m_controller.EndRubberRect(nFlags, point);
    m_controller.InsertOleObjectAt(rect);
    m_controller.ReturnToSelect();
}

void CShapeTool::OnOleObjectStartLButtonUp(UINT, POINT)
{
    m_controller.EndCapture();
    m_controller.ReturnToSelect();
}
