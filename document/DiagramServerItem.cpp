/*
 * Answers a container about the embedded diagram: its size, its picture and its document's data.
 * Measuring and drawing both start at GetView, ask the installed presentation for the components'
 * bounds and convert them to hundredths of a millimetre, so the two agree on the size. Saving and
 * showing need only the document and work without a presentation.
 */
#include "document/DiagramServerItem.h"

#include <cstdlib>

#include "document/DiagramDocBase.h"
#include "document/DiagramPresentation.h"
#include "framework/DC.h"
#include "framework/View.h"

IMPLEMENT_DYNAMIC(CDiagramServerItem, COleServerItem)

CDiagramServerItem::CDiagramServerItem(CDiagramDocBase* pServerDoc) : COleServerItem(pServerDoc, TRUE) {}

CView* CDiagramServerItem::GetView()
{
    COleServerDoc* pDocument = GetDocument();
    // Testing the presentation here as well lets callers use GetDiagramPresentation() without a
    // null test once they hold a view.
    if (pDocument == nullptr || GetDiagramPresentation() == nullptr)
        return nullptr;
    POSITION pos = pDocument->GetFirstViewPosition();
    return pos != nullptr ? pDocument->GetNextView(pos) : nullptr;
}

void CDiagramServerItem::Serialize(CArchive& ar)
{
    if (!IsLinkedItem() && GetDocument() != nullptr)
        GetDocument()->Serialize(ar);
}

BOOL CDiagramServerItem::OnGetExtent(DVASPECT nDrawAspect, SIZE& rSize)
{
    if (nDrawAspect != DVASPECT_CONTENT)
        return COleServerItem::OnGetExtent(nDrawAspect, rSize);
    CView* pView = GetView();
    RECT bounds = {};
    if (pView == nullptr || !GetDiagramPresentation()->GetComponentsBounds(pView, &bounds))
        return FALSE;
    RECT units = {};
    // The converted rectangle may run upwards, and IsRectEmpty takes a negative height for empty,
    // so the result is first turned into a plain size at 0,0: 0,0,5000,-3000 becomes 5000 by 3000.
    GetDiagramPresentation()->GetRectInUnits(pView, &units, &bounds);
    ::SetRect(&units, 0, 0, std::abs(units.right - units.left), std::abs(units.bottom - units.top));
    if (::IsRectEmpty(&bounds) || ::IsRectEmpty(&units))
        rSize = SIZE{EmptyExtent, EmptyExtent};
    else
        rSize = SIZE{units.right, units.bottom};
    return TRUE;
}

BOOL CDiagramServerItem::OnDraw(CDC* pDC, SIZE& rSize)
{
    CView* pView = GetView();
    RECT bounds = {};
    // Nothing to draw counts as success, and rSize stays as the caller passed it.
    if (pView == nullptr || !GetDiagramPresentation()->GetComponentsBounds(pView, &bounds) || ::IsRectEmpty(&bounds))
        return TRUE;
    SIZE size = {bounds.right - bounds.left, bounds.bottom - bounds.top};
    POINT origin = {bounds.left, bounds.top};
    RECT units = {};
    GetDiagramPresentation()->GetRectInUnits(pView, &units, &bounds);
    rSize = SIZE{std::abs(units.right - units.left), std::abs(units.bottom - units.top)};
    // The components' union fills the picture's frame, which is their size
    // in hundredths of a millimetre on the metafile's reference device.
    HDC hDC = pDC->GetSafeHdc();
    const int nWidthMM = ::GetDeviceCaps(hDC, HORZSIZE), nHeightMM = ::GetDeviceCaps(hDC, VERTSIZE);
    SIZE device = size;
    // Example: 5000 hundredths on a device 320 mm and 1280 pixels wide give 5000 * 1280 / 32000 =
    // 200 pixels. If a measure is 0, one logical unit maps to one pixel.
    if (nWidthMM > 0 && nHeightMM > 0 && rSize.cx > 0 && rSize.cy > 0) {
        device.cx = ::MulDiv(rSize.cx, ::GetDeviceCaps(hDC, HORZRES), nWidthMM * 100);
        device.cy = ::MulDiv(rSize.cy, ::GetDeviceCaps(hDC, VERTRES), nHeightMM * 100);
    }
    ::SetMapMode(hDC, MM_ANISOTROPIC);
    ::SetWindowOrgEx(hDC, origin.x, origin.y, nullptr);
    ::SetWindowExtEx(hDC, size.cx, size.cy, nullptr);
    ::SetViewportOrgEx(hDC, 0, 0, nullptr);
    ::SetViewportExtEx(hDC, device.cx, device.cy, nullptr);
    // The mapping is complete by now: the bounds' top left corner falls on 0,0, so the
    // presentation can draw in the view's own coordinates.
    GetDiagramPresentation()->DrawForExport(pView, pDC);
    return TRUE;
}

void CDiagramServerItem::OnShow()
{
    if (GetDocument() != nullptr)
        GetDocument()->ShowDocument(TRUE);
}
