/*
 * Draws the flat look over a spin button that has already painted itself. WindowProc lets the base
 * classes handle WM_PAINT and then calls PaintFlat, which frames the button together with its edit
 * buddy and covers the two halves with flat boxes. While the button is hot the halves keep their
 * ordinary painting.
 */
#include "toolbars/SpinButtonEx.h"

#include "framework/DC.h"
#include "framework/Rect.h"
#include "framework/WindowDC.h"

LRESULT CSpinButtonEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Goes straight to the plain control, past the handling in CFlatCtrl.
    if (message == WM_NCPAINT)
        return CSpinButtonCtrl::WindowProc(message, wParam, lParam);
    LRESULT lResult = CFlatCtrl<CSpinButtonCtrl>::WindowProc(message, wParam, lParam);
    // Painting on top works only after the control has drawn itself. The handle is tested because
    // handling a message can end the window.
    if (message == WM_PAINT && m_hWnd != nullptr)
        PaintFlat();
    return lResult;
}

void CSpinButtonEx::PaintFlat()
{
    if (!m_bFlat || !FlatLookAllowed())
        return;
    CRect rc;
    GetClientRect(&rc);
    const DWORD dwStyle = GetStyle();
    CClientDC dc(this);
    HWND hBuddy = reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY));
    if ((dwStyle & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) != 0 && IsWindowOfClass(hBuddy, "EDIT")) {
        // The buddy's border width is taken off the sides facing away from it.
        CRect rcBuddyWindow, rcBuddyClient;
        ::GetWindowRect(hBuddy, &rcBuddyWindow);
        ::GetClientRect(hBuddy, &rcBuddyClient);
        ::MapWindowPoints(hBuddy, nullptr, reinterpret_cast<LPPOINT>(&rcBuddyClient), 2);
        // Both tops are in screen coordinates: a window top of 100 and a client top of 102 give a
        // border of 2.
        const int nBorder = rcBuddyClient.top - rcBuddyWindow.top;
        CRect inner(rc);
        inner.top += nBorder;
        inner.bottom -= nBorder;
        if (dwStyle & UDS_ALIGNRIGHT)
            inner.right -= nBorder;
        else
            inner.left += nBorder;
        if (nBorder > 0 && CWnd::FromHandlePermanent(hBuddy) != nullptr) {
            const int nSaved = dc.SaveDC();
            // Only the ring outside inner can now be drawn, so the side that touches the edit
            // stays open. A 16 by 20 button on the right with a border of 2 keeps 0..14 by 2..18
            // untouched.
            dc.ExcludeClipRect(&inner);
            CRect outer(rc);
            if (m_bHot || IsFlatControlHot(hBuddy)) {
                dc.Draw3dRect(&outer, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
                outer.DeflateRect(1, 1);
                dc.Draw3dRect(&outer, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_BTNFACE));
            } else {
                dc.Draw3dRect(&outer, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNHIGHLIGHT));
                outer.DeflateRect(1, 1);
                const COLORREF cr = ::GetSysColor(::IsWindowEnabled(hBuddy) ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE);
                dc.Draw3dRect(&outer, cr, cr);
            }
            dc.RestoreDC(nSaved);
        }
        // The halves are fitted inside the border even when no frame was drawn.
        rc = inner;
    }
    if (m_bHot)
        return;
    CRect first(rc), second(rc);
    if (dwStyle & UDS_HORZ) {
        // Halves of 3 pixels or less are left alone: a width of 7 gives 3 and stops, a width of 8
        // gives 4 and is drawn.
        first.right = second.left = rc.left + rc.Width() / 2;
        if (first.Width() <= 3)
            return;
    } else {
        first.bottom = second.top = rc.top + rc.Height() / 2;
        if (first.Height() <= 3)
            return;
    }
    DrawFlatBox(dc, first);
    DrawFlatBox(dc, second);
}
