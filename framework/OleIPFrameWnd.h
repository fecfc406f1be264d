// COleIPFrameWnd: the frame around a document of this program that another
// program's window shows in place. It has no caption of its own; the
// container's frame and document windows lend it room for its bars, which
// OnCreateControlBars creates there.
#pragma once

#include "framework/ControlBar.h"
#include "framework/FrameWnd.h"

class COleIPFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(COleIPFrameWnd)
public:
    COleIPFrameWnd() = default;

    // Creates the in-place bars in the container's frame (pWndFrame) and
    // document window (pWndDoc, may be null); FALSE fails the activation.
    // The default creates none.
    virtual BOOL OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd* pWndDoc);
};

// COleResizeBar: the hatched border around an object edited in place, by
// which the user sizes it. It takes no room in the frame's layout: it lies
// over the frame's whole client area and draws only along its edges.
class COleResizeBar : public CControlBar {
    DECLARE_DYNAMIC(COleResizeBar)
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE, UINT nID = AFX_IDW_RESIZE_BAR);
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
