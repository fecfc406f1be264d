/*
 * Runs a flat picture button from three flags, hover, pressed and selected, and paints it through
 * an off-screen bitmap. Mouse messages change the flags and invalidate the window; Paint reads
 * them, and selected takes precedence over the other two. While hovering, the button holds the
 * mouse capture, which is how it learns that the pointer has left. A release inside it selects it
 * and posts the command; clearing the selection is left to SetSelected.
 */
#include "dialogs/PlaceButton.h"

#include "framework/DC.h"
#include "framework/MemoryDC.h"
#include "framework/Rect.h"
#include "toolbarkit/KitVisualManager.h"

namespace {
const int kPicture = 32;

// Adds channel by channel and stops at 255: 250 + 10 gives 255, where a plain byte would wrap to
// 4.
COLORREF AddColor(COLORREF a, COLORREF b)
{
    auto channel = [](int x, int y) { return x + y > 255 ? 255 : x + y; };
    return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
               channel(GetBValue(a), GetBValue(b)));
}
} // namespace

BOOL CPlaceButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nCommandID,
                          UINT nBitmapID)
{
    // Stays null when the parent is missing or has no parent itself; a click then selects the
    // button but posts nothing.
    m_hWndOwner = pParentWnd != nullptr ? ::GetParent(pParentWnd->m_hWnd) : nullptr;
    m_strCaption = lpszCaption;
    m_nCommandID = nCommandID;
    m_nBitmapID = nBitmapID;
    m_bPictureLoaded = m_picture.LoadResource(MAKEINTRESOURCEA(nBitmapID));
    m_picture.transparent = TRUE;
    m_picture.transparentColor = RGB(255, 0, 255);
    LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW));
    return CWnd::CreateEx(0, lpszClass, lpszCaption, dwStyle, rect, pParentWnd, nCommandID);
}

void CPlaceButton::SetSelected(BOOL bSelected)
{
    m_bSelected = bSelected;
    // May be called before the window exists; the flag then waits for the first paint.
    if (m_hWnd != nullptr)
        Invalidate();
}

void CPlaceButton::OnMouseMove(POINT pt)
{
    const BOOL bButtonDown = (::GetKeyState(VK_LBUTTON) & 0x8000) != 0;
    // A drag that began elsewhere must not light up the button it passes over.
    if (!m_bEnabled || (bButtonDown && !m_bHover))
        return;
    // The first move over the button takes the capture. From then on moves outside the window
    // arrive here too, and the test below can notice the pointer leaving.
    if (::GetCapture() != m_hWnd) {
        m_bHover = TRUE;
        ::SetCapture(m_hWnd);
        Invalidate();
        return;
    }
    POINT ptScreen = pt;
    ::ClientToScreen(m_hWnd, &ptScreen);
    // Asks for the window under the pointer rather than testing the rectangle, so a window lying
    // over the button also counts as leaving.
    if (::WindowFromPoint(ptScreen) != m_hWnd) {
        if (m_bHover) {
            m_bHover = FALSE;
            Invalidate();
        }
        // With the mouse button still down the capture is kept, so that the release arrives here
        // and clears m_bPressed.
        if (!bButtonDown)
            ::ReleaseCapture();
    }
}

