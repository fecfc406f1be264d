#include "app/ChildFrame.h"
#include "editing/DiagramController.h"
#include "editing/FormatApplier.h"
#include "editing/DiagramView.h"
#include "framework/AfxMessages.h"
#include "framework/CmdUI.h"
#include "framework/CreateContext.h"
#include "framework/MDIFrameWnd.h"
#include "framework/View.h"
#include "resources/resource.h"
#include "toolbarkit/KitIds.h"
#include "toolbarkit/KitMiniFrameWnd.h"

IMPLEMENT_DYNCREATE(CChildFrame, CKitMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CKitMDIChildWnd)
ON_WM_CREATE()
ON_WM_MDIACTIVATE()
ON_MESSAGE(WM_SETMESSAGESTRING, &CChildFrame::OnSetMessageString)
ON_MESSAGE(WM_FIT_PAN_ZOOM, &CChildFrame::OnFitPanZoom)
END_MESSAGE_MAP()

namespace {
const CSize kPaneSize(200, 200);

// What the screen shows: a floating pane shows only while its small frame
// does. The styles are read, not the visibility, so that a window not yet
// shown (or hidden with its main window) still tells its own state.
BOOL IsShown(const CKitSizingControlBar& pane)
{
    if (!pane.m_hWnd || !(pane.GetStyle() & WS_VISIBLE))
        return FALSE;
    if (!pane.IsFloating())
        return TRUE;
    auto* pMini = dynamic_cast<CKitMiniFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(pane.m_hWnd)));
    return pMini && pMini->IsShown();
}
} // namespace

BOOL CChildFrame::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (!CKitMDIChildWnd::PreCreateWindow(cs))
        return FALSE;
    cs.style = WS_CHILD | WS_VISIBLE | WS_MAXIMIZE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
    return TRUE;
}

BOOL CChildFrame::OnCreateClient(LPCREATESTRUCTA, CCreateContext* pContext)
{
    if (!pContext || !pContext->m_pNewViewClass)
        return TRUE;
    m_pView = static_cast<CView*>(CreateView(pContext, AFX_IDW_PANE_FIRST));
    return m_pView != nullptr;
}

int CChildFrame::OnCreate(LPCREATESTRUCTA lpcs)
{
    if (CKitMDIChildWnd::OnCreate(lpcs) == -1)
        return -1;
    EnableDocking(CBRS_ALIGN_ANY);
    CString strTitle;
    strTitle.LoadString(IDS_LIBRARY_BAR);
    if (!m_wndLibraryBar.Create(m_pView, strTitle, this, kPaneSize, TRUE, IDW_LIBRARY_BAR,
                                WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_BORDER_RIGHT))
        return 0; // the window goes on without panes
    m_wndLibraryBar.EnableDocking(CBRS_ALIGN_ANY);
    strTitle.LoadString(IDS_OBJECT_EXPLORER);
    if (!m_wndObjectExplorer.Create(m_pView, strTitle, this, kPaneSize, TRUE, IDW_OBJECT_EXPLORER,
                                    WS_CHILD | CBRS_LEFT | CBRS_BORDER_RIGHT))
        return -1;
    m_wndObjectExplorer.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndLibraryBar, AFX_IDW_DOCKBAR_LEFT);
    strTitle.LoadString(IDS_PAN_ZOOM);
    if (!m_wndPanZoom.Create(m_pView, strTitle, this, kPaneSize, TRUE, IDW_PAN_ZOOM, WS_CHILD | WS_VISIBLE))
        return -1;
    m_wndPanZoom.EnableDocking(0);
    m_wndPanZoom.SetSCBStyle(4);
    FloatControlBar(&m_wndPanZoom, CPoint(220, 150), CBRS_ALIGN_TOP);
    RecalcLayout();
    // The Object Explorer shares the Library Bar's side and row.
    DockControlBarLeftOf(&m_wndObjectExplorer, &m_wndLibraryBar);
    return 0;
}

