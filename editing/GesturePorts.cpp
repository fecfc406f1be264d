/*
 * Looks up the port near a point and tells whether the end under drag may join it. A device point
 * is converted to logical units, looked up in a finder that is built on first use, and the port
 * found is returned only when both ends accept each other.
 */
#include "editing/GesturePorts.h"

#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "editing/PortFinder.h"
#include "shapes/SnapPoint.h"

CGesturePorts::CGesturePorts(CDiagramController& controller) : m_controller(controller) {}

// Defined here because deleting the finder needs its complete type, which the header only
// declares.
CGesturePorts::~CGesturePorts() = default;

BOOL CGesturePorts::IsUsablePort(CSnapPoint* pPort)
{
    // Without an end under drag no port is usable.
    return pPort && m_pPortUnderDrag && pPort->CanConnectTo(m_pPortUnderDrag) && m_pPortUnderDrag->CanConnectTo(pPort);
}

CSnapPoint* CGesturePorts::FindUsablePort(POINT device)
{
    if (!m_controller.m_pViewport)
        return nullptr;
    m_controller.DeviceToLogical(&device, 1);
    CSnapPoint* pPort = FindGesturePort(device);
    return IsUsablePort(pPort) ? pPort : nullptr;
}

CGesturePortFinder* CGesturePorts::GetGesturePorts()
{
    // Scanning every top-level symbol on each mouse move is slow in a large
    // diagram; the finder files them once for the whole gesture.
    if (!m_pGesturePorts && m_controller.m_pViewport)
        m_pGesturePorts.reset(new CGesturePortFinder(m_controller.m_pViewport));
    return m_pGesturePorts.get();
}

CSnapPoint* CGesturePorts::FindGesturePort(POINT logical)
{
    CGesturePortFinder* pFinder = GetGesturePorts();
    return pFinder ? pFinder->Find(logical.x, logical.y, m_nPortTolerance) : nullptr;
}
