/*
 * Puts a picture window in the middle of the screen and takes it down again by message. Create
 * settles the owner, loads the bitmap to learn the window's size, builds the picture and starts
 * the timer, so a title must be set before it. The timer, user input and Close() all lead to
 * WM_CLOSE, where OnClose undoes the timer and the modal state and destroys the window.
 * PostNcDestroy then deletes the object, which therefore has to come from new. The palette
 * handlers share one routine that repaints only when colours moved.
 */
#include "app/SplashWnd.h"

#include "framework/Bitmap.h"
#include "framework/Palette.h"
#include "framework/Resource.h"
#include "framework/MemoryDC.h"
#include "framework/WindowDC.h"
#include "images/Dib.h"
#include "resources/resource.h"
#include "toolbarkit/KitIds.h"

const char CSplashWnd::szDefaultTitle[] = "Splash";

BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_CLOSE()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
END_MESSAGE_MAP()

CSplashWnd::CSplashWnd(UINT nBitmapId, UINT nDuration, BOOL bSuppressTimer, BOOL bTopMost)
    : m_bTopMost(bTopMost), m_bSuppressTimer(bSuppressTimer), m_nDuration(nDuration), m_nBitmapId(nBitmapId),
      m_pPicture(std::make_unique<CDib>())
{
    m_versionInfo.ReadFileVersion(nullptr);
}

CSplashWnd::~CSplashWnd() = default;

BOOL CSplashWnd::Create(CWnd* pParent, DWORD dwStyle, DWORD dwExStyle)
{
    dwExStyle &= ~static_cast<DWORD>(WS_EX_TOOLWINDOW);
    HWND hWndOwner = AfxGetSafeHwnd(pParent);
    if (!hWndOwner)
        hWndOwner = AfxGetSafeHwnd(AfxGetMainWnd());
    // A splash with its own title gets a task bar button below, so it needs no hidden owner.
    if (!hWndOwner && !m_bCustomTitle) {
        // An invisible owner keeps the splash out of the task bar.
        LPCSTR lpszOwnerClass = AfxRegisterWndClass(CS_CLASSDC);
        m_hWndHiddenParent = ::CreateWindowExA(WS_EX_TOOLWINDOW, lpszOwnerClass, "SplashWndParent", WS_POPUP, 0, 0, 0,
                                               0, nullptr, nullptr, AfxGetInstanceHandle(), nullptr);
        hWndOwner = m_hWndHiddenParent;
        // With the hidden owner the splash is topmost whatever m_bTopMost says.
        dwExStyle |= WS_EX_TOPMOST;
    }
    // Kept for SetModal and OnClose, which disable and enable this window. It stays null for a
    // titled splash when there is no main window.
    m_hWndOwner = hWndOwner;

    HBITMAP hBitmap = nullptr;
    // The bitmap is loaded before the window exists because its size becomes the window's size.
    // Without a bitmap the size stays 0 by 0.
    if (m_nBitmapId != static_cast<UINT>(-1))
        hBitmap = static_cast<HBITMAP>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nBitmapId),
                                                    IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    CBitmap bitmap;
    if (hBitmap) {
        bitmap.Attach(hBitmap);
        BITMAP bm = {};
        bitmap.GetBitmap(&bm);
        m_cxPicture = bm.bmWidth;
        m_cyPicture = bm.bmHeight;
    }
    if (m_bTopMost)
        dwExStyle |= WS_EX_TOPMOST;
    CString strTitle = szDefaultTitle;
    if (m_bCustomTitle) {
        dwExStyle |= WS_EX_APPWINDOW;
        strTitle = m_strTitle;
    }
    LPCSTR lpszClass = AfxRegisterWndClass(CS_CLASSDC, ::LoadCursor(nullptr, IDC_ARROW));
    // Centres on the primary screen: a picture 400 wide on a screen 1024 wide starts at (1024 -
    // 400) / 2 = 312.
    const int x = (::GetSystemMetrics(SM_CXSCREEN) - m_cxPicture) / 2;
    const int y = (::GetSystemMetrics(SM_CYSCREEN) - m_cyPicture) / 2;
    // Shown below, once the picture is ready to paint.
    if (!CreateEx(dwExStyle, lpszClass, strTitle, dwStyle & ~static_cast<DWORD>(WS_VISIBLE), x, y, m_cxPicture,
                  m_cyPicture, hWndOwner, nullptr)) {
        if (m_hWndHiddenParent) {
            ::DestroyWindow(m_hWndHiddenParent);
            m_hWndHiddenParent = nullptr;
        }
        return FALSE;
    }
    // The conversion uses a DC of the new window, so it cannot come earlier, and it must come
    // before ShowWindow for the first paint to have a picture.
    if (m_nBitmapId != static_cast<UINT>(-1) && bitmap.m_hObject) {
        CClientDC dc(this);
        m_pPicture->FromBitmap(&dc, &bitmap);
    }
    SetCurrentPalette(m_pPicture->GetPalette());
    if (!m_bSuppressTimer)
        m_nTimerId = SetTimer(TimerId, m_nDuration, nullptr);
    if (dwStyle & WS_VISIBLE) {
        ShowWindow(SW_SHOW);
        UpdateWindow();
    }
    return TRUE;
}

void CSplashWnd::SetTitle(LPCSTR lpszTitle)
{
    m_bCustomTitle = TRUE;
    m_strTitle = lpszTitle;
}

void CSplashWnd::Close() { SendMessage(WM_CLOSE); }

// Setting a timer again under the same id replaces the running one, so the full duration counts
// from now. This also starts a timer on a splash created with its timer suppressed.
void CSplashWnd::RestartTimer()
{
    if (m_hWnd)
        m_nTimerId = SetTimer(TimerId, m_nDuration, nullptr);
}

