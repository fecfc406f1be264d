#include "editing/ControllerTool.h"

#include "document/IDiagramModel.h"
#include "editing/ControllerTools.h"
#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "model/RefPtr.h"

CGesturePorts& CControllerTool::Ports() { return m_controller.Tools().ports; }

POINT CControllerTool::SnapLogical(POINT point)
{
    return m_controller.IsSnapOn() ? m_controller.m_pViewport->SnapToGrid(point.x, point.y) : point;
}

POINT CControllerTool::SnapDevice(POINT point)
{
    if (!m_controller.IsSnapOn())
        return point;
    m_controller.DeviceToLogical(&point, 1);
    point = m_controller.m_pViewport->SnapToGrid(point.x, point.y);
    m_controller.LogicalToDevice(&point, 1);
    return point;
}

void CControllerTool::ClampLogical(POINT* pPoint)
{
    if (IDiagramModel* pDiagram = m_controller.GetDiagram())
        pDiagram->ClampPointsToPage(pPoint, 1);
}

CDiagramCommand* CControllerTool::InsertNew(CComponent* pComponent)
{
    // The component is born without a reference: hold one across the insert
    // so that a refused insert deletes it here and nowhere else.
    CRefPtr<CComponent> held(pComponent);
    m_controller.ApplyDefaultProperties(pComponent);
    return m_controller.InsertComponent(pComponent, 1);
}
