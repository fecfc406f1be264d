/*
 * Runs a push button that shows the current colour and drops a colour bar to choose another. The
 * button stays the owner of the popup: it passes keys on to it, receives WM_KIT_COLORCHOSEN from
 * it, stores the colour and reports a click to its own parent. The popup deletes itself, so the
 * button keeps only its window handle and goes through GetDroppedBar each time it needs the
 * object.
 */
#include "toolbarkit/KitColorButton.h"

CKitColorButton::~CKitColorButton()
{
    if (CKitColorBar* pBar = GetDroppedBar())
        pBar->DestroyWindow();
}

// Keeps the settings in step, so the next bar opens with this colour selected. The parent is not
// told.
void CKitColorButton::SetColor(COLORREF color)
{
    m_color = color;
    m_settings.SetColor(color);
    if (m_hWnd != nullptr)
        Invalidate();
}

// A bar that has closed leaves a stale handle in m_hWndBar; IsWindow filters it out before the
// handle is turned back into an object.
CKitColorBar* CKitColorButton::GetDroppedBar() const
{
    if (m_hWndBar == nullptr || !::IsWindow(m_hWndBar))
        return nullptr;
    return static_cast<CKitColorBar*>(CWnd::FromHandlePermanent(m_hWndBar));
}

// At most one bar is open for the button: a second call returns the one already there.
CKitColorBar* CKitColorButton::DropDown()
{
    if (CKitColorBar* pOpen = GetDroppedBar())
        return pOpen;
    CRect rc;
    GetWindowRect(&rc);
    m_settings.SetColor(m_color);
    CKitColorBar* pBar = CKitColorBar::DropDown(m_settings, this, rc);
    m_hWndBar = pBar != nullptr ? pBar->m_hWnd : nullptr;
    return pBar;
}

void CKitColorButton::Paint(HDC hdc)
{
    CRect rc;
    GetClientRect(&rc);
    const BOOL bEnabled = IsWindowEnabled();
    const BOOL bPushed = (GetState() & BST_PUSHED) != 0 || GetDroppedBar() != nullptr;
    ::DrawFrameControl(hdc, &rc, DFC_BUTTON, DFCS_BUTTONPUSH | (bPushed ? DFCS_PUSHED : 0));
    const int cxArrow = ::GetSystemMetrics(SM_CXVSCROLL);
    CRect swatch(rc.left + 5, rc.top + 5, rc.right - cxArrow - 6, rc.bottom - 5);
    if (bPushed)
        swatch.OffsetRect(1, 1);
    if (!swatch.IsRectEmpty()) {
        HBRUSH hFrame = ::GetSysColorBrush(bEnabled ? COLOR_BTNTEXT : COLOR_BTNSHADOW);
        ::FrameRect(hdc, &swatch, hFrame);
        CRect inner(swatch);
        inner.DeflateRect(1, 1);
        // A disabled button or the automatic colour shows just the empty frame.
        if (bEnabled && m_color != KIT_COLOR_AUTOMATIC) {
            COLORREF old = ::SetBkColor(hdc, m_color);
            ::ExtTextOutA(hdc, 0, 0, ETO_OPAQUE, &inner, nullptr, 0, nullptr);
            ::SetBkColor(hdc, old);
        }
    }
    // The drop arrow: a small solid triangle.
    const int x = rc.right - cxArrow - 2 + (cxArrow - 7) / 2 + (bPushed ? 1 : 0);
    const int y = rc.top + (rc.Height() - 4) / 2 + (bPushed ? 1 : 0);
    HBRUSH hArrow = ::GetSysColorBrush(bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    // The rows are 7, 5, 3 and 1 pixels wide, each one pixel further in on both sides.
    for (int i = 0; i < 4; ++i) {
        RECT line = {x + i, y + i, x + 7 - i, y + i + 1};
        ::FillRect(hdc, &line, hArrow);
    }
    if (::GetFocus() == m_hWnd) {
        CRect focus(rc);
        focus.DeflateRect(3, 3);
        ::DrawFocusRect(hdc, &focus);
    }
}

LRESULT CKitColorButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(m_hWnd, &ps);
        Paint(hdc);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    // The bar has closed by the time this arrives. The colour is stored before the parent hears of
    // it, so its handler already finds the new one.
    case WM_KIT_COLORCHOSEN: {
        SetColor(static_cast<COLORREF>(lParam));
        m_hWndBar = nullptr;
        HWND hParent = ::GetParent(m_hWnd);
        if (hParent != nullptr)
            ::SendMessageA(hParent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED),
                           reinterpret_cast<LPARAM>(m_hWnd));
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The bar drops at once; the parent hears of the colour chosen, not
        // of the click.
        SetFocus();
        DropDown();
        Invalidate();
        return 0;
    case WM_KEYDOWN:
        // The key that opens the bar is used up here and not passed on to it.
        if (GetDroppedBar() == nullptr && (wParam == VK_SPACE || wParam == VK_F4 || wParam == VK_DOWN)) {
            DropDown();
            Invalidate();
            return 0;
        }
        // The popup never takes the focus, so its keys come through here. The key may close and
        // delete the bar, so pBar is not used after the call.
        if (CKitColorBar* pBar = GetDroppedBar()) {
            ::SendMessageA(pBar->m_hWnd, message, wParam, lParam);
            Invalidate();
            return 0;
        }
        break;
    case WM_KILLFOCUS:
        if (CKitColorBar* pBar = GetDroppedBar())
            ::SendMessageA(pBar->m_hWnd, WM_CANCELMODE, 0, 0);
        break;
    default:
        break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}
