/*
 * Runs a frame window from creation to destruction and keeps its title, bars, status text, menus
 * and active view in step. LoadFrame creates the window, and OnCreate builds the client view and
 * lays out the bars while that call is still running. Commands go through OnCmdMsg to the active
 * view first, then the frame, then the application. Work that can wait is done in
 * OnIdleUpdateCmdUI, which reads the layout flag that ShowControlBar leaves and refreshes the
 * title. The object deletes itself after its window is gone, so code that may close the frame must
 * not touch members afterwards without checking.
 */
#include "framework/FrameWnd.h"
#include "framework/FrameTitle.h"
#include "framework/OleClientItem.h"

#include "framework/PreviewView.h"

#include <dde.h>

#include <algorithm>

#include "framework/AfxMessages.h"
#include "framework/CmdUI.h"
#include "framework/ControlBar.h"
#include "framework/CreateContext.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/Menu.h"
#include "framework/Resource.h"
#include "framework/ShellDde.h"
#include "framework/View.h"
#include "framework/WinApp.h"
#include "framework/FrameworkIds.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_ACTIVATE()
ON_WM_INITMENUPOPUP()
ON_WM_MENUSELECT()
ON_WM_ENTERIDLE()
ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
ON_MESSAGE(WM_POPMESSAGESTRING, &CFrameWnd::OnPopMessageString)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu)
ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CFrameWnd::OnUpdateControlBarMenu)
ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CFrameWnd::OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, &CFrameWnd::OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, &CFrameWnd::OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, &CFrameWnd::OnUpdateKeyIndicator)
END_MESSAGE_MAP()

const RECT CFrameWnd::rectDefault = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};

namespace {
// The application's name for titles: the application object's, else the
// string table's.
CString AppTitle()
{
    // An empty result is possible when neither source has a name; AfxGetFrameTitleText then leaves
    // out the " - " separator.
    CString str = AfxGetAppName();
    if (str.IsEmpty())
        str.LoadString(AFX_IDS_APP_TITLE);
    return str;
}
} // namespace

// Sets a window's text only when it differs. OnIdleUpdateCmdUI refreshes the title over and over,
// and without the comparison the caption would be set again each time.
void AfxSetWindowText(HWND hWnd, LPCSTR lpszNew)
{
    int nNew = lstrlenA(lpszNew);
    // Lengths are compared first, so the old text is copied out only when it could be equal.
    if (::GetWindowTextLengthA(hWnd) == nNew) {
        CString strOld;
        ::GetWindowTextA(hWnd, strOld.GetBuffer(nNew + 1), nNew + 1);
        strOld.ReleaseBuffer();
        if (strOld == lpszNew)
            return;
    }
    ::SetWindowTextA(hWnd, lpszNew);
}

// Numbers the frames that show a document, then refreshes their titles. Two frames get 1 and 2; a
// single frame gets 0, which AfxGetFrameTitleText shows without a number. pFrameGoing is left out
// because a frame in OnDestroy can still be reached through its views: of two frames with one
// going, the other drops back from ":1" or ":2" to no number.
void AfxUpdateFrameCounts(CDocument* pDoc, CFrameWnd* pFrameGoing)
{
    if (pDoc == nullptr)
        return;
    // The frames in the order of their document's views, each once.
    std::vector<CFrameWnd*> frames;
    for (POSITION pos = pDoc->GetFirstViewPosition(); pos != nullptr;) {
        CView* pView = pDoc->GetNextView(pos);
        CFrameWnd* pFrame = pView != nullptr && pView->m_hWnd != nullptr ? pView->GetParentFrame() : nullptr;
        // Several views can share one frame, as panes of a splitter do, so a frame already listed
        // is skipped; otherwise it would be counted twice and a lone frame would get a number.
        if (pFrame != nullptr && pFrame != pFrameGoing &&
            std::find(frames.begin(), frames.end(), pFrame) == frames.end())
            frames.push_back(pFrame);
    }
    int nWindow = frames.size() > 1 ? 1 : 0;
    for (CFrameWnd* pFrame : frames) {
        pFrame->m_nWindow = nWindow != 0 ? nWindow++ : 0;
        pFrame->OnUpdateFrameTitle(TRUE);
    }
}

