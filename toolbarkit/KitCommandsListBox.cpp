/*
 * Draws a list of commands and lets the user drag its lines onto toolbars. The parent's owner-draw
 * messages come back through OnChildNotify, which sets the line height and calls DrawLine. A drag
 * runs from OnLButtonDown through OnMouseMove to OnLButtonUp under mouse capture, and DropLine
 * then passes the line to the toolbar under the mouse. The toolbar itself decides whether it takes
 * the drop.
 */
#include "toolbarkit/KitCommandsListBox.h"

#include <commctrl.h>

#include <cstdlib>

#include "framework/DC.h"
#include "framework/MemoryDC.h"
#include "toolbarkit/KitMenuImages.h"
#include "toolbarkit/KitToolBar.h"

BEGIN_MESSAGE_MAP(CKitCommandsListBox, CListBox)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

namespace {
constexpr int kImageSide = 16;
// A picture 16 pixels high is centred in the line, with 2 pixels free above and below.
constexpr int kLineHeight = 20;
} // namespace

UINT CKitCommandsListBox::GetLineCommand(int nIndex) const { return static_cast<UINT>(GetItemData(nIndex)); }

BOOL CKitCommandsListBox::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_MEASUREITEM) {
        auto* pMeasure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        pMeasure->itemHeight = kLineHeight;
        *pResult = TRUE;
        return TRUE;
    }
    if (message == WM_DRAWITEM) {
        DrawLine(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        *pResult = TRUE;
        return TRUE;
    }
    return FALSE;
}

void CKitCommandsListBox::DrawLine(const DRAWITEMSTRUCT* pDraw)
{
    HDC hDC = pDraw->hDC;
    RECT rc = pDraw->rcItem;
    const BOOL bSelected = (pDraw->itemState & ODS_SELECTED) != 0;
    ::FillRect(hDC, &rc, ::GetSysColorBrush(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // Windows asks for item -1 when the list is empty; only the background is painted then, as
    // there is no line to read.
    if (pDraw->itemID == static_cast<UINT>(-1))
        return;
    const int nIndex = static_cast<int>(pDraw->itemID);
    if (HBITMAP hBitmap = CKitMenuImages::GetImage(GetLineCommand(nIndex))) {
        MemoryDC mem(hDC);
        mem.Select(hBitmap);
        const HDC hMem = mem.hdc;
        BITMAP bm = {};
        ::GetObjectA(hBitmap, sizeof(bm), &bm);
        // The picture was drawn on the menu's colour: that colour shows the
        // line through.
        ::TransparentBlt(hDC, rc.left + 2, rc.top + (rc.bottom - rc.top - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight,
                         hMem, 0, 0, bm.bmWidth, bm.bmHeight, ::GetSysColor(COLOR_MENU));
    }
    CString strText;
    GetText(nIndex, strText);
    RECT rcText = rc;
    // The text starts 24 pixels in, with or without a picture, so the texts of all lines stand in
    // one column.
    rcText.left += kImageSide + 8;
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, ::GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    HGDIOBJ hOldFont = ::SelectObject(hDC, reinterpret_cast<HGDIOBJ>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
    ::DrawTextA(hDC, strText, -1, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SelectObject(hDC, hOldFont);
    if (pDraw->itemState & ODS_FOCUS)
        ::DrawFocusRect(hDC, &rc);
}

CKitToolBar* CKitCommandsListBox::FindToolBarAt(CPoint ptScreen)
{
    // The innermost window at the point may be a control inside a toolbar, so the search climbs
    // through the parents. Windows without a permanent object give null and are passed over.
    for (HWND hWnd = ::WindowFromPoint(ptScreen); hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        if (auto* pBar = dynamic_cast<CKitToolBar*>(CWnd::FromHandlePermanent(hWnd)))
            return pBar;
    }
    return nullptr;
}

BOOL CKitCommandsListBox::DropLine(int nIndex, CPoint ptScreen)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    const UINT nID = GetLineCommand(nIndex);
    CKitToolBar* pBar = FindToolBarAt(ptScreen);
    // The ids 0 and -1 count as no command. This is tested before the button object is looked up,
    // so a line that has one needs a valid command as well.
    if (nID == 0 || nID == static_cast<UINT>(-1) || pBar == nullptr)
        return FALSE;
    if (const CKitToolbarButton* pButton = GetLineButton(nIndex))
        return pBar->OnDropButton(*pButton, ptScreen);
    return pBar->OnDropCommand(nID, ptScreen);
}

void CKitCommandsListBox::OnLButtonDown(UINT, CPoint point)
{
    // The line is selected as usual; holding the button starts a drag.
    Default();
    // A press below the last line still answers the nearest line; bOutside tells the two apart, so
    // empty space starts no drag.
    BOOL bOutside = TRUE;
    const int nLine = static_cast<int>(ItemFromPoint(point, bOutside));
    if (bOutside || nLine < 0 || nLine >= GetCount())
        return;
    m_nDragLine = nLine;
    m_ptDragStart = point;
    m_bMoved = FALSE;
    m_bDragging = TRUE;
    ::SetCapture(m_hWnd);
}

void CKitCommandsListBox::OnMouseMove(UINT, CPoint point)
{
    if (!m_bDragging) {
        Default();
        return;
    }
    // The travel must exceed the system's drag distance: with a distance of 4, a move of 4 pixels
    // is still a click and 5 is a drag. Once set, m_bMoved stays set, so coming back to the start
    // does not turn the drag into a click.
    if (abs(point.x - m_ptDragStart.x) > ::GetSystemMetrics(SM_CXDRAG) ||
        abs(point.y - m_ptDragStart.y) > ::GetSystemMetrics(SM_CYDRAG))
        m_bMoved = TRUE;
    if (!m_bMoved)
        return;
    POINT pt = point;
    ::ClientToScreen(m_hWnd, &pt);
    CKitToolBar* pBar = FindToolBarAt(pt);
    ::SetCursor(::LoadCursor(nullptr, pBar != nullptr && pBar->OnDragOver(pt) ? IDC_ARROW : IDC_NO));
}

void CKitCommandsListBox::OnLButtonUp(UINT, CPoint point)
{
    if (!m_bDragging) {
        Default();
        return;
    }
    // Both values are copied and the drag is ended first, because Default and ReleaseCapture can
    // bring OnCaptureChanged in before the drop is made.
    const BOOL bMoved = m_bMoved;
    const int nLine = m_nDragLine;
    m_bDragging = FALSE;
    // The list ends its own tracking of the button.
    Default();
    // The list may have let go of the mouse already in Default; a capture that another window
    // holds is left alone.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (!bMoved)
        return;
    POINT pt = point;
    ::ClientToScreen(m_hWnd, &pt);
    DropLine(nLine, pt);
}

void CKitCommandsListBox::OnCaptureChanged(CWnd* pWnd)
{
    // The list takes the mouse itself when the button goes down: that is
    // no end of the drag.
    if (pWnd == nullptr || pWnd->m_hWnd != m_hWnd)
        m_bDragging = FALSE;
    Default();
}
