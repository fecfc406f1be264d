/*
 * Paints the closed face of a combo box and ties its edit field and list to its hot state. The
 * parts are subclassed when they become known: at StartHoverTracking, on the WM_CREATE parent
 * notification, or when the list first asks for its colours. Focus and mouse events of the edit
 * field are passed on to the box, whose SetHot repaints it. MeasureFont supplies the heights used
 * for the selection field and the items, so it runs again after each WM_SETFONT.
 */
#include "toolbars/FlatComboBox.h"

#include "framework/Brush.h"
#include "framework/DC.h"
#include "framework/Font.h"
#include "framework/Pen.h"
#include "framework/Rect.h"
#include "framework/WindowDC.h"

BEGIN_MESSAGE_MAP(CFlatComboBox, CFlatCtrl<CComboBox>)
ON_WM_PAINT()
ON_MESSAGE(WM_SETFONT, &CFlatComboBox::OnSetFont)
ON_MESSAGE(WM_CTLCOLORLISTBOX, &CFlatComboBox::OnCtlColorListBox)
ON_MESSAGE(WM_PARENTNOTIFY, &CFlatComboBox::OnParentNotifyMsg)
END_MESSAGE_MAP()

void CFlatComboEdit::OnFocusChange(HWND hWndGaining, HWND hWndLosing)
{
    const BOOL bGaining = hWndGaining == m_hWnd;
    // Focus moving between the box and its own edit field is no entry; both OnFocusChange methods
    // leave out that case.
    if (bGaining && m_pCombo != nullptr && hWndLosing != m_pCombo->m_hWnd)
        m_pCombo->OnFocusEntered(hWndLosing);
    // When the two differ, !m_bHot equals bGaining, so the box is asked to turn hot on gaining the
    // focus and flat on losing it.
    if (m_pCombo != nullptr && bGaining != m_bHot)
        m_pCombo->SetHot(!m_bHot);
    CFlatEdit::OnFocusChange(hWndGaining, hWndLosing);
}

void CFlatComboBox::OnFocusChange(HWND hWndGaining, HWND hWndLosing)
{
    if (hWndGaining == m_hWnd && hWndLosing != m_edit.m_hWnd)
        OnFocusEntered(hWndLosing);
    CFlatCtrl<CComboBox>::OnFocusChange(hWndGaining, hWndLosing);
}

void CFlatComboEdit::OnMouseHere()
{
    if (m_pCombo != nullptr)
        m_pCombo->OnMouseHere();
    else
        CFlatEdit::OnMouseHere();
}

