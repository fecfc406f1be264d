/*
 * Draws the flat look over the slider's own painting: WM_PAINT runs through the base classes
 * first, then PaintFlat draws on top unless the slider is hot or not flat.
 */
#include "toolbars/ToolTipSliderCtrl.h"

#include "framework/DC.h"
#include "framework/Rect.h"
#include "framework/WindowDC.h"

LRESULT CToolTipSliderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCPAINT)
        return CSliderCtrl::WindowProc(message, wParam, lParam);
    LRESULT lResult = CFlatCtrl<CSliderCtrl>::WindowProc(message, wParam, lParam);
    if (message == WM_PAINT && m_hWnd != nullptr)
        PaintFlat();
    return lResult;
}

void CToolTipSliderCtrl::PaintFlat()
{
    if (!m_bFlat || !FlatLookAllowed() || m_bHot)
        return;
    CClientDC dc(this);
    CRect thumb, channel;
    SendMessage(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    SendMessage(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    // Pointed thumbs are outlined by their rectangle: lit on the top and
    // left, shaded on the bottom and right, as the rectangular one.
    DrawFlatBox(dc, thumb);
    // A vertical trackbar reports its channel as if it were horizontal, so the axes are swapped:
    // (20, 8, 120, 12) becomes (8, 20, 12, 120).
    if (GetStyle() & TBS_VERT) {
        channel = CRect(channel.top, channel.left, channel.bottom, channel.right);
    }
    const int nSaved = dc.SaveDC();
    // Keeps the groove, drawn after the thumb, from painting over it; RestoreDC lifts the
    // clipping.
    dc.ExcludeClipRect(&thumb);
    dc.Draw3dRect(&channel, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    CRect inner(channel);
    inner.DeflateRect(1, 1);
    dc.Draw3dRect(&inner, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNFACE));
    dc.RestoreDC(nSaved);
}
