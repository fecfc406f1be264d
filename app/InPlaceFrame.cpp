#include "app/InPlaceFrame.h"

#include "framework/MsgMap.h"
#include "resources/resource.h"
#include "toolbarkit/KitDockSite.h"

IMPLEMENT_DYNCREATE(CInPlaceFrame, COleIPFrameWnd)

BEGIN_MESSAGE_MAP(CInPlaceFrame, COleIPFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

int CInPlaceFrame::OnCreate(LPCREATESTRUCTA lpcs)
{
    if (COleIPFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!m_wndResizeBar.Create(this, WS_CHILD | WS_VISIBLE, AFX_IDW_RESIZE_BAR))
        return -1;
    if (!m_dropTarget.Register(this))
        return -1;
    return 0;
}

BOOL CInPlaceFrame::OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd*)
{
    if (pWndFrame == nullptr)
        return FALSE;
    // The toolbar lies in the container's frame, but its commands and their
    // states are this frame's.
    m_wndToolBar.SetOwner(this);
    if (!m_wndToolBar.CreateEx(pWndFrame, TBSTYLE_FLAT,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                   CBRS_SIZE_DYNAMIC,
                               AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_DIAGRAM_SRVR_IP))
        return FALSE;
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    // A container frame of the toolbar kit docks the bar; any other lays it
    // out along its top edge.
    if (CKitDockSite* pSite = CKitDockSite::FromFrame(pWndFrame)) {
        pSite->EnableDocking(CBRS_ALIGN_ANY);
        pSite->DockControlBar(&m_wndToolBar);
    }
    return TRUE;
}
