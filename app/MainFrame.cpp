#include "app/MainFrame.h"
#include <mbstring.h>
#include <shellapi.h>
#include "app/ChildFrame.h"
#include "app/DiagramApp.h"
#include "app/DiagramView.h"
#include "app/MainFrameMessages.h"
#include "dialogs/FormatSheetDialogs.h"
#include "document/DiagramDoc.h"
#include "editing/RulerViewportLayer.h"
#include "framework/AfxMessages.h"
#include "framework/CmdUI.h"
#include "framework/Document.h"
#include "framework/Menu.h"
#include "framework/OleClientItem.h"
#include "framework/OleEditMenu.h"
#include "framework/ResourceException.h"
#include "framework/WaitCursor.h"
#include "resources/resource.h"
#include "shapes/RulerComponent.h"
#include "toolbarkit/KitIds.h"

IMPLEMENT_DYNCREATE(CMainFrame, CKitMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CKitMDIFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_MESSAGE(WM_SETMESSAGESTRING, &CMainFrame::OnSetMessageString)
ON_WM_DROPFILES()
ON_MESSAGE(WM_STATUS_STATE, &CMainFrame::OnStatusState)
ON_MESSAGE(WM_STATUS_CURSOR, &CMainFrame::OnStatusCursor)
ON_MESSAGE(WM_STATUS_SELECTION, &CMainFrame::OnStatusSelection)
ON_MESSAGE(WM_QUERY_DOC_OPEN, &CMainFrame::OnQueryDocOpen)
ON_MESSAGE(WM_STATUS_PROGRESS, &CMainFrame::OnStatusProgress)
ON_MESSAGE(WM_INPLACE_ACTIVE_MODE, &CMainFrame::OnInplaceActiveMode)
ON_MESSAGE(WM_CUSTOMIZE_NOTICE, &CMainFrame::OnCustomizeNotice)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CURSOR, &CMainFrame::OnUpdateIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_POS, &CMainFrame::OnUpdateIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_SIZE, &CMainFrame::OnUpdateIndicator)
ON_COMMAND(ID_VIEW_FULL_SCREEN, &CMainFrame::OnViewFullScreen)
ON_UPDATE_COMMAND_UI(ID_VIEW_FULL_SCREEN, &CMainFrame::OnUpdateViewFullScreen)
ON_COMMAND(ID_WINDOW_CLOSE, &CMainFrame::OnWindowClose)
ON_COMMAND(ID_WINDOW_CLOSE_ALL, &CMainFrame::OnWindowCloseAll)
ON_UPDATE_COMMAND_UI(ID_WINDOW_CLOSE, &CMainFrame::OnUpdateDiagramActive)
ON_UPDATE_COMMAND_UI(ID_WINDOW_CLOSE_ALL, &CMainFrame::OnUpdateDiagramActive)
ON_COMMAND(ID_FILE_DOC_PROPERTIES, &CMainFrame::OnFileDocProperties)
ON_UPDATE_COMMAND_UI(ID_FILE_DOC_PROPERTIES, &CMainFrame::OnUpdateDiagramActive)
ON_COMMAND_RANGE(ID_VIEW_TB_FORMAT_TEXT, ID_VIEW_TB_STANDARD, &CMainFrame::OnViewToolBar)
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_TB_FORMAT_TEXT, ID_VIEW_TB_STANDARD, &CMainFrame::OnUpdateViewToolBar)
ON_COMMAND_RANGE(ID_VIEW_OBJECT_EXPLORER, ID_VIEW_OBJECT_EXPLORER, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(ID_VIEW_LIBRARY, ID_VIEW_LIBRARY, &CMainFrame::OnViewPane)
ON_COMMAND_RANGE(ID_VIEW_PAN_ZOOM, ID_VIEW_PAN_ZOOM, &CMainFrame::OnViewPane)
ON_UPDATE_COMMAND_UI(ID_VIEW_OBJECT_EXPLORER, &CMainFrame::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI(ID_VIEW_LIBRARY, &CMainFrame::OnUpdateViewPane)
ON_UPDATE_COMMAND_UI(ID_VIEW_PAN_ZOOM, &CMainFrame::OnUpdateViewPane)
ON_MESSAGE(WM_KIT_TOOLBARMENU, &CMainFrame::OnToolBarMenu)
ON_MESSAGE(WM_EXITMENULOOP, &CMainFrame::OnExitMenuLoop)
ON_COMMAND(ID_VIEW_CUSTOMIZE, &CMainFrame::OnViewCustomize)
ON_COMMAND(ID_WINDOW_MANAGER, &CMainFrame::OnWindowManager)
ON_COMMAND(ID_HELP_KEYBOARD_MAP, &CMainFrame::OnHelpKeyboardMap)
END_MESSAGE_MAP()

namespace {

// The status bar's panes: the message, the cursor, the selection's position
// and size, and the three lock keys.
const UINT kIndicators[] = {ID_SEPARATOR,      ID_INDICATOR_CURSOR, ID_INDICATOR_POS, ID_INDICATOR_SIZE,
                            ID_INDICATOR_CAPS, ID_INDICATOR_NUM,    ID_INDICATOR_SCRL};

// The styles that full-screen mode takes from the frames.
const DWORD kFrameStyles = WS_CAPTION | WS_THICKFRAME;

} // namespace

UINT CMainFrame::GetStateTextId(int nState)
{
    if (nState == -1)
        return AFX_IDS_IDLEMESSAGE;
    if (nState >= 0 && nState <= 36)
        return IDS_STATE_FIRST + nState;
    if (nState >= 37 && nState <= 39)
        return IDS_STATE_OLE_FIRST + (nState - 37);
    if (nState >= 40 && nState <= kLastControllerState)
        return IDS_STATE_SNAP_FIRST + (nState - 40);
    return 0;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (!CKitMDIFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
    // Other programs find the main window by its class name.
    HINSTANCE hInst = ::GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(hInst, LORVANE_MAIN_CLASS, &wc)) {
        if (!::GetClassInfoA(hInst, cs.lpszClass, &wc) && !::GetClassInfoA(nullptr, cs.lpszClass, &wc))
            AfxThrowResourceException();
        // The frame lays out its bars itself: no redraw of all on each size.
        wc.style &= ~(CS_HREDRAW | CS_VREDRAW);
        wc.hInstance = hInst;
        wc.lpszClassName = LORVANE_MAIN_CLASS;
        wc.hIcon = ::LoadIconA(hInst, MAKEINTRESOURCEA(IDR_LORVANE_MAIN));
        if (!::RegisterClassA(&wc))
            AfxThrowResourceException();
    }
    cs.lpszClass = LORVANE_MAIN_CLASS;
    return TRUE;
}

CAppToolBar* CMainFrame::GetToolBar(UINT nIDResource)
{
    switch (nIDResource) {
    case IDR_TB_STANDARD:
        return &m_wndStandardBar;
    case IDR_TB_FORMAT_TEXT:
        return &m_wndFormatTextBar;
    case IDR_TB_FORMAT_SHAPE:
        return &m_wndFormatShapeBar;
    case IDR_TB_DRAWING:
        return &m_wndDrawingBar;
    case IDR_TB_ZOOM:
        return &m_wndZoomBar;
    case IDR_TB_VIEW:
        return &m_wndViewBar;
    case IDR_TB_LAYOUT:
        return &m_wndLayoutBar;
    default:
        return nullptr;
    }
}

UINT CMainFrame::ToolBarOfCommand(UINT nCommand)
{
    switch (nCommand) {
    case ID_VIEW_TB_FORMAT_TEXT:
        return IDR_TB_FORMAT_TEXT;
    case ID_VIEW_TB_FORMAT_SHAPE:
        return IDR_TB_FORMAT_SHAPE;
    case ID_VIEW_TB_DRAWING:
        return IDR_TB_DRAWING;
    case ID_VIEW_TB_ZOOM:
        return IDR_TB_ZOOM;
    case ID_VIEW_TB_VIEW:
        return IDR_TB_VIEW;
    case ID_VIEW_TB_LAYOUT:
        return IDR_TB_LAYOUT;
    case ID_VIEW_TB_STANDARD:
        return IDR_TB_STANDARD;
    default:
        return 0;
    }
}

int CMainFrame::OnCreate(LPCREATESTRUCTA lpcs)
{
    if (CKitMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    // Without its images the customisation still works, without user images.
    if (m_userImages.Load(IDB_USER_IMAGES))
        CKitUserImages::SetUserImages(&m_userImages);
    // Alt and a drag moves toolbar buttons without the Customize sheet.
    CKitToolBar::EnableQuickCustomize(TRUE);
    // The commands that personalised menus always show (32805 and 32973
    // stand twice, as they always have).
    static const UINT kBasicCommands[] = {
    57600, 32788, 33003, 57601, 32790, 57603, 57602, 32789, 57607, 57605,
    57612, 33016, 57665, 57635, 57637, 57643, 57632, 32806, 59393, 59392,
    32805, 32901, 32885, 32891, 32893, 32902, 32994, 32995, 32996, 32973,
    32859, 32863, 32861, 32862, 32864, 32865, 32871, 32872, 32870, 32873,
    32874, 32855, 32856, 32858, 32857, 32877, 32875, 32876, 32878, 33007,
    33008, 32879, 32880, 32881, 32882, 32883, 32884, 32907, 32909, 32908,
    32910, 32911, 32912, 32913, 32905, 32906, 32834, 44689, 32835, 32802,
    33017, 32973, 32988, 32817, 32805, 32990, 32999, 57651, 57648, 32979,
    57664,
    };
    CKitMenuBar::SetBasicCommands(kBasicCommands, static_cast<int>(sizeof(kBasicCommands) / sizeof(kBasicCommands[0])));
    if (!m_wndMenuBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_BORDER_BOTTOM,
                             AFX_IDW_MENUBAR))
        return -1;
    m_wndMenuBar.EnableDocking(CBRS_ALIGN_ANY);
    // The menus show pictures beside their commands: the user images first,
    // then the menus' own collections and the palettes' buttons.
    for (UINT nID : {static_cast<UINT>(IDB_USER_IMAGES), static_cast<UINT>(IDR_MENU_IMAGES_EDIT),
                     static_cast<UINT>(IDR_MENU_IMAGES_FORMAT), static_cast<UINT>(IDR_MENU_IMAGES_VIEW),
                     static_cast<UINT>(IDR_TB_LINE_PALETTE), static_cast<UINT>(IDR_TB_SHAPE_PALETTE),
                     static_cast<UINT>(IDR_TB_CONNECTION_PALETTE)})
        CKitMenuBar::AddMenuImages(nID);

    // The order of creation is the order of the bars in the kit's lists.
    for (UINT nID : {IDR_TB_STANDARD, IDR_TB_FORMAT_TEXT, IDR_TB_FORMAT_SHAPE, IDR_TB_DRAWING, IDR_TB_ZOOM, IDR_TB_VIEW,
                     IDR_TB_LAYOUT}) {
        if (!GetToolBar(nID)->Create(this, nID, CBRS_ALIGN_ANY))
            return -1;
    }
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(sizeof(kIndicators) / sizeof(kIndicators[0]))))
        return -1;
    // The position panes start empty: their strings only size them.
    for (int i = 1; i <= 3; ++i)
        m_wndStatusBar.SetPaneText(i, "");

    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndMenuBar, AFX_IDW_DOCKBAR_TOP);
    DockControlBar(GetToolBar(IDR_TB_STANDARD), AFX_IDW_DOCKBAR_TOP);
    DockControlBarLeftOf(GetToolBar(IDR_TB_FORMAT_TEXT), GetToolBar(IDR_TB_STANDARD));
    DockControlBar(GetToolBar(IDR_TB_FORMAT_SHAPE), AFX_IDW_DOCKBAR_TOP);
    DockControlBarLeftOf(GetToolBar(IDR_TB_ZOOM), GetToolBar(IDR_TB_FORMAT_SHAPE));
    DockControlBarLeftOf(GetToolBar(IDR_TB_DRAWING), GetToolBar(IDR_TB_ZOOM));
    DockControlBar(GetToolBar(IDR_TB_LAYOUT), AFX_IDW_DOCKBAR_BOTTOM);
    DockControlBarLeftOf(GetToolBar(IDR_TB_VIEW), GetToolBar(IDR_TB_LAYOUT));
    // The user's own toolbars come back with the workspace's state.
    EnableUserToolBars(ID_VIEW_USER_TOOLBAR_FIRST, ID_VIEW_USER_TOOLBAR_LAST);
    return 0;
}

