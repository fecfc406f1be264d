#include "toolbarkit/KitOleIPFrameWnd.h"

#include "toolbarkit/KitIds.h"

IMPLEMENT_DYNCREATE(CKitOleIPFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CKitOleIPFrameWnd, CKitDockHost<CFrameWnd>)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CKitOleIPFrameWnd::OnIdleUpdateCmdUI)
ON_WM_DESTROY()
ON_MESSAGE(WM_KIT_RECALCLAYOUT, &CKitOleIPFrameWnd::OnKitRecalcLayout)
END_MESSAGE_MAP()

CKitOleIPFrameWnd::CKitOleIPFrameWnd() = default;

CKitOleIPFrameWnd::~CKitOleIPFrameWnd() = default;

BOOL CKitOleIPFrameWnd::OnCreateControlBars(CFrameWnd*, CFrameWnd*) { return TRUE; }
