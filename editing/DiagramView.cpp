#include "editing/DiagramView.h"

#include "framework/OleClientItem.h"

#include <cstring>

#include "document/DiagramModel.h"
#include "editing/OptionsSheetRunner.h"
#include "editing/StatusReports.h"
#include "editing/ViewShell.h"
#include "editing/ViewportController.h"
#include "framework/MessageBox.h"
#include "framework/OleClientItem.h"
#include "framework/PreviewView.h"
#include "framework/ToolTipCtrl.h"
#include "model/EngineGuids.h"
#include "model/PropertyIds.h"
#include "resources/resource.h"
#include "shapes/LabelComponent.h"
#include "shapes/SymbolComponent.h"

IMPLEMENT_DYNCREATE(CDiagramViewBase, CView)

BEGIN_MESSAGE_MAP(CDiagramViewBase, CView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_CONTEXTMENU()
ON_WM_LBUTTONDBLCLK()
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &CDiagramViewBase::OnToolTipNeedText)
ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CDiagramViewBase::OnFilePrintPreview)
ON_COMMAND(ID_VIEW_GRID_RULERS, &CDiagramViewBase::OnRulersAndGrid)
END_MESSAGE_MAP()

void CopyToolTipText(char (&buffer)[TOOLTIP_TEXT_BUFFER], LPCSTR pszText)
{
    const size_t length = pszText ? std::strlen(pszText) : 0;
    const size_t copied = length < TOOLTIP_TEXT_BUFFER ? length : TOOLTIP_TEXT_BUFFER - 1;
    if (copied)
        std::memcpy(buffer, pszText, copied);
    buffer[copied] = '\0';
}

CDiagramViewBase::CDiagramViewBase() = default;

CDiagramViewBase::~CDiagramViewBase() { WatchDiagram(nullptr); }

CDiagramModel* CDiagramViewBase::GetDiagramModel() { return nullptr; }

int CDiagramViewBase::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_viewport.Attach(this, nullptr);
    m_viewport.SetModel(GetDiagramModel());
    WatchDiagram(GetDiagramModel());
    return 0;
}

void CDiagramViewBase::OnDestroy()
{
    // The tip is a popup of the main window, not a child of the view: it
    // goes with the view's window, not only with the object.
    WatchDiagram(nullptr);
    m_pToolTipComponent = nullptr;
    m_strToolTip.Empty();
    m_pToolTip.reset();
    CView::OnDestroy();
}

void CDiagramViewBase::WatchDiagram(CDiagramModel* pModel)
{
    if (pModel == m_pWatched.Get())
        return;
    if (m_pWatched)
        m_pWatched->Unadvise(&m_toolTipSink);
    m_pWatched = CRefPtr<CDiagramModel>(pModel);
    if (pModel)
        pModel->Advise(&m_toolTipSink);
}

bool CDiagramViewBase::CToolTipSink::QueryInterface(const GUID& iid, void** ppOut)
{
    const bool bFound = iid == IID_IDiagramEventSink;
    if (ppOut)
        *ppOut = bFound ? static_cast<IDiagramEventSink*>(this) : nullptr;
    return bFound;
}

void CDiagramViewBase::CToolTipSink::OnDiagramEvent(IDiagramModel*, CDiagramCommand*)
{
    m_pView->FollowDiagramChange();
}

void CDiagramViewBase::FollowDiagramChange()
{
    // Only a tip that names a component can be out of date. The component
    // may be gone: it is compared, never read.
    if (!m_pToolTipComponent || !m_hWnd)
        return;
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point) && HitTestToolTip(point))
        return;
    CancelToolTips();
    m_pToolTipComponent = nullptr;
    m_strToolTip.Empty();
    if (m_pToolTip)
        m_pToolTip->Activate(FALSE);
}

