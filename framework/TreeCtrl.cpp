/*
 * Builds the tree view's message structures and unpacks its answers. The getters fill a TVITEMA
 * with an item handle and a mask, pass it through GetItem and pick out the fields they asked for;
 * the long forms of SetItem and InsertItem pack their arguments and hand over to the overloads
 * that send the message. Nothing is cached here, so a result reflects the control at the time of
 * the call.
 */
#include "framework/TreeCtrl.h"

#include "framework/ControlSupport.h"
#include "framework/ImageList.h"

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return afx_detail::CreateControl(this, WC_TREEVIEWA, nullptr, dwStyle, rect, pParentWnd, nID, ICC_TREEVIEW_CLASSES);
}

// lpRect is both input and output: its first bytes carry the item handle to the control, which
// then overwrites them with coordinates. On FALSE, as for an item under a collapsed parent, it
// must not be read as a rectangle.
BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const
{
    // The message takes the item in the rectangle's place.
    *reinterpret_cast<HTREEITEM*>(lpRect) = hItem;
    return static_cast<BOOL>(::SendMessageA(m_hWnd, TVM_GETITEMRECT, bTextOnly, reinterpret_cast<LPARAM>(lpRect)));
}

CImageList* CTreeCtrl::GetImageList(UINT nImageList) const
{
    return CImageList::FromHandle(
        reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, TVM_GETIMAGELIST, nImageList, 0)));
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    HIMAGELIST hOld = reinterpret_cast<HIMAGELIST>(
        ::SendMessageA(m_hWnd, TVM_SETIMAGELIST, nImageListType,
                       reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr)));
    return CImageList::FromHandle(hOld);
}

BOOL CTreeCtrl::SetItem(HTREEITEM hItem, UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                        UINT nStateMask, LPARAM lParam)
{
    TVITEMA item = {};
    item.hItem = hItem;
    // The control takes only the fields that nMask names, so callers may pass zeros or null for
    // the rest.
    item.mask = nMask;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.iSelectedImage = nSelectedImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    // The callback fills the buffer it is given and reports the length of the text, or -1 when the
    // item cannot be read.
    return afx_detail::ReadGrowingText([&](LPSTR lpszBuffer, int nSize) {
        TVITEMA item = {};
        item.hItem = hItem;
        item.mask = TVIF_TEXT;
        item.pszText = lpszBuffer;
        item.cchTextMax = nSize;
        if (!GetItem(&item) || item.pszText == nullptr)
            return -1;
        // The control may answer with a text of its own in place of ours.
        if (item.pszText != lpszBuffer)
            ::lstrcpynA(lpszBuffer, item.pszText, nSize);
        // The size counts the NUL, so a copy is cut to nSize - 1 characters: with nSize 256, a
        // text of 300 reports 255. A length of nSize - 1 can therefore mean that more text
        // remains.
        return ::lstrlenA(lpszBuffer);
    });
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    TVITEMA item = {};
    item.hItem = hItem;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    // On failure both outputs keep the values the caller had in them.
    if (!GetItem(&item))
        return FALSE;
    nImage = item.iImage;
    nSelectedImage = item.iSelectedImage;
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    TVITEMA item = {};
    item.hItem = hItem;
    item.mask = TVIF_PARAM;
    // A result of 0 is ambiguous: the item may hold 0 or the query may have failed.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    TVITEMA item = {};
    item.hItem = hItem;
    item.mask = TVIF_CHILDREN;
    // cChildren is a flag and not a count of children. A failed query also gives FALSE.
    return GetItem(&item) && item.cChildren != 0;
}

CEdit* CTreeCtrl::GetEditControl() const
{
    return afx_detail::EditOf(reinterpret_cast<HWND>(::SendMessageA(m_hWnd, TVM_GETEDITCONTROL, 0, 0)));
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem)
{
    return afx_detail::EditOf(
        reinterpret_cast<HWND>(::SendMessageA(m_hWnd, TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(hItem))));
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCTA insert = {};
    insert.hParent = hParent;
    insert.hInsertAfter = hInsertAfter;
    insert.item.mask = nMask;
    insert.item.pszText = const_cast<LPSTR>(lpszItem);
    insert.item.iImage = nImage;
    insert.item.iSelectedImage = nSelectedImage;
    insert.item.state = nState;
    insert.item.stateMask = nStateMask;
    insert.item.lParam = lParam;
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    TVHITTESTINFO info = {};
    info.pt = pt;
    HTREEITEM hItem = HitTest(&info);
    // The flags are worth reading even when the item is null, since they tell where the point
    // fell, such as TVHT_NOWHERE below the last item.
    if (pFlags != nullptr)
        *pFlags = info.flags;
    return hItem;
}

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM hItem)
{
    HIMAGELIST hImageList =
        reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(hItem)));
    // Checked before the allocation, so a refusal by the control leaves no empty wrapper behind.
    if (hImageList == nullptr)
        return nullptr;
    CImageList* pImageList = new CImageList;
    pImageList->Attach(hImageList);
    return pImageList;
}