void CMainFrame::OnClose()
{
    if (m_bFullScreen)
        ToggleFullScreen();
    // The kit saves its state with the profile's name first and the
    // settings last (the application's hooks), all before the documents are
    // asked about, so they are kept even when the user then cancels.
    CKitMDIFrameWnd::OnClose();
}

void CMainFrame::OnDestroy()
{
    ::RemovePropA(m_hWnd, LORVANE_FIRST_PAINT_PROP);
    ::RemovePropA(m_hWnd, LORVANE_OPEN_BEGIN_PROP);
    if (CKitUserImages::GetUserImages() == &m_userImages)
        CKitUserImages::SetUserImages(nullptr);
    CKitMDIFrameWnd::OnDestroy();
}

void CMainFrame::OnDropFiles(HDROP hDropInfo)
{
    ::SetActiveWindow(m_hWnd);
    const UINT nFiles = ::DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < nFiles; ++i) {
        char szFile[MAX_PATH];
        if (::DragQueryFileA(hDropInfo, i, szFile, MAX_PATH) && AfxGetApp())
            AfxGetApp()->OpenDocumentFile(szFile);
    }
    ::DragFinish(hDropInfo);
}

CChildFrame* CMainFrame::GetActiveDiagramFrame() const { return dynamic_cast<CChildFrame*>(MDIGetActive()); }

