#include "document/DiagramClientItem.h"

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