CFrameWnd::~CFrameWnd() = default;

// COLOR_WINDOW + 1 is the Windows convention for naming a system colour where a brush handle is
// expected; it is not a brush to be freed.
LPCSTR CFrameWnd::GetDefaultClassName()
{
    return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
                               nullptr);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = GetDefaultClassName();
    // Titles read "Document - Application", as the shell shows documents.
    if ((cs.style & FWS_ADDTOTITLE) && !(cs.style & WS_CHILD))
        cs.style |= FWS_PREFIXTITLE;
    return TRUE;
}

// Loads the menu before the window, so a named menu that cannot be loaded fails the call with no
// window made. LoadFrame therefore passes a name only after finding the resource.
BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    HMENU hMenu = nullptr;
    if (lpszMenuName != nullptr) {
        hMenu = ::LoadMenuA(AfxFindResourceHandle(lpszMenuName, RT_MENU), lpszMenuName);
        if (hMenu == nullptr)
            return FALSE;
    }
    // Set before the window is created, because OnCreate and other handlers run inside the
    // creation call and may already ask for the title.
    m_strTitle = lpszWindowName != nullptr ? lpszWindowName : "";
    if (!CreateFrameWindow(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect, AfxGetSafeHwnd(pParentWnd), hMenu,
                           pContext)) {
        if (hMenu != nullptr)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::CreateFrameWindow(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                                  const RECT& rect, HWND hWndParent, HMENU hMenu, CCreateContext* pContext)
{
    // rectDefault lets the system place and size the window; its width
    // would not even fit an int.
    if (rect.left == CW_USEDEFAULT)
        return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, hWndParent, hMenu, pContext);
    // CreateEx takes a width and height, not corners: left 10 and right 210 give a width of 200.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, hWndParent, hMenu, pContext);
}

// Takes the part of the resource string before the first newline, so "Draw\nPlan\nText" gives
// "Draw". A missing string gives an empty title, for which AfxGetFrameTitleText falls back on the
// application's name.
CString CFrameWnd::LoadFrameTitle(UINT nIDResource)
{
    CString strFull;
    strFull.LoadString(nIDResource);
    int nEnd = strFull.Find('\n');
    return nEnd >= 0 ? strFull.Left(nEnd) : strFull;
}

LPCSTR CFrameWnd::RegisterFrameClass(UINT nIDResource)
{
    LPCSTR lpszRes = MAKEINTRESOURCEA(nIDResource);
    HICON hIcon = ::LoadIconA(AfxFindResourceHandle(lpszRes, RT_GROUP_ICON), lpszRes);
    return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
                               hIcon);
}

// By the time Create returns, OnCreate has run and the client view exists. The menu is read back
// from the window afterwards as m_hMenuDefault, which OnDestroy needs to put the frame's own menu
// back.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    CString strTitle = LoadFrameTitle(nIDResource);
    LPCSTR lpszRes = MAKEINTRESOURCEA(nIDResource);
    // A frame without a menu of its own (a test's, a tool window) is fine.
    HINSTANCE hMenuInst = AfxFindResourceHandle(lpszRes, RT_MENU);
    // The resource is looked for first because Create treats a menu name that fails to load as an
    // error, while here a frame without a menu is allowed.
    LPCSTR lpszMenu = ::FindResourceA(hMenuInst, lpszRes, RT_MENU) != nullptr ? lpszRes : nullptr;
    if (!Create(RegisterFrameClass(nIDResource), strTitle, dwDefaultStyle, rectDefault, pParentWnd, lpszMenu, 0,
                pContext))
        return FALSE;
    // A child window's "menu" is its id.
    if (!(GetStyle() & WS_CHILD))
        m_hMenuDefault = ::GetMenu(m_hWnd);
    FinishLoadFrame(nIDResource, strTitle, pContext);
    return TRUE;
}

void CFrameWnd::FinishLoadFrame(UINT nIDResource, const CString& strTitle, CCreateContext* pContext)
{
    m_strTitle = strTitle;
    // Tables loaded from resources go with the process; none to free.
    LPCSTR lpszRes = MAKEINTRESOURCEA(nIDResource);
    // A table that is already set is kept, so an accelerator table chosen before this call wins
    // over the resource's.
    if (m_hAccelTable == nullptr)
        m_hAccelTable = ::LoadAcceleratorsA(AfxFindResourceHandle(lpszRes, RT_ACCELERATOR), lpszRes);
    // Without a context nobody else sends the first update.
    if (pContext == nullptr)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
}

