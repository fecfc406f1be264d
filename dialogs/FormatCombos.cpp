/*
 * Fills and paints the owner-drawn combo boxes that offer line styles, line widths, line ends and
 * fill patterns. Fill stores a value as the item data of each entry, and DrawItem reads it back to
 * choose the pen, strip cell or brush, so painting does not depend on an entry's position. Fill
 * also measures the font height used to place text, so it needs the window and has to run before
 * entries are painted. The two line sample combos share DrawEntryFrame, while the line ends are
 * drawn once into a strip and copied from there.
 */
#include "dialogs/FormatCombos.h"

#include <algorithm>
#include <memory>

#include "framework/DC.h"
#include "framework/MemoryDC.h"
#include "framework/Pen.h"
#include "framework/Rgn.h"
#include "model/FillProperties.h"
#include "model/Geometry.h"
#include "model/LineEnd.h"
#include "resources/res_dialogs_format.h"

namespace {

// Negative means ask the system; 0 or more is the answer that SetFormatSystemNT imposed.
int g_nSystemNT = -1;

// A fresh window DC carries the system font, so the combo's own font is selected before measuring.
int MeasureComboText(CComboBox& combo)
{
    ClientAreaDC dc(combo.m_hWnd);
    const SelectedObject font(dc.hdc, reinterpret_cast<HFONT>(combo.SendMessage(WM_GETFONT)));
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(dc.hdc, &tm);
    return tm.tmHeight;
}

int AddEntry(CComboBox& combo, LPCSTR pszText, DWORD_PTR data)
{
    // The returned index is used because a sorted combo may not put the entry last. CB_ERR and
    // CB_ERRSPACE are negative, and then there is no entry to attach data to.
    const int nIndex = combo.AddString(pszText);
    if (nIndex >= 0)
        combo.SetItemData(nIndex, data);
    return nIndex;
}

CString EntryText(CComboBox& combo, int nItem)
{
    CString text;
    if (nItem >= 0)
        combo.GetLBText(nItem, text);
    return text;
}

} // namespace

BOOL IsFormatSystemNT()
{
    if (g_nSystemNT >= 0)
        return g_nSystemNT;
    // GetVersion clears the high bit on Windows NT and sets it on the Windows 95 family.
    return (::GetVersion() & 0x80000000u) == 0;
}

void SetFormatSystemNT(int nNT) { g_nSystemNT = nNT; }

void SelectComboByItemData(CComboBox& combo, DWORD_PTR value)
{
    for (int i = 0; i < combo.GetCount(); ++i) {
        if (combo.GetItemData(i) == value) {
            combo.SetCurSel(i);
            return;
        }
    }
    // With no match the selection is cleared, so GetComboSelectedData then answers its fallback.
    combo.SetCurSel(-1);
}

DWORD_PTR GetComboSelectedData(CComboBox& combo, DWORD_PTR fallback)
{
    const int nSel = combo.GetCurSel();
    return nSel >= 0 ? combo.GetItemData(nSel) : fallback;
}

// ---- line samples -----------------------------------------------------------------