// Before Create this only stores the time, and Create starts the timer with it. Clearing
// m_bSuppressTimer also lets clicks and keys close the splash, as PreTranslateMessage tests that
// flag.
void CSplashWnd::SetTimeout(UINT nMilliseconds)
{
    m_nDuration = nMilliseconds;
    if (m_hWnd)
        m_nTimerId = SetTimer(TimerId, m_nDuration, nullptr);
    m_bSuppressTimer = FALSE;
}

// Modality here means a disabled owner. The owner is known only once Create has run; OnClose
// enables it again.
void CSplashWnd::SetModal(BOOL bModal)
{
    m_bModal = bModal;
    if (m_hWndOwner && ::IsWindow(m_hWndOwner))
        ::EnableWindow(m_hWndOwner, !bModal);
}

void CSplashWnd::SetTopMost(BOOL bTopMost)
{
    m_bTopMost = bTopMost;
    if (m_hWnd)
        ::SetWindowPos(m_hWnd, bTopMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

BOOL CSplashWnd::PreTranslateMessage(MSG* pMsg)
{
    // A splash whose timer is suppressed ignores input too, even with m_bCloseOnInput set.
    if (!m_bSuppressTimer && m_bCloseOnInput && m_hWnd) {
        switch (pMsg->message) {
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // Posted rather than sent, because closing deletes this object and the call must
            // return first. Returning TRUE swallows the click or key, so it has no other effect.
            PostMessage(WM_CLOSE);
            return TRUE;
        default:
            break;
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CSplashWnd::DrawOverlay(CDC* pDC, const RECT&)
{
    CFont font;
    font.CreateFont(-10, 0, 0, 0, FW_HEAVY, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
    const SelectedObject selected(pDC->m_hDC, font);
    CString strFormat, strText;
    // The format resource must take two strings in this order: the product version, then the
    // special build.
    strFormat.LoadString(IDS_VERSION_FORMAT);
    strText.Format(strFormat, static_cast<LPCSTR>(m_versionInfo.GetProductVersion()),
                   static_cast<LPCSTR>(m_versionInfo.GetSpecialBuild()));
    ::TextOutA(pDC->m_hDC, 105, 103, strText, strText.GetLength());
}

void CSplashWnd::OnPaint()
{
    CPaintDC dc(this);
    CPalette* pOld = nullptr;
    if (CPalette* pPalette = m_pPicture->GetPalette()) {
        pOld = dc.SelectPalette(pPalette, TRUE);
        dc.RealizePalette();
    }
    if (!m_pPicture->IsEmpty())
        m_pPicture->Draw(&dc, 0, 0, m_cxPicture, m_cyPicture, SRCCOPY);
    if (pOld)
        dc.SelectPalette(pOld, TRUE);
    // The overlay is drawn last so that the picture does not cover the text.
    RECT rcClient;
    GetClientRect(&rcClient);
    DrawOverlay(&dc, rcClient);
}

void CSplashWnd::OnTimer(UINT_PTR nIDEvent)
{
    // Ticks with another id are ignored.
    if (nIDEvent == m_nTimerId)
        PostMessage(WM_CLOSE);
}

void CSplashWnd::OnClose()
{
    if (m_nTimerId) {
        KillTimer(m_nTimerId);
        m_nTimerId = 0;
    }
    // Destroying an owner also destroys the windows it owns. Posting delays that until this
    // handler has destroyed the splash itself.
    if (m_hWndHiddenParent)
        ::PostMessageA(m_hWndHiddenParent, WM_CLOSE, 0, 0);
    // The owner is enabled before the splash goes, since Windows cannot hand the activation back
    // to a disabled window.
    if (m_bModal && m_hWndOwner && ::IsWindow(m_hWndOwner))
        ::EnableWindow(m_hWndOwner, TRUE);
    // This ends in PostNcDestroy, which deletes the object: no member may be touched after it.
    DestroyWindow();
}

// Stores the pointer without taking ownership; the palette set by Create belongs to m_pPicture.
CPalette* CSplashWnd::SetCurrentPalette(CPalette* pPalette)
{
    CPalette* pOld = m_pCurrentPalette;
    m_pCurrentPalette = pPalette;
    RealizeCurrentPalette(FALSE);
    return pOld;
}

BOOL CSplashWnd::RealizeCurrentPalette(BOOL bBackground)
{
    if (!m_pCurrentPalette || !m_hWnd)
        return FALSE;
    CClientDC dc(this);
    CPalette* pOld = dc.SelectPalette(m_pCurrentPalette, bBackground);
    const UINT nChanged = dc.RealizePalette();
    if (pOld)
        dc.SelectPalette(pOld, TRUE);
    // RealizePalette returns how many entries changed their mapping. Zero means the pixels on
    // screen are still right and no repaint is needed.
    if (nChanged) {
        Invalidate();
        return TRUE;
    }
    return FALSE;
}

BOOL CSplashWnd::OnQueryNewPalette()
{
    const MSG* pMsg = GetCurrentMessage();
    return RealizeCurrentPalette(pMsg && pMsg->message == WM_PALETTECHANGED);
}

void CSplashWnd::OnPaletteChanged(CWnd* pFocusWnd)
{
    // Changes caused by this window or its children are ignored; answering them would realize the
    // palette again and could go round without end.
    if (pFocusWnd && pFocusWnd->m_hWnd != m_hWnd && !::IsChild(m_hWnd, pFocusWnd->m_hWnd))
        RealizeCurrentPalette(TRUE);
}

void CSplashWnd::PostNcDestroy()
{
    // Gone from the display, the splash leaves the main window on top of
    // what it owns: its floating panes come up again.
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->PostMessage(WM_KIT_RAISEFLOATING);
    // The window is gone: the object goes with it.
    delete this;
}
