/*
 * Draws the classic look of the bars and holds the one manager that is current. GetInstance makes
 * a classic manager when there is none, SetInstance swaps in another and deletes the old one, and
 * SetLookXP does the swap and then has the bars repainted. The drawing methods keep no state: each
 * works from the device context and rectangle it is given and asks for the system colours anew, so
 * a derived look can replace them one by one.
 */
#include "toolbarkit/KitVisualManager.h"

#include <memory>

#include "framework/MemoryDC.h"
#include "framework/Pen.h"
#include "toolbarkit/KitControlBar.h"
#include "toolbarkit/KitVisualManagerXP.h"

namespace {
// A static inside a function is made on the first call, so it does not depend on the start-up
// order of other statics. It owns the manager.
std::unique_ptr<CKitVisualManager>& Current()
{
    static std::unique_ptr<CKitVisualManager> s_pManager;
    return s_pManager;
}

// The bars are only marked for repainting, frame and children included; they paint when their
// messages are handled. TRUE keeps the enumeration going.
BOOL CALLBACK RedrawBar(HWND hWnd, LPARAM)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CKitControlBar)))
        ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    ::EnumChildWindows(hWnd, RedrawBar, 0);
    return TRUE;
}

BOOL CALLBACK RedrawTopLevel(HWND hWnd, LPARAM lParam)
{
    ::EnumChildWindows(hWnd, RedrawBar, lParam);
    return TRUE;
}
} // namespace

void CKitVisualManager::FillSolid(HDC hDC, const RECT& rect, COLORREF clr)
{
    // With ETO_OPAQUE and no text, ExtTextOut fills the rectangle in the background colour, so no
    // brush has to be made and deleted.
    COLORREF clrOld = ::SetBkColor(hDC, clr);
    ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(hDC, clrOld);
}

void CKitVisualManager::DrawCaptionText(HDC hDC, const CRect& rect, LPCSTR lpszTitle, COLORREF clrText)
{
    CRect text = rect;
    text.left += 4;
    // A stock font needs no deletion. The previous font is put back below, while the transparent
    // mode and the text colour stay set on the device context.
    HGDIOBJ hOld = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, clrText);
    ::DrawTextA(hDC, lpszTitle != nullptr ? lpszTitle : "", -1, &text,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    ::SelectObject(hDC, hOld);
}

CKitVisualManager* CKitVisualManager::GetInstance()
{
    if (!Current())
        Current().reset(new CKitVisualManager);
    return Current().get();
}

// Do not keep a pointer from GetInstance across this call. The new manager must come from new and
// must not be the current one, which the reset would delete.
void CKitVisualManager::SetInstance(CKitVisualManager* pManager) { Current().reset(pManager); }

void CKitVisualManager::SetLookXP(BOOL bXP)
{
    // Null drops the XP manager, and the next GetInstance makes a classic one. The swap has to
    // come before the redraw, or bars could paint in the old look.
    SetInstance(bXP ? new CKitVisualManagerXP : nullptr);
    RedrawAllBars();
}

void CKitVisualManager::RedrawAllBars()
{
    // Floating bars sit in top-level windows of their own: every window of
    // the thread is looked at, not only the main one.
    ::EnumThreadWindows(::GetCurrentThreadId(), RedrawTopLevel, 0);
}

COLORREF CKitVisualManager::GetBarBackgroundColor() const { return ::GetSysColor(COLOR_BTNFACE); }

void CKitVisualManager::FillBarBackground(HDC hDC, const CRect& rect, BOOL)
{
    FillSolid(hDC, rect, GetBarBackgroundColor());
}

void CKitVisualManager::DrawGripper(HDC hDC, const CRect& rect, BOOL bHorz)
{
    // Two raised lines along the bar's thickness.
    CRect line = rect;
    // Each line is 3 wide and the second starts where the first ends: from a left edge of 0 they
    // cover 2 to 5 and 5 to 8.
    if (bHorz) {
        line.left = rect.left + 2;
        line.right = line.left + 3;
        line.top += 2;
        line.bottom -= 2;
    } else {
        line.top = rect.top + 2;
        line.bottom = line.top + 3;
        line.left += 2;
        line.right -= 2;
    }
    for (int i = 0; i < 2; i++) {
        ::DrawEdge(hDC, &line, BDR_RAISEDINNER, BF_RECT);
        if (bHorz)
            line.OffsetRect(3, 0);
        else
            line.OffsetRect(0, 3);
    }
}

void CKitVisualManager::DrawBarBorder(HDC hDC, CRect& rect, DWORD dwBarStyle)
{
    UINT nFlags = 0;
    if (dwBarStyle & CBRS_BORDER_LEFT)
        nFlags |= BF_LEFT;
    if (dwBarStyle & CBRS_BORDER_TOP)
        nFlags |= BF_TOP;
    if (dwBarStyle & CBRS_BORDER_RIGHT)
        nFlags |= BF_RIGHT;
    if (dwBarStyle & CBRS_BORDER_BOTTOM)
        nFlags |= BF_BOTTOM;
    // BF_ADJUST moves rect inward on the drawn sides, so the caller gets back the area inside the
    // border: two pixels a side for the etched edge, one for the sunken one.
    if (nFlags != 0)
        ::DrawEdge(hDC, &rect, (dwBarStyle & CBRS_BORDER_3D) ? EDGE_ETCHED : BDR_SUNKENOUTER, nFlags | BF_ADJUST);
}

