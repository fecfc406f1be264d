/*
 * Keeps toolbar combo boxes in step with the selection's format and sends the user's choice back.
 * An update enters through UpdateFromState, which refuses while the focus is inside the box; in
 * the pattern boxes ReadValue then takes a number from the shape record and SelectValue looks for
 * the entry carrying it. In the other direction Commit takes the selected entry's number, has
 * StoreValue put it into a new record and notifies the toolbar. Both paths meet in the item data
 * that AddValue writes, so Fill must have run before a value can be shown or sent.
 */
#include "toolbars/ToolBarFormatCombo.h"

#include <algorithm>
#include <memory>

#include "framework/Bitmap.h"
#include "framework/Brush.h"
#include "framework/DC.h"
#include "framework/Font.h"
#include "framework/Pen.h"
#include "framework/Rect.h"
#include "model/FillProperties.h"
#include "model/Geometry.h"
#include "model/LineEnd.h"
#include "toolbarkit/KitToolBar.h"
#include "toolbars/ToolBarMetrics.h"

BEGIN_MESSAGE_MAP(CToolBarFormatCombo, CFlatComboBox)
ON_WM_CREATE()
END_MESSAGE_MAP()

int CToolBarFormatCombo::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    // The base class goes first, and a failure ends the creation with -1 before the font is
    // touched.
    if (CFlatComboBox::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A stock font belongs to the system, so the box has nothing to delete later.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(GetToolBarFontId())), FALSE);
    return 0;
}

BOOL CToolBarFormatCombo::UpdateFromState(const FORMATSTATE*)
{
    // IsWindow also turns away a handle whose window has already been destroyed.
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return FALSE;
    return !AfxIsUpdateFocusWithin(m_hWnd);
}

CString CToolBarFormatCombo::GetText() const
{
    CString text;
    GetWindowText(text);
    return text;
}

void CToolBarFormatCombo::EnableBox(BOOL bEnable)
{
    // The negations reduce both sides to 0 or 1, so a bEnable of 4 counts as equal to an enabled
    // state of 1. Skipping the call when nothing changes spares the box a repaint at each update.
    if (!IsWindowEnabled() != !bEnable)
        EnableWindow(bEnable);
}

void CToolBarFormatCombo::OnFocusEntered(HWND hWndFrom)
{
    // With a parent of another type the cast gives null and nothing is remembered.
    if (auto* pBar = dynamic_cast<CKitToolBar*>(GetParent()))
        pBar->NoteFocusTakenFrom(hWndFrom);
}

void CToolBarFormatCombo::TakePickedEntry()
{
    // The mark is copied and cleared before the early returns, so one pick is taken over at most
    // once.
    const BOOL bPicked = m_bPicked;
    m_bPicked = FALSE;
    if (!bPicked || m_edit.m_hWnd == nullptr)
        return;
    const int nSel = GetCurSel();
    if (nSel < 0)
        return;
    CString entry;
    GetLBText(nSel, entry);
    // Text that already matches is left alone, which avoids a needless change notification and
    // keeps the caret where it is.
    if (GetText() != entry)
        m_edit.SetWindowText(entry);
}

