// CKitMDIChildWnd: the kit's document child frame: the framework's MDI child
// with its own docking of bars (a document's panes dock inside it; floating
// ones use the kit's small frame).
#pragma once

#include "framework/MDIChildWnd.h"
#include "toolbarkit/KitDockHost.h"

class CKitMDIChildWnd : public CKitDockHost<CMDIChildWnd> {
    DECLARE_DYNCREATE(CKitMDIChildWnd)
public:
    CKitMDIChildWnd();
    ~CKitMDIChildWnd() override;

    DECLARE_MESSAGE_MAP()
};