void CPlaceButton::Paint(HDC hdcPaint)
{
    CRect rc;
    GetClientRect(&rc);
    MemoryBitmap buffer(rc.Width(), rc.Height(), hdcPaint);
    const HDC hdc = buffer.GetDC();

    CKitVisualManager* pManager = CKitVisualManager::GetInstance();
    const BOOL bXP = pManager->IsXPLook();
    const COLORREF clrText = ::GetSysColor(bXP ? COLOR_BTNTEXT : COLOR_BTNHIGHLIGHT);
    const COLORREF clrLight = bXP ? ::GetSysColor(COLOR_HIGHLIGHT) : ::GetSysColor(COLOR_BTNFACE);
    const COLORREF clrDark = bXP ? ::GetSysColor(COLOR_HIGHLIGHT) : ::GetSysColor(COLOR_BTNTEXT);
    const COLORREF clrFill = AddColor(::GetSysColor(COLOR_BTNSHADOW), RGB(5, 5, 5));
    const COLORREF clrBack = bXP ? pManager->GetBarBackgroundColor() : ::GetSysColor(COLOR_BTNSHADOW);

    // ExtTextOut with ETO_OPAQUE and no text fills the rectangle with the background colour,
    // without creating a brush.
    auto fill = [&](COLORREF clr) {
        ::SetBkColor(hdc, clr);
        ::ExtTextOutA(hdc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    };
    auto frame = [&](COLORREF clrTopLeft, COLORREF clrBottomRight) {
        CDC* pDC = CDC::FromHandle(hdc);
        pDC->Draw3dRect(&rc, clrTopLeft, clrBottomRight);
    };
    fill(clrBack);
    if (m_bHover && !m_bSelected && !m_bPressed) {
        if (bXP)
            pManager->DrawButtonFace(hdc, rc, TRUE, FALSE, FALSE);
        // Light above and dark below looks raised; the selected and pressed states swap the two to
        // look sunken. In the XP look both colours are the same, which gives a plain border.
        frame(clrLight, clrDark);
    } else if (m_bSelected) {
        if (bXP)
            pManager->DrawButtonFace(hdc, rc, m_bHover, m_bHover, !m_bHover);
        else if (!m_bHover)
            fill(clrFill);
        frame(clrDark, clrLight);
    } else if (m_bPressed) {
        if (bXP)
            pManager->DrawButtonFace(hdc, rc, TRUE, TRUE, FALSE);
        else
            fill(clrFill);
        frame(clrDark, clrLight);
    }

    const int nShift = m_bSelected || m_bPressed ? 1 : 0;
    const int x = (rc.Width() - kPicture) / 2 + nShift;
    // Eight pixels above centre makes room for the caption. In a button 80 high, unshifted, the
    // picture runs from 16 to 48, and the caption, centred between 36 and 76, sits around 56.
    const int y = (rc.Height() - kPicture) / 2 - 8 + nShift;
    if (m_bPictureLoaded)
        m_picture.Draw(CDC::FromHandle(hdc), x, y, kPicture, kPicture);

    HGDIOBJ hOldFont = ::SelectObject(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, clrText);
    RECT rcText = {nShift, y + 20, rc.Width() + nShift, y + 60};
    ::DrawTextA(hdc, m_strCaption, -1, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(hdc, hOldFont);

    ::BitBlt(hdcPaint, 0, 0, rc.Width(), rc.Height(), hdc, 0, 0, SRCCOPY);
}

LRESULT CPlaceButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(m_hWnd, &ps);
        Paint(hdc);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the erase as done: Paint covers the whole client area, and a separate erase would
        // flicker.
        return 1;
    case WM_LBUTTONDOWN:
        if (m_bEnabled) {
            m_bPressed = TRUE;
            Invalidate();
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_bEnabled) {
            // The casts keep the sign: under capture the pointer may be left of or above the
            // button, and -1 would otherwise read as 65535.
            POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            CRect rc;
            GetClientRect(&rc);
            // Releasing the mouse outside the button cancels the click.
            if (rc.PtInRect(pt)) {
                m_bSelected = TRUE;
                // Cleared before the capture is released, so that the WM_CAPTURECHANGED this
                // causes finds no hover to end.
                m_bHover = FALSE;
                if (::GetCapture() == m_hWnd)
                    ::ReleaseCapture();
                // Posted, not sent, so the owner handles the command after this message is
                // finished.
                if (m_hWndOwner != nullptr)
                    ::PostMessageA(m_hWndOwner, WM_COMMAND, m_nCommandID, 0);
            }
        }
        m_bPressed = FALSE;
        Invalidate();
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    case WM_CAPTURECHANGED:
        // When another window takes the capture, moves outside the button no longer arrive, so the
        // hover has to end here.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd && m_bHover) {
            m_bHover = FALSE;
            Invalidate();
        }
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
