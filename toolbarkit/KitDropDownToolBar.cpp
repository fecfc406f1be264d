#include "toolbarkit/KitDropDownToolBar.h"

#include <algorithm>
#include <cstdlib>

#include "framework/FrameWnd.h"
#include "framework/WinApp.h"
#include "toolbarkit/KitDockSite.h"
#include "toolbarkit/KitIds.h"

IMPLEMENT_DYNAMIC(CKitDropDownToolBar, CKitToolBar)

// The popup that holds a dropped palette: the tear-off strip above the
// palette's buttons. It has the mouse while it is open: a click outside or
// Esc closes it, a button let go over a tool chooses it, the strip dragged
// away tears the palette off.
class CKitDropDownPopup : public CWnd {
public:
    explicit CKitDropDownPopup(CKitDropDownToolBar* pBar) : m_pBar(pBar) {}

    BOOL Open(const RECT& rcButtonScreen, HWND hWndOwner);
    void Close();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }
    CRect GetStripRect() const;
    void Paint();

    CKitDropDownToolBar* m_pBar;
    HWND m_hWndBarParent = nullptr;
    DWORD m_dwBarStyle = 0;
    BOOL m_bClosing = FALSE;
    BOOL m_bTearing = FALSE;
    CPoint m_ptTearStart;
};

namespace {
LPCSTR PopupClass()
{
    return AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW),
                               reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
}
} // namespace

BOOL CKitDropDownPopup::Open(const RECT& rcButtonScreen, HWND hWndOwner)
{
    // The palette lies in the popup as a row, without its gripper.
    m_dwBarStyle = m_pBar->GetBarStyle();
    m_pBar->SetBarStyle(m_dwBarStyle & ~static_cast<DWORD>(CBRS_GRIPPER));
    const CSize sizeBar = m_pBar->CalcFullSize(TRUE);
    CSize size(sizeBar.cx + 2, sizeBar.cy + CKitDropDownToolBar::kTearOffHeight + 2);
    RECT rcWork;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    int x = rcButtonScreen.left;
    int y = rcButtonScreen.bottom;
    if (y + size.cy > rcWork.bottom && rcButtonScreen.top - size.cy >= rcWork.top)
        y = rcButtonScreen.top - size.cy;
    x = std::max<int>(rcWork.left, std::min<int>(x, rcWork.right - size.cx));
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, PopupClass(), nullptr, WS_POPUP | WS_BORDER | WS_CLIPCHILDREN, x,
                  y, size.cx, size.cy, hWndOwner, nullptr)) {
        m_pBar->SetBarStyle(m_dwBarStyle);
        return FALSE;
    }
    m_hWndBarParent = ::GetParent(m_pBar->m_hWnd);
    ::SetParent(m_pBar->m_hWnd, m_hWnd);
    m_pBar->MoveWindow(0, CKitDropDownToolBar::kTearOffHeight, sizeBar.cx, sizeBar.cy, FALSE);
    m_pBar->ShowWindow(SW_SHOWNOACTIVATE);
    m_pBar->m_hWndPopup = m_hWnd;
    ShowWindow(SW_SHOWNOACTIVATE);
    UpdateWindow();
    SetCapture();
    return TRUE;
}

void CKitDropDownPopup::Close()
{
    if (m_bClosing || m_hWnd == nullptr)
        return;
    m_bClosing = TRUE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // The palette goes back, hidden, to the frame that made it.
    m_pBar->ShowWindow(SW_HIDE);
    ::SetParent(m_pBar->m_hWnd, m_hWndBarParent);
    m_pBar->SetBarStyle(m_dwBarStyle);
    m_pBar->m_hWndPopup = nullptr;
    DestroyWindow();
}

CRect CKitDropDownPopup::GetStripRect() const
{
    CRect rect;
    GetClientRect(&rect);
    rect.bottom = rect.top + CKitDropDownToolBar::kTearOffHeight;
    return rect;
}

void CKitDropDownPopup::Paint()
{
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    // The strip: a caption-coloured band with a grip of dots.
    CRect strip = GetStripRect();
    strip.DeflateRect(1, 1);
    ::FillRect(hDC, &strip, ::GetSysColorBrush(COLOR_INACTIVECAPTION));
    const int yMid = (strip.top + strip.bottom) / 2;
    for (int x = strip.CenterPoint().x - 10; x <= strip.CenterPoint().x + 10; x += 4)
        ::SetPixel(hDC, x, yMid, ::GetSysColor(COLOR_INACTIVECAPTIONTEXT));
    ::EndPaint(m_hWnd, &ps);
}

