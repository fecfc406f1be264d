#include "toolbarkit/KitMDIChildWnd.h"

#include "toolbarkit/KitIds.h"

IMPLEMENT_DYNCREATE(CKitMDIChildWnd, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CKitMDIChildWnd, CKitDockHost<CMDIChildWnd>)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CKitMDIChildWnd::OnIdleUpdateCmdUI)
ON_WM_DESTROY()
ON_MESSAGE(WM_KIT_RECALCLAYOUT, &CKitMDIChildWnd::OnKitRecalcLayout)
END_MESSAGE_MAP()

CKitMDIChildWnd::CKitMDIChildWnd() = default;

CKitMDIChildWnd::~CKitMDIChildWnd() = default;