void CMainFrame::OnFileDocProperties()
{
    CChildFrame* pFrame = GetActiveDiagramFrame();
    if (CDiagramDoc* pDoc = dynamic_cast<CDiagramDoc*>(pFrame ? pFrame->GetActiveDocument() : nullptr))
        RunDocumentProperties(pDoc, this);
}

int CMainFrame::GetActiveControllerState() const
{
    CChildFrame* pFrame = GetActiveDiagramFrame();
    CDiagramView* pView = pFrame ? dynamic_cast<CDiagramView*>(pFrame->GetView()) : nullptr;
    return pView ? pView->GetControllerState() : -1;
}

LRESULT CMainFrame::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    // Whenever the frame goes back to its idle text (a menu closed, the
    // mouse left a button), the user sees what the current tool does.
    // The idle message stays the last one asked for, so the framework
    // treats the pane as idle.
    if (wParam == AFX_IDS_IDLEMESSAGE && lParam == 0) {
        const UINT nID = GetStateTextId(GetActiveControllerState());
        if (nID != AFX_IDS_IDLEMESSAGE) {
            CString strText;
            strText.LoadString(nID);
            return CKitMDIFrameWnd::OnSetMessageString(wParam, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strText)));
        }
    }
    return CKitMDIFrameWnd::OnSetMessageString(wParam, lParam);
}

