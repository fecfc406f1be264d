/*
 * Turns calls with plain arguments into the structures and messages of the list view control, and
 * its answers into framework types. The long forms of SetItem and InsertItem fill one item through
 * MakeItem and pass it to the overloads that take a structure. Handles that come back are turned
 * into wrapper objects. A walk over the selection keeps its place in the caller's POSITION alone,
 * so several walks can run side by side.
 */
#include "framework/ListCtrl.h"

#include "framework/ControlSupport.h"
#include "framework/Edit.h"
#include "framework/ImageList.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {
LVITEMA MakeItem(UINT nMask, int nItem, int nSubItem, LPCSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                 LPARAM lParam)
{
    LVITEMA item = {};
    // The mask tells the control which fields count; arguments for fields it leaves out are
    // ignored.
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.state = nState;
    item.stateMask = nStateMask;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.lParam = lParam;
    return item;
}
} // namespace

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return afx_detail::CreateControl(this, WC_LISTVIEWA, nullptr, dwStyle, rect, pParentWnd, nID, ICC_LISTVIEW_CLASSES);
}

// The wrapper may be a temporary one, so the pointer should not be kept beyond the next clearing
// of the temporary maps.
CImageList* CListCtrl::GetImageList(int nImageList) const
{
    return CImageList::FromHandle(
        reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, LVM_GETIMAGELIST, nImageList, 0)));
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageList)
{
    HIMAGELIST hOld = reinterpret_cast<HIMAGELIST>(
        ::SendMessageA(m_hWnd, LVM_SETIMAGELIST, nImageList,
                       reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr)));
    // The replaced list is not destroyed here; what comes back is its wrapper, or null when there
    // was none before.
    return CImageList::FromHandle(hOld);
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                        LPARAM lParam)
{
    LVITEMA item = MakeItem(nMask, nItem, nSubItem, lpszItem, nImage, nState, nStateMask, lParam);
    return SetItem(&item);
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    LVITEMA item = {};
    item.state = nState;
    // Only the bits in nMask change: LVIS_SELECTED under a mask of LVIS_SELECTED | LVIS_FOCUSED
    // selects the item and takes the focus off it.
    item.stateMask = nMask;
    return SetItemState(nItem, &item);
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const
{
    LVITEMA item = {};
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    // Must come before the writes below: a length of 0 would put the closing NUL in front of the
    // buffer.
    if (lpszText == nullptr || nLen <= 0)
        return 0;
    // If the control writes nothing, as for a bad index, the result is an empty text and 0.
    lpszText[0] = '\0';
    ::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, nItem, reinterpret_cast<LPARAM>(&item));
    // Some versions of the control fill a short buffer to the brim without a
    // NUL and answer the whole text's length: the text ends within the buffer
    // all the same, and the count says what is in it.
    lpszText[nLen - 1] = '\0';
    // With nLen 5, the text "abcdefg" ends up as "abcd" and the answer is 4.
    return ::lstrlenA(lpszText);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    return afx_detail::ReadGrowingText(
        [&](LPSTR lpszBuffer, int nSize) { return GetItemText(nItem, nSubItem, lpszBuffer, nSize); });
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText)
{
    LVITEMA item = {};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETITEMTEXTA, nItem, reinterpret_cast<LPARAM>(&item)));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // A failed query gives 0, the same as an item whose data is 0.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    // The rectangle is input too: left carries the LVIR_ code for the wanted part until the
    // control overwrites it with the answer.
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(lpRect)));
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, RECT& ref) const
{
    // Here top carries the subitem's index and left the wanted area, and both are overwritten by
    // the answer.
    ref.top = iSubItem;
    ref.left = nArea;
    return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_GETSUBITEMRECT, iItem, reinterpret_cast<LPARAM>(&ref)));
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    const int nFirst = GetNextItem(-1, LVNI_SELECTED);
    // A position is the item's index plus one, so item 0 gives 1 and does not look like the end,
    // while "none found" (-1) gives null.
    return reinterpret_cast<POSITION>(static_cast<INT_PTR>(nFirst + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    const int nItem = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
    // The next item is looked up before this one is returned, so the caller may deselect it. With
    // items 2 and 5 selected the position goes 3, 6, null. Deleting the returned item shifts the
    // later ones and makes the position wrong. A null position answers -1 and starts the walk
    // over, so test it before each call.
    const int nNext = GetNextItem(nItem, LVNI_SELECTED);
    pos = reinterpret_cast<POSITION>(static_cast<INT_PTR>(nNext + 1));
    return nItem;
}

CWnd* CListCtrl::GetHeaderCtrl() const
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessageA(m_hWnd, LVM_GETHEADER, 0, 0)));
}

CEdit* CListCtrl::GetEditControl() const
{
    return afx_detail::EditOf(reinterpret_cast<HWND>(::SendMessageA(m_hWnd, LVM_GETEDITCONTROL, 0, 0)));
}

// The edit control lives only while the label is being edited, so the pointer is not one to keep.
CEdit* CListCtrl::EditLabel(int nItem)
{
    return afx_detail::EditOf(reinterpret_cast<HWND>(::SendMessageA(m_hWnd, LVM_EDITLABELA, nItem, 0)));
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam)
{
    // Subitem 0 is the item itself; the texts of further columns are set afterwards through
    // SetItemText.
    LVITEMA item = MakeItem(nMask, nItem, 0, lpszItem, nImage, nState, nStateMask, lParam);
    return InsertItem(&item);
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO info = {};
    info.pt = pt;
    const int nItem = HitTest(&info);
    // Read only after the test has filled it in; the flags tell where the point lies when no item
    // was hit.
    if (pFlags != nullptr)
        *pFlags = info.flags;
    return nItem;
}

int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = const_cast<LPSTR>(lpszColumnHeading);
    column.fmt = nFormat;
    // Here and below, -1 means "not given" and leaves the mask bit out, so the control uses its
    // default. A width of 0 is still sent.
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}
