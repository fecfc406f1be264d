// The ports a gesture joins to: the connector tool's ends, a dragged
// connector end and the free ports a move brings together all ask here.
#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "editing/PortFinder.h"
#include "editing/StatusReports.h"
#include "model/RefPtr.h"
#include "resources/resource.h"
#include "shapes/ClosedCurveComponent.h"
#include "shapes/Connector.h"
#include "shapes/CurveComponent.h"
#include "shapes/CurveConnectorLine.h"
#include "shapes/LineComponent.h"
#include "shapes/PolygonComponent.h"
#include "shapes/PolylineComponent.h"
#include "shapes/SnapPoint.h"

BOOL CDiagramController::IsUsablePort(CSnapPoint* pPort)
{
    return pPort && m_pPortUnderDrag && pPort->CanConnectTo(m_pPortUnderDrag) && m_pPortUnderDrag->CanConnectTo(pPort);
}

CSnapPoint* CDiagramController::FindUsablePort(POINT device)
{
    if (!m_pViewport)
        return nullptr;
    DeviceToLogical(&device, 1);
    CSnapPoint* pPort = FindGesturePort(device);
    return IsUsablePort(pPort) ? pPort : nullptr;
}

CGesturePortFinder* CDiagramController::GetGesturePorts()
{
    // Scanning every top-level symbol on each mouse move is slow in a large
    // diagram; the finder files them once for the whole gesture.
    if (!m_pGesturePorts && m_pViewport)
        m_pGesturePorts.reset(new CGesturePortFinder(m_pViewport));
    return m_pGesturePorts.get();
}

CSnapPoint* CDiagramController::FindGesturePort(POINT logical)
{
    CGesturePortFinder* pFinder = GetGesturePorts();
    return pFinder ? pFinder->Find(logical.x, logical.y, m_nPortTolerance) : nullptr;
}
