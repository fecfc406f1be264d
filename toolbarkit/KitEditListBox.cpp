/*
 * Puts an editable list into a dialog in place of a placeholder control: one box window with a
 * caption, a row of buttons and a one-column list view as its children. ReplacePlaceholder makes
 * the box and has to come before SetStandardButtons, which creates the buttons inside it. Clicks
 * arrive in OnCommand and the list's messages in OnNotify; from there the user's changes run
 * through the hooks (OnAfterAddItem and the like) and NotifyChanged, which tells the dialog.
 * m_nNewItem carries the index of a fresh item from OnNewItem to OnEndEdit, which decides whether
 * it stays.
 */
#include "toolbarkit/KitEditListBox.h"

#include <commctrl.h>

#include <algorithm>

#include "framework/ListCtrl.h"
#include "framework/WindowDC.h"

namespace {

const int kCaptionHeight = 18;
const int kButtonWidth = 44;
const int kButtonGap = 2;
// Child ids inside the box.
const UINT kListId = 100;
// Button i gets the id 101 + i, and OnCommand subtracts the same base to find i again.
const UINT kFirstButtonId = 101;

// The width of the button's caption in its font.
int ButtonTextWidth(CWnd* pBox, HWND hButton)
{
    // A caption of more than 127 characters is measured only up to there.
    char szText[128] = "";
    const int nLength = ::GetWindowTextA(hButton, szText, sizeof szText);
    CClientDC dc(pBox);
    // A fresh device context has the system font, so the button's own font must be selected for
    // the width to be right. The old one goes back before the context is released.
    HGDIOBJ hOld = dc.SelectObject(reinterpret_cast<HGDIOBJ>(::SendMessageA(hButton, WM_GETFONT, 0, 0)));
    const CSize size = dc.GetTextExtent(szText, nLength);
    dc.SelectObject(hOld);
    return size.cx;
}

} // namespace

CKitEditListBox::CKitEditListBox() = default;

CKitEditListBox::~CKitEditListBox()
{
    // The window goes here, while m_pList still exists: members are destroyed after this body, so
    // the list's window ends before its object does.
    if (m_hWnd)
        DestroyWindow();
}

// A null result makes ReplacePlaceholder return FALSE.
std::unique_ptr<CListCtrl> CKitEditListBox::NewListCtrl() { return std::make_unique<CListCtrl>(); }

