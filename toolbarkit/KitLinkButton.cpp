/*
 * Turns a button into an owner-drawn link that paints its own text and opens its address.
 * PreSubclassWindow sets the owner-draw style; drawing requests and clicks then come through
 * OnChildNotify, which calls DrawItem or OpenURL. GetLinkFont serves both SizeToContent and
 * DrawItem, so the measured and the drawn text agree. The open handler is one pointer shared by
 * all the buttons, not a member of each.
 */
#include "toolbarkit/KitLinkButton.h"

#include <shellapi.h>

#include "framework/MemoryDC.h"

IMPLEMENT_DYNAMIC(CKitLinkButton, CButton)

BEGIN_MESSAGE_MAP(CKitLinkButton, CButton)
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {
BOOL ShellOpenURL(HWND hWndOwner, LPCSTR lpszURL)
{
    return reinterpret_cast<INT_PTR>(::ShellExecuteA(hWndOwner, nullptr, lpszURL, nullptr, nullptr, SW_SHOWNORMAL)) >
           32;
}
CKitLinkButton::OpenHandler g_pOpenURL = &ShellOpenURL;
const COLORREF kLinkColor = RGB(0, 0, 238);
} // namespace

CKitLinkButton::~CKitLinkButton() = default;

CKitLinkButton::OpenHandler CKitLinkButton::SetOpenHandler(OpenHandler pHandler)
{
    OpenHandler pOld = g_pOpenURL;
    // Null puts the default opener back, so g_pOpenURL is never null and OpenURL can call it
    // unchecked.
    g_pOpenURL = pHandler ? pHandler : &ShellOpenURL;
    return pOld;
}

BOOL CKitLinkButton::OpenURL(HWND hWndOwner, LPCSTR lpszURL) { return g_pOpenURL(hWndOwner, lpszURL); }

// The low four style bits hold the button's type: BS_DEFPUSHBUTTON (1) becomes BS_OWNERDRAW (0xB),
// and the other bits stay.
void CKitLinkButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    // Drawn by the button itself; it stays a push button for the keyboard.
    ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>((GetStyle() & ~0xFu) | BS_OWNERDRAW));
}

HFONT CKitLinkButton::GetLinkFont()
{
    // The font is made once and then kept, so the button must have its own font before the first
    // measuring or drawing; a later change does not reach the link font.
    if (!m_linkFont.m_hObject) {
        HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
        LOGFONTA lf = {};
        if (!hFont || !::GetObjectA(hFont, sizeof(lf), &lf))
            ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
        lf.lfUnderline = TRUE;
        m_linkFont.CreateFontIndirect(&lf);
    }
    return m_linkFont;
}

void CKitLinkButton::SetTooltip(LPCSTR lpszText)
{
    if (!m_hWnd)
        return;
    if (!m_tooltip.m_hWnd && !m_tooltip.Create(this))
        return;
    m_tooltip.AddTool(this, lpszText);
    m_tooltip.Activate(TRUE);
}

void CKitLinkButton::SizeToContent()
{
    if (!m_hWnd)
        return;
    CString strText;
    GetWindowText(strText);
    SIZE size = {};
    {
        const ClientAreaDC dc(m_hWnd);
        // Declared after the DC, the font selection ends first, while the DC still exists.
        const SelectedObject font(dc.hdc, GetLinkFont());
        ::GetTextExtentPoint32A(dc.hdc, strText, strText.GetLength(), &size);
    }
    // Room for the focus rectangle around the text.
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, size.cx + 4, size.cy + 4, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CKitLinkButton::PreTranslateMessage(MSG* pMsg)
{
    if (m_tooltip.m_hWnd)
        m_tooltip.RelayEvent(pMsg);
    return CButton::PreTranslateMessage(pMsg);
}

BOOL CKitLinkButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        if (pResult)
            *pResult = TRUE;
        return TRUE;
    }
    // With no address set, a click goes on to CButton like that of a plain push button.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && !m_strURL.IsEmpty()) {
        OpenURL(::GetParent(m_hWnd), m_strURL);
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CButton::OnChildNotify(message, wParam, lParam, pResult);
}

void CKitLinkButton::DrawItem(const DRAWITEMSTRUCT* pDIS)
{
    if (!pDIS)
        return;
    HDC hDC = pDIS->hDC;
    RECT rc = pDIS->rcItem;
    ::FillRect(hDC, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
    CString strText;
    GetWindowText(strText);
    HGDIOBJ hOld = ::SelectObject(hDC, GetLinkFont());
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, (pDIS->itemState & ODS_DISABLED) ? ::GetSysColor(COLOR_GRAYTEXT) : kLinkColor);
    // The 2 pixels on each side match the 4 that SizeToContent adds: a text of 60 by 13 gets a
    // button of 64 by 17.
    RECT rcText = rc;
    ::InflateRect(&rcText, -2, -2);
    ::DrawTextA(hDC, strText, strText.GetLength(), &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(hDC, hOld);
    if (pDIS->itemState & ODS_FOCUS)
        ::DrawFocusRect(hDC, &rc);
}

BOOL CKitLinkButton::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    // TRUE ends the handling of the message, so the default cursor does not replace the hand.
    return TRUE;
}
