#include "editing/DiagramController.h"

BOOL CDiagramController::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return CViewportController::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
