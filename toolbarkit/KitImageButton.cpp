#include "toolbarkit/KitImageButton.h"

#include "framework/Rect.h"
#include "framework/Resource.h"

namespace {
HBITMAP LoadMappedBitmap(UINT nID)
{
    LPCSTR lpszName = MAKEINTRESOURCEA(nID);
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
    if (size.cx > 0) {
        const int x = rc.left + (rc.Width() - size.cx) / 2 + (bPushed ? 1 : 0);
        const int y = rc.top + (rc.Height() - size.cy) / 2 + (bPushed ? 1 : 0);
        if (bEnabled) {
            HDC hdcImage = ::CreateCompatibleDC(hdc);
            HGDIOBJ hOld = ::SelectObject(hdcImage, picture.GetSafeHandle());
            ::BitBlt(hdc, x, y, size.cx, size.cy, hdcImage, 0, 0, SRCCOPY);
            ::SelectObject(hdcImage, hOld);
            ::DeleteDC(hdcImage);
        } else {
            ::DrawStateA(hdc, nullptr, nullptr, reinterpret_cast<LPARAM>(picture.GetSafeHandle()), 0, x, y, size.cx,
                         size.cy, DST_BITMAP | DSS_DISABLED);
        }
    }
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
