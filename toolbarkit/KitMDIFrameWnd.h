// CKitMDIFrameWnd: the kit's multiple-document main frame. Besides the
// framework's MDI frame it docks and floats bars, carries the menu bar in
// place of the window menu, loads the workspace's saved state when it is
// loaded and saves it when it closes.
#pragma once

#include <vector>

#include "framework/MDIFrameWnd.h"
#include "toolbarkit/KitDockHost.h"

class CKitMenuBar;

class CKitMDIFrameWnd : public CKitDockHost<CMDIFrameWnd> {
    DECLARE_DYNCREATE(CKitMDIFrameWnd)
public:
    CKitMDIFrameWnd();
    ~CKitMDIFrameWnd() override;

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
    BOOL CreateClient(LPCREATESTRUCTA lpCreateStruct, CMenu* pWindowMenu) override;

    // The menu bar's keys (Alt, F10, Alt and a letter, and the keys of its
    // keyboard marking) come first.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Called before a popup of the menu bar opens, with the popup that will
    // show: the frame may change its items; FALSE keeps it closed.
    virtual BOOL OnShowPopupMenu(CMenu* pMenuPopup);

protected:
    CKitMenuBar* m_pMenuBar = nullptr;
    // The MDI client's own procedure: the frame takes the menus that the
    // client would put into the window's menu line.
    WNDPROC m_pfnClientProc = nullptr;
    // The small frames are to come up above the frame at the next idle.
    BOOL m_bRaisePending = FALSE;
    static LRESULT CALLBACK ClientProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

public:
    // Saves the workspace's state (before the framework's close asks about
    // the documents), then closes as the framework does.
    void OnClose();
    // Alt and a letter opens the menu bar's popup of that letter.
    void OnSysCommand(UINT nID, LPARAM lParam);
    BOOL OnBarCheck(UINT nID);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    // Once the frame shows, the small frames it owns (floating panes and
    // bars shown while it was still hidden) come up above it again.
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void RaiseOwnedWindows();
    LRESULT OnKitRaiseFloating(WPARAM, LPARAM);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

private:
    enum : UINT_PTR { kRaiseTimer = 0x4B52, kReshowTimer = 0x4B53 };
    enum : UINT { kRaiseDelay = 300, kReshowDelay = 150 };
    static void CALLBACK RaiseLater(HWND hWnd, UINT, UINT_PTR nIDEvent, DWORD);
    static void CALLBACK ReshowRaised(HWND hWnd, UINT, UINT_PTR nIDEvent, DWORD);
    // The small frames taken off the display, to show again.
    std::vector<HWND> m_raised;

public:

    DECLARE_MESSAGE_MAP()
};
