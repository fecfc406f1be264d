/*
 * Draws the flat look by filling rectangles in colours mixed from the system colours or fixed
 * below. It overrides the background, gripper, border, caption and button face; the close button,
 * chevron and document window buttons are still drawn by the base class. Backgrounds and captions
 * both take GetBarBackgroundColor, so they match.
 */
#include "toolbarkit/KitVisualManagerXP.h"

#include "framework/ControlBar.h"

namespace {
void Fill(HDC hDC, const RECT& rect, COLORREF clr)
{
    COLORREF clrOld = ::SetBkColor(hDC, clr);
    ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(hDC, clrOld);
}

// A colour between two others, nPercent of the way from the first.
COLORREF Mix(COLORREF a, COLORREF b, int nPercent)
{
    // In signed arithmetic the second colour may also be the darker one. From 240 to 255 at 35
    // percent: 240 + 15 * 35 / 100 = 245, the fraction dropped.
    auto mix = [nPercent](int x, int y) { return x + (y - x) * nPercent / 100; };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

const COLORREF kHotBorder = RGB(10, 36, 106);
const COLORREF kHotFace = RGB(182, 189, 210);
const COLORREF kPressedFace = RGB(133, 146, 181);
const COLORREF kCheckedFace = RGB(212, 213, 216);
} // namespace

COLORREF CKitVisualManagerXP::GetBarBackgroundColor() const
{
    // The XP bars are lighter than the dialog face.
    return Mix(::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_WINDOW), 35);
}

void CKitVisualManagerXP::FillBarBackground(HDC hDC, const CRect& rect, BOOL)
{
    Fill(hDC, rect, GetBarBackgroundColor());
}

void CKitVisualManagerXP::DrawGripper(HDC hDC, const CRect& rect, BOOL bHorz)
{
    // A column (or row) of dots.
    COLORREF clr = ::GetSysColor(COLOR_BTNSHADOW);
    // Two lines of single pixels, 3 and 5 in from the edge, with every second pixel left free. A
    // bar 24 thick gets dots at 3, 5 and so on to 19, nine a line; one of 6 or less gets none.
    if (bHorz) {
        int x = rect.left + 3;
        for (int y = rect.top + 3; y < rect.bottom - 3; y += 2)
            Fill(hDC, CRect(x, y, x + 1, y + 1), clr), Fill(hDC, CRect(x + 2, y, x + 3, y + 1), clr);
    } else {
        int y = rect.top + 3;
        for (int x = rect.left + 3; x < rect.right - 3; x += 2)
            Fill(hDC, CRect(x, y, x + 1, y + 1), clr), Fill(hDC, CRect(x, y + 2, x + 1, y + 3), clr);
    }
}

// The caller gets the inner area back in rect, as from the base class, but each side takes one
// pixel even with CBRS_BORDER_3D.
void CKitVisualManagerXP::DrawBarBorder(HDC, CRect& rect, DWORD dwBarStyle)
{
    // Flat bars: the border keeps its room but draws nothing.
    if (dwBarStyle & CBRS_BORDER_LEFT)
        rect.left += 1;
    if (dwBarStyle & CBRS_BORDER_TOP)
        rect.top += 1;
    if (dwBarStyle & CBRS_BORDER_RIGHT)
        rect.right -= 1;
    if (dwBarStyle & CBRS_BORDER_BOTTOM)
        rect.bottom -= 1;
}

// Active and inactive panes look the same here. The line at the bottom is filled last, so it lies
// over the text.
void CKitVisualManagerXP::DrawCaption(HDC hDC, const CRect& rect, LPCSTR lpszTitle, BOOL)
{
    Fill(hDC, rect, GetBarBackgroundColor());
    CRect text = rect;
    text.left += 4;
    HGDIOBJ hOld = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, ::GetSysColor(COLOR_BTNTEXT));
    ::DrawTextA(hDC, lpszTitle != nullptr ? lpszTitle : "", -1, &text,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    ::SelectObject(hDC, hOld);
    // A thin line under the title.
    Fill(hDC, CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), ::GetSysColor(COLOR_BTNSHADOW));
}

BOOL CKitVisualManagerXP::DrawButtonFace(HDC hDC, const CRect& rect, BOOL bHot, BOOL bPressed, BOOL bChecked)
{
    if (!bHot && !bPressed && !bChecked)
        return FALSE;
    // Pressed wins over hot, and hot over checked.
    COLORREF clrFace = bPressed ? kPressedFace : bHot ? kHotFace : kCheckedFace;
    // Filling all of it in the border colour and then a rectangle one pixel smaller leaves a
    // one-pixel frame.
    Fill(hDC, rect, kHotBorder);
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    Fill(hDC, inner, clrFace);
    return TRUE;
}