void CDiagramViewBase::OnLButtonDblClk(UINT, CPoint)
{
    // The diagram views are registered under their document kind's id.
    const int kDiagramViewId = 1006;
    if (IViewShell* pShell = GetViewShell())
        pShell->OnViewDoubleClick(this, kDiagramViewId);
    else
        ::MessageBeep(static_cast<UINT>(-1));
}

void CDiagramViewBase::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    SIZE old;
    m_viewport.SetSize(&old, cx, cy);
}

BOOL CDiagramViewBase::OnEraseBkgnd(CDC*)
{
    // Every pixel comes from the back buffer: erasing first would only make
    // the window flash.
    return TRUE;
}

void CDiagramViewBase::OnContextMenu(CWnd*, CPoint) { Default(); }

BOOL CDiagramViewBase::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
        RelayToolTipMessage(message, wParam, lParam);
    // A click in the view outside an object active in place (whose own
    // window takes the clicks on it), or Escape, ends its activation.
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
        (message == WM_KEYDOWN && wParam == VK_ESCAPE)) {
        if (COleClientItem* pActive = COleClientItem::GetInPlaceActiveItem(m_hWnd)) {
            pActive->Close(OLECLOSE_SAVEIFDIRTY);
            if (message == WM_KEYDOWN) {
                *pResult = 0;
                return TRUE;
            }
        }
    }
    BOOL bHandled = m_viewport.HandleWindowMessage(message, wParam, lParam, pResult);
    if (!bHandled)
        bHandled = CView::OnWndMsg(message, wParam, lParam, pResult);
    // The object's window follows the scroll, and the diagram when the
    // view's size changes.
    if (message == WM_HSCROLL || message == WM_VSCROLL || message == WM_MOUSEWHEEL || message == WM_SIZE)
        if (COleClientItem* pActive = COleClientItem::GetInPlaceActiveItem(m_hWnd))
            if (pActive->GetItemState() == COleClientItem::activeUIState)
                pActive->SetItemRects();
    return bHandled;
}

BOOL CDiagramViewBase::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (!GetDocument())
        return FALSE;
    return m_viewport.RouteCommand(nID, nCode, pExtra, pHandlerInfo);
}

void CDiagramViewBase::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    m_viewport.OnInitialUpdate();
    if (!m_pToolTip && m_hWnd) {
        std::unique_ptr<CToolTipCtrl> pToolTip(new CToolTipCtrl);
        if (pToolTip->Create(this)) {
            TTTOOLINFOA ti = {};
            ti.cbSize = sizeof(ti);
            ti.uFlags = TTF_IDISHWND;
            ti.hwnd = m_hWnd;
            ti.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
            ti.lpszText = LPSTR_TEXTCALLBACKA;
            pToolTip->SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
            pToolTip->Activate(FALSE);
            m_pToolTip = std::move(pToolTip);
        }
    }
}

void CDiagramViewBase::OnUpdate(CView*, LPARAM, CObject*)
{
    // Through the viewport, so that the back buffer is rendered before the
    // paint copies it.
    if (m_hWnd)
        m_viewport.InvalidateAll(TRUE, FALSE);
}

void CDiagramViewBase::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CView::OnPrepareDC(pDC, pInfo);
    m_viewport.OnPrepareDC(pDC, pInfo);
}

void CDiagramViewBase::OnDraw(CDC* pDC) { m_viewport.Draw(pDC); }

BOOL CDiagramViewBase::OnPreparePrinting(CPrintInfo* pInfo)
{
    if (!m_viewport.PreparePrinting(pInfo))
        return FALSE;
    return DoPreparePrinting(pInfo);
}

void CDiagramViewBase::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CDiagramViewBase::OnEndPrinting(CDC*, CPrintInfo*) {}

void CDiagramViewBase::OnPrint(CDC* pDC, CPrintInfo* pInfo) { m_viewport.PrintPage(pDC, pInfo); }

void CDiagramViewBase::OnRulersAndGrid()
{
    if (OptionsSheetRunner pfnRun = GetOptionsSheetRunner())
        pfnRun(this, this, OPTIONS_PAGE_GRID);
}

