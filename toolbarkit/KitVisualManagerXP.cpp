#include "toolbarkit/KitVisualManagerXP.h"

#include "framework/ControlBar.h"

namespace {
// A colour between two others, nPercent of the way from the first.
COLORREF Mix(COLORREF a, COLORREF b, int nPercent)
{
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
    FillSolid(hDC, rect, GetBarBackgroundColor());
}

void CKitVisualManagerXP::DrawGripper(HDC hDC, const CRect& rect, BOOL bHorz)
{
    // A column (or row) of dots.
    COLORREF clr = ::GetSysColor(COLOR_BTNSHADOW);
    if (bHorz) {
        int x = rect.left + 3;
        for (int y = rect.top + 3; y < rect.bottom - 3; y += 2)
            FillSolid(hDC, CRect(x, y, x + 1, y + 1), clr), FillSolid(hDC, CRect(x + 2, y, x + 3, y + 1), clr);
    } else {
        int y = rect.top + 3;
        for (int x = rect.left + 3; x < rect.right - 3; x += 2)
            FillSolid(hDC, CRect(x, y, x + 1, y + 1), clr), FillSolid(hDC, CRect(x, y + 2, x + 1, y + 3), clr);
    }
}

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

void CKitVisualManagerXP::DrawCaption(HDC hDC, const CRect& rect, LPCSTR lpszTitle, BOOL)
{
    FillSolid(hDC, rect, GetBarBackgroundColor());
    DrawCaptionText(hDC, rect, lpszTitle, ::GetSysColor(COLOR_BTNTEXT));
    // A thin line under the title.
    FillSolid(hDC, CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), ::GetSysColor(COLOR_BTNSHADOW));
}

BOOL CKitVisualManagerXP::DrawButtonFace(HDC hDC, const CRect& rect, BOOL bHot, BOOL bPressed, BOOL bChecked)
{
    if (!bHot && !bPressed && !bChecked)
        return FALSE;
    COLORREF clrFace = bPressed ? kPressedFace : bHot ? kHotFace : kCheckedFace;
    FillSolid(hDC, rect, kHotBorder);
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    FillSolid(hDC, inner, clrFace);
    return TRUE;
}
