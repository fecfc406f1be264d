// CKitMDIChildWnd: the kit's document child frame: the framework's MDI child
// with its own docking of bars (a document's panes dock inside it; floating
// ones use the kit's small frame).
#pragma once

#include "framework/MDIChildWnd.h"
#include "framework/AfxMessages.h"
#include "framework/ControlBar.h"
#include "toolbarkit/KitControlBar.h"
#include "toolbarkit/KitDockSite.h"

class CKitMDIChildWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(CKitMDIChildWnd)
public:
    CKitMDIChildWnd();
    ~CKitMDIChildWnd() override;

    CKitDockSite& GetDockSite() { return m_dockSite; }
    void EnableDocking(DWORD dwDockStyle) { m_dockSite.EnableDocking(dwDockStyle); }
    void DockControlBar(CKitControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr)
    {
        m_dockSite.DockControlBar(pBar, nDockBarID, lpRect);
    }
    void DockControlBarLeftOf(CKitControlBar* pBar, CKitControlBar* pLeftOf)
    {
        m_dockSite.DockControlBarLeftOf(pBar, pLeftOf);
    }
    void FloatControlBar(CKitControlBar* pBar, CPoint ptScreen, DWORD dwStyle = CBRS_ALIGN_TOP)
    {
        m_dockSite.FloatControlBar(pBar, ptScreen, dwStyle);
    }
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) { m_dockSite.ShowControlBar(pBar, bShow, bDelay); }
    // Also finds the bars that dock or float (they are not the frame's
    // direct children).
    CControlBar* GetControlBar(UINT nID)
    {
        CControlBar* pBar = m_dockSite.FindBar(nID);
        return pBar != nullptr ? pBar : CFrameWnd::GetControlBar(nID);
    }

    void RecalcLayout(BOOL bNotify = TRUE) override;

protected:
    CKitDockSite m_dockSite;

public:
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnKitRecalcLayout(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
