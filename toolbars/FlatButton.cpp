/*
 * Gives buttons a flat look by painting over what the system drew. OnPaint lets the system paint
 * first, then covers the edges of push buttons or the inner shading of check boxes and radio
 * buttons, unless the button is enabled and hot. SetHot and WindowProc repaint at once, so that a
 * change of state passes through OnPaint again.
 */
#include "toolbars/FlatButton.h"

#include "framework/DC.h"
#include "framework/Rect.h"
#include "framework/Brush.h"
#include "framework/Pen.h"
#include "framework/WindowDC.h"

BEGIN_MESSAGE_MAP(CFlatButton, CFlatButtonBase)
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
UINT ButtonType(HWND hWnd) { return static_cast<UINT>(::GetWindowLongA(hWnd, GWL_STYLE)) & BS_TYPEMASK; }

BOOL IsRadioType(UINT nType) { return nType == BS_RADIOBUTTON || nType == BS_AUTORADIOBUTTON; }

BOOL IsCheckType(UINT nType)
{
    return nType == BS_CHECKBOX || nType == BS_AUTOCHECKBOX || nType == BS_3STATE || nType == BS_AUTO3STATE;
}

// Push buttons: a frame of the face colour over the system's edges, with a
// thin raised edge (sunken for a checked push-like button).
void PaintFlatPushButton(CDC& dc, CRect rc, DWORD dwStyle, BOOL bChecked)
{
    const UINT nType = dwStyle & BS_TYPEMASK;
    const BOOL bPushLike = (dwStyle & BS_PUSHLIKE) != 0 && nType != BS_PUSHBUTTON && nType != BS_DEFPUSHBUTTON;
    if (nType == BS_DEFPUSHBUTTON) {
        CBrush dark(::GetSysColor(COLOR_3DDKSHADOW));
        dc.FrameRect(&rc, &dark);
        rc.DeflateRect(1, 1);
    }
    const int nWidth = bPushLike ? 2 : 3;
    CRect inner(rc);
    inner.DeflateRect(nWidth, nWidth);
    const int nSaved = dc.SaveDC();
    // The inside is clipped out, so the fill covers the system's edges but not the label. A plain
    // push button of 75 by 23 pixels is painted only in a ring 3 pixels wide, around 69 by 17
    // untouched ones.
    dc.ExcludeClipRect(&inner);
    dc.FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
    if (bPushLike && bChecked)
        dc.Draw3dRect(&rc, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    else
        dc.Draw3dRect(&rc, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    dc.RestoreDC(nSaved);
}

// Check boxes and radio buttons: the 13-pixel box at the left (at the right
// with BS_LEFTTEXT), vertically centred, loses its inner shading.
void PaintFlatCheckBox(CDC& dc, const CRect& rcClient, DWORD dwStyle)
{
    const int nBox = 13;
    CRect box;
    box.left = (dwStyle & BS_LEFTTEXT) ? rcClient.right - nBox : rcClient.left;
    // A client area 20 pixels high gives (20 - 13) / 2 = 3, so the box spans 3 to 16.
    box.top = rcClient.top + (rcClient.Height() - nBox) / 2;
    box.right = box.left + nBox;
    box.bottom = box.top + nBox;
    if (IsRadioType(dwStyle & BS_TYPEMASK)) {
        CPen pen(PS_SOLID, 2, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        CPen* pOldPen = dc.SelectObject(&pen);
        // The null brush keeps the radio button's dot visible inside the ring.
        CGdiObject* pOldBrush = dc.SelectStockObject(NULL_BRUSH);
        dc.Ellipse(box.left + 1, box.top + 1, box.right, box.bottom);
        dc.SelectObject(pOldBrush);
        dc.SelectObject(pOldPen);
    } else {
        CRect inner(box);
        inner.DeflateRect(1, 1);
        dc.Draw3dRect(&inner, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    }
}
} // namespace

void CFlatButton::SetHot(BOOL bHot)
{
    // Radio buttons bypass the base and set m_bHot here; a call that changes nothing, or asks for
    // hot without m_bMouseOver, ends before the repaint.
    if (IsRadioType(ButtonType(m_hWnd))) {
        if (bHot == m_bHot || (bHot && !m_bMouseOver))
            return;
        m_bHot = bHot;
    } else {
        CFlatButtonBase::SetHot(bHot);
    }
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

LRESULT CFlatButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCPAINT)
        return CButton::WindowProc(message, wParam, lParam);
    LRESULT lResult = CFlatButtonBase::WindowProc(message, wParam, lParam);
    // An unchecked radio button is repainted in full, so that the flat ring covers whatever the
    // system drew while handling the message.
    if (message == BM_SETCHECK && wParam == BST_UNCHECKED && m_hWnd != nullptr &&
        IsRadioType(ButtonType(m_hWnd)))
        RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    return lResult;
}

void CFlatButton::OnPaint()
{
    // This must come first: it draws the label and mark that the flat painting leaves in place,
    // and it completes the WM_PAINT cycle, so a CClientDC is enough below.
    Default();
    const DWORD dwStyle = GetStyle();
    const UINT nType = dwStyle & BS_TYPEMASK;
    const BOOL bEnabled = IsWindowEnabled();
    if (!m_bFlat || !FlatLookAllowed() || (bEnabled && m_bHot) || (dwStyle & BS_FLAT) != 0)
        return;
    if (nType == BS_GROUPBOX || nType == BS_USERBUTTON || nType == BS_OWNERDRAW)
        return;
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return;
    CClientDC dc(this);
    // Push-like check boxes and radio buttons are caught here, so they get the frame and not the
    // 13-pixel box.
    if (nType == BS_PUSHBUTTON || nType == BS_DEFPUSHBUTTON || (dwStyle & BS_PUSHLIKE) != 0)
        PaintFlatPushButton(dc, rc, dwStyle, GetCheck() == BST_CHECKED);
    else if (IsCheckType(nType) || IsRadioType(nType))
        PaintFlatCheckBox(dc, rc, dwStyle);
}