void CLineSampleCombo::SetSampleColor(COLORREF color)
{
    m_crSample = color;
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

int CLineSampleCombo::MeasureText() { return MeasureComboText(*this); }

// Selection shows as a frame in the highlight colour, not as a filled background, so samples stay
// on the window colour. The sample takes the first three item heights of the entry, and callers
// use the returned height to end their line inside that space.
int CLineSampleCombo::DrawEntryFrame(HDC hdc, const DRAWITEMSTRUCT& dis, int nTextHeight)
{
    const RECT& r = dis.rcItem;
    const int h = r.bottom - r.top;
    HBRUSH hWindow = ::GetSysColorBrush(COLOR_WINDOW);
    ::FillRect(hdc, &r, hWindow);
    ::SetBkMode(hdc, TRANSPARENT);
    RECT client;
    GetClientRect(&client);
    RECT frame = {client.left, r.top, client.right, r.bottom};
    if (dis.itemState & ODS_FOCUS)
        ::InflateRect(&frame, -1, -1);
    if (dis.itemState & ODS_SELECTED) {
        CBrush highlight;
        highlight.CreateSolidBrush(::GetSysColor(COLOR_HIGHLIGHT));
        ::FrameRect(hdc, &frame, highlight);
    }
    if (dis.itemState & ODS_FOCUS)
        ::DrawFocusRect(hdc, &frame);
    // itemID is unsigned and holds -1 when the combo has no selection, so it is cast to int before
    // the sign test.
    const CString text = static_cast<int>(dis.itemID) >= 0 ? EntryText(*this, static_cast<int>(dis.itemID)) : CString();
    ::SetTextColor(hdc, ::GetSysColor(dis.itemState & ODS_DISABLED ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    // With an item height of 20 and a text height of 16 the text starts at 16 / 4 + 3 * 20 = 64,
    // past the style sample, which ends at 3 * 20 - 3 = 57.
    RECT rcText = {r.left + nTextHeight / 4 + 3 * h, r.top, client.right, r.bottom};
    ::DrawTextA(hdc, text, -1, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    return h;
}

void CShapeLineStyleCombo::Fill()
{
    m_nTextHeight = MeasureText();
    // The order matches the GDI pen styles PS_SOLID (0) to PS_DASHDOTDOT (4), because DrawItem
    // passes the item data to CreatePen as the style.
    const UINT ids[] = {IDS_FMT_LINE_SOLID, IDS_FMT_LINE_DASHED, IDS_FMT_LINE_DOTTED, IDS_FMT_LINE_DASHDOT,
                        IDS_FMT_LINE_DASHDOTDOT};
    for (int i = 0; i < 5; ++i) {
        CString text;
        text.LoadString(ids[i]);
        AddEntry(*this, text, static_cast<DWORD_PTR>(i));
    }
}

int CShapeLineStyleCombo::GetSelectedStyle() { return static_cast<int>(GetComboSelectedData(*this, 0)); }

void CShapeLineStyleCombo::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    HDC hdc = lpDIS->hDC;
    // RestoreDC at the end undoes the font, text colour and background mode set on the caller's
    // DC.
    const int nSaved = ::SaveDC(hdc);
    if (HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)))
        ::SelectObject(hdc, hFont);
    const int h = DrawEntryFrame(hdc, *lpDIS, m_nTextHeight);
    if (static_cast<int>(lpDIS->itemID) >= 0) {
        const int nStyle = static_cast<int>(GetItemData(static_cast<int>(lpDIS->itemID)));
        CPen pen;
        // The width has to be 1: CreatePen draws the dashed and dotted styles as solid once the
        // pen is wider.
        pen.CreatePen(nStyle, 1, m_crSample);
        const SelectedObject selected(hdc, pen);
        const int y = (lpDIS->rcItem.top + lpDIS->rcItem.bottom) / 2;
        ::MoveToEx(hdc, lpDIS->rcItem.left + 2, y, nullptr);
        ::LineTo(hdc, lpDIS->rcItem.left + 3 * h - 3, y);
    }
    ::RestoreDC(hdc, nSaved);
}

void CShapeLineWidthCombo::Fill()
{
    m_nTextHeight = MeasureText();
    CString text;
    if (!IsFormatSystemNT()) {
        text.LoadString(IDS_FMT_WIDTH_PIXEL);
        AddEntry(*this, text, 0);
    }
    CString format;
    format.LoadString(IDS_FMT_WIDTH_POINTS);
    for (int i = 1; i <= 8; ++i) {
        text.Format(format, i);
        AddEntry(*this, text, static_cast<DWORD_PTR>(i));
    }
}

void CShapeLineWidthCombo::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    HDC hdc = lpDIS->hDC;
    const int nSaved = ::SaveDC(hdc);
    if (HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)))
        ::SelectObject(hdc, hFont);
    const int h = DrawEntryFrame(hdc, *lpDIS, m_nTextHeight);
    if (static_cast<int>(lpDIS->itemID) >= 0) {
        const int nPoints = static_cast<int>(GetItemData(static_cast<int>(lpDIS->itemID)));
        // Data 0 is drawn one pixel wide. A point count is converted without a DC, and the floor
        // of 1 below catches a result of zero.
        const int nWidth = nPoints == 0 ? 1 : PointsToLogical(nPoints, nullptr, FALSE);
        CPen pen;
        pen.CreatePen(PS_SOLID, std::max(1, nWidth), m_crSample);
        const SelectedObject selected(hdc, pen);
        const int y = (lpDIS->rcItem.top + lpDIS->rcItem.bottom) / 2;
        ::MoveToEx(hdc, lpDIS->rcItem.left + 8, y, nullptr);
        ::LineTo(hdc, lpDIS->rcItem.left + 3 * h - 8, y);
    }
    ::RestoreDC(hdc, nSaved);
}