int CFrameWnd::OnCreate(LPCREATESTRUCTA lpcs)
{
    return OnCreateHelper(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams));
}

// Returning -1 from WM_CREATE makes Windows abandon the window, so a client view that cannot be
// made also fails the frame. The layout comes last because the view must exist to receive the
// space the bars leave.
int CFrameWnd::OnCreateHelper(LPCREATESTRUCTA lpcs, CCreateContext* pContext)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!OnCreateClient(lpcs, pContext))
        return -1;
    // The status bar shows "Ready" once the frame's first messages are done.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    RecalcLayout();
    return 0;
}

// Having no context or no view class counts as success: the frame simply starts without a client
// view.
BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTA, CCreateContext* pContext)
{
    if (pContext != nullptr && pContext->m_pNewViewClass != nullptr)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

// Creates the view from its runtime class as a child with the given id. OnCreateClient passes
// AFX_IDW_PANE_FIRST, the id by which RecalcLayout finds the window to fill and InitialUpdateFrame
// finds the first view. The starting rectangle is empty because the layout sizes it later.
CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    CRuntimeClass* pClass = pContext->m_pNewViewClass;
    if (pClass == nullptr || !pClass->IsDerivedFrom(RUNTIME_CLASS(CWnd)))
        return nullptr;
    CWnd* pView = static_cast<CWnd*>(pClass->CreateObject());
    if (pView == nullptr)
        return nullptr;
    // The view deletes itself once its window exists; until then it is ours.
    if (!pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext)) {
        delete pView;
        return nullptr;
    }
    return pView;
}

// The frame must be allocated with new, and its pointer is dead once DestroyWindow has finished.
// OnClose keeps a copy of the window handle for this reason.
void CFrameWnd::PostNcDestroy() { delete this; }

// DDE messages that the handler does not take fall through to the message map like the rest.
BOOL CFrameWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The shell's DDE conversation is the application's business.
    if (message >= WM_DDE_FIRST && message <= WM_DDE_LAST) {
        LRESULT lResult = 0;
        if (AfxHandleShellDde(this, message, wParam, lParam, &lResult)) {
            if (pResult != nullptr)
                *pResult = lResult;
            return TRUE;
        }
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

// Views and activation.

CView* CFrameWnd::GetActiveView() const
{
    // The active view is kept as a window handle and looked up at each call, not as a pointer, so
    // a handle that no longer belongs to a permanent CView object answers null instead of a
    // dangling pointer.
    CWnd* pWnd = m_hWndViewActive != nullptr ? CWnd::FromHandlePermanent(m_hWndViewActive) : nullptr;
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CView)) ? static_cast<CView*>(pWnd) : nullptr;
}

// The old view is told before the new one is recorded, and the new one after, so that
// GetActiveView answers null during the first notification and the new view during the second.
// With bNotify false the change is silent; InitialUpdateFrame uses that and sends the notification
// itself once the frame is visible.
void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = GetActiveView();
    if (pViewNew == pViewOld)
        return;
    // No view is active while the old one hears it is no longer.
    m_hWndViewActive = nullptr;
    if (bNotify && pViewOld != nullptr)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    m_hWndViewActive = pViewNew != nullptr ? pViewNew->m_hWnd : nullptr;
    if (bNotify && pViewNew != nullptr)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* pView = GetActiveView();
    return pView != nullptr ? pView->GetDocument() : nullptr;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The order decides who wins: a view's handler hides the frame's handler for the same command,
    // and the application is asked last. GetActiveView can answer null, and the route then starts
    // at the frame.
    if (CView* pView = GetActiveView()) {
        if (pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // With -1 the frame is shown only if it is hidden or minimized. A visible one gets no
    // ShowWindow call, so a maximized frame keeps its size.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1)
        ShowWindow(nCmdShow);
    if (!(GetStyle() & WS_CHILD))
        BringWindowToTop();
}

// Finishes a frame whose views exist: picks the active view, sets the title, lets the views load
// their first contents, then shows and activates. The first update comes before ActivateFrame, so
// views have their contents when they first appear. With bMakeVisible false only the view choice
// and the titles are done.
void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* pView = GetActiveView();
    if (pView == nullptr) {
        CWnd* pPane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pPane != nullptr && pPane->IsKindOf(RUNTIME_CLASS(CView))) {
            pView = static_cast<CView*>(pPane);
            SetActiveView(pView, FALSE);
        }
    }
    // The title first, so that the frame (and the window menu's entry of a
    // child frame) never shows without it.
    if (pDoc != nullptr)
        AfxUpdateFrameCounts(pDoc);
    // AfxUpdateFrameCounts refreshes just the frames it finds through the document's views; this
    // call also covers a null document.
    OnUpdateFrameTitle(TRUE);
    if (bMakeVisible) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (pView != nullptr)
            pView->OnActivateFrame(WA_INACTIVE, this);
        ActivateFrame();
        if (pView != nullptr)
            pView->OnActivateView(TRUE, pView, pView);
        // Activation may have changed what the titles show.
        OnUpdateFrameTitle(TRUE);
    }
}

