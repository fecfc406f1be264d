#include "app/ControllerStatus.h"
#include "app/MainFrameMessages.h"
#include "editing/DiagramController.h"

namespace {

// The editing controller tells its own state; other controllers have none.
int EditingControllerState(CViewportController* pController)
{
    auto* pEditing = dynamic_cast<CDiagramController*>(pController);
    return pEditing ? static_cast<int>(pEditing->GetState()) : -1;
}

ControllerStateQuery g_pfnControllerState = &EditingControllerState;

} // namespace

void SetControllerStateQuery(ControllerStateQuery pfnQuery)
{
    g_pfnControllerState = pfnQuery ? pfnQuery : &EditingControllerState;
}

int GetControllerState(CViewportController* pController)
{
    if (!pController)
        return -1;
    const int nState = g_pfnControllerState(pController);
    return nState >= 0 && nState <= kLastControllerState ? nState : -1;
}
