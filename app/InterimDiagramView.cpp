/*
 * Names the document and view classes for the diagram template and paints the interim view. OnDraw
 * works from back to front: window background, page, grid, then rulers with their ticks and
 * numbers. Page, grid and rulers all take their origin from GetPageRect, so they stay aligned when
 * the margins change.
 */
#include "app/InterimDiagramView.h"
#include "app/AppOptions.h"
#include "app/DiagramTemplateClasses.h"
#include "framework/DC.h"
#include "document/DiagramDoc.h"

IMPLEMENT_DYNCREATE(CInterimDiagramView, CView)

BEGIN_MESSAGE_MAP(CInterimDiagramView, CView)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CRuntimeClass* DiagramDocClass() { return RUNTIME_CLASS(CDiagramDoc); }
CRuntimeClass* DiagramViewClass() { return RUNTIME_CLASS(CInterimDiagramView); }

namespace {
const int kRuler = 20;   // ruler width in pixels
const int kMargin = 20;  // room between the rulers and the page
const int kPerInch = 96; // the page at 100 %
} // namespace

CRect CInterimDiagramView::GetPageRect()
{
    // The page is 8.5 by 11 inches. Multiplying before halving keeps the half inch: 96 * 17 / 2 is
    // 816, so the rectangle runs from (40, 40) to (856, 1096).
    const int x = kRuler + kMargin, y = kRuler + kMargin;
    return CRect(x, y, x + kPerInch * 17 / 2, y + kPerInch * 11);
}

void CInterimDiagramView::OnDraw(CDC* pDC)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const CAppOptions* pOptions = g_pOptions;
    // Without options, fixed greys and white or the system colours stand in.
    const COLORREF crWnd = pOptions ? pOptions->m_crWndBkgnd : RGB(128, 128, 128);
    const COLORREF crPage = pOptions ? pOptions->m_crPageBkgnd : RGB(255, 255, 255);
    const COLORREF crGrid = pOptions ? pOptions->m_crGridColor : RGB(192, 192, 192);
    const COLORREF crRuler = pOptions ? pOptions->m_crRulerFillColor : ::GetSysColor(COLOR_WINDOW);
    const COLORREF crRulerText = pOptions ? pOptions->m_crRulerFontColor : ::GetSysColor(COLOR_WINDOWTEXT);

    // OnEraseBkgnd erases nothing, so this fill must cover the whole client area or old pixels
    // would remain.
    pDC->FillSolidRect(&rcClient, crWnd);
    const CRect rcPage = GetPageRect();
    pDC->FillSolidRect(&rcPage, crPage);

    HDC hDC = pDC->m_hDC;
    HPEN hGrid = ::CreatePen(PS_SOLID, 1, crGrid);
    // hOld is the pen to put back at the end. The grid pen is exchanged for the stock black one
    // before it is deleted, and the rulers are then drawn in black.
    HGDIOBJ hOld = ::SelectObject(hDC, hGrid);
    // Lines lie 24 pixels apart, starting one step inside the edge: x = 64, 88 and so on up to
    // 832.
    for (int x = rcPage.left + kPerInch / 4; x < rcPage.right; x += kPerInch / 4) {
        ::MoveToEx(hDC, x, rcPage.top, nullptr);
        ::LineTo(hDC, x, rcPage.bottom);
    }
    for (int y = rcPage.top + kPerInch / 4; y < rcPage.bottom; y += kPerInch / 4) {
        ::MoveToEx(hDC, rcPage.left, y, nullptr);
        ::LineTo(hDC, rcPage.right, y);
    }
    ::SelectObject(hDC, ::GetStockObject(BLACK_PEN));
    ::DeleteObject(hGrid);

    // Rulers in inches from the page's corner.
    const CRect rcTop(0, 0, rcClient.right, kRuler), rcLeft(0, 0, kRuler, rcClient.bottom);
    pDC->FillSolidRect(&rcTop, crRuler);
    pDC->FillSolidRect(&rcLeft, crRuler);
    ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, crRulerText);
    // One tick per eighth of an inch, 12 pixels: 16 pixels long at whole inches, 8 at halves, 4
    // elsewhere. At i = 8, x is 136 and the label is 1; the zero goes unlabelled.
    for (int i = 0, x = rcPage.left; x < rcClient.right; ++i, x += kPerInch / 8) {
        const int nLength = i % 8 == 0 ? kRuler - 4 : (i % 4 == 0 ? 8 : 4);
        ::MoveToEx(hDC, x, kRuler - nLength, nullptr);
        ::LineTo(hDC, x, kRuler);
        if (i % 8 == 0 && i) {
            char sz[8];
            wsprintfA(sz, "%d", i / 8);
            ::TextOutA(hDC, x + 2, 1, sz, lstrlenA(sz));
        }
    }
    for (int i = 0, y = rcPage.top; y < rcClient.bottom; ++i, y += kPerInch / 8) {
        const int nLength = i % 8 == 0 ? kRuler - 4 : (i % 4 == 0 ? 8 : 4);
        ::MoveToEx(hDC, kRuler - nLength, y, nullptr);
        ::LineTo(hDC, kRuler, y);
        if (i % 8 == 0 && i) {
            char sz[8];
            wsprintfA(sz, "%d", i / 8);
            ::TextOutA(hDC, 2, y + 1, sz, lstrlenA(sz));
        }
    }
    ::MoveToEx(hDC, 0, kRuler - 1, nullptr);
    ::LineTo(hDC, rcClient.right, kRuler - 1);
    ::MoveToEx(hDC, kRuler - 1, 0, nullptr);
    ::LineTo(hDC, kRuler - 1, rcClient.bottom);
    ::SelectObject(hDC, hOld);
}
