// CKitOleIPFrameWnd: the base of the frame in which the program edits an
// embedded diagram in place inside another program's window. It docks bars
// like the other kit frames; OnCreateControlBars puts the in-place toolbar
// into the container's frame.
#pragma once

#include "framework/FrameWnd.h"
#include "framework/AfxMessages.h"
#include "framework/ControlBar.h"
#include "toolbarkit/KitControlBar.h"
#include "toolbarkit/KitDockSite.h"

class CKitOleIPFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CKitOleIPFrameWnd)
public:
    CKitOleIPFrameWnd();
    ~CKitOleIPFrameWnd() override;

    CKitDockSite& GetDockSite() { return m_dockSite; }
    void EnableDocking(DWORD dwDockStyle) { m_dockSite.EnableDocking(dwDockStyle); }
    void DockControlBar(CKitControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr)
    {
        m_dockSite.DockControlBar(pBar, nDockBarID, lpRect);
    }
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) { m_dockSite.ShowControlBar(pBar, bShow, bDelay); }
    // Also finds the bars that dock or float (they are not the frame's
    // direct children).
    CControlBar* GetControlBar(UINT nID)
    {
        CControlBar* pBar = m_dockSite.FindBar(nID);
        return pBar != nullptr ? pBar : CFrameWnd::GetControlBar(nID);
    }

    // Creates the in-place bars in the container's frame (pWndFrame) and
    // document window (pWndDoc, may be null); FALSE fails the activation.
    virtual BOOL OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd* pWndDoc);

    void RecalcLayout(BOOL bNotify = TRUE) override;

protected:
    CKitDockSite m_dockSite;

public:
    LRESULT OnKitRecalcLayout(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
