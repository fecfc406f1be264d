#include "app/AppToolBar.h"
#include "framework/FrameWnd.h"

BOOL CAppToolBar::Create(CFrameWnd* pParentFrame, UINT nIDResource, DWORD dwDockStyle)
{
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY;
    if (!CKitToolBar::Create(pParentFrame, dwStyle, nIDResource) || !LoadToolBar(nIDResource))
        return FALSE;
    EnableDocking(dwDockStyle);
    return TRUE;
}
