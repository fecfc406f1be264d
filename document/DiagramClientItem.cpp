#include "document/DiagramClientItem.h"

#include <cstdlib>

#include "document/DiagramPresentation.h"

#include "framework/Archive.h"
#include "framework/OleDocument.h"
#include "framework/View.h"
#include "shapes/OleObjectComponent.h"

IMPLEMENT_SERIAL_NAMED(CDiagramClientItem, COleObjectItem, 0, "c91")

CDiagramClientItem::CDiagramClientItem(COleDocument* pContainerDoc, COleObjectComponent* pOwner)
    : COleObjectItem(pContainerDoc, pOwner)
{
}

void CDiagramClientItem::Serialize(CArchive& ar)
{
    COleClientItem::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_sizeSaved.cx) << static_cast<LONG>(m_sizeSaved.cy);
    } else {
        LONG cx = 0, cy = 0;
        ar >> cx >> cy;
        m_sizeSaved = SIZE{cx, cy};
    }
}

BOOL CDiagramClientItem::CopyFrom(COleObjectItem* pSrcItem)
{
    if (!COleObjectItem::CopyFrom(pSrcItem))
        return FALSE;
    if (auto* pSource = dynamic_cast<CDiagramClientItem*>(pSrcItem))
        m_sizeSaved = pSource->m_sizeSaved;
    return TRUE;
}

void CDiagramClientItem::Refresh()
{
    RepaintOwner();
    m_sizeSaved = SIZE{0, 0};
}

HWND CDiagramClientItem::GetVerbWindow()
{
    COleDocument* pDocument = GetDocument();
    if (pDocument == nullptr)
        return nullptr;
    POSITION pos = pDocument->GetFirstViewPosition();
    CView* pView = pos != nullptr ? pDocument->GetNextView(pos) : nullptr;
    return pView != nullptr ? pView->m_hWnd : nullptr;
}

void CDiagramClientItem::RepaintOwner()
{
    COleDocument* pDocument = GetDocument();
    if (m_pOwner == nullptr || pDocument == nullptr)
        return;
    // The views' own repaint of the owner's bounds, their back buffers
    // too; a view that shows no diagram is invalidated whole.
    IDiagramPresentation* pPresentation = GetDiagramPresentation();
    POSITION pos = pDocument->GetFirstViewPosition();
    while (pos != nullptr) {
        CView* pView = pDocument->GetNextView(pos);
        if (pView != nullptr && pView->m_hWnd != nullptr &&
            (pPresentation == nullptr || !pPresentation->RepaintComponent(pView, m_pOwner)))
            ::InvalidateRect(pView->m_hWnd, nullptr, FALSE);
    }
}

BOOL CDiagramClientItem::IsUsableExtent(const SIZE& extent)
{
    // Up to five metres a side: beyond that the object's answer is taken
    // for garbage rather than filling the diagram with it.
    // Some programs give the height upwards, as a negative number.
    const LONG kMaxExtent = 500000;
    const LONG cx = extent.cx, cy = extent.cy;
    return cx != 0 && cy != 0 && cx >= -kMaxExtent && cx <= kMaxExtent && cy >= -kMaxExtent && cy <= kMaxExtent;
}

BOOL CDiagramClientItem::SizeOwnerFromExtent()
{
    COleDocument* pDocument = GetDocument();
    IDiagramPresentation* pPresentation = GetDiagramPresentation();
    if (m_pOwner == nullptr || pDocument == nullptr || pPresentation == nullptr)
        return FALSE;
    POSITION pos = pDocument->GetFirstViewPosition();
    CView* pView = pos != nullptr ? pDocument->GetNextView(pos) : nullptr;
    if (pView == nullptr)
        return FALSE;
    SIZE extent = {0, 0};
    const BOOL bUsable = GetExtent(&extent) && IsUsableExtent(extent);
    SIZE converted = extent;
    if (bUsable && !pPresentation->DeviceSizeToLogical(pView, &converted))
        return FALSE;
    converted = SIZE{std::abs(converted.cx), std::abs(converted.cy)};
    if (bUsable && converted.cx == m_sizeSaved.cx && converted.cy == m_sizeSaved.cy)
        return TRUE;
    // A sized object whose program now answers nonsense keeps its size.
    if (!bUsable && (m_sizeSaved.cx != 0 || m_sizeSaved.cy != 0))
        return TRUE;
    RECT bounds = m_pOwner->GetBoundsRect();
    LONG cx = DefaultSize, cy = DefaultSize;
    if (bUsable && m_sizeSaved.cx == 0 && m_sizeSaved.cy == 0) {
        cx = ::MulDiv(converted.cx, 10, 254);
        cy = ::MulDiv(converted.cy, 10, 254);
    } else if (bUsable && m_sizeSaved.cx != 0 && m_sizeSaved.cy != 0) {
        // The object changed its size: the component follows in proportion,
        // unless its program shows it in place and owns the size meanwhile.
        if (GetItemState() == activeState || GetItemState() == activeUIState)
            return TRUE;
        cx = ::MulDiv(bounds.right - bounds.left, converted.cx, m_sizeSaved.cx);
        cy = ::MulDiv(bounds.bottom - bounds.top, converted.cy, m_sizeSaved.cy);
    }
    // Never vanishing: a component of no width cannot be found again.
    cx = cx > 0 ? cx : 1;
    cy = cy > 0 ? cy : 1;
    if (bUsable)
        m_sizeSaved = converted;
    m_pOwner->SetBounds(RECT{bounds.left, bounds.top, bounds.left + cx, bounds.top + cy});
    RepaintOwner();
    return TRUE;
}

void CDiagramClientItem::OnChange(OLE_NOTIFICATION nCode, DWORD)
{
    if (m_bCopying)
        return;
    switch (nCode) {
    case OLE_CHANGED:
        RepaintOwner();
        if (GetDocument() != nullptr)
            GetDocument()->SetModifiedFlag(TRUE);
        break;
    case OLE_CHANGED_STATE:
    case OLE_CHANGED_ASPECT:
        RepaintOwner();
        break;
    default:
        break;
    }
}
