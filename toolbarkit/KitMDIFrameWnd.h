// CKitMDIFrameWnd: the kit's multiple-document main frame. Besides the
// framework's MDI frame it docks and floats bars, carries the menu bar in
// place of the window menu, loads the workspace's saved state when it is
// loaded and saves it when it closes.
#pragma once

#include "framework/MDIFrameWnd.h"
#include "framework/AfxMessages.h"
#include "framework/ControlBar.h"
#include "toolbarkit/KitControlBar.h"
#include "toolbarkit/KitDockSite.h"

class CKitMenuBar;

class CKitMDIFrameWnd : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CKitMDIFrameWnd)
public:
    CKitMDIFrameWnd();
    ~CKitMDIFrameWnd() override;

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
        return pBar != nullptr ? pBar : CFrameWnd::GetControlBar(nID);
    }

    // The menu bar, once one was created in this frame: the frame then shows
    // no system menu of its own and gives its menus to the bar.
    CKitMenuBar* GetMenuBar() const { return m_pMenuBar; }
    void SetMenuBar(CKitMenuBar* pMenuBar);
    // Moves the menu of the window's menu line into the menu bar.
    void TakeWindowMenu();

    // The framework's LoadFrame, then the saved state of the workspace
    // (bars, docking, window placement) when the application has one.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    void RecalcLayout(BOOL bNotify = TRUE) override;
    BOOL CreateClient(LPCREATESTRUCTA lpCreateStruct, CMenu* pWindowMenu) override;

    // Called before a popup of the menu bar opens, with the popup that will
    // show: the frame may change its items; FALSE keeps it closed.
    virtual BOOL OnShowPopupMenu(CMenu* pMenuPopup);

protected:
    CKitDockSite m_dockSite;
    CKitMenuBar* m_pMenuBar = nullptr;
    // The MDI client's own procedure: the frame takes the menus that the
    // client would put into the window's menu line.
    WNDPROC m_pfnClientProc = nullptr;
    static LRESULT CALLBACK ClientProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

public:
    // Saves the workspace's state (before the framework's close asks about
    // the documents), then closes as the framework does.
    void OnClose();
    // Alt and a letter opens the menu bar's popup of that letter.
    void OnSysCommand(UINT nID, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnKitRecalcLayout(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    BOOL OnBarCheck(UINT nID);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
