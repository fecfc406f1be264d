/*
 * Paints a caption strip by handling the erase, paint and text messages of a static control
 * itself. Erasing lays down the background, themed header or cached gradient, and painting then
 * draws just the text over it. Both steps ask for the theme on their own, so they agree as long as
 * it does not change between them. A new text needs both steps, or it would be drawn over the old
 * one.
 */
#include "dialogs/SheetCaption.h"

#include <algorithm>

#include "framework/MemoryDC.h"
#include "toolbars/UxTheme.h"

namespace {

const int kHeaderPart = 1;

// The length of -1 makes the conversion count the closing null too, so the result holds it as its
// last character; use it through c_str(), not size(). A failed conversion gives an empty text.
std::wstring Widen(const CString& str)
{
    const int n = ::MultiByteToWideChar(CP_ACP, 0, str, -1, nullptr, 0);
    std::wstring wide(n > 0 ? n : 1, L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_ACP, 0, str, -1, &wide[0], n);
    return wide;
}

} // namespace

LRESULT CSheetCaption::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        EraseStrip(reinterpret_cast<HDC>(wParam));
        return TRUE;
    case WM_PAINT:
        PaintStrip();
        return 0;
    case WM_SETTEXT:
        CStatic::WindowProc(message, wParam, lParam);
        Invalidate(TRUE);
        return TRUE;
    default:
        return CStatic::WindowProc(message, wParam, lParam);
    }
}

// Steps from the right edge to the left in stripes, darkening by the square of the distance. With
// cx = 256 the step is 2, and at d = 128 a component of 240 becomes 240 - 16384 * 240 / 65536 =
// 180.
void CSheetCaption::BuildGradient(HDC hdc, int cx, int cy)
{
    MemoryBitmap gradient(std::max(cx, 1), std::max(cy, 1), hdc);
    if (!gradient)
        return;
    const HDC hMem = gradient.GetDC();
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const int step = std::max(1, cx / 128);
    // The products need 64 bits: a distance of 4000 squared times 255 is already beyond a 32-bit
    // int.
    const long long w2 = static_cast<long long>(cx) * cx;
    int x = cx;
    long long d = 0;
    auto fade = [&](int c) { return static_cast<int>(w2 ? c - (d * d * c) / w2 : c); };
    while (x > step) {
        d += step;
        x -= step;
        const COLORREF color = RGB(fade(GetRValue(face)), fade(GetGValue(face)), fade(GetBValue(face)));
        CBrush brush;
        brush.CreateSolidBrush(color);
        RECT stripe = {x, 0, x + step, cy};
        ::FillRect(hMem, &stripe, brush);
    }
    // At most one step is left at the left edge, and it is filled with black.
    RECT rest = {0, 0, x, cy};
    ::FillRect(hMem, &rest, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    m_background.Attach(gradient.DetachBitmap());
}

void CSheetCaption::EraseStrip(HDC hdc)
{
    RECT rcClient;
    GetClientRect(&rcClient);
    CUxTheme& theme = AfxGetUxTheme();
    if (theme.IsAppThemed()) {
        if (HTHEME hTheme = theme.OpenThemeData(m_hWnd, L"EXPLORERBAR")) {
            RECT rcClip;
            ::GetClipBox(hdc, &rcClip);
            theme.DrawThemeBackground(hTheme, hdc, kHeaderPart, 0, &rcClient, &rcClip);
            theme.CloseThemeData(hTheme);
            return;
        }
    }
    // Built once for the size the strip had: it never changes its size.
    if (!m_background.m_hObject)
        BuildGradient(hdc, rcClient.right, rcClient.bottom);
    MemoryDC mem(hdc);
    if (!mem.hdc || !m_background.m_hObject)
        return;
    mem.Select(m_background);
    ::BitBlt(hdc, 0, 0, rcClient.right, rcClient.bottom, mem.hdc, 0, 0, SRCCOPY);
}

void CSheetCaption::PaintStrip()
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    RECT rect;
    GetClientRect(&rect);
    rect.left += 5;
    CString strText;
    GetWindowText(strText);
    CUxTheme& theme = AfxGetUxTheme();
    HTHEME hTheme = theme.IsAppThemed() ? theme.OpenThemeData(m_hWnd, L"EXPLORERBAR") : nullptr;
    if (hTheme) {
        const std::wstring wide = Widen(strText);
        theme.DrawThemeText(hTheme, hdc, kHeaderPart, 0, wide.c_str(), -1,
                            DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS | DT_NOPREFIX, 0, &rect);
        theme.CloseThemeData(hTheme);
    } else {
        HFONT hFont = nullptr;
        if (!m_strFaceName.IsEmpty()) {
            // The font is made at the first unthemed paint and kept, so changes to the face name,
            // height or weight after that have no effect.
            if (!m_font.m_hObject)
                m_font.CreateFont(m_nFontHeight, 0, 0, 0, m_nFontWeight, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_MODERN, m_strFaceName);
            hFont = static_cast<HFONT>(m_font.m_hObject);
        } else if (CWnd* pParent = GetParent()) {
            // This font belongs to the parent, so it is selected here but not deleted.
            hFont = reinterpret_cast<HFONT>(pParent->SendMessage(WM_GETFONT));
        }
        HGDIOBJ hOldFont = hFont ? ::SelectObject(hdc, hFont) : nullptr;
        ::SetTextColor(hdc, m_crText);
        ::SetBkMode(hdc, TRANSPARENT);
        ::DrawTextA(hdc, strText, -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (hOldFont)
            ::SelectObject(hdc, hOldFont);
    }
    ::EndPaint(m_hWnd, &ps);
}