// Frames without FWS_ADDTOTITLE keep the text they were given. A null name asks for the frame's
// title alone.
void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* pDoc = GetActiveDocument();
    if (bAddToTitle && pDoc != nullptr)
        UpdateFrameTitleForDocument(pDoc->GetTitle());
    else
        UpdateFrameTitleForDocument(nullptr);
}

CString AfxGetFrameTitleText(const CFrameWnd* pFrame, LPCSTR lpszDocName)
{
    CString strTitle = pFrame->m_strTitle.IsEmpty() ? AppTitle() : pFrame->m_strTitle;
    CString strText;
    if (lpszDocName == nullptr) {
        strText = strTitle;
    } else {
        CString strDoc = lpszDocName;
        // With title "Draw", document "Plan" and m_nWindow 2 the result is "Plan:2 - Draw" with
        // FWS_PREFIXTITLE and "Draw - Plan:2" without it.
        if (pFrame->m_nWindow > 0)
            strDoc.AppendFormat(":%d", pFrame->m_nWindow);
        if (pFrame->GetStyle() & FWS_PREFIXTITLE) {
            strText = strDoc;
            if (!strTitle.IsEmpty())
                strText += " - " + strTitle;
        } else {
            strText = strTitle;
            if (!strText.IsEmpty())
                strText += " - ";
            strText += strDoc;
        }
    }
    return strText;
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR lpszDocName)
{
    AfxSetWindowText(m_hWnd, AfxGetFrameTitleText(this, lpszDocName));
}

// Layout.

void CFrameWnd::RecalcLayout(BOOL)
{
    // Moving the bars can send messages that ask for a layout again, and the flag stops that
    // recursion. m_bLayoutDue is cleared before the work, so a delayed request made while the bars
    // move stays noted for the next idle turn.
    if (m_hWnd == nullptr || m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    m_bLayoutDue = FALSE;
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposDefault);
    m_bInRecalcLayout = FALSE;
}

