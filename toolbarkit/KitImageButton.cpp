/*
 * Loads button pictures and paints the whole face of a push button from them. SetImage fills the
 * two bitmaps, WindowProc follows the mouse and the button's state, and Paint reads both to draw
 * frame, picture, caption and focus in that order. Apart from WM_PAINT, which is answered here,
 * messages go on to CButton, so clicks and the pushed state stay the system's work. State changes
 * only invalidate; the drawing waits for the next WM_PAINT.
 */
#include "toolbarkit/KitImageButton.h"

#include "framework/Rect.h"
#include "framework/MemoryDC.h"
#include "framework/Resource.h"

namespace {
HBITMAP LoadMappedBitmap(UINT nID)
{
    LPCSTR lpszName = MAKEINTRESOURCEA(nID);
    // Zero width and height without LR_DEFAULTSIZE load the bitmap at its own size. The handle
    // belongs to the caller; SetImage hands it to a CBitmap.
    return static_cast<HBITMAP>(::LoadImageA(AfxFindResourceHandle(lpszName, RT_BITMAP), lpszName, IMAGE_BITMAP, 0,
                                             0, LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS));
}

SIZE BitmapSize(const CBitmap& bitmap)
{
    BITMAP bm = {};
    if (bitmap.GetSafeHandle() == nullptr || bitmap.GetObject(sizeof(bm), &bm) == 0)
        return {0, 0};
    return {bm.bmWidth, bm.bmHeight};
}
} // namespace

// Both old pictures go before the new ones are loaded, so after FALSE the button has neither. A
// hot picture that fails to load is no failure: Paint then keeps to the normal one.
BOOL CKitImageButton::SetImage(UINT uiBmpResId, UINT uiBmpHotResId)
{
    m_image.DeleteObject();
    m_hotImage.DeleteObject();
    HBITMAP hImage = LoadMappedBitmap(uiBmpResId);
    if (hImage == nullptr)
        return FALSE;
    m_image.Attach(hImage);
    if (uiBmpHotResId != 0) {
        if (HBITMAP hHot = LoadMappedBitmap(uiBmpHotResId))
            m_hotImage.Attach(hHot);
    }
    if (m_hWnd != nullptr)
        Invalidate();
    return TRUE;
}

SIZE CKitImageButton::GetImageSize() const { return BitmapSize(m_image); }

void CKitImageButton::Paint(HDC hdc)
{
    CRect rc;
    GetClientRect(&rc);
    const BOOL bEnabled = IsWindowEnabled();
    const BOOL bPushed = (GetState() & BST_PUSHED) != 0;
    ::DrawFrameControl(hdc, &rc, DFC_BUTTON, DFCS_BUTTONPUSH | (bPushed ? DFCS_PUSHED : 0));
    const CBitmap& picture = m_bHot && m_hotImage.GetSafeHandle() != nullptr ? m_hotImage : m_image;
    const SIZE size = BitmapSize(picture);

    // The caption goes to the right of the picture when both fit; a button
    // too small for its caption shows the picture alone.
    char szText[128] = {};
    ::GetWindowTextA(m_hWnd, szText, sizeof(szText));
    HGDIOBJ hOldFont = ::SelectObject(hdc, reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
    RECT rcMeasure = {0, 0, 0, 0};
    ::DrawTextA(hdc, szText, -1, &rcMeasure, DT_SINGLELINE | DT_CALCRECT);
    const int nGap = size.cx > 0 ? 4 : 0;
    // A 16-pixel picture with a 30-pixel caption needs 16 + 4 + 30 + 8 = 58 pixels of client
    // width; at 57 the caption is left out. At 75 the content is 50 wide and starts at (75 - 50) /
    // 2 = 12, or at 13 while pushed.
    const BOOL bText = szText[0] != '\0' && size.cx + nGap + rcMeasure.right + 8 <= rc.Width();
    const int cxContent = size.cx + (bText ? nGap + rcMeasure.right : 0);
    const int xContent = rc.left + (rc.Width() - cxContent) / 2 + (bPushed ? 1 : 0);
    if (size.cx > 0) {
        const int x = xContent;
        const int y = rc.top + (rc.Height() - size.cy) / 2 + (bPushed ? 1 : 0);
        if (bEnabled) {
            MemoryDC image(hdc);
            image.Select(static_cast<HBITMAP>(picture.GetSafeHandle()));
            ::BitBlt(hdc, x, y, size.cx, size.cy, image.hdc, 0, 0, SRCCOPY);
        } else {
            ::DrawStateA(hdc, nullptr, nullptr, reinterpret_cast<LPARAM>(picture.GetSafeHandle()), 0, x, y, size.cx,
                         size.cy, DST_BITMAP | DSS_DISABLED);
        }
    }
    if (bText) {
        RECT rcText = {xContent + size.cx + nGap, rc.top + (bPushed ? 1 : 0), rc.right, rc.bottom + (bPushed ? 1 : 0)};
        ::SetBkMode(hdc, TRANSPARENT);
        ::SetTextColor(hdc, ::GetSysColor(bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        ::DrawTextA(hdc, szText, -1, &rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    }
    ::SelectObject(hdc, hOldFont);
    if (::GetFocus() == m_hWnd) {
        CRect focus(rc);
        focus.DeflateRect(3, 3);
        ::DrawFocusRect(hdc, &focus);
    }
}

LRESULT CKitImageButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(m_hWnd, &ps);
        Paint(hdc);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (!m_bHot && m_hotImage.GetSafeHandle() != nullptr) {
            m_bHot = TRUE;
            // Tracking ends with one WM_MOUSELEAVE, so it is asked for anew at each entry; m_bHot
            // keeps the moves in between from asking again and repainting.
            TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&tme);
            Invalidate();
        }
        break;
    case WM_MOUSELEAVE:
        if (m_bHot) {
            m_bHot = FALSE;
            Invalidate();
        }
        break;
    case WM_ENABLE:
        Invalidate();
        break;
    default:
        break;
    }
    LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
    // The system's button paints its own face on these without WM_PAINT.
    if (message == BM_SETSTATE || message == WM_SETFOCUS || message == WM_KILLFOCUS)
        Invalidate();
    return lResult;
}
