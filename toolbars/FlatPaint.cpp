/*
 * Paints the flat look in window coordinates over what the system has already drawn. DrawFlatFrame
 * leads: it measures the border, has DrawFlatScrollBar paint the strips beside the client area,
 * clips away those strips, the client area and an attached spin button, and then draws two border
 * rings. The bars must be painted before the clipping, which shuts their strips off. FlatPen's
 * pens are shared by all callers, who select them and put the old pen back but must not delete
 * them.
 */
#include "toolbars/FlatPaint.h"

#include <commctrl.h>

#include <cmath>

#include "framework/DC.h"
#include "framework/Pen.h"
#include "framework/Rect.h"
#include "framework/WindowDC.h"
#include "framework/Wnd.h"
#include "toolbars/UxTheme.h"

CPen* FlatPen(int nSysColor)
{
    struct Pens {
        CPen highlight{PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT)};
        CPen shadow{PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW)};
        CPen face{PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE)};
        CPen dark{PS_SOLID, 1, ::GetSysColor(COLOR_3DDKSHADOW)};
    };
    // The colours are read when the first call makes the pens and stay as they were then.
    static Pens* pens = new Pens; // kept to the end of the program
    switch (nSysColor) {
    case COLOR_BTNHIGHLIGHT:
        return &pens->highlight;
    case COLOR_BTNSHADOW:
        return &pens->shadow;
    case COLOR_3DDKSHADOW:
        return &pens->dark;
    default:
        return &pens->face;
    }
}

BOOL FlatLookAllowed() { return !AfxGetUxTheme().IsAppThemed(); }

BOOL IsWindowOfClass(HWND hWnd, LPCSTR lpszClass)
{
    char name[64] = {};
    // The whole name has to match; a null window or a failed name query gives FALSE.
    return hWnd != nullptr && ::GetClassNameA(hWnd, name, sizeof(name)) > 0 && lstrcmpiA(name, lpszClass) == 0;
}

HWND FindUpDownBuddy(HWND hEdit)
{
    HWND hParent = ::GetParent(hEdit);
    if (hParent == nullptr)
        return nullptr;
    for (HWND h = ::GetWindow(hParent, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (h == hEdit || !IsWindowOfClass(h, UPDOWN_CLASSA))
            continue;
        // A spin button with neither alignment style is not attached to the edit's side, so it is
        // passed over even if the edit is its buddy.
        if ((::GetWindowLongA(h, GWL_STYLE) & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) == 0)
            continue;
        if (reinterpret_cast<HWND>(::SendMessageA(h, UDM_GETBUDDY, 0, 0)) == hEdit)
            return h;
    }
    return nullptr;
}

void DrawFlatBox(CDC& dc, const RECT& rect)
{
    CRect rc(rect);
    dc.Draw3dRect(&rc, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    rc.DeflateRect(1, 1);
    dc.Draw3dRect(&rc, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNFACE));
}

namespace {
// Half away from zero, for the thumb's length and place.
int RoundedQuotient(double value) { return static_cast<int>(std::floor(value + 0.5)); }
} // namespace

void DrawFlatScrollBar(CDC& dc, HWND hWnd, const RECT& rect, BOOL bHorz, BOOL bHot)
{
    if (bHot)
        return;
    CRect rc(rect);
    const int nLength = bHorz ? rc.Width() : rc.Height();
    int nButton = bHorz ? ::GetSystemMetrics(SM_CXHSCROLL) : ::GetSystemMetrics(SM_CYVSCROLL);
    // A bar too short for two full arrows is shared between them: length 20 with 17-pixel arrows
    // gives 10 each and no track.
    if (nLength < 2 * nButton)
        nButton = nLength / 2;
    CRect first(rc), second(rc);
    if (bHorz) {
        first.right = rc.left + nButton;
        second.left = rc.right - nButton;
    } else {
        first.bottom = rc.top + nButton;
        second.top = rc.bottom - nButton;
    }
    DrawFlatBox(dc, first);
    DrawFlatBox(dc, second);

    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    // GetScrollInfo answers for a window's own bars; when it fails, the window is asked by
    // message, as a scroll bar control would be. If both fail, only the arrow boxes show.
    if (!::GetScrollInfo(hWnd, bHorz ? SB_HORZ : SB_VERT, &si)) {
        si.cbSize = sizeof(si);
        si.fMask = SIF_ALL;
        if (!::SendMessageA(hWnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&si)))
            return;
    }
    const int nTrackStart = (bHorz ? rc.left : rc.top) + nButton;
    const int nTrack = nLength - 2 * nButton;
    // No thumb is drawn when one page covers the range or the page size is 0. A track under 8
    // pixels could not hold the smallest thumb.
    if (si.nMax < static_cast<int>(si.nPage) || si.nPage == 0 || nTrack < 8)
        return;
    // The range is taken as 0 to nMax. With nMax 99, a page of 10 and a track of 200, the thumb is
    // 10 * 200 / 100 = 20 long.
    int nThumb = RoundedQuotient(static_cast<double>(si.nPage) * nTrack / (si.nMax + 1.0));
    if (nThumb < 8)
        nThumb = 8;
    // The last position at which a full page still fits: 99 - 10 + 1 = 90. Position 45 then puts
    // that thumb (200 - 20) * 45 / 90 = 90 pixels into the track.
    const int nRange = si.nMax - static_cast<int>(si.nPage) + 1;
    int nStart = nTrackStart;
    if (nRange > 0)
        nStart += RoundedQuotient(static_cast<double>(nTrack - nThumb) * si.nPos / nRange);
    if (nStart + nThumb > nTrackStart + nTrack)
        nStart = nTrackStart + nTrack - nThumb;
    CRect thumb(rc);
    if (bHorz) {
        thumb.left = nStart;
        thumb.right = nStart + nThumb;
    } else {
        thumb.top = nStart;
        thumb.bottom = nStart + nThumb;
    }
    DrawFlatBox(dc, thumb);
}

