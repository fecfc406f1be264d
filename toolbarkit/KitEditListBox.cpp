#include "toolbarkit/KitEditListBox.h"

#include <commctrl.h>

#include <vector>

namespace {

const int kCaptionHeight = 18;
const int kButtonWidth = 44;
const int kButtonGap = 2;
// Child ids inside the box.
const UINT kListId = 100;
const UINT kFirstButtonId = 101;

} // namespace

CKitEditListBox::~CKitEditListBox()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CKitEditListBox::ReplacePlaceholder(CWnd* pDialog, UINT nID)
{
    HWND hPlaceholder = ::GetDlgItem(pDialog->m_hWnd, static_cast<int>(nID));
    if (!hPlaceholder || m_hWnd)
        return FALSE;
    RECT rect;
    ::GetWindowRect(hPlaceholder, &rect);
    ::MapWindowPoints(nullptr, pDialog->m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    char szCaption[256] = "";
    ::GetWindowTextA(hPlaceholder, szCaption, sizeof szCaption);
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
    m_hWndList = ::CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                                   WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER |
                                       LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_EDITLABELS,
                                   0, 0, 0, 0, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kListId)),
                                   nullptr, nullptr);
    ::SendMessageA(m_hWndList, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    LVCOLUMNA column = {};
    column.mask = LVCF_WIDTH;
    column.cx = 100;
    ::SendMessageA(m_hWndList, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    for (HWND hChild : {m_hWndCaption, m_hWndList})
        ::SendMessageA(hChild, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    Layout();
    return TRUE;
}

void CKitEditListBox::SetStandardButtons(LPCSTR const (&captions)[ButtonCount])
{
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(::GetParent(m_hWnd), WM_GETFONT, 0, 0));
    for (int i = 0; i < ButtonCount; ++i) {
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
    int x = client.right;
    for (int i = ButtonCount - 1; i >= 0; --i) {
        if (!m_hWndButtons[i])
            continue;
        x -= kButtonWidth;
        ::MoveWindow(m_hWndButtons[i], x, 0, kButtonWidth, kCaptionHeight - 2, TRUE);
        x -= kButtonGap;
    }
    ::MoveWindow(m_hWndCaption, 0, 0, x > 0 ? x : 0, kCaptionHeight - 2, TRUE);
    ::MoveWindow(m_hWndList, 0, kCaptionHeight, client.right, client.bottom - kCaptionHeight, TRUE);
    RECT listClient;
    ::GetClientRect(m_hWndList, &listClient);
    ::SendMessageA(m_hWndList, LVM_SETCOLUMNWIDTH, 0, listClient.right);
}

int CKitEditListBox::AddItem(LPCSTR lpszText)
{
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = GetCount();
    item.pszText = const_cast<LPSTR>(lpszText ? lpszText : "");
    return static_cast<int>(::SendMessageA(m_hWndList, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

int CKitEditListBox::GetCount() const
{
    return m_hWndList ? static_cast<int>(::SendMessageA(m_hWndList, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

CString CKitEditListBox::GetItemText(int nIndex) const
{
    std::vector<char> buffer(1024);
    LVITEMA item = {};
    item.iSubItem = 0;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(buffer.size());
    ::SendMessageA(m_hWndList, LVM_GETITEMTEXTA, nIndex, reinterpret_cast<LPARAM>(&item));
    return CString(buffer.data());
}

void CKitEditListBox::SetItemText(int nIndex, LPCSTR lpszText)
{
    LVITEMA item = {};
    item.iSubItem = 0;
    item.pszText = const_cast<LPSTR>(lpszText);
    ::SendMessageA(m_hWndList, LVM_SETITEMTEXTA, nIndex, reinterpret_cast<LPARAM>(&item));
}

int CKitEditListBox::GetSelItem() const
{
    return static_cast<int>(::SendMessageA(m_hWndList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void CKitEditListBox::SelectItem(int nIndex)
{
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(m_hWndList, LVM_SETITEMSTATE, nIndex, reinterpret_cast<LPARAM>(&item));
    ::SendMessageA(m_hWndList, LVM_ENSUREVISIBLE, nIndex, FALSE);
}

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

void CKitEditListBox::OnNewItem()
{
    const int nItem = AddItem("");
    if (nItem < 0)
        return;
    m_nNewItem = nItem;
    SelectItem(nItem);
    ::SetFocus(m_hWndList);
    ::SendMessageA(m_hWndList, LVM_EDITLABELA, nItem, 0);
}

void CKitEditListBox::OnDeleteItem()
{
    const int nItem = GetSelItem();
    if (nItem < 0)
        return;
    ::SendMessageA(m_hWndList, LVM_DELETEITEM, nItem, 0);
    const int nCount = GetCount();
    if (nCount > 0)
        SelectItem(nItem < nCount ? nItem : nCount - 1);
    NotifyChanged(nItem);
}

void CKitEditListBox::MoveItem(int nDelta)
{
    const int nItem = GetSelItem();
    const int nOther = nItem + nDelta;
    if (nItem < 0 || nOther < 0 || nOther >= GetCount())
        return;
    const CString strItem = GetItemText(nItem), strOther = GetItemText(nOther);
    SetItemText(nItem, strOther);
    SetItemText(nOther, strItem);
    SelectItem(nOther);
    NotifyChanged(nOther);
}

BOOL CKitEditListBox::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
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
    if (pHeader && pHeader->hwndFrom == m_hWndList && pHeader->code == LVN_ENDLABELEDITA) {
        const NMLVDISPINFOA* pInfo = reinterpret_cast<const NMLVDISPINFOA*>(lParam);
        const int nItem = pInfo->item.iItem;
        const BOOL bNew = nItem == m_nNewItem;
        m_nNewItem = -1;
        const BOOL bText = pInfo->item.pszText != nullptr && pInfo->item.pszText[0] != '\0';
        if (bText) {
            SetItemText(nItem, pInfo->item.pszText);
            NotifyChanged(nItem);
        } else if (bNew) {
            // A new item left empty is no item.
            ::SendMessageA(m_hWndList, LVM_DELETEITEM, nItem, 0);
        }
        *pResult = 0;
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}