// Offers the client area to the children in the id range, one after the other, and gives what
// remains to the child nIDLeftOver. They share one layout structure, so the Z-order of the
// children decides who is asked first. reposQuery measures without placing the leftover window,
// and reposExtra trims the remaining area by the margins in lpRectParam.
void CFrameWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags, LPRECT lpRectParam,
                               LPCRECT lpRectClient, BOOL bStretch)
{
    AFX_SIZEPARENTPARAMS layout = {};
    layout.bStretch = bStretch;
    if (lpRectClient != nullptr)
        layout.rect = *lpRectClient;
    else
        ::GetClientRect(m_hWnd, &layout.rect);
    // In a query hDWP stays null, so there is no batch to finish on the early return. Otherwise
    // the moves are gathered and carried out together by EndDeferWindowPos at the end.
    if (nFlags != reposQuery)
        layout.hDWP = ::BeginDeferWindowPos(8);

    HWND hLeftOver = nullptr;
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        UINT nID = static_cast<UINT>(::GetDlgCtrlID(hChild));
        if (nID == nIDLeftOver)
            hLeftOver = hChild;
        else if (nID >= nIDFirst && nID <= nIDLast)
            ::SendMessageA(hChild, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }

    if (nFlags == reposQuery) {
        if (lpRectParam != nullptr) {
            // With bStretch the answer is the rectangle left over; without it, the total size
            // gathered in sizeTotal, placed at the origin.
            if (bStretch)
                *lpRectParam = layout.rect;
            else
                ::SetRect(lpRectParam, 0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy);
        }
        return;
    }
    if (nFlags == reposExtra && lpRectParam != nullptr) {
        // The parameter holds margins, not a rectangle: an area from 0 to 400 with left 10 and
        // right 20 becomes 10 to 380.
        layout.rect.left += lpRectParam->left;
        layout.rect.top += lpRectParam->top;
        layout.rect.right -= lpRectParam->right;
        layout.rect.bottom -= lpRectParam->bottom;
    }
    if (hLeftOver != nullptr) {
        // A pane squeezed to nothing keeps a valid, empty rectangle.
        layout.rect.right = std::max(layout.rect.right, layout.rect.left);
        layout.rect.bottom = std::max(layout.rect.bottom, layout.rect.top);
        AfxRepositionWindow(&layout, hLeftOver, &layout.rect);
    }
    if (layout.hDWP != nullptr)
        ::EndDeferWindowPos(layout.hDWP);
}

void CFrameWnd::OnSize(UINT nType, int, int)
{
    Default();
    // A minimized window has no useful client area, so the layout waits until the frame is
    // restored and sized again.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

// Bars.

CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(nID)));
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CControlBar)) ? static_cast<CControlBar*>(pWnd) : nullptr;
}

// With bDelay the layout is left to OnIdleUpdateCmdUI, so several bars can be switched for the
// price of one layout. Until then the other windows keep their old places.
void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (bDelay)
        m_bLayoutDue = TRUE;
    else
        RecalcLayout();
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    if (pBar == nullptr) {
        // Without such a bar here, the update is passed on so that another handler can answer for
        // the command.
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck(pBar->IsVisible() ? 1 : 0);
}

// The command's id doubles as the bar's window id, so a command added to the message map for this
// handler needs a bar with the same id. FALSE lets the command travel on when the frame has no
// such bar.
BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* pBar = GetControlBar(nID);
    if (pBar == nullptr)
        return FALSE;
    ShowControlBar(pBar, !pBar->IsVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    // The indicator shows while its lock key is on.
    UINT nVK = pCmdUI->m_nID == ID_INDICATOR_CAPS  ? VK_CAPITAL
               : pCmdUI->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK
                                                   : VK_SCROLL;
    // The low bit of GetKeyState tells whether the key is toggled on; the high bit would tell
    // whether it is held down.
    pCmdUI->Enable((::GetKeyState(static_cast<int>(nVK)) & 1) != 0);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    if (m_bLayoutDue)
        RecalcLayout();
    // A document may have changed its title since the last turn.
    OnUpdateFrameTitle(TRUE);
    return 0;
}

// Status texts.

CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

// Takes the part of the string before the first newline, as the rest is not meant for the status
// bar. Id 0 or a missing string gives an empty text.
void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    rMessage.Empty();
    CString str;
    if (nID == 0 || !str.LoadString(nID))
        return;
    int nEnd = str.Find('\n');
    rMessage = nEnd >= 0 ? str.Left(nEnd) : str;
}

// A text in lParam wins over the string id in wParam, and with both zero the bar is cleared. The
// ids are recorded even without a status bar, since OnMenuSelect and OnEnterIdle compare against
// them. The answer is the id shown before.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    UINT nIDLast = m_nIDLastMessage;
    m_nIDLastMessage = static_cast<UINT>(wParam);
    m_nIDTracking = static_cast<UINT>(wParam);
    CWnd* pMessageBar = GetMessageBar();
    if (pMessageBar != nullptr) {
        // Declared outside the branches because lpsz may point into it until SetWindowText has
        // returned.
        CString strMessage;
        LPCSTR lpsz = "";
        if (lParam != 0) {
            lpsz = reinterpret_cast<LPCSTR>(lParam);
        } else if (wParam != 0) {
            GetMessageString(static_cast<UINT>(wParam), strMessage);
            lpsz = strMessage;
        }
        pMessageBar->SetWindowText(lpsz);
    }
    return nIDLast;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam)
{
    // While a menu is up its prompts stay.
    if (m_bMenuTracking)
        return 0;
    return SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
}

