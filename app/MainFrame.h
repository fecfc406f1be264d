// CMainFrame: Lorvane's one top-level window (class "LorvaneClass"). It owns
// the status bar with its panes and progress bar and the full-screen state,
// and answers the private messages of MainFrameMessages.h that other parts
// of the program and other programs send to the main window.
#pragma once

#include <vector>
#include "framework/MDIFrameWnd.h"
#include "framework/ProgressCtrl.h"
#include "framework/StatusBar.h"

class CChildFrame;

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame() = default;
    ~CMainFrame() override = default;

    // The status text of a controller state, -1 ("Ready") to 57; 0 for any
    // other value.
    static UINT GetStateTextId(int nState);

    // The active diagram window, or null.
    CChildFrame* GetActiveDiagramFrame() const;

    BOOL IsFullScreen() const { return m_bFullScreen; }
    BOOL IsProgressShown() const { return m_bProgress; }
    void ToggleFullScreen();

    // Asks to save the active diagram and closes it; FALSE when there was
    // none or the user kept it open.
    BOOL CloseActiveDiagram();

    CStatusBar m_wndStatusBar;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

    BOOL m_bFullScreen = FALSE;
    BOOL m_bProgress = FALSE;
    CProgressCtrl m_wndProgress;

    // What full-screen mode hid and changed, to put back when it ends.
    struct HiddenBar {
        HWND hWnd;
        BOOL bVisible;
    };
    std::vector<HiddenBar> m_hiddenBars;
    BOOL m_bStatusBarWasVisible = FALSE;
    BOOL m_bWasMaximized = FALSE;
    RECT m_rcBeforeFullScreen = {};

public:
    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnClose();
    void OnDropFiles(HDROP hDropInfo);
    LRESULT OnStatusState(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusCursor(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusSelection(WPARAM wParam, LPARAM lParam);
    LRESULT OnQueryDocOpen(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusProgress(WPARAM wParam, LPARAM lParam);
    void OnUpdateIndicator(CCmdUI* pCmdUI);
    void OnViewFullScreen();
    void OnUpdateViewFullScreen(CCmdUI* pCmdUI);
    void OnWindowClose();
    void OnWindowCloseAll();
    void OnUpdateDiagramActive(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
