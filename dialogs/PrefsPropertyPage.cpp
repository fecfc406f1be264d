/*
 * Paints the themed tab body behind a sheet page, routes its Escape and Enter keys, and moves or
 * hides its controls. OnEraseBkgnd draws the body through DrawTabBody, and OnCtlColor then picks
 * brushes that let it show behind static controls, radio buttons and check boxes. Check boxes get
 * a solid brush whose colour SampleBodyColor reads from an off-screen copy of the body. The
 * brushes stay in m_brushes, keyed by control id, because a brush returned to the system must
 * outlive the handler.
 */
#include "dialogs/PrefsPropertyPage.h"

#include "dialogs/TreePropertySheet.h"
#include "framework/DC.h"
#include "framework/MemoryDC.h"
#include "toolbars/UxTheme.h"

IMPLEMENT_DYNAMIC(CPrefsPropertyPage, CDialog)

BEGIN_MESSAGE_MAP(CPrefsPropertyPage, CDialog)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

const int kTabBodyPart = 9;

} // namespace

CPrefsPropertyPage::CPrefsPropertyPage(UINT nIDTemplate) : CDialog(nIDTemplate, nullptr), m_nIDTemplate(nIDTemplate) {}

CPrefsPropertyPage::~CPrefsPropertyPage() = default;

void CPrefsPropertyPage::SetModified(BOOL bChanged)
{
    if (m_pSheet)
        m_pSheet->SetModified(bChanged);
}

BOOL CPrefsPropertyPage::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        // The cancel command goes to the parent, and it is posted so that it runs after this key
        // message is finished. The key is consumed even without a parent, so the page's own dialog
        // handling does not see it.
        if (CWnd* pParent = GetParent())
            pParent->PostMessage(WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        HWND hFocus = ::GetFocus();
        char szClass[16] = {};
        // Only an edit inside this page with ES_WANTRETURN takes Enter as text. Since the key-down
        // is consumed, no WM_CHAR would follow from it, so the carriage return is sent by hand.
        if (hFocus && ::IsChild(m_hWnd, hFocus) && ::GetClassNameA(hFocus, szClass, sizeof szClass) &&
            ::lstrcmpiA(szClass, "EDIT") == 0 && (::GetWindowLongA(hFocus, GWL_STYLE) & ES_WANTRETURN)) {
            ::SendMessageA(hFocus, WM_CHAR, 13, pMsg->lParam);
            return TRUE;
        }
        return FALSE;
    }
    // Tab and the arrows move through the whole sheet: the sheet's own
    // dialog navigation handles them.
    return FALSE;
}

void CPrefsPropertyPage::OnOK() { EndDialog(IDOK); }

void CPrefsPropertyPage::OnCancel() { EndDialog(IDCANCEL); }

BOOL CPrefsPropertyPage::DrawTabBody(HDC hdc, const RECT& rect, const RECT* pClip)
{
    CUxTheme& theme = AfxGetUxTheme();
    if (!theme.IsAppThemed())
        return FALSE;
    HTHEME hTheme = theme.OpenThemeData(m_hWnd, L"TAB");
    if (!hTheme)
        return FALSE;
    // The rectangle fixes the geometry of the whole body while the clip only limits what is
    // painted, so a partial repaint joins the rest without a seam.
    theme.DrawThemeBackground(hTheme, hdc, kTabBodyPart, 0, &rect, pClip);
    theme.CloseThemeData(hTheme);
    return TRUE;
}

BOOL CPrefsPropertyPage::OnEraseBkgnd(CDC* pDC)
{
    // Without visual styles the page leaves its background alone.
    RECT rcClient, rcClip;
    GetClientRect(&rcClient);
    pDC->GetClipBox(&rcClip);
    return DrawTabBody(pDC->m_hDC, rcClient, &rcClip);
}