void CFrameWnd::SetMessageText(LPCSTR lpszText)
{
    // Sent, not posted: the caller's text need only live until this call returns. The id recorded
    // is 0, so the idle prompt counts as a change later.
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, nID); }

// Turns the highlighted menu item into a prompt id and shows it through the top-level frame, whose
// m_bMenuTracking keeps OnPopMessageString from replacing the prompt while the menu is open.
// System commands are 16 apart, so 0xF060 gives AFX_IDS_SCFIRST + 6.
void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    CFrameWnd* pFrame = GetTopLevelFrame();
    if (pFrame == nullptr)
        pFrame = this;
    UINT nID;
    if (nFlags == 0xFFFF && hSysMenu == nullptr) {
        // The menu closed.
        pFrame->m_bMenuTracking = FALSE;
        nID = AFX_IDS_IDLEMESSAGE;
    } else {
        pFrame->m_bMenuTracking = TRUE;
        if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP)))
            nID = 0;
        else if (nItemID >= 0xF000 && nItemID < 0xF1F0)
            nID = AFX_IDS_SCFIRST + ((nItemID - 0xF000) >> 4); // system commands
        else if (nItemID >= AFX_IDM_FIRST_MDICHILD)
            nID = AFX_IDS_MDICHILD;
        else
            nID = nItemID;
    }
    // Id 0 is sent even when it was also the last one, because a text set through SetMessageText
    // records 0 too and would otherwise stay on the bar.
    if (nID != pFrame->m_nIDLastMessage || nID == 0)
        pFrame->SendMessage(WM_SETMESSAGESTRING, nID);
}

void CFrameWnd::OnEnterIdle(UINT nWhy, CWnd*)
{
    Default();
    // A menu that closed without a last WM_MENUSELECT leaves its prompt.
    if (nWhy == MSGF_MENU && !m_bMenuTracking && m_nIDLastMessage != AFX_IDS_IDLEMESSAGE)
        SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
}

// Menus.

void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL bSysMenu)
{
    if (bSysMenu || pMenu == nullptr)
        return;
    // A popup of an object active in place in the shared menu line is the
    // object's: its commands have no handler here and must not be disabled.
    if (COleClientItem::IsObjectPopup(m_hWnd, pMenu->m_hMenu))
        return;
    // Brings the items up to date just before the popup is shown. One CCmdUI walks the menu, with
    // m_nIndex and m_nIndexMax open to change by the handlers, so both must be treated as possibly
    // different after DoUpdate.
    CCmdUI state;
    state.m_pMenu = pMenu;
    state.m_nIndexMax = static_cast<UINT>(pMenu->GetMenuItemCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0)
            continue; // a separator
        if (state.m_nID == static_cast<UINT>(-1)) {
            // A popup item: it is updated as its first item's command, and
            // never disabled for want of a handler.
            state.m_pSubMenu = pMenu->GetSubMenu(static_cast<int>(state.m_nIndex));
            if (state.m_pSubMenu == nullptr)
                continue;
            state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
            if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1))
                continue;
            state.DoUpdate(this, FALSE);
        } else {
            state.m_pSubMenu = nullptr;
            // System commands are Windows' own.
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // An update handler may have removed items (or inserted them and
        // moved m_nIndex past them itself): carry on after this command's
        // items.
        UINT nCount = static_cast<UINT>(pMenu->GetMenuItemCount());
        // If a handler at index 5 of 10 items removes two, the index steps back to 3, skips items
        // that carry the same command id, and the loop goes on from there. The subtraction stops
        // at 0 because the index is unsigned.
        if (nCount < state.m_nIndexMax) {
            UINT nGone = state.m_nIndexMax - nCount;
            state.m_nIndex = state.m_nIndex >= nGone ? state.m_nIndex - nGone : 0;
            while (state.m_nIndex < nCount && pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
                state.m_nIndex++;
        }
        state.m_nIndexMax = nCount;
    }
}

// Closing and destruction.

