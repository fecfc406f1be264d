/*
 * Fills an owner-drawn combo box with eight point widths and paints each item as its text beside a
 * bar of the thickness it has on screen. The width travels as item data: FillItems stores it,
 * SelectByItemData searches for it and DrawItem turns it into pixels. FillItems also measures the
 * text height that DrawItem uses for spacing, so it has to run before the items are drawn.
 */
#include "painteditor/LineWidthListCombo.h"

#include <algorithm>
#include <cstring>
#include <cstdio>

#include "framework/Brush.h"
#include "framework/MemoryDC.h"

void CLineWidthListCombo::FillItems()
{
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    TEXTMETRICA tm = {};
    {
        ClientAreaDC dc(m_hWnd);
        const SelectedObject selected(dc.hdc, font);
        ::GetTextMetricsA(dc.hdc, &tm);
    }
    m_nTextHeight = tm.tmHeight;
    for (int pt = 1; pt <= 8; ++pt) {
        char text[16];
        std::snprintf(text, sizeof(text), "%d pt", pt);
        // In a sorted list the string may land anywhere, so the returned index is what ties the
        // width to its text.
        const int index = static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
        SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), pt);
    }
}

void CLineWidthListCombo::SelectByItemData(DWORD_PTR value)
{
    const int count = static_cast<int>(SendMessage(CB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        if (static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(i))) == value) {
            SendMessage(CB_SETCURSEL, static_cast<WPARAM>(i));
            return;
        }
    }
    // No item carries the value: -1 clears the selection instead of leaving a width shown that
    // does not apply.
    SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
}

void CLineWidthListCombo::SetSampleColor(COLORREF color)
{
    m_sampleColor = color;
    if (m_hWnd)
        Invalidate();
}

void CLineWidthListCombo::DrawItem(LPDRAWITEMSTRUCT dis)
{
    HDC dc = dis->hDC;
    RECT rc = dis->rcItem;
    ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_WINDOW));
    ::SetBkMode(dc, TRANSPARENT);
    // An empty combo box is drawn with item -1, for which the background is enough.
    if (static_cast<int>(dis->itemID) < 0)
        return;
    const int itemHeight = rc.bottom - rc.top;
    if (dis->itemState & ODS_SELECTED) {
        RECT sel = rc;
        if (dis->itemState & ODS_FOCUS)
            ::InflateRect(&sel, -1, -1);
        ::FrameRect(dc, &sel, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    if (dis->itemState & ODS_FOCUS)
        ::DrawFocusRect(dc, &rc);
    char text[32] = {};
    SendMessage(CB_GETLBTEXT, dis->itemID, reinterpret_cast<LPARAM>(text));
    ::SetTextColor(dc, ::GetSysColor((dis->itemState & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    // The sample gives way where the box is too narrow for it and the whole
    // text ("8 pt") beside it.
    SIZE extent = {};
    ::GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
    RECT textRect = rc;
    // With item height 16, text height 13 and text 24 wide, a box 100 wide starts the text at 3 +
    // 32 = 35; one 50 wide starts it at 50 - 24 - 2 = 24.
    textRect.left = std::max(rc.left + itemHeight,
                             std::min<LONG>(rc.left + m_nTextHeight / 4 + 2 * itemHeight, rc.right - extent.cx - 2));
    ::DrawTextA(dc, text, -1, &textRect, DT_SINGLELINE | DT_VCENTER);
    const int points = static_cast<int>(dis->itemData);
    int thick = 1;
    {
        const ScreenDC screen;
        // At 96 dpi, 3 pt gives 3 * 96 / 72 = 4 pixels.
        thick = std::max(1, ::MulDiv(points, ::GetDeviceCaps(screen.hdc, LOGPIXELSY), 72));
    }
    RECT bar = {rc.left + 4, (rc.top + rc.bottom - thick) / 2, textRect.left - m_nTextHeight / 4 - 2,
                (rc.top + rc.bottom - thick) / 2 + thick};
    CBrush brush;
    brush.CreateSolidBrush(m_sampleColor);
    ::FillRect(dc, &bar, brush);
}
