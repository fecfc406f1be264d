/*
 * Adds a dock site to the in-place frame: a layout, called directly or requested by
 * WM_KIT_RECALCLAYOUT, runs the base class first and then the dock bars.
 */
#include "toolbarkit/KitOleIPFrameWnd.h"

#include "toolbarkit/KitIds.h"

IMPLEMENT_DYNCREATE(CKitOleIPFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CKitOleIPFrameWnd, CFrameWnd)
ON_WM_DESTROY()
ON_MESSAGE(WM_KIT_RECALCLAYOUT, &CKitOleIPFrameWnd::OnKitRecalcLayout)
END_MESSAGE_MAP()

CKitOleIPFrameWnd::CKitOleIPFrameWnd() : m_dockSite(this) {}

CKitOleIPFrameWnd::~CKitOleIPFrameWnd() = default;

void CKitOleIPFrameWnd::RecalcLayout(BOOL bNotify)
{
    CFrameWnd::RecalcLayout(bNotify);
    m_dockSite.LayoutDockBars();
}

BOOL CKitOleIPFrameWnd::OnCreateControlBars(CFrameWnd*, CFrameWnd*) { return TRUE; }

LRESULT CKitOleIPFrameWnd::OnKitRecalcLayout(WPARAM, LPARAM)
{
    RecalcLayout();
    return 0;
}

void CKitOleIPFrameWnd::OnDestroy()
{
    // The floating frames go first, while this frame's window still exists.
    m_dockSite.DestroyMiniFrames();
    CFrameWnd::OnDestroy();
}
