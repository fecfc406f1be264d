/*
 * Keeps the torn-off colour palettes as floating windows, one for each tear-off id. TearOff makes
 * the window or reuses the open one, places its caption under the mouse and can hand it the drag,
 * which WindowProc then carries on until the button is let go. A map from id to window handle,
 * shared by the static methods, records what is open; a window takes itself out of it on
 * WM_DESTROY and then deletes itself.
 */
#include "toolbarkit/KitColorPaletteWnd.h"

#include <algorithm>
#include <map>
#include <vector>

#include "framework/Rect.h"

namespace {
std::map<UINT, HWND>& OpenPalettes()
{
    // The map is never freed, so a window destroyed late in the program's end can still look
    // itself up in it.
    static std::map<UINT, HWND>* palettes = new std::map<UINT, HWND>;
    return *palettes;
}

const UINT kPaletteBarID = 1;
} // namespace

CKitColorPaletteWnd* CKitColorPaletteWnd::Find(UINT nTearOffID)
{
    auto it = OpenPalettes().find(nTearOffID);
    // A handle that is no longer a window counts as not open; TearOff then makes a new window and
    // overwrites the entry.
    if (it == OpenPalettes().end() || !::IsWindow(it->second))
        return nullptr;
    return static_cast<CKitColorPaletteWnd*>(CWnd::FromHandlePermanent(it->second));
}

void CKitColorPaletteWnd::DestroyAll()
{
    // Each window leaves the list as it goes: the handles are taken first.
    std::vector<HWND> windows;
    for (const auto& entry : OpenPalettes())
        windows.push_back(entry.second);
    for (HWND hWnd : windows)
        if (::IsWindow(hWnd))
            ::DestroyWindow(hWnd);
    OpenPalettes().clear();
}

CKitColorPaletteWnd* CKitColorPaletteWnd::TearOff(const CKitColorBar& settings, HWND hWndNotify, CPoint ptScreen,
                                                  BOOL bDrag)
{
    CKitColorPaletteWnd* pWnd = Find(settings.GetTearOffID());
    if (pWnd == nullptr) {
        pWnd = new CKitColorPaletteWnd;
        pWnd->m_hWndNotify = hWndNotify;
        pWnd->m_nTearOffID = settings.GetTearOffID();
        pWnd->m_bar.CopySettings(settings);
        // A popup must belong to a top-level window.
        HWND hOwner = hWndNotify != nullptr ? ::GetAncestor(hWndNotify, GA_ROOT) : nullptr;
        LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                               reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
        const DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
        const CSize size = pWnd->m_bar.CalcSize();
        // The bar's size is the client area wanted. AdjustWindowRectEx grows it by the caption and
        // borders and may make left and top negative, so only the width and height are used.
        CRect rect(0, 0, size.cx, size.cy);
        ::AdjustWindowRectEx(&rect, dwStyle, FALSE, WS_EX_TOOLWINDOW);
        if (!pWnd->CreateEx(WS_EX_TOOLWINDOW, lpszClass, settings.GetTearOffTitle(), dwStyle, 0, 0, rect.Width(),
                            rect.Height(), hOwner, nullptr)) {
            delete pWnd;
            return nullptr;
        }
        if (!pWnd->m_bar.Create(pWnd, kPaletteBarID, CPoint(0, 0))) {
            pWnd->DestroyWindow(); // deletes it
            return nullptr;
        }
        // Entered only once the bar exists, so Find does not answer a half-made palette.
        OpenPalettes()[pWnd->m_nTearOffID] = pWnd->m_hWnd;
    } else {
        // An open palette takes over the new receiver and colour only; its columns and buttons
        // stay as first torn off.
        pWnd->m_hWndNotify = hWndNotify;
        pWnd->m_bar.SetColor(settings.GetColor());
    }
    // Placed before it is shown, or it would flash at the screen's corner where it was created.
    pWnd->MoveCaptionTo(ptScreen);
    ::SetWindowPos(pWnd->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    pWnd->UpdateWindow();
    if (bDrag) {
        pWnd->m_bDragging = TRUE;
        pWnd->SetCapture();
    }
    return pWnd;
}

void CKitColorPaletteWnd::MoveCaptionTo(CPoint ptScreen)
{
    // The mouse holds the caption a little right of its left end, where the
    // strip was held in the popup.
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    CRect rcClient;
    GetClientRect(&rcClient);
    ClientToScreen(&rcClient);
    // Half the height above the client area puts the mouse in the middle of the caption. The grab
    // point is 24 pixels from the left, or half the width in a narrow window: a width of 40 gives
    // 20.
    const int yCaption = (rcClient.top - rcWindow.top) / 2;
    const int xGrab = std::min<int>(rcWindow.Width() / 2, 24);
    SetWindowPos(nullptr, ptScreen.x - xGrab, ptScreen.y - yCaption, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CKitColorPaletteWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KIT_COLORCHOSEN:
        // The drop-down's owner hears of the choice; it may be gone.
        if (m_hWndNotify != nullptr && ::IsWindow(m_hWndNotify))
            ::SendMessageA(m_hWndNotify, WM_KIT_COLORCHOSEN, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        if (m_bDragging) {
            // With the capture the mouse may be left of or above the client area. The casts keep
            // the sign: -5 arrives as 65531 and becomes -5 again.
            CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            ClientToScreen(&pt);
            MoveCaptionTo(pt);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (m_bDragging) {
            m_bDragging = FALSE;
            ::ReleaseCapture();
            return 0;
        }
        break;
    // Losing the capture in any other way ends the drag too, and the window stays where it is.
    case WM_CAPTURECHANGED:
        m_bDragging = FALSE;
        break;
    case WM_KEYDOWN:
        if (m_bDragging && wParam == VK_ESCAPE) {
            m_bDragging = FALSE;
            ::ReleaseCapture();
            return 0;
        }
        break;
    case WM_DESTROY: {
        // A window whose bar could not be created was never entered, so the handle is compared
        // before the entry is erased.
        auto it = OpenPalettes().find(m_nTearOffID);
        if (it != OpenPalettes().end() && it->second == m_hWnd)
            OpenPalettes().erase(it);
        break;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// The windows come from new in TearOff and end here, so a pointer to one must not be used after
// its window is destroyed; Find answers afresh by id.
void CKitColorPaletteWnd::PostNcDestroy() { delete this; }