LRESULT CMainFrame::OnStatusState(WPARAM wParam, LPARAM)
{
    // Any program may send this: a state outside the table shows nothing.
    const UINT nID = GetStateTextId(static_cast<int>(wParam));
    if (nID == 0)
        return 0;
    CString strText;
    strText.LoadString(nID);
    SetMessageText(strText);
    return 0;
}

LRESULT CMainFrame::OnStatusCursor(WPARAM, LPARAM lParam)
{
    const int nPane = m_wndStatusBar.CommandToIndex(ID_INDICATOR_CURSOR);
    // Only floats that this thread sends are read (editing/StatusReports.h).
    float p[2];
    const BOOL bValues = ReadStatusFloats(lParam, p, 2);
    if (nPane < 0 || (lParam && !bValues))
        return 0;
    CString strText;
    if (bValues)
        strText.Format("Cursor: (%.2f, %.2f)", p[0], p[1]);
    m_wndStatusBar.SetPaneText(nPane, strText);
    return 0;
}

LRESULT CMainFrame::OnStatusSelection(WPARAM, LPARAM lParam)
{
    const int nPos = m_wndStatusBar.CommandToIndex(ID_INDICATOR_POS);
    const int nSize = m_wndStatusBar.CommandToIndex(ID_INDICATOR_SIZE);
    float p[4];
    const BOOL bValues = ReadStatusFloats(lParam, p, 4);
    if (nPos < 0 || nSize < 0 || (lParam && !bValues))
        return 0;
    CString strPos, strSize;
    if (bValues) {
        strPos.Format("Pos.: (%.2f, %.2f)", p[0], p[1]);
        strSize.Format("Size: %.2f x %.2f", p[2], p[3]);
    }
    m_wndStatusBar.SetPaneText(nPos, strPos);
    m_wndStatusBar.SetPaneText(nSize, strSize);
    return 0;
}

LRESULT CMainFrame::OnQueryDocOpen(WPARAM, LPARAM lParam)
{
    char szName[256] = "";
    if (!::GlobalGetAtomNameA(static_cast<ATOM>(lParam), szName, sizeof(szName)) || !szName[0])
        return 0;
    CChildFrame* pFrame = GetActiveDiagramFrame();
    CDocument* pDoc = pFrame ? pFrame->GetActiveDocument() : nullptr;
    if (!pDoc || pDoc->GetPathName().IsEmpty())
        return 0;
    return _mbsicmp(reinterpret_cast<const unsigned char*>(szName),
                    reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(pDoc->GetPathName()))) == 0
               ? 1
               : 0;
}

