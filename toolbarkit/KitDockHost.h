// CKitDockHost: what the kit's three frames (main, document child,
// in-place) add alike to their framework frame: a dock site, the docking
// calls that go to it, a layout that places the docked bars, and the small
// floating frames that go with the frame's window. Each frame names the
// handlers below in its own message map.
#pragma once

#include "framework/AfxMessages.h"
#include "framework/ControlBar.h"
#include "toolbarkit/KitControlBar.h"
#include "toolbarkit/KitDockSite.h"

template <class TFrame>
class CKitDockHost : public TFrame {
public:
    CKitDockHost() : m_dockSite(this) {}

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
    // Also shows and hides floating bars (their small frames).
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) { m_dockSite.ShowControlBar(pBar, bShow, bDelay); }
    // Also finds the bars that dock or float (they are not the frame's
    // direct children).
    CControlBar* GetControlBar(UINT nID)
    {
        CControlBar* pBar = m_dockSite.FindBar(nID);
        return pBar != nullptr ? pBar : TFrame::GetControlBar(nID);
    }
    void RecalcLayout(BOOL bNotify = TRUE) override
    {
        TFrame::RecalcLayout(bNotify);
        m_dockSite.LayoutDockBars();
    }

protected:
    CKitDockSite m_dockSite;

public:
    // Floating bars are not the frame's descendants: they hear the idle
    // update from here.
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
    {
        m_dockSite.UpdateFloatingBars(static_cast<BOOL>(wParam));
        return TFrame::OnIdleUpdateCmdUI(wParam, lParam);
    }
    LRESULT OnKitRecalcLayout(WPARAM, LPARAM)
    {
        RecalcLayout();
        return 0;
    }
    void OnDestroy()
    {
        m_dockSite.DestroyMiniFrames();
        TFrame::OnDestroy();
    }
};
