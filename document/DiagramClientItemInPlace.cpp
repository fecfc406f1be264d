// An object embedded in a diagram, active in place in a diagram view: its
// window lies over its component, a move the object asks for moves the
// component, and the main window hides its panes while the object's tools
// are shown.
#include "document/DiagramClientItem.h"

#include "document/DiagramPresentation.h"
#include "framework/OleDocument.h"
#include "framework/View.h"
#include "framework/Wnd.h"
#include "shapes/OleObjectComponent.h"

namespace {

// The main window's notice that an object became UI-active in place
// (wParam 1) or stopped being so (0); lParam is the item.
const UINT kInPlaceActiveModeMessage = WM_USER + 10;

CDiagramClientItem* g_pActiveUIItem = nullptr;

void NotifyMainWindow(WPARAM wParam, CDiagramClientItem* pItem)
{
    CWnd* pMain = AfxGetMainWnd();
    if (pMain != nullptr && pMain->m_hWnd != nullptr)
        ::SendMessageA(pMain->m_hWnd, kInPlaceActiveModeMessage, wParam, reinterpret_cast<LPARAM>(pItem));
}

} // namespace

CDiagramClientItem::~CDiagramClientItem()
{
    // Deactivated while the item is still whole, so that the main window
    // hears of it.
    if (IsInPlaceActive())
        Deactivate();
    if (g_pActiveUIItem == this)
        g_pActiveUIItem = nullptr;
}

CDiagramClientItem* CDiagramClientItem::GetActiveUIItem() { return g_pActiveUIItem; }

void CDiagramClientItem::CloseActiveUIItem()
{
    CDiagramClientItem* pItem = g_pActiveUIItem;
    g_pActiveUIItem = nullptr;
    if (pItem != nullptr)
        pItem->Close(OLECLOSE_SAVEIFDIRTY);
}

CView* CDiagramClientItem::PositionView() const
{
    if (m_pView != nullptr && m_pView->m_hWnd != nullptr && IsInPlaceActive())
        return m_pView;
    COleDocument* pDocument = GetDocument();
    if (pDocument == nullptr)
        return m_pView;
    POSITION pos = pDocument->GetFirstViewPosition();
    return pos != nullptr ? pDocument->GetNextView(pos) : m_pView;
}

void CDiagramClientItem::OnGetItemPosition(RECT& rPosition)
{
    ::SetRectEmpty(&rPosition);
    if (m_pOwner == nullptr)
        return;
    // An owner not sized yet takes the size the object asks for.
    if (::IsRectEmpty(&m_pOwner->GetBoundsRect()))
        SizeOwnerFromExtent();
    rPosition = m_pOwner->GetBoundsRect();
    IDiagramPresentation* pPresentation = GetDiagramPresentation();
    CView* pView = PositionView();
    if (pPresentation == nullptr || pView == nullptr || !pPresentation->RectToDevice(pView, &rPosition))
        ::SetRectEmpty(&rPosition);
}

BOOL CDiagramClientItem::OnChangeItemPosition(LPCRECT lpPosRect)
{
    IDiagramPresentation* pPresentation = GetDiagramPresentation();
    if (lpPosRect == nullptr || m_pView == nullptr || m_pView->m_hWnd == nullptr || !IsInPlaceActive() ||
        pPresentation == nullptr)
        return FALSE;
    RECT rcLogical = *lpPosRect;
    if (!pPresentation->RectToLogical(m_pView, &rcLogical))
        return FALSE;
    if (m_pOwner != nullptr && !::EqualRect(&rcLogical, &m_pOwner->GetBoundsRect())) {
        RepaintOwner();
        m_pOwner->SetBounds(rcLogical);
        RepaintOwner();
        if (GetDocument() != nullptr)
            GetDocument()->SetModifiedFlag(TRUE);
    }
    return COleObjectItem::OnChangeItemPosition(lpPosRect);
}

BOOL CDiagramClientItem::CanActivate()
{
    if (m_nDrawAspect == DVASPECT_ICON)
        return FALSE;
    return COleObjectItem::CanActivate();
}

void CDiagramClientItem::OnActivate()
{
    // One object of the document active in place in a view at a time.
    if (m_pView != nullptr) {
        COleClientItem* pOther = COleClientItem::GetInPlaceActiveItem(m_pView->m_hWnd);
        if (pOther != nullptr && pOther != this && pOther->GetDocument() == GetDocument())
            pOther->Close(OLECLOSE_SAVEIFDIRTY);
    }
    COleObjectItem::OnActivate();
}

void CDiagramClientItem::OnActivateUI()
{
    m_bInPlaceUIActive = TRUE;
    if (g_pActiveUIItem != nullptr && g_pActiveUIItem != this)
        CloseActiveUIItem();
    g_pActiveUIItem = this;
    NotifyMainWindow(1, this);
    COleObjectItem::OnActivateUI();
}

void CDiagramClientItem::OnDeactivateUI(BOOL bUndoable)
{
    m_bInPlaceUIActive = FALSE;
    COleObjectItem::OnDeactivateUI(bUndoable);
    DWORD dwStatus = 0;
    if (m_lpObject != nullptr && SUCCEEDED(m_lpObject->GetMiscStatus(m_nDrawAspect, &dwStatus)) &&
        (dwStatus & OLEMISC_INSIDEOUT)) {
        DoVerb(OLEIVERB_HIDE, m_pView != nullptr ? m_pView->m_hWnd : nullptr);
        if (m_pView != nullptr && m_pView->m_hWnd != nullptr)
            ::InvalidateRect(m_pView->m_hWnd, nullptr, TRUE);
    }
    NotifyMainWindow(0, this);
    if (g_pActiveUIItem == this)
        g_pActiveUIItem = nullptr;
}