LRESULT CMainFrame::OnStatusProgress(WPARAM wParam, LPARAM)
{
    const int nPos = static_cast<int>(wParam);
    if (nPos == -1) {
        if (m_bProgress) {
            m_wndStatusBar.EnablePaneProgressBar(0, -1);
            m_bProgress = FALSE;
        }
        return 0;
    }
    if (nPos < 0 || nPos > 100)
        return 0;
    if (!m_bProgress) {
        m_wndStatusBar.EnablePaneProgressBar(0, 100);
        m_bProgress = TRUE;
    }
    m_wndStatusBar.SetPaneProgress(0, nPos, TRUE);
    return 0;
}

namespace {
// Hides the pane when it is shown; answers whether it did.
BOOL HideIfShown(CChildFrame* pFrame, UINT nPane)
{
    if (!pFrame->IsPaneVisible(nPane))
        return FALSE;
    pFrame->ShowPane(nPane, FALSE);
    return TRUE;
}

// The rulers of the diagram window's view, when it has them.
CRulerViewportLayer* RulersOf(CChildFrame* pFrame)
{
    auto* pView = dynamic_cast<CDiagramViewBase*>(pFrame->GetView());
    return pView ? pView->GetViewport() : nullptr;
}

BOOL RulerShown(CRulerViewportLayer* pRulers, int nWhich)
{
    CRulerComponent* pRuler = pRulers->GetRuler(nWhich);
    return pRuler && pRuler->IsVisible();
}

// Shows or hides both rulers and draws the view again.
void ShowRulers(CRulerViewportLayer* pRulers, BOOL bShow)
{
    pRulers->ShowRuler(RULER_WHICH_HORIZONTAL, bShow);
    pRulers->ShowRuler(RULER_WHICH_VERTICAL, bShow);
    pRulers->InvalidateAll(TRUE, FALSE);
}
} // namespace

LRESULT CMainFrame::OnInplaceActiveMode(WPARAM wParam, LPARAM)
{
    CChildFrame* pFrame = GetActiveDiagramFrame();
    if (!pFrame)
        return 0;
    if (wParam == 1) {
        m_bPanZoomHidden = HideIfShown(pFrame, ID_VIEW_PAN_ZOOM);
        m_bLibraryBarHidden = HideIfShown(pFrame, ID_VIEW_LIBRARY);
        m_bObjectExplorerHidden = HideIfShown(pFrame, ID_VIEW_OBJECT_EXPLORER);
        m_bStatusBarHidden = (m_wndStatusBar.GetStyle() & WS_VISIBLE) != 0;
        if (m_bStatusBarHidden)
            ShowControlBar(&m_wndStatusBar, FALSE, FALSE);
        m_bMenuBarHidden = m_wndMenuBar.m_hWnd != nullptr && (m_wndMenuBar.GetStyle() & WS_VISIBLE) != 0;
        if (m_bMenuBarHidden)
            ShowControlBar(&m_wndMenuBar, FALSE, FALSE);
        // Rulers the user had turned off (or half off) stay as they are.
        CRulerViewportLayer* pRulers = RulersOf(pFrame);
        m_bRulersHidden = pRulers && RulerShown(pRulers, RULER_WHICH_HORIZONTAL) &&
                          RulerShown(pRulers, RULER_WHICH_VERTICAL);
        if (m_bRulersHidden)
            ShowRulers(pRulers, FALSE);
        RecalcLayout();
    } else if (wParam == 0) {
        if (m_bMenuBarHidden)
            ShowControlBar(&m_wndMenuBar, TRUE, FALSE);
        if (m_bPanZoomHidden) {
            pFrame->ShowPane(ID_VIEW_PAN_ZOOM, TRUE);
            // The main window stayed active meanwhile: the display may leave
            // the small frame shown again under it, out of sight, until the
            // frame brings its small frames back on top.
            PostMessage(WM_KIT_RAISEFLOATING);
        }
        if (m_bLibraryBarHidden)
            pFrame->ShowPane(ID_VIEW_LIBRARY, TRUE);
        if (m_bObjectExplorerHidden)
            pFrame->ShowPane(ID_VIEW_OBJECT_EXPLORER, TRUE);
        if (m_bStatusBarHidden)
            ShowControlBar(&m_wndStatusBar, TRUE, FALSE);
        if (CRulerViewportLayer* pRulers = RulersOf(pFrame); pRulers && m_bRulersHidden)
            ShowRulers(pRulers, TRUE);
        m_bRulersHidden = FALSE;
        m_bPanZoomHidden = m_bLibraryBarHidden = m_bObjectExplorerHidden = m_bStatusBarHidden = FALSE;
        m_bMenuBarHidden = FALSE;
        RecalcLayout();
    }
    // The view got another size: the whole diagram is drawn again, and the
    // drawing area moved in it (the rulers, the page centred anew): an object
    // active in place in the view follows.
    if (CDocument* pDoc = pFrame->GetActiveDocument())
        pDoc->UpdateAllViews(nullptr);
    CView* pView = pFrame->GetView();
    if (COleClientItem* pActive = pView ? COleClientItem::GetInPlaceActiveItem(pView->m_hWnd) : nullptr)
        pActive->SetItemRects();
    return 0;
}

