// CFrameWnd: a window that frames views and control bars: the main window,
// or a document's child window. Windows find their frame through
// CWnd::GetParentFrame.
//
// A frame lays its bars out along its edges and gives the rest of its client
// area to the pane with id AFX_IDW_PANE_FIRST (its view). Commands reach the
// active view first (which passes them to its document), then the frame,
// then the application. Frames are made with new and delete themselves when
// their window goes.
#pragma once

#include <vector>

#include "framework/Wnd.h"
#include "framework/FrameworkIds.h"

class CControlBar;
class CDocument;
class CView;
struct CPrintPreviewState;

// Frame styles of the framework kept in the window style's low word.
#define FWS_ADDTOTITLE 0x00008000L  // the title shows the active document's
#define FWS_PREFIXTITLE 0x00004000L // the document's title goes first
#define FWS_SNAPTOBARS 0x00002000L

// The default style of a view in a frame.
#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

// Sets a window's text only when it changes: titles are brought up to date
// at every idle turn, and setting the same text again makes them flicker.
void AfxSetWindowText(HWND hWnd, LPCSTR lpszNew);

// Numbers the frames of a document ("Title:1", "Title:2") when it has more
// than one, and brings their titles up to date. pFrameGoing, when not null,
// is a frame about to close that no longer counts.
void AfxUpdateFrameCounts(CDocument* pDoc, CFrameWnd* pFrameGoing = nullptr);

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    static const RECT rectDefault;

    CFrameWnd() = default;
    ~CFrameWnd() override;

    // Menu items without an update handler and without a command handler
    // are disabled when a popup opens.
    BOOL m_bAutoMenuEnable = TRUE;
    // The keyboard shortcuts TranslateAccelerator looks at. A table the
    // frame loaded in LoadFrame is the frame's; one set from outside stays
    // the caller's.
    HACCEL m_hAccelTable = nullptr;
    // The menu the frame shows when no child brings its own.
    HMENU m_hMenuDefault = nullptr;
    // The frame's own title part (the application's or the document kind's).
    CString m_strTitle;
    // The frame's number among its document's frames, 0 when it is the only
    // one.
    int m_nWindow = 0;
    UINT m_nIDHelp = 0;

    // Makes the frame from resource nIDResource: its string (the part before
    // the first '\n') is the title; its menu, accelerators and icon are the
    // frame's. The style bits FWS_* stay in the window style.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);

    // The view that gets commands first; null when none is active. It is
    // found again from its window each time, so that a view that went
    // without telling the frame is not used.
    CView* GetActiveView() const;
    // Makes pViewNew the active view; with bNotify both views hear it
    // through OnActivateView.
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    // The frame whose view is active: this one, or an MDI frame's child.
    virtual CFrameWnd* GetActiveFrame() { return this; }

    // Lays the bars out along the edges and the pane in what is left.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // Each child with an id in [nIDFirst, nIDLast] takes its room (through
    // WM_SIZEPARENT); the child nIDLeftOver gets the rest. reposQuery only
    // measures: the rest comes back in lpRectParam.
    enum RepositionFlags { reposDefault = 0, reposQuery = 1, reposExtra = 2 };
    void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags = reposDefault,
                        LPRECT lpRectParam = nullptr, LPCRECT lpRectClient = nullptr, BOOL bStretch = TRUE);

    // With FWS_ADDTOTITLE, the title names the active document.
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    // "Title - Document", or "Document - Title" with FWS_PREFIXTITLE; the
    // frame's number follows the document's title as ":n". Only the frame's
    // title when lpszDocName is null.
    void UpdateFrameTitleForDocument(LPCSTR lpszDocName);

    // Shows the frame (nCmdShow -1: as it is, or normally when hidden) and
    // brings it forward.
    virtual void ActivateFrame(int nCmdShow = -1);
    // After the frame's views exist: makes the first view active, sends
    // WM_INITIALUPDATE to all descendants, and shows the frame when
    // bMakeVisible.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);

    // The status text of command nID: its string up to the first '\n'.
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    void SetMessageText(LPCSTR lpszText);
    void SetMessageText(UINT nID);
    // The window that shows status texts: the status bar, or null.
    virtual CWnd* GetMessageBar();

    // The bar with the id among the frame's children, or null.
    CControlBar* GetControlBar(UINT nID);
    // Shows or hides the bar and lays the frame out again (at the next idle
    // turn when bDelay).
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);

    // While a modal window runs over the frame: the frame and its other
    // top-level windows are disabled. Nested calls count.
    virtual void BeginModalState();
    virtual void EndModalState();
    BOOL InModalState() const { return m_nModalCount > 0; }

    // Print preview: on entering, the frame's menu, its visible child
    // windows (bars and the main pane) are put away in pState and the main
    // pane's id is freed for the preview view; on leaving they come back.
    virtual void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState);
    // While set (during a preview), closing the frame calls it instead.
    BOOL(CALLBACK* m_lpfnCloseProc)(CFrameWnd* pFrameWnd) = nullptr;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // The frame's default window class, registered once.
    static LPCSTR GetDefaultClassName();

protected:
    // The title part of resource string nIDResource (before the first
    // '\n'), and the window class with the resource's icon.
    static CString LoadFrameTitle(UINT nIDResource);
    static LPCSTR RegisterFrameClass(UINT nIDResource);
    // CreateEx with a rectangle that may be rectDefault.
    BOOL CreateFrameWindow(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                           const RECT& rect, HWND hWndParent, HMENU hMenu, CCreateContext* pContext);
    // After LoadFrame made the window: the title, the resource's shortcuts
    // (unless some are set already) and, without a context, the first
    // update of the frame's windows.
    void FinishLoadFrame(UINT nIDResource, const CString& strTitle, CCreateContext* pContext);
    // The frame's part of creation: the view of pContext in the client area.
    virtual BOOL OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext* pContext);
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // What OnCreate does for a frame; derived frames call it from theirs.
    int OnCreateHelper(LPCREATESTRUCTA lpcs, CCreateContext* pContext);
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void PostNcDestroy() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // The id shown in the status bar while a menu is up (0 when none).
    UINT m_nIDTracking = 0;
    UINT m_nIDLastMessage = 0;

public:
    int OnCreate(LPCREATESTRUCTA lpcs);
    void OnDestroy();
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bSysMenu);
    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    void OnEnterIdle(UINT nWhy, CWnd* pWho);
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    BOOL OnBarCheck(UINT nID);
    void OnUpdateKeyIndicator(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    HWND m_hWndViewActive = nullptr;
    // A menu is up: its prompts are not replaced by WM_POPMESSAGESTRING.
    BOOL m_bMenuTracking = FALSE;
    int m_nModalCount = 0;
    std::vector<HWND> m_modalDisabled;
    BOOL m_bLayoutDue = FALSE;
    BOOL m_bInRecalcLayout = FALSE;
};