BOOL CChildFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_wndLibraryBar.m_hWnd && m_wndLibraryBar.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // While the Object Explorer has the keyboard focus (its context menu
    // gives it the focus too), its own commands act on its entries.
    if (m_wndObjectExplorer.m_hWnd && AfxIsUpdateFocusWithin(m_wndObjectExplorer.m_hWnd) &&
        m_wndObjectExplorer.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CKitMDIChildWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CChildFrame::ActivateFrame(int nCmdShow)
{
    // The window is made maximised; a diagram opened from the command line
    // comes before the main window is shown, when the window cannot be seen
    // yet and would otherwise be shown in its normal size.
    if (nCmdShow == -1 && (GetStyle() & WS_MAXIMIZE))
        nCmdShow = SW_SHOWMAXIMIZED;
    CKitMDIChildWnd::ActivateFrame(nCmdShow);
    // The floating Pan & Zoom pane took its size with the window, before
    // the document had read its diagram. The first activation comes once
    // the view shows the diagram; the window's layout settles after it (a
    // diagram named on the command line opens before the main window is
    // shown), so the pane pictures the diagram once that is done.
    if (!m_bPanZoomFitted && m_wndPanZoom.m_hWnd) {
        m_bPanZoomFitted = TRUE;
        PostMessage(WM_FIT_PAN_ZOOM);
    }
}

LRESULT CChildFrame::OnFitPanZoom(WPARAM, LPARAM)
{
    m_wndPanZoom.Refit();
    return 0;
}

CKitSizingControlBar* CChildFrame::GetPane(UINT nCommand)
{
    switch (nCommand) {
    case ID_VIEW_OBJECT_EXPLORER:
        return &m_wndObjectExplorer;
    case ID_VIEW_LIBRARY:
        return &m_wndLibraryBar;
    case ID_VIEW_PAN_ZOOM:
        return &m_wndPanZoom;
    default:
        return nullptr;
    }
}

BOOL CChildFrame::IsPaneVisible(UINT nCommand) const
{
    CKitSizingControlBar* pPane = const_cast<CChildFrame*>(this)->GetPane(nCommand);
    return pPane && IsShown(*pPane);
}

void CChildFrame::ShowPane(UINT nCommand, BOOL bShow)
{
    switch (nCommand) {
    case ID_VIEW_OBJECT_EXPLORER:
        ShowObjectExplorer(bShow);
        break;
    case ID_VIEW_LIBRARY:
        ShowLibraryBar(bShow);
        break;
    case ID_VIEW_PAN_ZOOM:
        ShowPanZoom(bShow);
        break;
    }
}

void CChildFrame::ShowObjectExplorer(BOOL bShow)
{
    if (m_wndObjectExplorer.m_hWnd) {
        ShowControlBar(&m_wndObjectExplorer, bShow, FALSE);
        RecalcLayout();
    }
}

void CChildFrame::ShowLibraryBar(BOOL bShow)
{
    if (m_wndLibraryBar.m_hWnd) {
        ShowControlBar(&m_wndLibraryBar, bShow, FALSE);
        RecalcLayout();
    }
}

void CChildFrame::ShowPanZoom(BOOL bShow)
{
    // It floats: the window's layout does not change.
    if (m_wndPanZoom.m_hWnd)
        ShowControlBar(&m_wndPanZoom, bShow, FALSE);
}

void CChildFrame::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
{
    if (!bActivate) {
        if ((m_bObjectExplorerHidden = IsShown(m_wndObjectExplorer)))
            ShowObjectExplorer(FALSE);
        if ((m_bLibraryBarHidden = IsShown(m_wndLibraryBar)))
            ShowLibraryBar(FALSE);
        // The floating pane's small frame shows whether the pane does.
        if ((m_bPanZoomHidden = IsShown(m_wndPanZoom)))
            ShowPanZoom(FALSE);
    } else {
        if (m_bObjectExplorerHidden)
            ShowObjectExplorer(TRUE);
        if (m_bLibraryBarHidden)
            ShowLibraryBar(TRUE);
        if (m_bPanZoomHidden)
            ShowPanZoom(TRUE);
        m_bObjectExplorerHidden = m_bLibraryBarHidden = m_bPanZoomHidden = FALSE;
        // The format toolbars last showed another window's formats.
        if (auto* pView = dynamic_cast<CDiagramViewBase*>(m_pView)) {
            if (auto* pController = dynamic_cast<CDiagramController*>(pView->GetViewport()->GetController()))
                pController->FormatApplier().ForgetToolbarFormats();
        }
        // Once the activation has raised the main window, the floating pane
        // must come up above it again.
        if (CMDIFrameWnd* pMain = GetMDIFrame())
            pMain->PostMessage(WM_KIT_RAISEFLOATING);
    }
    CKitMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
}

LRESULT CChildFrame::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    // The message pane is the main frame's, and only the main frame knows
    // that its idle text is what the active tool is doing. The idle text
    // that this window posts to itself when it is created would otherwise
    // arrive after the view told its tool's state, and cover it.
    if (wParam == AFX_IDS_IDLEMESSAGE && lParam == 0) {
        if (CMDIFrameWnd* pMain = GetMDIFrame())
            return pMain->SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
    }
    return CKitMDIChildWnd::OnSetMessageString(wParam, lParam);
}