void DrawFlatFrame(HWND hWnd, BOOL bHot)
{
    CRect rcWindow, rcClient;
    ::GetWindowRect(hWnd, &rcWindow);
    ::GetClientRect(hWnd, &rcClient);
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<LPPOINT>(&rcClient), 2);
    if (::EqualRect(&rcClient, &rcWindow) || rcWindow.IsRectEmpty())
        return; // no border
    // A window DC has its origin at the window's top left corner, so the screen rectangles are
    // shifted to match it.
    const CPoint origin = rcWindow.TopLeft();
    rcClient.OffsetRect(-origin.x, -origin.y);
    rcWindow.OffsetRect(-origin.x, -origin.y);

    CRect rcBuddy;
    HWND hBuddy = IsWindowOfClass(hWnd, "Edit") ? FindUpDownBuddy(hWnd) : nullptr;
    if (hBuddy != nullptr) {
        ::GetWindowRect(hBuddy, &rcBuddy);
        rcBuddy.OffsetRect(-origin.x, -origin.y);
        // Only the part lying over the edit matters for clipping; a spin button wholly beside it
        // leaves an empty rectangle.
        rcBuddy.IntersectRect(&rcBuddy, &rcWindow);
    }

    CWindowDC dc(CWnd::FromHandle(hWnd));
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
    CRect rcHScroll, rcVScroll;
    if (dwStyle & WS_HSCROLL) {
        rcHScroll.SetRect(rcClient.left, rcClient.bottom, rcClient.right,
                          rcClient.bottom + ::GetSystemMetrics(SM_CYHSCROLL));
        DrawFlatScrollBar(dc, hWnd, rcHScroll, TRUE, bHot);
    }
    if (dwStyle & WS_VSCROLL) {
        rcVScroll.SetRect(rcClient.right, rcClient.top, rcClient.right + ::GetSystemMetrics(SM_CXVSCROLL),
                          rcClient.bottom);
        DrawFlatScrollBar(dc, hWnd, rcVScroll, FALSE, bHot);
    }

    if (!rcBuddy.IsRectEmpty())
        dc.ExcludeClipRect(&rcBuddy);
    dc.ExcludeClipRect(&rcClient);
    // The strips are excluded for a hot control too, where the system's own bars were left
    // standing.
    if (!rcHScroll.IsRectEmpty())
        dc.ExcludeClipRect(&rcHScroll);
    if (!rcVScroll.IsRectEmpty())
        dc.ExcludeClipRect(&rcVScroll);

    const BOOL bEnabled = ::IsWindowEnabled(hWnd);
    if (bEnabled && bHot) {
        CRect rc(rcWindow);
        dc.Draw3dRect(&rc, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        rc.DeflateRect(1, 1);
        dc.Draw3dRect(&rc, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_BTNFACE));
    } else {
        CGdiObject* pOldBrush = dc.SelectStockObject(NULL_BRUSH);
        CPen* pOldPen = dc.SelectObject(FlatPen(bEnabled ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
        dc.Rectangle(&rcWindow);
        CRect rcInner(rcWindow);
        rcInner.DeflateRect(1, 1);
        dc.Rectangle(&rcInner);
        // Both rings of a disabled control are in the shadow colour by now; going over the outer
        // one leaves only the inner ring dark. pOldPen already holds the DC's own pen, so this
        // result is not kept.
        if (!bEnabled) {
            dc.SelectObject(FlatPen(COLOR_BTNHIGHLIGHT));
            dc.Rectangle(&rcWindow);
        }
        dc.SelectObject(pOldPen);
        dc.SelectObject(pOldBrush);
    }
    if (hBuddy != nullptr)
        ::RedrawWindow(hBuddy, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}
