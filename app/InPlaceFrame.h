// CInPlaceFrame: the frame around a diagram edited in place inside another
// program's window. It puts its toolbar (Print Preview) into the
// container's frame window, keeps a resize border around the diagram and
// takes the drops made on it, so that nothing dropped there reaches the
// container below.
#pragma once

#include "framework/OleDropTarget.h"
#include "framework/OleIPFrameWnd.h"
#include "toolbarkit/KitToolBar.h"

class CInPlaceFrame : public COleIPFrameWnd {
    DECLARE_DYNCREATE(CInPlaceFrame)
public:
    CInPlaceFrame() = default;

    BOOL OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd* pWndDoc) override;

    CKitToolBar m_wndToolBar;
    COleDropTarget m_dropTarget;
    COleResizeBar m_wndResizeBar;

    int OnCreate(LPCREATESTRUCTA lpcs);
    DECLARE_MESSAGE_MAP()
};
