/*
 * Passes an MDI child frame's layout, idle updates and destruction on to its docking site as well
 * as to the framework, and lets WM_KIT_RECALCLAYOUT run the same layout by message.
 */
#include "toolbarkit/KitMDIChildWnd.h"

#include "toolbarkit/KitIds.h"

IMPLEMENT_DYNCREATE(CKitMDIChildWnd, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CKitMDIChildWnd, CMDIChildWnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CKitMDIChildWnd::OnIdleUpdateCmdUI)
ON_WM_DESTROY()
ON_MESSAGE(WM_KIT_RECALCLAYOUT, &CKitMDIChildWnd::OnKitRecalcLayout)
END_MESSAGE_MAP()

CKitMDIChildWnd::CKitMDIChildWnd() : m_dockSite(this) {}

CKitMDIChildWnd::~CKitMDIChildWnd() = default;

void CKitMDIChildWnd::RecalcLayout(BOOL bNotify)
{
    CMDIChildWnd::RecalcLayout(bNotify);
    m_dockSite.LayoutDockBars();
}

LRESULT CKitMDIChildWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    m_dockSite.UpdateFloatingBars(static_cast<BOOL>(wParam));
    return CMDIChildWnd::OnIdleUpdateCmdUI(wParam, lParam);
}

LRESULT CKitMDIChildWnd::OnKitRecalcLayout(WPARAM, LPARAM)
{
    RecalcLayout();
    return 0;
}

void CKitMDIChildWnd::OnDestroy()
{
    // The small frames go first, while this window still exists; the framework then finishes the
    // destruction.
    m_dockSite.DestroyMiniFrames();
    CMDIChildWnd::OnDestroy();
}