BOOL CToolBarFormatCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        switch (HIWORD(wParam)) {
        case CBN_SELENDOK:
            m_bPicked = TRUE;
            break;
        case CBN_SELENDCANCEL:
        // Opening the list also clears the mark, so a pick left from an earlier opening cannot
        // replace text typed since.
        case CBN_DROPDOWN:
            m_bPicked = FALSE;
            break;
        default:
            break;
        }
    }
    // The flat face takes note of the close-up; the toolbar must see it too,
    // for it gives the focus back to the drawing.
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_CLOSEUP) {
        // The base class's result is dropped on purpose: FALSE tells the parent that the message
        // is still unhandled, so its own close-up handling runs.
        CFlatComboBox::OnChildNotify(message, wParam, lParam, pResult);
        return FALSE;
    }
    return CFlatComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CToolBarFormatCombo::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        CWnd* pBar = GetParent();
        switch (pMsg->wParam) {
        case VK_TAB: {
            SetFocus();
            if (pBar != nullptr) {
                // The search starts from the combo itself, not from its edit field, and runs
                // backwards while Shift is down. If no other control can take the focus, it stays
                // here.
                HWND hNext = ::GetNextDlgTabItem(pBar->m_hWnd, m_hWnd, (::GetKeyState(VK_SHIFT) & 0x8000) != 0);
                if (hNext != nullptr && hNext != m_hWnd)
                    ::SetFocus(hNext);
            }
            return TRUE;
        }
        case VK_RETURN:
            // Enter does not call Commit. Handing the focus back makes the box lose it, and
            // OnKillFocus then commits.
            SetFocus();
            SendFormatCode(pBar, FCN_RETURNFOCUS);
            return TRUE;
        case VK_ESCAPE:
            SendFormatCode(pBar, FCN_RETURNFOCUS);
            return TRUE;
        case VK_UP:
        case VK_DOWN:
            // A plain Up or Down opens a closed list. With Alt or Ctrl down, or with the list
            // already open, the key goes on to the handling below.
            if ((::GetKeyState(VK_MENU) & 0x8000) == 0 && (::GetKeyState(VK_CONTROL) & 0x8000) == 0 &&
                !GetDroppedState()) {
                ShowDropDown(TRUE);
                return TRUE;
            }
            break;
        default:
            break;
        }
    }
    if (CFlatComboBox::PreTranslateMessage(pMsg))
        return TRUE;
    // The keys of a box are its own: the frame's accelerators (the arrows
    // nudge the selection, Delete deletes it) must not take them while the
    // user types or moves in the list. Ctrl with another key than the edit
    // field's own still reaches the frame.
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) {
        const BOOL bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
        const WPARAM key = pMsg->wParam;
        // Letter keys have the codes of their capitals, so they compare with character constants.
        // The test matters only while Ctrl is down: Ctrl+C stays in the box, Ctrl+S falls through
        // to the frame.
        const BOOL bEditKey = key == 'A' || key == 'C' || key == 'V' || key == 'X' || key == 'Z' ||
                              key == VK_INSERT || key == VK_DELETE || key == VK_LEFT || key == VK_RIGHT ||
                              key == VK_HOME || key == VK_END || key == VK_BACK;
        // Returning TRUE ends the normal processing of the message, so it must be translated and
        // dispatched here; without that the key would never reach the edit field.
        if (pMsg->message == WM_CHAR || !bCtrl || bEditKey) {
            ::TranslateMessage(pMsg);
            ::DispatchMessageA(pMsg);
            return TRUE;
        }
    }
    return FALSE;
}

// ---- pattern boxes ---------------------------------------------------------

CToolBarPatternCombo::CToolBarPatternCombo()
    : m_crSample(::GetSysColor(COLOR_BTNSHADOW)), m_crBack(::GetSysColor(COLOR_WINDOW)),
      m_nEntryHeight(GetToolBarCharHeight())
{
}

void CToolBarPatternCombo::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    lpMIS->itemWidth = 1000;
    // The minimum of 15 pixels leaves room for the line-end sample.
    lpMIS->itemHeight = static_cast<UINT>(std::max(m_nEntryHeight, 15));
}

void CToolBarPatternCombo::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const int nItem = static_cast<int>(lpDIS->itemID);
    CRect rc(lpDIS->rcItem);
    pDC->FillSolidRect(&rc, ::GetSysColor(!IsWindowEnabled() ? COLOR_BTNFACE
                                          : nItem == -1      ? COLOR_BTNHIGHLIGHT
                                                             : COLOR_WINDOW));
    // An itemID of -1 means that there is no entry to draw, so the background alone is painted.
    if (nItem < 0)
        return;
    // Transparent mode lets the background show behind the text and in the gaps of dashed pens.
    // The old mode is put back because the device context belongs to the caller.
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    if (lpDIS->itemState & ODS_FOCUS) {
        CRect client;
        GetClientRect(&client);
        CRect focus(client.left, rc.top, client.right, rc.bottom);
        pDC->DrawFocusRect(&focus);
    }
    DrawSample(pDC, rc, static_cast<int>(lpDIS->itemData));
    pDC->SetBkMode(nOldMode);
}