LRESULT CMainFrame::OnCustomizeNotice(WPARAM wParam, LPARAM)
{
    CChildFrame* pFrame = GetActiveDiagramFrame();
    if (!pFrame)
        return 0;
    if (wParam == 1) {
        m_bPanZoomHidden = HideIfShown(pFrame, ID_VIEW_PAN_ZOOM);
    } else if (wParam == 0 && m_bPanZoomHidden) {
        pFrame->ShowPane(ID_VIEW_PAN_ZOOM, TRUE);
        m_bPanZoomHidden = FALSE;
    }
    return 0;
}

void CMainFrame::OnUpdateIndicator(CCmdUI* pCmdUI)
{
    // The panes show what the view last sent; they are never switched off.
    pCmdUI->Enable(TRUE);
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    if (m_bFullScreen && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        ToggleFullScreen();
        return TRUE;
    }
    return CKitMDIFrameWnd::PreTranslateMessage(pMsg);
}

void CMainFrame::OnViewFullScreen() { ToggleFullScreen(); }

void CMainFrame::OnUpdateViewFullScreen(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetActiveDiagramFrame() != nullptr);
    pCmdUI->SetCheck(m_bFullScreen);
}

void CMainFrame::OnUpdateDiagramActive(CCmdUI* pCmdUI) { pCmdUI->Enable(GetActiveDiagramFrame() != nullptr); }