void CFrameWnd::OnClose()
{
    // While print preview is on, OnSetPreviewMode has put its own procedure here, and a close
    // request goes to that instead of the frame.
    if (m_lpfnCloseProc != nullptr) {
        (*m_lpfnCloseProc)(this);
        return;
    }
    // Closing documents can destroy the window and delete this object. The copied handle allows
    // the later tests, which compare this as a pointer and read no member until it is known to be
    // alive.
    HWND hWnd = m_hWnd;
    CDocument* pDoc = GetActiveDocument();
    if (pDoc != nullptr && !pDoc->CanCloseFrame(this))
        return;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && AfxGetMainWnd() == this) {
        // The main frame: every document is asked, then closed. With an
        // active document CanCloseFrame has asked already.
        if (pDoc == nullptr && !pApp->SaveAllModified())
            return;
        pApp->CloseAllDocuments(FALSE);
        // Closing the documents may have closed this frame too.
        if (!::IsWindow(hWnd) || CWnd::FromHandlePermanent(hWnd) != this)
            return;
        // The document found earlier may have been closed and deleted by now, so it is looked up
        // again.
        pDoc = GetActiveDocument();
    }
    // A document without m_bAutoDelete outlives its frames, so for it the frame alone is
    // destroyed.
    if (pDoc != nullptr && pDoc->m_bAutoDelete) {
        // The document's last frame closes the document, which closes the
        // frame with it.
        BOOL bOtherFrame = FALSE;
        for (POSITION pos = pDoc->GetFirstViewPosition(); pos != nullptr && !bOtherFrame;) {
            CView* pView = pDoc->GetNextView(pos);
            bOtherFrame = pView != nullptr && pView->GetParentFrame() != this;
        }
        if (!bOtherFrame) {
            pDoc->OnCloseDocument();
            // A frame that showed the document some other way stays
            // otherwise.
            if (::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == this)
                DestroyWindow();
            return;
        }
    }
    DestroyWindow();
}

// Windows sends WM_DESTROY to the parent before its children are destroyed, so the active view and
// its document can still be reached here. The menu test also covers print preview, when the window
// shows no menu at all.
void CFrameWnd::OnDestroy()
{
    // Windows destroys the menu a window shows: let that be the frame's own,
    // not a menu a child frame shares with its document kind.
    if (m_hMenuDefault != nullptr && ::GetMenu(m_hWnd) != m_hMenuDefault)
        ::SetMenu(m_hWnd, m_hMenuDefault);
    // The document's other frames number themselves without this one.
    if (CDocument* pDoc = GetActiveDocument())
        AfxUpdateFrameCounts(pDoc, this);
    // Destroying the main window ends the message loop, while other frames can go without ending
    // the program.
    if (AfxGetMainWnd() == this)
        ::PostQuitMessage(0);
    Default();
}

// Focus and activation.

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    (void)pOldWnd;
    if (CView* pView = GetActiveView())
        pView->SetFocus();
    else
        Default();
}

void CFrameWnd::OnActivate(UINT nState, CWnd*, BOOL bMinimized)
{
    Default();
    CView* pView = GetActiveView();
    // A frame without a view of its own, such as an MDI main frame, passes the news to the view of
    // its active child frame.
    if (pView == nullptr) {
        CFrameWnd* pActive = GetActiveFrame();
        if (pActive != nullptr && pActive != this)
            pView = pActive->GetActiveView();
    }
    if (pView != nullptr && !bMinimized)
        pView->OnActivateFrame(nState, this);
}

// Keyboard and modal state.

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // The base class gets the message before the accelerator table, so a key it takes does not
    // become a command.
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable != nullptr)
        return ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg) != 0;
    return FALSE;
}

namespace {
struct ModalSearch {
    HWND hFrame;
    std::vector<HWND>* pDisabled;
};

BOOL CALLBACK DisableOwned(HWND hWnd, LPARAM lParam)
{
    // Recording just the windows that were enabled means EndModalState does not enable one that
    // was disabled for a reason of its own.
    ModalSearch* pSearch = reinterpret_cast<ModalSearch*>(lParam);
    // The frame's own top-level windows (its floating bars, its tool
    // windows) go quiet with it; each one that was enabled is noted.
    if (hWnd != pSearch->hFrame && ::IsWindowEnabled(hWnd) && ::GetWindow(hWnd, GW_OWNER) == pSearch->hFrame) {
        pSearch->pDisabled->push_back(hWnd);
        ::EnableWindow(hWnd, FALSE);
    }
    return TRUE;
}
} // namespace

