#include "app/ControllerStatus.h"
#include "app/MainFrameMessages.h"

namespace {
ControllerStateQuery g_pfnControllerState = nullptr;
} // namespace

void SetControllerStateQuery(ControllerStateQuery pfnQuery) { g_pfnControllerState = pfnQuery; }

int GetControllerState(CViewportController* pController)
{
    if (!pController || !g_pfnControllerState)
        return -1;
    const int nState = g_pfnControllerState(pController);
    return nState >= 0 && nState <= kLastControllerState ? nState : -1;
}
