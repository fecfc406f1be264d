/*
 * Lays a hatched border over the room its parent has left and gives the in-place frame a default
 * that creates no bars. The border gets its place from WM_SIZEPARENT and shrinks the room passed
 * on in the same message; painting then works from the client area that resulted. Messages it does
 * not answer itself go on to CControlBar.
 */
#include "framework/OleIPFrameWnd.h"

#include "framework/AfxMessages.h"

IMPLEMENT_DYNCREATE(COleIPFrameWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(COleResizeBar, CControlBar)

namespace {
// The width of the hatched border.
const int kResizeBorder = 4;
} // namespace

BOOL COleIPFrameWnd::OnCreateControlBars(CFrameWnd*, CFrameWnd*) { return TRUE; }

BOOL COleResizeBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    m_dwStyle = SplitBarStyle(dwStyle);
    LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    // The window starts with an empty rectangle because the first WM_SIZEPARENT it handles gives
    // it its real place.
    return CWnd::Create(lpszClass, nullptr, dwStyle | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), pParentWnd, nID);
}

CSize COleResizeBar::CalcFixedLayout(BOOL, BOOL) { return CSize(0, 0); }

BOOL COleResizeBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_SIZEPARENT: {
        // The bar lies over the whole room and leaves the rest its border
        // does not take.
        auto* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        // A hidden bar leaves the rectangle alone, so the windows laid out after it get the full
        // room.
        if (lpLayout != nullptr && IsVisible()) {
            // This is a reference into the sender's structure, so shrinking it is how the bar
            // claims its border: a room of (0,0,200,100) gives the bar all 200 by 100 and comes
            // back as (4,4,196,96).
            RECT& room = lpLayout->rect;
            ::MoveWindow(m_hWnd, room.left, room.top, room.right - room.left, room.bottom - room.top, TRUE);
            ::InflateRect(&room, -kResizeBorder, -kResizeBorder);
        }
        *pResult = 0;
        return TRUE;
    }
    // Answering 1 tells the system that the background is done, so nothing is filled inside the
    // border.
    case WM_ERASEBKGND:
        *pResult = 1;
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(m_hWnd, &ps);
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        HBRUSH hHatch = ::CreateHatchBrush(HS_BDIAGONAL, ::GetSysColor(COLOR_WINDOWFRAME));
        // For a client area of 200 by 100 the strips are y 0 to 4, y 96 to 100, x 0 to 4 and x 196
        // to 200; they overlap at the corners.
        const RECT edges[] = {{rc.left, rc.top, rc.right, rc.top + kResizeBorder},
                              {rc.left, rc.bottom - kResizeBorder, rc.right, rc.bottom},
                              {rc.left, rc.top, rc.left + kResizeBorder, rc.bottom},
                              {rc.right - kResizeBorder, rc.top, rc.right, rc.bottom}};
        for (const RECT& edge : edges)
            ::FillRect(hdc, &edge, hHatch != nullptr ? hHatch : static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
        if (hHatch != nullptr)
            ::DeleteObject(hHatch);
        ::EndPaint(m_hWnd, &ps);
        *pResult = 0;
        return TRUE;
    }
    default:
        return CControlBar::OnWndMsg(message, wParam, lParam, pResult);
    }
}