void CFrameWnd::BeginModalState()
{
    // Calls nest, and only the outermost one disables windows: after two begins, the first end
    // leaves the frame disabled and the second enables it.
    if (m_nModalCount++ > 0)
        return;
    m_modalDisabled.clear();
    ModalSearch search = {m_hWnd, &m_modalDisabled};
    ::EnumThreadWindows(::GetCurrentThreadId(), &DisableOwned, reinterpret_cast<LPARAM>(&search));
    if (::IsWindowEnabled(m_hWnd)) {
        m_modalDisabled.push_back(m_hWnd);
        ::EnableWindow(m_hWnd, FALSE);
    }
}

void CFrameWnd::EndModalState()
{
    // An end without a begin is ignored, so the count does not drop below zero.
    if (m_nModalCount == 0 || --m_nModalCount > 0)
        return;
    for (HWND hWnd : m_modalDisabled) {
        // A window noted at the start may have been destroyed while the modal state lasted.
        if (::IsWindow(hWnd))
            ::EnableWindow(hWnd, TRUE);
    }
    m_modalDisabled.clear();
}

namespace {
struct SOwnedWindows {
    HWND hOwner;
    std::vector<HWND>* pWindows;
};

BOOL CALLBACK CollectOwnedCaptioned(HWND hWnd, LPARAM lParam)
{
    auto* p = reinterpret_cast<SOwnedWindows*>(lParam);
    // WS_CAPTION is made of two style bits, so both are compared; a window with just a border
    // would pass a plain nonzero test.
    if (::GetWindow(hWnd, GW_OWNER) == p->hOwner && ::IsWindowVisible(hWnd) &&
        (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
        p->pWindows->push_back(hWnd);
    return TRUE;
}
} // namespace

// Switches the frame into print preview and back. What is needed for the return is kept in pState,
// so the same structure must be passed both times and stay alive in between.
void CFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    if (pState == nullptr)
        return;
    if (bPreview) {
        m_lpfnCloseProc = pState->lpfnCloseProc;
        pState->hMenu = ::GetMenu(m_hWnd);
        if (pState->hMenu != nullptr)
            ::SetMenu(m_hWnd, nullptr);
        // The pane's id goes to the preview view; the pane waits hidden.
        pState->hWndMainPane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
        if (pState->hWndMainPane != nullptr)
            ::SetWindowLongPtrA(pState->hWndMainPane, GWLP_ID, AFX_IDW_PANE_SAVE);
        pState->hiddenWindows.clear();
        for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != nullptr;
             hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
            // Only visible children are noted, so bars the user had hidden stay hidden when
            // preview ends.
            if (::IsWindowVisible(hChild))
                pState->hiddenWindows.push_back(hChild);
        }
        // A floating pane or bar is a window of its own over the frame, with
        // a caption: it goes with the frame's children, or it would stand
        // over the pages.
        SOwnedWindows owned = {m_hWnd, &pState->hiddenWindows};
        ::EnumThreadWindows(::GetCurrentThreadId(), &CollectOwnedCaptioned, reinterpret_cast<LPARAM>(&owned));
        for (HWND hChild : pState->hiddenWindows)
            ::ShowWindow(hChild, SW_HIDE);
    } else {
        m_lpfnCloseProc = nullptr;
        // The pane gets its id back for the layout at the end. The preview view should have given
        // the id up by then, as RepositionBars keeps just the last child it finds with it.
        if (pState->hWndMainPane != nullptr && ::IsWindow(pState->hWndMainPane))
            ::SetWindowLongPtrA(pState->hWndMainPane, GWLP_ID, AFX_IDW_PANE_FIRST);
        for (HWND hChild : pState->hiddenWindows)
            if (::IsWindow(hChild))
                ::ShowWindow(hChild, SW_SHOWNA);
        pState->hiddenWindows.clear();
        if (pState->hMenu != nullptr)
            ::SetMenu(m_hWnd, pState->hMenu);
        pState->hMenu = nullptr;
    }
    RecalcLayout();
}