int CToolBarPatternCombo::GetSelectedValue() const
{
    const int nSel = GetCurSel();
    return nSel < 0 ? -1 : static_cast<int>(GetItemData(nSel));
}

// Keeps m_nSelected equal to the list's selection, which SelectValue's shortcut compares against.
void CToolBarPatternCombo::OnSelChange() { m_nSelected = GetSelectedValue(); }

void CToolBarPatternCombo::Commit(CWnd* pBar)
{
    m_nSelected = GetSelectedValue();
    // A box that shows nothing, as for a mixed selection, sends nothing, so merely leaving it does
    // not force one value on all the shapes.
    if (m_nSelected == -1)
        return;
    NMFORMATSHAPE message = {};
    // The record is zeroed and carries this box's flag alone, which marks the single field that
    // StoreValue fills.
    message.record.dwFlags = GetFlag();
    StoreValue(message.record, m_nSelected);
    SendFormatNotify(pBar, FCN_SETSHAPEFORMAT, &message.hdr);
}

void CToolBarPatternCombo::SelectValue(int nValue)
{
    // Both tests are needed: after Fill empties the list, m_nSelected may still be 3 while
    // GetSelectedValue gives -1, and the entry must be selected again.
    if (nValue == m_nSelected && GetSelectedValue() == nValue)
        return;
    int nFound = -1;
    // A value of -1 skips the search, so nFound stays -1 and SetCurSel clears the selection.
    for (int i = 0, n = GetCount(); i < n && nValue != -1; i++)
        if (static_cast<int>(GetItemData(i)) == nValue) {
            nFound = i;
            break;
        }
    if (GetCurSel() != nFound)
        SetCurSel(nFound);
    // A value that the list lacks is remembered as -1, in line with the empty box.
    m_nSelected = nFound < 0 ? -1 : nValue;
}

void CToolBarPatternCombo::SetSampleColor(COLORREF color)
{
    if (color == m_crSample)
        return;
    m_crSample = color;
    // Before the window exists the colour is just stored, for the first drawing to use.
    if (m_hWnd != nullptr)
        Invalidate();
}

void CToolBarPatternCombo::AddValue(int nValue)
{
    // The number travels in the pointer argument. An owner-drawn combo without CBS_HASSTRINGS
    // stores that argument as item data and does not read it as text, so the box must be created
    // without that style.
    const int nIndex = AddString(reinterpret_cast<LPCSTR>(static_cast<INT_PTR>(nValue)));
    if (nIndex >= 0)
        SetItemData(nIndex, static_cast<DWORD_PTR>(nValue));
}

BOOL CToolBarPatternCombo::UpdateFromState(const FORMATSTATE* pState)
{
    if (!CToolBarFormatCombo::UpdateFromState(pState))
        return FALSE;
    int nValue = -1;
    // ReadValue gives two different kinds of empty box: TRUE with -1 leaves it enabled, so the
    // user can set one value for a mixed selection, while FALSE disables it. An unanswered record
    // is not read at all.
    if (pState->shape.record.bAnswered && ReadValue(pState->shape.record, &nValue)) {
        EnableBox(TRUE);
        SelectValue(nValue);
    } else {
        SelectValue(-1);
        EnableBox(FALSE);
    }
    return TRUE;
}

// GetVersion leaves its highest bit clear on the NT family.
BOOL IsNTFamilySystem() { return (::GetVersion() & 0x80000000u) == 0; }

// Fill pattern: "None", "Solid", then the forty hatches.

void CToolBarFillPatternCombo::Fill()
{
    // Emptying the list first lets Fill run again without doubling the entries.
    ResetContent();
    AddValue(FILL_PATTERN_NONE);
    AddValue(FILL_PATTERN_SOLID);
    for (int i = 0; i <= 39; i++)
        AddValue(i);
}

BOOL CToolBarFillPatternCombo::ReadValue(const FORMATSHAPE& shape, int* pValue)
{
    if (!(shape.dwFlags & FSF_FILL_PATTERN))
        return FALSE;
    *pValue = shape.bFillPatternMixed ? -1 : static_cast<int>(shape.nFillPattern);
    return TRUE;
}

