/*
 * Supplies the tests, point conversions and insert step that the mouse tools share, reading the
 * controller's model and viewport on each call instead of keeping copies. Without a model or
 * viewport the tests answer no and points stay as they came, so tools need no null checks of their
 * own for these.
 */
#include "editing/ControllerTool.h"

#include "document/IDiagramModel.h"
#include "editing/ControllerTools.h"
#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "editing/EditPermissions.h"
#include "document/DiagramModel.h"
#include "model/PropertyIds.h"
#include "model/RefPtr.h"

BOOL CControllerTool::IsEditing()
{
    CDiagramModel* pModel = m_controller.GetModel();
    return pModel && pModel->IsEditMode();
}

BOOL CControllerTool::IsSelectable(CComponent* pComponent)
{
    CDiagramModel* pModel = m_controller.GetModel();
    // The parent test excludes a component nested in another one, since its parent is not the
    // diagram.
    return pComponent && pModel && pComponent->GetParent() == pModel && !pComponent->IsLayerLocked() &&
           EditRules::Flag(pComponent, PROPID_CAN_SELECT) && EditRules::Flag(pModel, PROPID_CAN_SELECT);
}

POINT CControllerTool::ToLogical(POINT device)
{
    m_controller.DeviceToLogical(&device, 1);
    return device;
}

CGesturePorts& CControllerTool::Ports() { return m_controller.m_pTools->ports; }

BOOL CControllerTool::IsSnapOn() { return m_controller.m_pViewport && m_controller.m_pViewport->m_bSnapToGrid; }

POINT CControllerTool::SnapLogical(POINT point)
{
    return IsSnapOn() ? m_controller.m_pViewport->SnapToGrid(point.x, point.y) : point;
}

POINT CControllerTool::SnapDevice(POINT point)
{
    if (!IsSnapOn())
        return point;
    // SnapToGrid works in logical units, so a device point has to go there and back.
    m_controller.DeviceToLogical(&point, 1);
    point = m_controller.m_pViewport->SnapToGrid(point.x, point.y);
    m_controller.LogicalToDevice(&point, 1);
    return point;
}

void CControllerTool::ClampLogical(POINT* pPoint)
{
    if (IDiagramModel* pDiagram = m_controller.GetModel())
        pDiagram->ClampPointsToPage(pPoint, 1);
}

CDiagramCommand* CControllerTool::InsertNew(CComponent* pComponent)
{
    // The component is born without a reference: hold one across the insert
    // so that a refused insert deletes it here and nowhere else.
    CRefPtr<CComponent> held(pComponent);
    // The defaults go on before the insert, so the component already carries them when the command
    // takes it.
    m_controller.ApplyDefaultProperties(pComponent);
    return m_controller.InsertComponent(pComponent, 1);
}
