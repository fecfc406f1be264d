// CChildFrame: the window of one open diagram inside the main frame, with
// its view and three panes: the Library Bar (docked on the left), the Object
// Explorer (hidden, beside it) and the Pan & Zoom pane (floating), each a
// class of libraries/. Every diagram window opens maximised.
#pragma once

#include "libraries/LibraryBar.h"
#include "libraries/ObjectExplorerBar.h"
#include "libraries/PanZoomBar.h"
#include "toolbarkit/KitMDIChildWnd.h"
#include "toolbarkit/KitSizingControlBar.h"

class CView;

// The panes' control ids, which are also the commands that show them.
#define IDW_LIBRARY_BAR 32902
#define IDW_OBJECT_EXPLORER 504
#define IDW_PAN_ZOOM 505
// Posted by the window's first activation: the Pan & Zoom pane pictures the
// window's diagram.
#define WM_FIT_PAN_ZOOM (WM_APP + 0x150)

class CChildFrame : public CKitMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame() = default;
    ~CChildFrame() override = default;

    // The view, from the creation of the client area on; null before.
    CView* GetView() const { return m_pView; }

    void ShowObjectExplorer(BOOL bShow);
    void ShowLibraryBar(BOOL bShow);
    void ShowPanZoom(BOOL bShow);
    // For the main frame's pane commands (32900, 32902, 44680): whether the
    // pane is shown, and showing or hiding it.
    BOOL IsPaneVisible(UINT nCommand) const;
    void ShowPane(UINT nCommand, BOOL bShow);
    CKitSizingControlBar* GetPane(UINT nCommand);

    void ActivateFrame(int nCmdShow = -1) override;
    // Every command goes to the Library Bar first, then to the Object
    // Explorer while it has the keyboard focus, then the usual way.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CObjectExplorerBar m_wndObjectExplorer;
    CLibraryBar m_wndLibraryBar;
    CPanZoomBar m_wndPanZoom;

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext* pContext) override;

    CView* m_pView = nullptr;
    // The panes that the window's deactivation hid, to show again when it
    // is active once more.
    BOOL m_bObjectExplorerHidden = FALSE;
    BOOL m_bLibraryBarHidden = FALSE;
    BOOL m_bPanZoomHidden = FALSE;
    // Whether the Pan & Zoom pane has pictured the window's own diagram.
    BOOL m_bPanZoomFitted = FALSE;

public:
    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnFitPanZoom(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
