/*
 * Passes on a controller's status state if it lies within 0 to kLastControllerState, otherwise -1.
 */
#include "app/ControllerStatus.h"
#include "app/MainFrameMessages.h"
#include "editing/ViewportController.h"

int GetControllerState(CViewportController* pController)
{
    if (!pController)
        return -1;
    const int nState = pController->GetStatusState();
    return nState >= 0 && nState <= kLastControllerState ? nState : -1;
}