void CToolBarFillPatternCombo::DrawSample(CDC* pDC, const RECT& rect, int nValue)
{
    CRect rc(rect);
    rc.DeflateRect(2, 2);
    if (nValue == FILL_PATTERN_NONE || nValue == FILL_PATTERN_SOLID) {
        CFont* pOld = pDC->SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
        pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
        pDC->DrawText(nValue == FILL_PATTERN_NONE ? "None" : "Solid", -1, &rc,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (pOld != nullptr)
            pDC->SelectObject(pOld);
        return;
    }
    if (nValue >= CFillProperties::HatchVerticalGradient && nValue <= CFillProperties::HatchRadialGradient) {
        // The subtraction gives the gradient's number counted from the vertical one as 0.
        PaintFillSample(pDC, rc, RGB(255, 255, 255), RGB(0, 0, 0), nValue - CFillProperties::HatchVerticalGradient);
        return;
    }
    // The bitmap is owned here and freed on return. If none can be loaded, the sample becomes a
    // solid block of the sample colour.
    std::unique_ptr<CBitmap> pBitmap(LoadFillPatternBitmap(pDC, nValue, m_crSample, m_crBack));
    CBrush brush;
    if (pBitmap != nullptr)
        brush.CreatePatternBrush(pBitmap.get());
    else
        brush.CreateSolidBrush(m_crSample);
    pDC->FillRect(&rc, &brush);
}

// Line width: 0 (the one-pixel line) where only it can carry a pattern, then
// 1 to 8 points.

void CToolBarLineWidthCombo::Fill()
{
    ResetContent();
    if (!IsNTFamilySystem())
        AddValue(0);
    for (int i = 1; i <= 8; i++)
        AddValue(i);
}

BOOL CToolBarLineWidthCombo::ReadValue(const FORMATSHAPE& shape, int* pValue)
{
    // The colour is taken before the width flag is tested, so the samples follow the line colour
    // even when the box ends up disabled. A colour of -1 is shown as the button shadow colour.
    if (shape.dwFlags & FSF_LINE_COLOR)
        SetSampleColor(shape.crLine == static_cast<COLORREF>(-1) ? ::GetSysColor(COLOR_BTNSHADOW) : shape.crLine);
    if (!(shape.dwFlags & FSF_LINE_WIDTH))
        return FALSE;
    *pValue = shape.bLineWidthMixed ? -1 : static_cast<int>(shape.nLineWidth);
    return TRUE;
}

void CToolBarLineWidthCombo::DrawSample(CDC* pDC, const RECT& rect, int nValue)
{
    CRect rc(rect);
    rc.DeflateRect(2, 0);
    const int yMid = (rc.top + rc.bottom) / 2;
    if (nValue <= 0) {
        pDC->FillSolidRect(rc.left, yMid, rc.Width(), 1, m_crSample);
        return;
    }
    // Points become pixels, rounded: at 96 dots per inch 3 points give 4 pixels and 8 points give
    // 11. The result is then cut to the entry's height.
    int h = std::max(1, ::MulDiv(nValue, pDC->GetDeviceCaps(LOGPIXELSY), 72));
    h = std::min<int>(h, rc.Height());
    pDC->FillSolidRect(rc.left, yMid - h / 2, rc.Width(), h, m_crSample);
}

// Line pattern: the five pen styles.

void CToolBarLinePatternCombo::Fill()
{
    ResetContent();
    // The loop relies on the pen styles being consecutive numbers, 0 to 4.
    for (int i = PS_SOLID; i <= PS_DASHDOTDOT; i++)
        AddValue(i);
}

BOOL CToolBarLinePatternCombo::ReadValue(const FORMATSHAPE& shape, int* pValue)
{
    if (shape.dwFlags & FSF_LINE_COLOR)
        SetSampleColor(shape.crLine == static_cast<COLORREF>(-1) ? ::GetSysColor(COLOR_BTNSHADOW) : shape.crLine);
    // Before the NT family, pens drew patterns only one pixel wide.
    if (!(shape.dwFlags & FSF_LINE_PATTERN) || (!IsNTFamilySystem() && shape.nLineWidth != 0))
        return FALSE;
    *pValue = shape.bLinePatternMixed ? -1 : static_cast<int>(shape.nLinePattern);
    return TRUE;
}

void CToolBarLinePatternCombo::DrawSample(CDC* pDC, const RECT& rect, int nValue)
{
    CRect rc(rect);
    rc.DeflateRect(2, 0);
    const int yMid = (rc.top + rc.bottom) / 2;
    // The pen stays one pixel wide because a wider pen of this kind would draw the dashes as a
    // solid line. Two rows are drawn instead to make the sample thicker.
    CPen pen(nValue, 1, m_crSample);
    CPen* pOld = pDC->SelectObject(&pen);
    for (int y = yMid - 1; y <= yMid; y++) {
        pDC->MoveTo(rc.left, y);
        pDC->LineTo(rc.right, y);
    }
    // The old pen must be selected again before the local one is destroyed, since GDI does not
    // delete a selected pen.
    pDC->SelectObject(pOld);
}

// Line ends: the forty styles, each drawn at the right end of a short line.

void CToolBarLineEndCombo::Fill()
{
    ResetContent();
    for (int i = 0; i <= 39; i++)
        AddValue(i);
}

BOOL CToolBarLineEndCombo::ReadValue(const FORMATSHAPE& shape, int* pValue)
{
    if (!(shape.dwFlags & m_dwEndFlag))
        return FALSE;
    // One class serves both ends; the flag given to the constructor decides which pair of fields
    // is read, and StoreValue writes by the same test.
    if (m_dwEndFlag == FSF_BEGIN_END)
        *pValue = shape.bBeginEndMixed ? -1 : static_cast<int>(shape.nBeginEnd);
    else
        *pValue = shape.bEndEndMixed ? -1 : static_cast<int>(shape.nEndEnd);
    return TRUE;
}

void CToolBarLineEndCombo::StoreValue(FORMATSHAPE& shape, int nValue)
{
    if (m_dwEndFlag == FSF_BEGIN_END)
        shape.nBeginEnd = nValue;
    else
        shape.nEndEnd = nValue;
}

void CToolBarLineEndCombo::DrawSample(CDC* pDC, const RECT& rect, int nValue)
{
    // The sample is 20 by 15 pixels at the item's left edge: a line from the
    // left to the end, which points left for a begin end and right for an
    // end end.
    const int yMid = (rect.top + rect.bottom) / 2;
    const BOOL bBegin = m_dwEndFlag == FSF_BEGIN_END;
    // With the entry's left edge at 0, a begin end is drawn from 20 to 4 and an end end from 2 to
    // 18, 16 pixels either way.
    const int xFar = bBegin ? rect.left + 20 : rect.left + 2;
    const int xEnd = bBegin ? rect.left + 4 : rect.left + 18;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(RGB(0, 0, 0));
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    pDC->MoveTo(xFar, yMid);
    pDC->LineTo(xEnd, yMid);
    std::unique_ptr<CLineEnd> pEnd;
    try {
        pEnd.reset(CreateLineEnd(nValue));
    } catch (...) {
        // A style that cannot be created leaves the plain line as its sample instead of breaking
        // off the painting.
        pEnd.reset();
    }
    if (pEnd != nullptr) {
        // The end's shapes are made for a pen of one point; the sample draws
        // them at a third of their size so that they fit the entry.
        const int nSave = pDC->SaveDC();
        // The mapping mode is set first because the extents have no effect in the fixed modes.
        pDC->SetMapMode(MM_ANISOTROPIC);
        pDC->SetWindowExt(CSize(3, 3));
        pDC->SetViewportExt(CSize(1, 1));
        pDC->SetViewportOrg(CPoint(xEnd, yMid));
        // The origin now lies on the line's end. At three units to a pixel, 48 units are the 16
        // pixels of the line drawn above, and the sign puts the segment's start on the line's
        // side.
        pEnd->SetSegment(bBegin ? 48 : -48, 0, 0, 0);
        pEnd->Draw(pDC);
        // Restoring drops the scaled mapping, so entries drawn later on this device context are
        // measured in pixels again.
        pDC->RestoreDC(nSave);
    }
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}
