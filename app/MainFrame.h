// CMainFrame: Lorvane's one top-level window (class "LorvaneClass"). It owns
// the menu bar, the seven toolbars, the status bar with its panes and
// progress bar and the full-screen state, shows and hides the active
// diagram window's panes, and answers the private messages of MainFrameMessages.h that other parts
// of the program and other programs send to the main window.
#pragma once

#include <vector>
#include "editing/FormatButtonColors.h"
#include "toolbarkit/KitMDIFrameWnd.h"
#include "toolbarkit/KitMenuBar.h"
#include "toolbarkit/KitStatusBar.h"
#include "toolbarkit/KitToolBar.h"
#include "toolbarkit/KitUserImages.h"
#include "toolbars/DrawingToolBar.h"
#include "toolbars/FormatShapeToolBar.h"
#include "toolbars/FormatTextToolBar.h"
#include "toolbars/LayoutToolBar.h"
#include "toolbars/StandardToolBar.h"
#include "toolbars/ViewToolBar.h"
#include "toolbars/ZoomToolBar.h"

class CChildFrame;

class CMainFrame : public CKitMDIFrameWnd, public IFormatButtonColorsOwner {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame() = default;
    ~CMainFrame() override = default;

    // The status text of a controller state, -1 ("Ready") to 57; 0 for any
    // other value.
    static UINT GetStateTextId(int nState);

    // The active diagram window, or null.
    CChildFrame* GetActiveDiagramFrame() const;
    // The editing state of the active diagram window's view; -1 when there
    // is none.
    int GetActiveControllerState() const;

    BOOL IsFullScreen() const { return m_bFullScreen; }
    BOOL IsProgressShown() const { return m_bProgress; }
    void ToggleFullScreen();
    // Sizes the maximised diagram window to the MDI client again.
    void FitMaximizedChild();

    // Asks to save the active diagram and closes it; FALSE when there was
    // none or the user kept it open.
    BOOL CloseActiveDiagram();

    // The toolbar of resource nID (1011 to 1017), or null.
    CAppToolBar* GetToolBar(UINT nIDResource);
    // The toolbar that a View > Toolbars command (32915 to 32921) shows.
    static UINT ToolBarOfCommand(UINT nCommand);

    CKitMenuBar m_wndMenuBar;
    CStandardToolBar m_wndStandardBar;
    CFormatTextToolBar m_wndFormatTextBar;
    CFormatShapeToolBar m_wndFormatShapeBar;
    CDrawingToolBar m_wndDrawingBar;
    CZoomToolBar m_wndZoomBar;
    CViewToolBar m_wndViewBar;
    CLayoutToolBar m_wndLayoutBar;
    CKitStatusBar m_wndStatusBar;
    // The user-defined button images the customisation offers; the kit
    // keeps them with each workspace's state.
    CKitUserImages m_userImages;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The kit's frame, then the two default tools when the user has none.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;

    // The colours of the format toolbars' colour buttons, one set for every
    // view.
    CFormatButtonColors& GetFormatButtonColors() override { return m_formatButtonColors; }

protected:
    // The user's toolbars are the program's own bars: boxes and palettes
    // dropped on them work as on the main bars.
    CKitToolBar* NewUserToolBar() override;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

    BOOL m_bFullScreen = FALSE;
    BOOL m_bProgress = FALSE;
    CFormatButtonColors m_formatButtonColors;
    CKitToolBar m_wndFullScreenBar;

    // What full-screen mode hid and changed, to put back when it ends.
    struct HiddenBar {
        HWND hWnd;
        BOOL bVisible;
    };
    std::vector<HiddenBar> m_hiddenBars;
    // The toolbars' menu (the first popup of menu 1008) as it shows now.
    void FillToolBarMenu(HMENU hMenu);
    BOOL m_bStatusBarWasVisible = FALSE;
    BOOL m_bWasMaximized = FALSE;
    RECT m_rcBeforeFullScreen = {};
    // What an object active in place (or the Customize sheet, for the Pan &
    // Zoom pane) hid, to show again when it ends.
    BOOL m_bPanZoomHidden = FALSE;
    BOOL m_bLibraryBarHidden = FALSE;
    BOOL m_bObjectExplorerHidden = FALSE;
    BOOL m_bStatusBarHidden = FALSE;
    BOOL m_bRulersHidden = FALSE;
    // The menu bar gives way to the object's shared menu line.
    BOOL m_bMenuBarHidden = FALSE;
    // The "Object" item a popup shows as the selected object's verbs while it
    // is open; the menu gets it back when the popup closes.
    HMENU m_hObjectVerbsMenu = nullptr;
    UINT m_nObjectVerbsPos = 0;
    CString m_strObjectItem;
    void ShowObjectVerbs(HMENU hMenu);
    void RestoreObjectItem();

public:
    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnClose();
    void OnDestroy();
    // The idle message ("Ready") becomes the active view's state text.
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    void OnDropFiles(HDROP hDropInfo);
    LRESULT OnStatusState(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusCursor(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusSelection(WPARAM wParam, LPARAM lParam);
    LRESULT OnQueryDocOpen(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusProgress(WPARAM wParam, LPARAM lParam);
    LRESULT OnInplaceActiveMode(WPARAM wParam, LPARAM lParam);
    LRESULT OnCustomizeNotice(WPARAM wParam, LPARAM lParam);
    void OnUpdateIndicator(CCmdUI* pCmdUI);
    void OnViewFullScreen();
    void OnUpdateViewFullScreen(CCmdUI* pCmdUI);
    void OnWindowClose();
    void OnWindowCloseAll();
    void OnFileDocProperties();
    void OnUpdateDiagramActive(CCmdUI* pCmdUI);
    void OnViewToolBar(UINT nID);
    void OnUpdateViewToolBar(CCmdUI* pCmdUI);
    void OnViewPane(UINT nID);
    void OnUpdateViewPane(CCmdUI* pCmdUI);
    LRESULT OnToolBarMenu(WPARAM wParam, LPARAM lParam);
    BOOL OnShowPopupMenu(CMenu* pMenuPopup) override;
    LRESULT OnExitMenuLoop(WPARAM wParam, LPARAM lParam);
    void OnViewCustomize();
    void OnWindowManager();
    void OnHelpKeyboardMap();

    DECLARE_MESSAGE_MAP()
};