LRESULT CKitDropDownPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_MOUSEMOVE: {
        const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        CPoint ptScreen = pt;
        ClientToScreen(&ptScreen);
        if (m_bTearing) {
            if (std::abs(ptScreen.x - m_ptTearStart.x) > ::GetSystemMetrics(SM_CXDRAG) ||
                std::abs(ptScreen.y - m_ptTearStart.y) > ::GetSystemMetrics(SM_CYDRAG)) {
                CKitDropDownToolBar* pBar = m_pBar;
                Close(); // this popup is gone now
                pBar->TearOff(ptScreen);
            }
            return 0;
        }
        // The tool under the mouse is shown hot, as the mouse over a bar.
        const int nHot = m_pBar->HitTestButton(ptScreen);
        ::SendMessageA(m_pBar->GetToolBarCtrl(), TB_SETHOTITEM, static_cast<WPARAM>(nHot), 0);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        CRect client;
        GetClientRect(&client);
        if (!client.PtInRect(pt)) {
            Close();
            return 0;
        }
        if (message == WM_LBUTTONDOWN && GetStripRect().PtInRect(pt)) {
            m_bTearing = TRUE;
            m_ptTearStart = pt;
            ClientToScreen(&m_ptTearStart);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        if (m_bTearing) {
            m_bTearing = FALSE;
            return 0;
        }
        CPoint ptScreen(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        ClientToScreen(&ptScreen);
        const int nButton = m_pBar->HitTestButton(ptScreen);
        if (nButton >= 0) {
            const UINT nID = m_pBar->GetItemID(nButton);
            CKitDropDownToolBar* pBar = m_pBar;
            if (m_pBar->GetButtonStyle(nButton) & TBBS_DISABLED)
                return 0;
            Close(); // this popup is gone now
            pBar->ChooseCommand(nID);
        }
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            Close();
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the mouse: the popup goes, as a menu would.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd)
            Close();
        return 0;
    case WM_CANCELMODE:
        Close();
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

CKitDropDownToolBar::~CKitDropDownToolBar() { CloseDropDown(); }

BOOL CKitDropDownToolBar::DropDown(CWnd* pNotify, const RECT& rcButtonScreen)
{
    if (m_hWnd == nullptr)
        return FALSE;
    m_hWndNotify = AfxGetSafeHwnd(pNotify);
    // Torn off already: the floating palette comes up where it is.
    if (IsFloating()) {
        if (CKitDockSite* pSite = GetDockSite()) {
            pSite->ShowControlBar(this, TRUE, FALSE);
            return TRUE;
        }
    }
    CloseDropDown();
    // The tools are enabled and checked as they are now.
    if (CFrameWnd* pFrame = GetDockingFrame())
        OnUpdateCmdUI(pFrame, TRUE);
    auto* pPopup = new CKitDropDownPopup(this);
    HWND hOwner = m_hWndNotify != nullptr ? ::GetAncestor(m_hWndNotify, GA_ROOT) : nullptr;
    if (!pPopup->Open(rcButtonScreen, hOwner)) {
        if (pPopup->m_hWnd == nullptr)
            delete pPopup;
        return FALSE;
    }
    return TRUE;
}

void CKitDropDownToolBar::CloseDropDown()
{
    if (m_hWndPopup == nullptr)
        return;
    if (auto* pPopup = dynamic_cast<CKitDropDownPopup*>(CWnd::FromHandlePermanent(m_hWndPopup)))
        pPopup->Close();
    m_hWndPopup = nullptr;
}

BOOL CKitDropDownToolBar::TearOff(CPoint ptScreen)
{
    CloseDropDown();
    CFrameWnd* pFrame = GetDockingFrame();
    CKitDockSite* pSite = pFrame != nullptr ? CKitDockSite::FromFrame(pFrame) : nullptr;
    if (pSite == nullptr || m_hWnd == nullptr)
        return FALSE;
    // The palette's window shows from now on, in its small frame.
    ModifyStyle(0, WS_VISIBLE);
    pSite->FloatControlBar(this, ptScreen, CBRS_ALIGN_TOP);
    if (CWnd* pMini = CWnd::FromHandle(::GetParent(m_hWnd)))
        pMini->ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

void CKitDropDownToolBar::ChooseCommand(UINT nID)
{
    CloseDropDown();
    if (nID == 0)
        return;
    if (m_hWndNotify != nullptr && ::IsWindow(m_hWndNotify))
        ::SendMessageA(m_hWndNotify, WM_KIT_PALETTECHOSEN, nID, 0);
    if (CFrameWnd* pFrame = GetDockingFrame())
        pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
}

BOOL CKitDropDownToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A click on the floating palette chooses the tool as the popup does.
    if (lParam != 0 && reinterpret_cast<HWND>(lParam) == m_hWndToolBar && !IsCustomizeMode()) {
        ChooseCommand(LOWORD(wParam));
        return TRUE;
    }
    return CKitToolBar::OnCommand(wParam, lParam);
}