COLORREF CPrefsPropertyPage::SampleBodyColor(CWnd* pControl)
{
    // Draws the body off screen, clipped to the control, and reads one pixel. A control spanning
    // 10 to 110 across and 20 to 40 down is sampled at (60, 30). The button-face colour is the
    // answer if the bitmap or the theme drawing fails.
    RECT rcClient, rcControl;
    GetClientRect(&rcClient);
    pControl->GetWindowRect(&rcControl);
    ScreenToClient(&rcControl);
    COLORREF color = ::GetSysColor(COLOR_BTNFACE);
    ClientAreaDC screen(m_hWnd);
    MemoryBitmap body(rcClient.right, rcClient.bottom, screen.hdc);
    if (body && DrawTabBody(body.GetDC(), rcClient, &rcControl))
        color =
            ::GetPixel(body.GetDC(), (rcControl.left + rcControl.right) / 2, (rcControl.top + rcControl.bottom) / 2);
    return color;
}

HBRUSH CPrefsPropertyPage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (!AfxGetUxTheme().IsAppThemed() || nCtlColor != CTLCOLOR_STATIC || !pWnd)
        return reinterpret_cast<HBRUSH>(Default());
    const DWORD dwStyle = pWnd->GetStyle();
    char szClass[16] = {};
    ::GetClassNameA(pWnd->m_hWnd, szClass, sizeof szClass);
    const bool bButton = ::lstrcmpiA(szClass, "Button") == 0;
    // The low four bits of a button's style hold its type, so they mean this only when bButton is
    // set.
    const DWORD dwType = dwStyle & 0xF;
    if (bButton && (dwType == BS_CHECKBOX || dwType == BS_AUTOCHECKBOX || dwType == BS_3STATE ||
                    dwType == BS_AUTO3STATE)) {
        const WORD wId = static_cast<WORD>(pWnd->GetDlgCtrlID());
        auto it = m_brushes.find(wId);
        if (it == m_brushes.end())
            it = m_brushes.emplace(wId, std::make_unique<CBrush>(SampleBodyColor(pWnd))).first;
        pDC->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(it->second->m_hObject);
    }
    if ((bButton && (dwType == BS_RADIOBUTTON || dwType == BS_AUTORADIOBUTTON)) || (dwStyle & 0x7) ||
        ::lstrcmpiA(szClass, "Static") == 0) {
        // A null brush paints nothing, which leaves the tab body visible behind the text.
        pDC->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    return reinterpret_cast<HBRUSH>(Default());
}

void CPrefsPropertyPage::SetStaticText(int nId, LPCSTR lpszText)
{
    CWnd* pControl = GetDlgItem(nId);
    if (!pControl)
        return;
    pControl->SetWindowText(lpszText);
    RECT rect;
    pControl->GetWindowRect(&rect);
    ScreenToClient(&rect);
    // RDW_ERASE makes the page repaint the body there; otherwise the old text would show through
    // the new.
    RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

int CPrefsPropertyPage::ControlTop(int nId)
{
    // A missing control gives 0, the same answer as a control at the very top.
    CWnd* pControl = GetDlgItem(nId);
    if (!pControl)
        return 0;
    RECT rect;
    pControl->GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect.top;
}

int CPrefsPropertyPage::ControlBottom(int nId)
{
    CWnd* pControl = GetDlgItem(nId);
    if (!pControl)
        return 0;
    RECT rect;
    pControl->GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect.bottom;
}

void CPrefsPropertyPage::PlaceControls(const int* pIds, int nCount, BOOL bShow, int dy)
{
    // The move is relative, so a second call with the same dy shifts again: top 120 with dy 30
    // becomes 90, then 60. Ids without a control are skipped.
    for (int i = 0; i < nCount; ++i) {
        CWnd* pControl = GetDlgItem(pIds[i]);
        if (!pControl)
            continue;
        if (dy) {
            RECT rect;
            pControl->GetWindowRect(&rect);
            ScreenToClient(&rect);
            pControl->SetWindowPos(nullptr, rect.left, rect.top - dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        pControl->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    }
}