void CKitVisualManager::DrawCaption(HDC hDC, const CRect& rect, LPCSTR lpszTitle, BOOL bActive)
{
    FillSolid(hDC, rect, ::GetSysColor(bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    DrawCaptionText(hDC, rect, lpszTitle, ::GetSysColor(bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
}

void CKitVisualManager::DrawCloseButton(HDC hDC, const CRect& rect, BOOL bHot)
{
    // A cross drawn with lines: the caption glyph font need not be there.
    if (bHot)
        ::DrawEdge(hDC, const_cast<CRect*>(&rect), BDR_SUNKENOUTER, BF_RECT);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNTEXT));
    // Declared after the pen so that it is destroyed first: GDI does not delete a pen still
    // selected into a device context.
    const SelectedObject selectedPen(hDC, pen);
    // LineTo leaves out its end point. In a 16 by 16 rectangle at 0,0 the first pass draws (3,3)
    // to (12,12) and (12,3) to (3,12); the second, one pixel to the right, thickens both strokes.
    for (int i = 0; i < 2; i++) {
        ::MoveToEx(hDC, rect.left + 3 + i, rect.top + 3, nullptr);
        ::LineTo(hDC, rect.right - 3 + i, rect.bottom - 3);
        ::MoveToEx(hDC, rect.right - 4 + i, rect.top + 3, nullptr);
        ::LineTo(hDC, rect.left + 2 + i, rect.bottom - 3);
    }
}

void CKitVisualManager::DrawChevron(HDC hDC, const CRect& rect, BOOL bHorz)
{
    // Two small arrows (">>" on a row, "v v" on a column) drawn with lines.
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNTEXT));
    const SelectedObject selectedPen(hDC, pen);
    CPoint c = rect.CenterPoint();
    for (int k = 0; k < 2; k++) {
        for (int i = 0; i < 3; i++) {
            if (bHorz) {
                // k picks the arrow and i walks its two arms from the outer ends to the middle.
                // For a centre at 10, x runs 7, 8, 9 for the first arrow and 11, 12, 13 for the
                // second.
                int x = c.x - 3 + k * 4 + i;
                ::MoveToEx(hDC, x - 2, c.y - 3 + i, nullptr);
                ::LineTo(hDC, x, c.y - 3 + i);
                ::MoveToEx(hDC, x - 2, c.y + 3 - i, nullptr);
                ::LineTo(hDC, x, c.y + 3 - i);
            } else {
                int y = c.y - 3 + k * 4 + i;
                ::MoveToEx(hDC, c.x - 3 + i, y - 2, nullptr);
                ::LineTo(hDC, c.x - 3 + i, y);
                ::MoveToEx(hDC, c.x + 3 - i, y - 2, nullptr);
                ::LineTo(hDC, c.x + 3 - i, y);
            }
        }
    }
}

void CKitVisualManager::DrawMDIButton(HDC hDC, const CRect& rect, int nButton)
{
    // A copy, because BF_ADJUST shrinks it to the area inside the raised edge, from which the
    // glyphs are measured.
    CRect box = rect;
    ::DrawEdge(hDC, &box, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    if (nButton == 2) {
        DrawCloseButton(hDC, box, FALSE);
        return;
    }
    // Drawn with lines: the caption glyph font need not be there.
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNTEXT));
    const SelectedObject selectedPen(hDC, pen);
    // Rectangle also fills with the selected brush; the null brush keeps the second frame from
    // wiping out the part of the first that it overlaps.
    const SelectedObject selectedBrush(hDC, ::GetStockObject(NULL_BRUSH));
    // A bar two pixels thick for 0; every value other than 0 and 2 gets the two overlapping
    // frames.
    if (nButton == 0) {
        ::MoveToEx(hDC, box.left + 2, box.bottom - 3, nullptr);
        ::LineTo(hDC, box.right - 3, box.bottom - 3);
        ::MoveToEx(hDC, box.left + 2, box.bottom - 4, nullptr);
        ::LineTo(hDC, box.right - 3, box.bottom - 4);
    } else {
        ::Rectangle(hDC, box.left + 4, box.top + 1, box.right - 1, box.bottom - 4);
        ::Rectangle(hDC, box.left + 1, box.top + 4, box.right - 4, box.bottom - 1);
    }
}

BOOL CKitVisualManager::DrawButtonFace(HDC, const CRect&, BOOL, BOOL, BOOL)
{
    // The classic look is the control's own.
    return FALSE;
}