void CMainFrame::FitMaximizedChild()
{
    // A window that is still maximised is not sized again by the MDI client
    // when it asks for maximising, and its frame came back at the size it
    // had without one: it is put where the client puts a maximised window,
    // its caption and border outside the client area.
    BOOL bMaximized = FALSE;
    HWND hChild = reinterpret_cast<HWND>(
        ::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&bMaximized)));
    if (!hChild || !bMaximized)
        return;
    RECT rc;
    ::GetClientRect(m_hWndMDIClient, &rc);
    ::AdjustWindowRectEx(&rc, static_cast<DWORD>(::GetWindowLongA(hChild, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongA(hChild, GWL_EXSTYLE)));
    ::SetWindowPos(hChild, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainFrame::ToggleFullScreen()
{
    CWaitCursor wait;
    if (!m_bFullScreen && !GetActiveDiagramFrame())
        return;
    SetRedraw(FALSE);
    if (!m_bFullScreen) {
        // The menu bar and the toolbars go; the status bar is remembered on
        // its own. The style is read, not the visibility: with redrawing off
        // the frame counts as hidden.
        m_hiddenBars.clear();
        for (CKitControlBar* pBar : std::vector<CKitControlBar*>(m_dockSite.GetBars())) {
            m_hiddenBars.push_back({pBar->m_hWnd, (pBar->GetStyle() & WS_VISIBLE) != 0});
            ShowControlBar(pBar, FALSE, TRUE);
        }
        m_bStatusBarWasVisible = (m_wndStatusBar.GetStyle() & WS_VISIBLE) != 0;
        ShowControlBar(&m_wndStatusBar, FALSE, TRUE);
        // One floating button brings the frame back.
        if (m_wndFullScreenBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY,
                                      AFX_IDW_TOOLBAR) &&
            m_wndFullScreenBar.LoadToolBar(IDR_TB_FULLSCREEN)) {
            m_wndFullScreenBar.EnableDocking(0);
            FloatControlBar(&m_wndFullScreenBar, CPoint(10, 10));
        }
        m_bWasMaximized = IsZoomed();
        if (m_bWasMaximized)
            ShowWindow(SW_RESTORE);
        GetWindowRect(&m_rcBeforeFullScreen);
        ModifyStyle(kFrameStyles, WS_BORDER, 0);
        const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
        SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_FRAMECHANGED);
        for (HWND h = ::GetWindow(m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            ::SetWindowLongA(h, GWL_STYLE, ::GetWindowLongA(h, GWL_STYLE) & ~kFrameStyles);
            ::SetWindowPos(h, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_FRAMECHANGED);
        }
        m_bFullScreen = TRUE;
    } else {
        // The floating button goes with its small frame.
        if (m_wndFullScreenBar.m_hWnd)
            m_dockSite.DestroyBar(&m_wndFullScreenBar);
        ModifyStyle(WS_BORDER, kFrameStyles, 0);
        for (const HiddenBar& bar : m_hiddenBars) {
            auto* pBar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(bar.hWnd));
            if (bar.bVisible && pBar)
                ShowControlBar(pBar, TRUE, TRUE);
        }
        m_hiddenBars.clear();
        if (m_bStatusBarWasVisible)
            ShowControlBar(&m_wndStatusBar, TRUE, TRUE);
        const RECT& rc = m_rcBeforeFullScreen;
        SetWindowPos(nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, SWP_NOZORDER | SWP_FRAMECHANGED);
        m_bFullScreen = FALSE;
        if (m_bWasMaximized)
            ShowWindow(SW_SHOWMAXIMIZED);
        if (CChildFrame* pActive = GetActiveDiagramFrame()) {
            for (HWND h = ::GetWindow(m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
                ::SetWindowLongA(h, GWL_STYLE, ::GetWindowLongA(h, GWL_STYLE) | kFrameStyles);
                ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
            }
            MDIMaximize(pActive);
        }
    }
    RecalcLayout();
    if (!m_bFullScreen)
        FitMaximizedChild();
    SetRedraw(TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME | RDW_ERASE);
}

void CMainFrame::OnViewToolBar(UINT nID)
{
    if (CKitToolBar* pBar = GetToolBar(ToolBarOfCommand(nID)))
        ShowControlBar(pBar, !(pBar->GetStyle() & WS_VISIBLE), FALSE);
}

void CMainFrame::OnUpdateViewToolBar(CCmdUI* pCmdUI)
{
    CKitToolBar* pBar = GetToolBar(ToolBarOfCommand(pCmdUI->m_nID));
    pCmdUI->Enable(pBar != nullptr);
    pCmdUI->SetCheck(pBar && (pBar->GetStyle() & WS_VISIBLE));
}

void CMainFrame::OnViewPane(UINT nID)
{
    CChildFrame* pFrame = GetActiveDiagramFrame();
    if (!pFrame)
        return;
    const BOOL bShow = !pFrame->IsPaneVisible(nID);
    pFrame->ShowPane(nID, bShow);
}

void CMainFrame::OnUpdateViewPane(CCmdUI* pCmdUI)
{
    CChildFrame* pFrame = GetActiveDiagramFrame();
    pCmdUI->Enable(pFrame != nullptr);
    pCmdUI->SetCheck(pFrame && pFrame->IsPaneVisible(pCmdUI->m_nID));
}

void CMainFrame::FillToolBarMenu(HMENU hMenu)
{
    while (::GetMenuItemCount(hMenu) > 0)
        ::DeleteMenu(hMenu, 0, MF_BYPOSITION);
    // The list of menu 1008; a user toolbar's line shows its title, the
    // lines of toolbars that do not exist go.
    CMenu menu;
    if (!menu.LoadMenu(IDR_TOOLBAR_MENU))
        return;
    HMENU hList = ::GetSubMenu(menu.m_hMenu, 0);
    for (int i = 0; hList && i < ::GetMenuItemCount(hList); ++i) {
        const UINT nID = ::GetMenuItemID(hList, i);
        char szText[128] = "";
        ::GetMenuStringA(hList, i, szText, sizeof(szText), MF_BYPOSITION);
        if (nID >= ID_VIEW_USER_TOOLBAR_FIRST && nID <= ID_VIEW_USER_TOOLBAR_LAST) {
            CKitToolBar* pUser = FindUserToolBar(nID);
            if (pUser == nullptr)
                continue;
            CString strTitle;
            pUser->GetWindowText(strTitle);
            lstrcpynA(szText, strTitle, sizeof(szText));
        }
        ::AppendMenuA(hMenu, nID == 0 ? MF_SEPARATOR : MF_STRING, nID, szText);
    }
}

LRESULT CMainFrame::OnToolBarMenu(WPARAM, LPARAM lParam)
{
    HMENU hPopup = ::CreatePopupMenu();
    FillToolBarMenu(hPopup);
    ::TrackPopupMenu(hPopup, TPM_LEFTALIGN | TPM_LEFTBUTTON, static_cast<short>(LOWORD(lParam)),
                     static_cast<short>(HIWORD(lParam)), 0, m_hWnd, nullptr);
    ::DestroyMenu(hPopup);
    return 0;
}

BOOL CMainFrame::OnShowPopupMenu(CMenu* pMenuPopup)
{
    // The View menu's Toolbars popup is known by its placeholder, or by its
    // list once the placeholder was replaced.
    HMENU hMenu = pMenuPopup ? pMenuPopup->m_hMenu : nullptr;
    for (int i = 0; hMenu && i < ::GetMenuItemCount(hMenu); ++i) {
        HMENU hSub = ::GetSubMenu(hMenu, i);
        if (!hSub)
            continue;
        const UINT nFirst = ::GetMenuItemID(hSub, 0);
        if (nFirst == ID_VIEW_TOOLBARS_PLACEHOLDER || nFirst == ID_VIEW_TB_STANDARD)
            FillToolBarMenu(hSub);
    }
    RestoreObjectItem();
    ShowObjectVerbs(hMenu);
    return CKitMDIFrameWnd::OnShowPopupMenu(pMenuPopup);
}

void CMainFrame::ShowObjectVerbs(HMENU hMenu)
{
    int nPos = -1;
    for (int i = 0; hMenu && nPos < 0 && i < ::GetMenuItemCount(hMenu); ++i)
        if (::GetMenuItemID(hMenu, i) == ID_EDIT_OBJECT)
            nPos = i;
    if (nPos < 0)
        return;
    CChildFrame* pFrame = GetActiveDiagramFrame();
    CView* pView = pFrame ? pFrame->GetActiveView() : nullptr;
    auto* pDoc = pView ? dynamic_cast<CDiagramDoc*>(pView->GetDocument()) : nullptr;
    COleClientItem* pItem = pDoc ? pDoc->GetPrimarySelectedItem(pView) : nullptr;
    if (pItem == nullptr || pItem->GetType() == OT_STATIC)
        return;
    // Convert is offered when the document has a handler for it.
    CTestCmdUI convert;
    convert.m_nID = ID_OLE_EDIT_CONVERT;
    const BOOL bConvert = pDoc->OnCmdMsg(ID_OLE_EDIT_CONVERT, static_cast<int>(CN_UPDATE_COMMAND_UI), &convert, nullptr);
    char szText[256] = "";
    ::GetMenuStringA(hMenu, static_cast<UINT>(nPos), szText, sizeof(szText), MF_BYPOSITION);
    m_strObjectItem = szText;
    m_hObjectVerbsMenu = hMenu;
    m_nObjectVerbsPos = static_cast<UINT>(nPos);
    AfxOleSetEditMenu(pItem, CMenu::FromHandle(hMenu), m_nObjectVerbsPos, ID_OLE_VERB_FIRST, ID_OLE_VERB_LAST,
                      bConvert ? ID_OLE_EDIT_CONVERT : 0);
}

void CMainFrame::RestoreObjectItem()
{
    HMENU hMenu = m_hObjectVerbsMenu;
    m_hObjectVerbsMenu = nullptr;
    if (hMenu == nullptr || !::IsMenu(hMenu))
        return;
    // Deleting the verbs' item destroys their popup.
    if (m_nObjectVerbsPos >= static_cast<UINT>(::GetMenuItemCount(hMenu)))
        return;
    ::DeleteMenu(hMenu, m_nObjectVerbsPos, MF_BYPOSITION);
    ::InsertMenuA(hMenu, m_nObjectVerbsPos, MF_BYPOSITION | MF_STRING, ID_EDIT_OBJECT, m_strObjectItem);
}

LRESULT CMainFrame::OnExitMenuLoop(WPARAM, LPARAM)
{
    // The chosen command is already on its way: the menu can go back to
    // what the menu bar and the customisation know.
    RestoreObjectItem();
    return 0;
}

BOOL CMainFrame::CloseActiveDiagram()
{
    CChildFrame* pFrame = GetActiveDiagramFrame();
    CDocument* pDoc = pFrame ? pFrame->GetActiveDocument() : nullptr;
    if (!pDoc || !pDoc->SaveModified())
        return FALSE;
    pDoc->OnCloseDocument();
    return TRUE;
}

void CMainFrame::OnWindowClose() { CloseActiveDiagram(); }

void CMainFrame::OnWindowCloseAll()
{
    // A diagram window that stays active after its close (the user
    // cancelled the save prompt) ends the round: it is not asked again.
    HWND hWndLast = nullptr;
    while (CChildFrame* pFrame = GetActiveDiagramFrame()) {
        if (pFrame->m_hWnd == hWndLast)
            break;
        hWndLast = pFrame->m_hWnd;
        if (!CloseActiveDiagram())
            break;
    }
}