BOOL CKitEditListBox::ReplacePlaceholder(CWnd* pDialog, UINT nID)
{
    HWND hPlaceholder = ::GetDlgItem(pDialog->m_hWnd, static_cast<int>(nID));
    // A box that has its window already refuses a second placeholder.
    if (!hPlaceholder || m_hWnd)
        return FALSE;
    // The rectangle comes in screen coordinates, but a child window is placed in its parent's
    // client coordinates, so both corners are mapped.
    RECT rect;
    ::GetWindowRect(hPlaceholder, &rect);
    ::MapWindowPoints(nullptr, pDialog->m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    char szCaption[256] = "";
    ::GetWindowTextA(hPlaceholder, szCaption, sizeof szCaption);
    // New child windows start with the system font; the dialog's font is handed to each of them by
    // hand.
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(pDialog->m_hWnd, WM_GETFONT, 0, 0));
    LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
    if (!CreateEx(WS_EX_CONTROLPARENT, lpszClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP,
                  rect, pDialog, nID))
        return FALSE;
    // The box stands where the placeholder stood in the tab order.
    ::SetWindowPos(m_hWnd, hPlaceholder, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::DestroyWindow(hPlaceholder);
    m_hWndCaption = ::CreateWindowExA(0, "Static", szCaption, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, 0, 0,
                                      0, 0, m_hWnd, nullptr, nullptr, nullptr);
    // The list is a window object of its own (its kind may give it its own
    // look); its notifications, the in-place edit's among them, come here.
    m_pList = NewListCtrl();
    // The list starts with no size, as the caption does; Layout places both once they exist.
    const RECT empty = {};
    if (m_pList == nullptr ||
        !m_pList->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL |
                             LVS_SHOWSELALWAYS | LVS_EDITLABELS,
                         empty, this, kListId)) {
        m_pList.reset();
        return FALSE;
    }
    ::SetWindowLongA(m_pList->m_hWnd, GWL_EXSTYLE, ::GetWindowLongA(m_pList->m_hWnd, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    ::SetWindowPos(m_pList->m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    m_pList->SetExtendedStyle(m_pList->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Report view shows items only when there is a column. The width of 100 is provisional, since
    // Layout fits it to the list.
    m_pList->InsertColumn(0, "", LVCFMT_LEFT, 100);
    for (HWND hChild : {m_hWndCaption, m_pList->m_hWnd})
        ::SendMessageA(hChild, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    Layout();
    return TRUE;
}

void CKitEditListBox::SetStandardButtons(LPCSTR const (&captions)[ButtonCount])
{
    // The box must have its window by now: its parent supplies the font and the buttons become its
    // children.
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(::GetParent(m_hWnd), WM_GETFONT, 0, 0));
    for (int i = 0; i < ButtonCount; ++i) {
        // A button that exists is kept with its caption, so a second call fills gaps only.
        if (m_hWndButtons[i])
            continue;
        m_hWndButtons[i] = ::CreateWindowExA(
            0, "Button", captions[i], WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, m_hWnd,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kFirstButtonId + i)), nullptr, nullptr);
        ::SendMessageA(m_hWndButtons[i], WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    }
    Layout();
}

void CKitEditListBox::Layout()
{
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // Buttons are placed from the right edge leftwards, the last index first, and the caption gets
    // what remains. With a client width of 200, a 30-wide text gives max(44, 40) = 44, so x is
    // 156, then 154 after the gap; a 50-wide text gives 60, so x is 94, then 92. The caption is
    // then 92 wide.
    int x = client.right;
    for (int i = ButtonCount - 1; i >= 0; --i) {
        if (!m_hWndButtons[i])
            continue;
        // A caption longer than the usual button widens it.
        const int cx = std::max(kButtonWidth, ButtonTextWidth(this, m_hWndButtons[i]) + 10);
        x -= cx;
        ::MoveWindow(m_hWndButtons[i], x, 0, cx, kCaptionHeight - 2, TRUE);
        x -= kButtonGap;
    }
    ::MoveWindow(m_hWndCaption, 0, 0, x > 0 ? x : 0, kCaptionHeight - 2, TRUE);
    if (m_pList == nullptr)
        return;
    ::MoveWindow(m_pList->m_hWnd, 0, kCaptionHeight, client.right, client.bottom - kCaptionHeight, TRUE);
    // Measured after the move, so that the column fits inside the list's border and beside a
    // vertical scroll bar if there is one.
    RECT listClient;
    ::GetClientRect(m_pList->m_hWnd, &listClient);
    m_pList->SetColumnWidth(0, listClient.right);
}

// Appends the item and gives its index, or -1 on failure. Neither the hooks nor NotifyChanged run,
// so a dialog can fill the list without hearing of its own items.
int CKitEditListBox::AddItem(LPCSTR lpszText, DWORD_PTR dwData)
{
    if (m_pList == nullptr)
        return -1;
    return m_pList->InsertItem(LVIF_TEXT | LVIF_PARAM, GetCount(), lpszText ? lpszText : "", 0, 0, 0,
                               static_cast<LPARAM>(dwData));
}

// Later items move down by one index, so indexes kept from before are stale.
BOOL CKitEditListBox::RemoveItem(int nIndex)
{
    return m_pList != nullptr && m_pList->DeleteItem(nIndex);
}

int CKitEditListBox::GetCount() const { return m_pList != nullptr ? m_pList->GetItemCount() : 0; }

CString CKitEditListBox::GetItemText(int nIndex) const
{
    return m_pList != nullptr ? m_pList->GetItemText(nIndex, 0) : CString();
}

void CKitEditListBox::SetItemText(int nIndex, LPCSTR lpszText)
{
    if (m_pList != nullptr)
        m_pList->SetItemText(nIndex, 0, lpszText);
}

DWORD_PTR CKitEditListBox::GetItemData(int nIndex) const
{
    return m_pList != nullptr ? m_pList->GetItemData(nIndex) : 0;
}

void CKitEditListBox::SetItemData(int nIndex, DWORD_PTR dwData)
{
    if (m_pList != nullptr)
        m_pList->SetItemData(nIndex, dwData);
}

HWND CKitEditListBox::GetListWindow() const { return m_pList != nullptr ? m_pList->m_hWnd : nullptr; }

// Null as long as no label is being edited.
HWND CKitEditListBox::GetEditWindow() const
{
    return m_pList != nullptr && m_pList->m_hWnd != nullptr
               ? reinterpret_cast<HWND>(::SendMessageA(m_pList->m_hWnd, LVM_GETEDITCONTROL, 0, 0))
               : nullptr;
}

int CKitEditListBox::GetSelItem() const { return m_pList != nullptr ? m_pList->GetNextItem(-1, LVNI_SELECTED) : -1; }

void CKitEditListBox::SelectItem(int nIndex)
{
    if (m_pList == nullptr)
        return;
    if (nIndex < 0) {
        // Index -1 addresses all items at once, which clears the selection wherever it is.
        m_pList->SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        return;
    }
    m_pList->SetItemState(nIndex, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_pList->EnsureVisible(nIndex, FALSE);
}

// The box poses as a list view: the parent gets LVN_ITEMCHANGED under the box's own window and id.
// The flag is LVIF_TEXT for deletions and moves too, so a handler should reread the items rather
// than infer what happened.
void CKitEditListBox::NotifyChanged(int nItem)
{
    NMLISTVIEW change = {};
    change.hdr.hwndFrom = m_hWnd;
    change.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    change.hdr.code = LVN_ITEMCHANGED;
    change.iItem = nItem;
    change.uChanged = LVIF_TEXT;
    ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, change.hdr.idFrom, reinterpret_cast<LPARAM>(&change));
}

// TRUE means that the edit opened, not that the text changed; the outcome comes later through
// OnEndEdit.
BOOL CKitEditListBox::EditItem(int nIndex)
{
    if (m_pList == nullptr || nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    SelectItem(nIndex);
    // The edit opens in the list, which must have the focus for it to take
    // it: the edit ends when the focus leaves it.
    m_pList->SetFocus();
    return ::SendMessageA(m_pList->m_hWnd, LVM_EDITLABELA, static_cast<WPARAM>(nIndex), 0) != 0;
}

void CKitEditListBox::OnNewItem()
{
    const int nItem = AddItem("");
    if (nItem < 0)
        return;
    // Set before the edit opens, so that OnEndEdit can tell this item from a renamed one.
    m_nNewItem = nItem;
    if (!EditItem(nItem)) {
        m_nNewItem = -1;
        // With no edit there would be no OnEndEdit to drop the empty item, so it is dropped here.
        RemoveItem(nItem);
    }
}

void CKitEditListBox::OnDeleteItem()
{
    const int nItem = GetSelItem();
    // OnBeforeRemoveItem can refuse the deletion by returning FALSE.
    if (nItem < 0 || !OnBeforeRemoveItem(nItem))
        return;
    RemoveItem(nItem);
    // No item stays selected: what showed the deleted one shows nothing.
    OnSelectionChanged();
    // The index is the one the item had: after deleting item 2 of items 0 to 2, the parent hears 2
    // while the count is 2.
    NotifyChanged(nItem);
}

void CKitEditListBox::MoveItem(int nDelta)
{
    const int nItem = GetSelItem();
    const int nOther = nItem + nDelta;
    // nItem needs its own test: with nothing selected it is -1, and moving down would give nOther
    // = 0, a valid index.
    if (nItem < 0 || nOther < 0 || nOther >= GetCount())
        return;
    // The rows stay where they are and swap text and data. All four values are read before the
    // first is overwritten.
    const CString strItem = GetItemText(nItem), strOther = GetItemText(nOther);
    const DWORD_PTR dwItem = GetItemData(nItem), dwOther = GetItemData(nOther);
    SetItemText(nItem, strOther);
    SetItemData(nItem, dwOther);
    SetItemText(nOther, strItem);
    SetItemData(nOther, dwItem);
    // Selecting the row makes the list report a selection change, so the swap must be complete by
    // then for OnSelectionChanged to read the right data.
    SelectItem(nOther);
    if (nDelta < 0)
        OnAfterMoveItemUp(nOther);
    else
        OnAfterMoveItemDown(nOther);
    NotifyChanged(nOther);
}

void CKitEditListBox::OnEndEdit(int nItem, LPCSTR lpszText)
{
    // m_nNewItem is -1 when no new item is pending, which matches no row. It is cleared before the
    // hooks run, so that an edit begun from one is not taken for a new item.
    const BOOL bNew = nItem == m_nNewItem;
    m_nNewItem = -1;
    // A null text means the edit was cancelled. A rename that is cancelled or left empty keeps the
    // old text and reports nothing.
    if (lpszText != nullptr && lpszText[0] != '\0') {
        SetItemText(nItem, lpszText);
        if (bNew)
            OnAfterAddItem(nItem);
        else
            OnAfterRenameItem(nItem);
        NotifyChanged(nItem);
    } else if (bNew) {
        // A new item left empty is no item.
        RemoveItem(nItem);
        OnSelectionChanged();
    }
}

BOOL CKitEditListBox::PreTranslateMessage(MSG* pMsg)
{
    // Without this the dialog would take Enter as its default button and Esc as Cancel, and could
    // close in the middle of an edit.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        HWND hEdit = GetEditWindow();
        if (hEdit != nullptr && pMsg->hwnd == hEdit) {
            // The edit keeps or drops its text on the key itself; no
            // character follows.
            ::DispatchMessageA(pMsg);
            return TRUE;
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CKitEditListBox::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // BN_CLICKED is 0, and so is the high word of a menu command; a non-zero lParam shows that a
    // control sent it.
    if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
        // Subtracted as signed numbers, so an id below 101 turns negative and falls to the default
        // case.
        switch (static_cast<int>(LOWORD(wParam)) - static_cast<int>(kFirstButtonId)) {
        case ButtonNew:
            OnNewItem();
            return TRUE;
        case ButtonDelete:
            OnDeleteItem();
            return TRUE;
        case ButtonUp:
            MoveItem(-1);
            return TRUE;
        case ButtonDown:
            MoveItem(1);
            return TRUE;
        default:
            break;
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CKitEditListBox::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    // Notifications from other windows go to the base class.
    if (pHeader == nullptr || m_pList == nullptr || pHeader->hwndFrom != m_pList->m_hWnd)
        return CWnd::OnNotify(wParam, lParam, pResult);
    switch (pHeader->code) {
    case LVN_ENDLABELEDITA: {
        const NMLVDISPINFOA* pInfo = reinterpret_cast<const NMLVDISPINFOA*>(lParam);
        OnEndEdit(pInfo->item.iItem, pInfo->item.pszText);
        // The box has set the text itself (or dropped the item).
        *pResult = 0;
        return TRUE;
    }
    case LVN_ITEMCHANGED: {
        const NMLISTVIEW* pChange = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // The exclusive or keeps the bits that changed. Going from focused (1) to focused and
        // selected (3) leaves 2, LVIS_SELECTED, and counts; gaining the focus alone (0 to 1) does
        // not. Moving the selection changes two rows, so OnSelectionChanged can run twice.
        if ((pChange->uChanged & LVIF_STATE) && ((pChange->uOldState ^ pChange->uNewState) & LVIS_SELECTED))
            OnSelectionChanged();
        *pResult = 0;
        return TRUE;
    }
    case NM_DBLCLK: {
        const NMITEMACTIVATE* pActivate = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
        // A double click on the empty area below the items gives -1.
        if (pActivate->iItem >= 0)
            EditItem(pActivate->iItem);
        *pResult = 0;
        return TRUE;
    }
    default:
        break;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}