// ---- line ends --------------------------------------------------------------------

CShapeLineEndCombo::CShapeLineEndCombo() { BuildStrip(); }

// Draws the cells side by side into one bitmap of 20 * 40 = 800 by 15 pixels, black on white. It
// runs in the constructor and needs no window. If the bitmap cannot be made, m_strip stays empty
// and DrawItem paints entries without a sample.
void CShapeLineEndCombo::BuildStrip()
{
    MemoryBitmap strip(CellWidth * StyleCount, CellHeight);
    if (!strip)
        return;
    const HDC hMem = strip.GetDC();
    RECT all = {0, 0, CellWidth * StyleCount, CellHeight};
    ::FillRect(hMem, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    const SelectedObject pen(hMem, ::GetStockObject(BLACK_PEN));
    const SelectedObject brush(hMem, ::GetStockObject(BLACK_BRUSH));
    BorrowedDC borrowed(hMem);
    CDC& dc = borrowed.dc;
    const int y = CellHeight / 2;
    for (int nStyle = 0; nStyle < StyleCount; ++nStyle) {
        const int x0 = nStyle * CellWidth;
        // The clip keeps a line end that is larger than its cell out of the neighbouring cells.
        CRgn clip;
        clip.CreateRectRgn(x0, 0, x0 + CellWidth, CellHeight);
        ::SelectClipRgn(hMem, clip);
        ::MoveToEx(hMem, x0 + 2, y, nullptr);
        ::LineTo(hMem, x0 + CellWidth - 3, y);
        if (nStyle > 0) {
            std::unique_ptr<CLineEnd> pEnd(CreateLineEnd(nStyle));
            if (pEnd) {
                pEnd->SetSegment(x0 + 2, y, x0 + CellWidth - 3, y);
                pEnd->Draw(&dc);
            }
        }
    }
    ::SelectClipRgn(hMem, nullptr);
    // m_strip takes over the bitmap, which has to be detached so that strip no longer owns it on
    // return.
    m_strip.Attach(strip.DetachBitmap());
}

void CShapeLineEndCombo::Fill()
{
    m_nTextHeight = MeasureComboText(*this);
    for (int i = 0; i < StyleCount; ++i)
        AddEntry(*this, "", static_cast<DWORD_PTR>(i));
}

void CShapeLineEndCombo::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    HDC hdc = lpDIS->hDC;
    const RECT& r = lpDIS->rcItem;
    if (!IsWindowEnabled()) {
        ::FillRect(hdc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    if (static_cast<int>(lpDIS->itemID) < 0) {
        ::FillRect(hdc, &r, ::GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        return;
    }
    ::FillRect(hdc, &r, ::GetSysColorBrush(COLOR_WINDOW));
    ::SetBkMode(hdc, TRANSPARENT);
    RECT client;
    GetClientRect(&client);
    RECT frame = {client.left, r.top, client.right, r.bottom};
    if (lpDIS->itemState & ODS_FOCUS)
        ::InflateRect(&frame, -1, -1);
    if (lpDIS->itemState & ODS_SELECTED) {
        CBrush highlight;
        highlight.CreateSolidBrush(::GetSysColor(COLOR_HIGHLIGHT));
        ::FrameRect(hdc, &frame, highlight);
    }
    if (lpDIS->itemState & ODS_FOCUS)
        ::DrawFocusRect(hdc, &frame);
    if (!m_strip.m_hObject)
        return;
    const int nStyle = static_cast<int>(GetItemData(static_cast<int>(lpDIS->itemID)));
    // SRCAND leaves the background where the strip is white and draws black where it is black. In
    // an item 25 high the cell sits (25 - 15) / 2 = 5 below the top.
    MemoryDC mem(hdc);
    mem.Select(m_strip);
    ::BitBlt(hdc, r.left, r.top + (r.bottom - r.top - CellHeight) / 2, CellWidth, CellHeight, mem.hdc,
             nStyle * CellWidth, 0, SRCAND);
}

// ---- fill patterns ------------------------------------------------------------------

void CShapeFillPatternCombo::Fill()
{
    m_nTextHeight = MeasureComboText(*this);
    // The list order differs from the data: positions 0 and 1 hold 254 and 255, and position 2
    // holds pattern 0. Entries must therefore be found by data, not by position.
    AddEntry(*this, "None", 254);
    CString text;
    text.LoadString(IDS_FMT_FILL_SOLID);
    AddEntry(*this, text, 255);
    for (int i = 0; i < 40; ++i) {
        text.Format(": %d", i);
        AddEntry(*this, text, static_cast<DWORD_PTR>(i));
    }
}

int CShapeFillPatternCombo::GetSelectedPattern() { return static_cast<int>(GetComboSelectedData(*this, 255)); }

void CShapeFillPatternCombo::SetPatternColor(COLORREF color)
{
    m_crPattern = color;
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CShapeFillPatternCombo::SetBackColor(COLORREF color)
{
    m_crBack = color;
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// The height can be asked for before Fill has run or the handle is attached; the text height is
// then still 0 and the minimum of 25 applies. A text height of 30 would give 30.
void CShapeFillPatternCombo::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    if (!m_nTextHeight && m_hWnd)
        m_nTextHeight = MeasureComboText(*this);
    lpMIS->itemWidth = 1000;
    lpMIS->itemHeight = static_cast<UINT>(std::max(m_nTextHeight, 25));
}

void CShapeFillPatternCombo::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    HDC hdc = lpDIS->hDC;
    const RECT& r = lpDIS->rcItem;
    const int nSaved = ::SaveDC(hdc);
    ::FillRect(hdc, &r, ::GetSysColorBrush(COLOR_WINDOW));
    if (HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)))
        ::SelectObject(hdc, hFont);
    ::SetBkMode(hdc, TRANSPARENT);
    RECT client;
    GetClientRect(&client);
    if (lpDIS->itemState & ODS_FOCUS) {
        RECT focus = {client.left, r.top, client.right, r.bottom};
        ::DrawFocusRect(hdc, &focus);
    }
    if (static_cast<int>(lpDIS->itemID) >= 0) {
        const int nItem = static_cast<int>(lpDIS->itemID);
        const int nData = static_cast<int>(GetItemData(nItem));
        ::SetTextColor(hdc, ::GetSysColor(lpDIS->itemState & ODS_DISABLED ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
        const CString text = EntryText(*this, nItem);
        // With a text height of 16 the text starts at (40 - 16) / 2 + 40 = 52, right of the swatch
        // that ends at 38.
        RECT rcText = {r.left + (40 - m_nTextHeight) / 2 + 40, r.top, client.right, r.bottom};
        ::DrawTextA(hdc, text, -1, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        RECT swatch = {r.left + 2, r.top + 2, r.left + 38, r.bottom - 2};
        ::SetBkMode(hdc, OPAQUE);
        CDC dc;
        dc.Attach(hdc);
        // Gradients are painted directly and not through a brush. PaintFillSample gets a kind
        // counted from 0, so HatchVerticalGradient itself becomes 0.
        if (nData >= CFillProperties::HatchVerticalGradient && nData <= CFillProperties::HatchRadialGradient) {
            PaintFillSample(&dc, swatch, m_crPattern, m_crBack, nData - CFillProperties::HatchVerticalGradient);
        } else {
            CBrush brush;
            std::unique_ptr<CBitmap> pPattern;
            if (nData == 254) {
                brush.CreateSolidBrush(::GetSysColor(COLOR_WINDOW));
            } else if (nData == 255) {
                brush.CreateSolidBrush(m_crPattern);
            } else {
                // pPattern owns the bitmap until the end of this block. A code with no loadable
                // bitmap falls back to the solid pattern colour.
                pPattern.reset(LoadFillPatternBitmap(&dc, nData, m_crPattern, m_crBack));
                if (pPattern && pPattern->m_hObject)
                    brush.CreatePatternBrush(pPattern.get());
                else
                    brush.CreateSolidBrush(m_crPattern);
            }
            const SelectedObject selected(hdc, brush);
            ::Rectangle(hdc, swatch.left, swatch.top, swatch.right, swatch.bottom);
        }
        // The DC belongs to the caller; without Detach the destructor of dc would delete it.
        dc.Detach();
    }
    ::RestoreDC(hdc, nSaved);
}