BOOL CFlatComboBox::IsOwnerDrawn() const
{
    return (GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

void CFlatComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // Relies on MeasureFont having run; until then m_nSampleHeight is 0 and the answer is 1.
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(m_nSampleHeight + 1);
}

void CFlatComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    int nItem = static_cast<int>(lpDIS->itemID);
    // An itemID of -1 falls back to the current selection. If that is -1 too, the text stays empty
    // and only the background is painted.
    if (nItem == -1)
        nItem = GetCurSel();
    CString text;
    // Without CBS_HASSTRINGS an owner-drawn box stores item data instead of strings, so there is
    // no text to fetch.
    if (nItem >= 0 && (!IsOwnerDrawn() || (GetStyle() & CBS_HASSTRINGS) != 0))
        GetLBText(nItem, text);
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rc(lpDIS->rcItem);
    const BOOL bEnabled = IsWindowEnabled();
    const BOOL bSelected = (lpDIS->itemState & (ODS_SELECTED | ODS_FOCUS)) != 0;
    pDC->FillSolidRect(&rc, ::GetSysColor(!bEnabled ? COLOR_BTNFACE : bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (text.IsEmpty())
        return;
    if (lpDIS->itemState & ODS_FOCUS)
        pDC->DrawFocusRect(&rc);
    CFont* pOldFont = pDC->SelectObject(GetFont());
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF crOld = pDC->SetTextColor(
        ::GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : bEnabled ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW));
    CRect rcText(rc);
    rcText.DeflateRect(1, 1);
    pDC->DrawText(text, text.GetLength(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    pDC->SetTextColor(crOld);
    pDC->SetBkMode(nOldMode);
    if (pOldFont != nullptr)
        pDC->SelectObject(pOldFont);
}

// Orders items by text without regard to case, so "Arial" and "ARIAL" give 0. A negative index
// leaves its string empty, which sorts before any other text.
int CFlatComboBox::CompareItem(LPCOMPAREITEMSTRUCT lpCIS)
{
    CString a, b;
    if (static_cast<int>(lpCIS->itemID1) >= 0)
        GetLBText(static_cast<int>(lpCIS->itemID1), a);
    if (static_cast<int>(lpCIS->itemID2) >= 0)
        GetLBText(static_cast<int>(lpCIS->itemID2), b);
    return lstrcmpiA(a, b);
}

void CFlatComboBox::MeasureFont()
{
    CClientDC dc(this);
    CFont* pFont = GetFont();
    // With no font set, the DC's default font is measured instead.
    CFont* pOld = pFont != nullptr ? dc.SelectObject(pFont) : nullptr;
    TEXTMETRICA tm = {};
    dc.GetTextMetrics(&tm);
    m_nTextHeight = tm.tmHeight;
    SIZE size = {};
    ::GetTextExtentPoint32A(dc.m_hDC, "ygaQ!|", 6, &size);
    m_nSampleHeight = size.cy;
    if (pOld != nullptr)
        dc.SelectObject(pOld);
}

BOOL CFlatComboBox::AttachEdit(HWND hEdit)
{
    // An edit field already attached, or none at all, counts as success, so a drop-down list box
    // passes too. Only a failed subclassing gives FALSE.
    if (m_edit.m_hWnd != nullptr || hEdit == nullptr)
        return TRUE;
    // Set before subclassing, so that the field can reach the box from its first message on.
    m_edit.SetOwnerCombo(this);
    if (!m_edit.SubclassWindow(hEdit))
        return FALSE;
    CString tip;
    if (GetTipText(tip) && !tip.IsEmpty())
        m_edit.ApplyTipText(tip);
    return TRUE;
}

BOOL CFlatComboBox::AttachList(HWND hList)
{
    // Several handlers may offer the same list; only the first handle is subclassed.
    if (m_list.m_hWnd != nullptr || hList == nullptr)
        return TRUE;
    if (!m_list.SubclassWindow(hList))
        return FALSE;
    CString tip;
    if (GetTipText(tip) && !tip.IsEmpty())
        m_list.ApplyTipText(tip);
    return TRUE;
}

BOOL CFlatComboBox::StartHoverTracking()
{
    if (!CFlatCtrl<CComboBox>::StartHoverTracking())
        return FALSE;
    // Must precede SetItemHeight, which uses the measured height: a 13-pixel font gives a
    // selection field of 14.
    MeasureFont();
    if (IsOwnerDrawn())
        SetItemHeight(-1, static_cast<UINT>(m_nTextHeight + 1));
    if (!AttachEdit(::GetDlgItem(m_hWnd, kEditId)))
        return FALSE;
    // Only a CBS_SIMPLE box has its list as a child window. For the drop-down kinds GetDlgItem
    // finds none, AttachList returns TRUE, and OnCtlColorListBox attaches the list later.
    if (!IsOwnerDrawn() && !AttachList(::GetDlgItem(m_hWnd, kListId)))
        return FALSE;
    return TRUE;
}

void CFlatComboBox::SetHot(BOOL bHot)
{
    // The box stays hot while its edit field has the focus, even when the mouse leaves.
    if (!bHot && m_edit.m_hWnd != nullptr && ::GetFocus() == m_edit.m_hWnd)
        return;
    CFlatCtrl<CComboBox>::SetHot(bHot);
    // With the list open the repaint is left out; the close-up handler in OnChildNotify does it.
    if (!GetDroppedState())
        RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

BOOL CFlatComboBox::SetTipText(LPCSTR lpszText)
{
    // Each part is updated on its own, but the result is TRUE only when both are attached and both
    // took the text.
    BOOL bEdit = m_edit.m_hWnd != nullptr && m_edit.ApplyTipText(lpszText);
    BOOL bList = m_list.m_hWnd != nullptr && m_list.ApplyTipText(lpszText);
    return bEdit && bList;
}

LRESULT CFlatComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCPAINT)
        return CComboBox::WindowProc(message, wParam, lParam);
    return CFlatCtrl<CComboBox>::WindowProc(message, wParam, lParam);
}

BOOL CFlatComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_CLOSEUP) {
        // The box turns flat again at once when the mouse is elsewhere; the
        // dialog does not see the close-up.
        UpdateHover(TRUE);
        // Repainted in any case, since SetHot skips its repaint while the list still counts as
        // dropped.
        RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
        *pResult = 0;
        return TRUE;
    }
    return CFlatCtrl<CComboBox>::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CFlatComboBox::OnSetFont(WPARAM, LPARAM)
{
    // The system must store the new font first, because MeasureFont reads it back through GetFont.
    LRESULT lResult = Default();
    MeasureFont();
    if (GetItemHeight(-1) != m_nTextHeight + 1)
        SetItemHeight(-1, static_cast<UINT>(m_nTextHeight + 1));
    return lResult;
}

LRESULT CFlatComboBox::OnCtlColorListBox(WPARAM, LPARAM lParam)
{
    LRESULT lResult = Default();
    HWND hList = reinterpret_cast<HWND>(lParam);
    // The list of a drop-down box is first seen here, when it asks for its colours. Its frame is
    // then invalidated, so that it is drawn again through the flat list class.
    if (!IsOwnerDrawn() && m_list.m_hWnd == nullptr && hList != nullptr && hList != m_hWnd) {
        AttachList(hList);
        m_list.RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    }
    return lResult;
}

LRESULT CFlatComboBox::OnParentNotifyMsg(WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = Default();
    // For WM_CREATE the high word of wParam is the child's id and lParam its window handle.
    if (LOWORD(wParam) == WM_CREATE) {
        if (HIWORD(wParam) == kListId)
            AttachList(reinterpret_cast<HWND>(lParam));
        else if (HIWORD(wParam) == kEditId)
            AttachEdit(reinterpret_cast<HWND>(lParam));
    }
    return lResult;
}

void CFlatComboBox::OnPaint()
{
    // Without the flat look the system paints everything; otherwise it paints nothing, and
    // PaintFace must draw the whole face.
    if (!m_bFlat || !FlatLookAllowed()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    PaintFace(dc);
}

void CFlatComboBox::PaintFace(CDC& dc)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // The low two bits hold the kind: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and CBS_DROPDOWNLIST 3.
    const DWORD dwKind = GetStyle() & 3;
    const BOOL bSimple = dwKind == CBS_SIMPLE;
    const BOOL bEnabled = IsWindowEnabled();
    const BOOL bDropped = GetDroppedState();
    const BOOL bHot = m_bHot;

    CRect rcButton;
    if (!bSimple) {
        const int cx = ::GetSystemMetrics(SM_CXVSCROLL);
        // With a client area of 120 by 21 and a scroll bar width of 17, the button spans x 101 to
        // 118 and y 2 to 19, and the text area ends at x 101.
        rcButton.SetRect(rcClient.right - 2 - cx, rcClient.top + 2, rcClient.right - 2, rcClient.bottom - 2);
    }
    CRect rcText(rcClient);
    rcText.DeflateRect(2, 2);
    if (!bSimple)
        rcText.right = rcButton.left;
    const COLORREF crText = ::GetSysColor(bEnabled ? COLOR_WINDOW : COLOR_BTNFACE);
    dc.FillSolidRect(&rcText, crText);

    if (dwKind == CBS_DROPDOWNLIST) {
        // A drop-down list box has no edit field to show its selection, so a draw request is
        // filled in by hand and given to DrawItem, which also paints the open list's items when
        // the box is owner-drawn.
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
        dis.itemID = static_cast<UINT>(GetCurSel());
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hwndItem = m_hWnd;
        dis.hDC = dc.m_hDC;
        dis.rcItem = CRect(3, 3, rcButton.left - 1, rcClient.bottom - 3);
        if (::GetFocus() == m_hWnd && !bDropped)
            dis.itemState |= ODS_FOCUS | ODS_SELECTED;
        if (!bEnabled)
            dis.itemState |= ODS_DISABLED;
        // With no selection there is no item whose data could be asked for.
        if (dis.itemID != static_cast<UINT>(-1))
            dis.itemData = GetItemData(static_cast<int>(dis.itemID));
        DrawItem(&dis);
    }

    // Outside the text area.
    {
        const int nSaved = dc.SaveDC();
        // Keeps the text just drawn, since the fills below cover the whole client area.
        dc.ExcludeClipRect(&rcText);
        if (bHot && bEnabled) {
            dc.Draw3dRect(&rcClient, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
            CRect ring(rcClient);
            ring.DeflateRect(1, 1);
            dc.Draw3dRect(&ring, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNFACE));
        } else {
            dc.FillSolidRect(&rcClient, ::GetSysColor(bSimple ? COLOR_WINDOW : COLOR_BTNFACE));
            dc.FillSolidRect(rcText.left - 2, rcText.top, 2, rcText.Height(), crText);
        }
        if (!bEnabled) {
            CRect frame(rcText);
            frame.InflateRect(1, 1);
            dc.Draw3dRect(&frame, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        }
        dc.RestoreDC(nSaved);
    }
    if (bSimple)
        return;

    // The drop button and its arrow.
    dc.FillSolidRect(&rcButton, ::GetSysColor(COLOR_BTNFACE));
    if (bEnabled && !bHot && !bDropped) {
        dc.Draw3dRect(&rcButton, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    } else if (bEnabled && bHot && !bDropped) {
        dc.Draw3dRect(&rcButton, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    } else if (bEnabled && bDropped) {
        // An open box shows a pressed button: shadow on the top and left edges only.
        dc.FillSolidRect(rcButton.left, rcButton.top, rcButton.Width(), 1, ::GetSysColor(COLOR_BTNSHADOW));
        dc.FillSolidRect(rcButton.left, rcButton.top, 1, rcButton.Height(), ::GetSysColor(COLOR_BTNSHADOW));
    }
    int nWidth = rcButton.Width() / 3;
    // An even width puts the arrow's tip exactly in the middle. A button 17 wide and high gives 17
    // / 3 = 5, made 4, and a height of 2; at left 101 and top 2 the arrow starts at (107, 9) and
    // its tip is at (109, 11).
    nWidth &= ~1;
    const int nHeight = nWidth / 2;
    int x = rcButton.left + (rcButton.Width() - nWidth) / 2;
    int y = rcButton.top + (rcButton.Height() - nHeight) / 2;
    if (bDropped) {
        ++x;
        ++y;
    }
    const POINT arrow[3] = {{x, y}, {x + nWidth, y}, {x + nWidth / 2, y + nHeight}};
    CPen* pOldPen = dc.SelectObject(FlatPen(COLOR_3DDKSHADOW));
    CBrush brush(::GetSysColor(COLOR_3DDKSHADOW));
    CBrush* pOldBrush = dc.SelectObject(&brush);
    dc.Polygon(arrow, 3);
    // The local brush must leave the DC before it is destroyed, as GDI does not delete a selected
    // object.
    dc.SelectObject(pOldBrush);
    dc.SelectObject(pOldPen);
}
