/*
 * Adds a snap point to the component under a click. Hover and click both convert the device point
 * to logical units and hit-test it through the viewport. The click then builds the point, lets the
 * controller fit it to the page and give it defaults, and hands it over with the component that
 * was hit. Only a click that gets that far goes back to the select tool.
 */
#include "editing/SnapPointTool.h"

#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "model/RefPtr.h"
#include "resources/resource.h"
#include "shapes/Connector.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"

void CSnapPointTool::OnSnapPointReadyMouseMove(UINT, POINT point)
{
    // The snap point tool's hover: the cursor tells whether the component
    // under the mouse can take a snap point.
    m_controller.DeviceToLogical(&point, 1);
    CComponent* pComponent = m_controller.m_pViewport->HitTestComponent(point.x, point.y);
    // The null test comes first, so empty page area shows the plain tool cursor without touching
    // pComponent.
    const BOOL bTakes = pComponent && !pComponent->IsLayerLocked() && !dynamic_cast<CConnector*>(pComponent);
    m_controller.SetToolCursor(bTakes ? IDC_SNAP_POINT_OVER : IDC_SNAP_POINT_TOOL);
}

void CSnapPointTool::OnSnapPointReadyLButtonUp(UINT, POINT point)
{
    if (!m_controller.m_pViewport)
        return;
    m_controller.DeviceToLogical(&point, 1);
    CComponent* pHit = m_controller.m_pViewport->HitTestComponent(point.x, point.y);
    if (!pHit || dynamic_cast<CConnector*>(pHit))
        return; // the tool stays
    CSymbolSnapPoint* pPoint = new CSymbolSnapPoint;
    CRefPtr<CSymbolSnapPoint> held(pPoint);
    pPoint->Create(point.x, point.y, 3);
    m_controller.KeepComponentInPage(pPoint);
    m_controller.ApplyDefaultProperties(pPoint);
    // Connectors were turned away above, so they never reach this choice, even where one would
    // pass as a symbol.
    if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pHit))
        m_controller.AddSnapPoint(pSymbol, pPoint, 1);
    else
        m_controller.MakeSymbolFrom(pHit, pPoint, 1);
    m_controller.ReturnToSelect();
}