void CDiagramViewBase::OnFilePrintPreview()
{
    CPrintPreviewState* pState = new CPrintPreviewState;
    IViewShell* pShell = GetViewShell();
    CRuntimeClass* pPreviewClass = pShell != nullptr ? pShell->GetPreviewViewClass() : RUNTIME_CLASS(CPreviewView);
    if (!DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, pPreviewClass, pState)) {
        delete pState;
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
    }
}

void CDiagramViewBase::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate) {
        // The controller's state goes to the status bar once the editing
        // controller can tell it; the base controller has no state.
        CView::OnActivateView(TRUE, pActivateView, pDeactiveView);
        return;
    }
    // The status bar shows the idle text and clears its cursor, position and
    // size panes, controller or not.
    SendStatusState(-1);
    SendStatusCursor(nullptr);
    SendStatusSelection(nullptr);
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

int CDiagramViewBase::HitTestToolTip(POINT point)
{
    m_strToolTip.Empty();
    POINT logical = point;
    m_viewport.DPtoLP(&logical, 1);
    CComponent* pComponent = m_viewport.HitTestComponent(logical.x, logical.y);

    BOOL bChanged = FALSE;
    if (pComponent) {
        bChanged = pComponent != m_pToolTipComponent;
        CString name;
        pComponent->GetStringValue(PROPID_NAME, &name);
        CLabelComponent* pLabel = dynamic_cast<CLabelComponent*>(pComponent);
        if (pLabel && pLabel->GetOwner()) {
            CString owner;
            pLabel->GetOwner()->GetStringValue(PROPID_NAME, &owner);
            m_strToolTip.Format("%s : %s", static_cast<LPCSTR>(owner), static_cast<LPCSTR>(name));
        } else {
            m_strToolTip = name;
        }
    } else if (m_strToolTip.IsEmpty()) {
        bChanged = m_pToolTipComponent != nullptr;
    }

    if (bChanged) {
        CancelToolTips();
        m_pToolTipComponent = nullptr;
        if (pComponent) {
            if (m_pToolTip)
                m_pToolTip->Activate(TRUE);
            m_pToolTipComponent = pComponent;
        }
    }
    return pComponent ? 1 : 0;
}

INT_PTR CDiagramViewBase::OnToolHitTest(POINT point, TTTOOLINFOA* pTI)
{
    if (!HitTestToolTip(point))
        return -1;
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = reinterpret_cast<UINT_PTR>(m_hWnd);
        // The tool is the view's window; the two high flags are the
        // framework's own (no button behind the tool, tip shown always).
        pTI->uFlags |= TTF_IDISHWND | 0xC0000000;
        pTI->lpszText = LPSTR_TEXTCALLBACKA;
    }
    return 1;
}

BOOL CDiagramViewBase::OnToolTipNeedText(UINT, NMHDR* pNMHDR, LRESULT*)
{
    NMTTDISPINFOA* pInfo = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
    if (!(pInfo->uFlags & TTF_IDISHWND) || pInfo->hdr.idFrom != reinterpret_cast<UINT_PTR>(m_hWnd))
        return FALSE;
    // A component's name can be of any length; the buffer holds 80 bytes.
    CopyToolTipText(pInfo->szText, m_strToolTip);
    pInfo->lpszText = pInfo->szText;
    return TRUE;
}

void CDiagramViewBase::CancelToolTips()
{
    if (m_pToolTip)
        m_pToolTip->Pop();
}

void CDiagramViewBase::RelayToolTipMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_pToolTip || !m_pToolTip->GetSafeHwnd())
        return;
    if (message == WM_MOUSEMOVE) {
        const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        TTTOOLINFOA ti = {};
        ti.cbSize = sizeof(ti);
        if (OnToolHitTest(pt, &ti) < 0)
            m_pToolTip->Activate(FALSE);
    }
    MSG msg = {};
    msg.hwnd = m_hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    m_pToolTip->RelayEvent(&msg);
}
