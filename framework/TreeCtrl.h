// CTreeCtrl: the common controls' tree view. Items, their texts, images,
// states and data live in the window.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "framework/Point.h"
#include "framework/String.h"
#include "framework/Wnd.h"

// Only pointers to these classes appear below, so declarations are enough; code that uses the
// objects needs their own headers.
class CEdit;
class CImageList;

// The inline methods are thin senders to m_hWnd, so the window must exist before they are used. An
// HTREEITEM belongs to the control that issued it and is dead once its item is deleted.
class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    CTreeCtrl() = default;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
    // Counts the items of the whole tree, those under collapsed parents included.
    UINT GetCount() const { return static_cast<UINT>(::SendMessageA(m_hWnd, TVM_GETCOUNT, 0, 0)); }
    UINT GetIndent() const { return static_cast<UINT>(::SendMessageA(m_hWnd, TVM_GETINDENT, 0, 0)); }
    void SetIndent(UINT nIndent) { ::SendMessageA(m_hWnd, TVM_SETINDENT, nIndent, 0); }
    // nImageList: TVSIL_NORMAL or TVSIL_STATE; the list stays the caller's.
    CImageList* GetImageList(UINT nImageList) const;
    // Returns the list that was set before for the same type. In a TVSIL_STATE list the usable
    // images start at index 1, because state image 0 means none.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    // nCode: the TVGN_ codes.
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const
    {
        // The relation travels in wParam and the starting item in lParam. Codes such as TVGN_ROOT
        // and TVGN_CARET need no starting item, which is why their shortcuts below pass null.
        return reinterpret_cast<HTREEITEM>(
            ::SendMessageA(m_hWnd, TVM_GETNEXTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
    }
    // Null for a leaf. To visit the direct children, start here and follow GetNextSiblingItem
    // until it gives null.
    HTREEITEM GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    // hItem must itself be visible, so a walk starts from GetFirstVisibleItem.
    HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXTVISIBLE); }
    HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    // The caller sets hItem and mask first, and for text also pszText and cchTextMax. The control
    // may redirect pszText to a buffer of its own, so read the text through the returned pointer.
    BOOL GetItem(TVITEMA* pItem) const
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(pItem)));
    }
    BOOL SetItem(TVITEMA* pItem)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(pItem)));
    }
    BOOL SetItem(HTREEITEM hItem, UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                 UINT nStateMask, LPARAM lParam);
    // The whole text, however long.
    CString GetItemText(HTREEITEM hItem) const;
    // With TVIF_TEXT as the whole mask, the zeros that follow are ignored and the item keeps its
    // images, state and data.
    BOOL SetItemText(HTREEITEM hItem, LPCSTR lpszItem) { return SetItem(hItem, TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0); }
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
    {
        // The null text does no harm, since TVIF_TEXT is not in the mask.
        return SetItem(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, nImage, nSelectedImage, 0, 0, 0);
    }
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const
    {
        return static_cast<UINT>(::SendMessageA(m_hWnd, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hItem), nStateMask));
    }
    // Only the bits in nStateMask change, taking their values from nState: nState 0 with mask
    // TVIS_BOLD removes bold and leaves selection and expansion alone.
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
    {
        return SetItem(hItem, TVIF_STATE, nullptr, 0, 0, nState, nStateMask, 0);
    }
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    // The control stores the bare value. If it is a pointer, the object must outlive the item and
    // be freed by the program.
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
    {
        return SetItem(hItem, TVIF_PARAM, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(dwData));
    }
    BOOL ItemHasChildren(HTREEITEM hItem) const;
    // The edit control of the label being edited (a temporary wrapper), or
    // null.
    CEdit* GetEditControl() const;
    // The number of items that fit fully in the window, which can exceed GetCount in a short tree.
    UINT GetVisibleCount() const { return static_cast<UINT>(::SendMessageA(m_hWnd, TVM_GETVISIBLECOUNT, 0, 0)); }
    SHORT GetItemHeight() const { return static_cast<SHORT>(::SendMessageA(m_hWnd, TVM_GETITEMHEIGHT, 0, 0)); }
    // Returns the previous height. Passing -1 restores the default, and an odd height is rounded
    // down to even unless the control has the TVS_NONEVENHEIGHT style.
    SHORT SetItemHeight(SHORT cyHeight)
    {
        return static_cast<SHORT>(::SendMessageA(m_hWnd, TVM_SETITEMHEIGHT, cyHeight, 0));
    }
    // A result of 0xFFFFFFFF (-1) is no colour: it says the control uses the system's window
    // colour. Passing the same value to SetBkColor goes back to that.
    COLORREF GetBkColor() const { return static_cast<COLORREF>(::SendMessageA(m_hWnd, TVM_GETBKCOLOR, 0, 0)); }
    COLORREF SetBkColor(COLORREF clr) { return static_cast<COLORREF>(::SendMessageA(m_hWnd, TVM_SETBKCOLOR, 0, clr)); }
    COLORREF GetTextColor() const { return static_cast<COLORREF>(::SendMessageA(m_hWnd, TVM_GETTEXTCOLOR, 0, 0)); }
    COLORREF SetTextColor(COLORREF clr)
    {
        return static_cast<COLORREF>(::SendMessageA(m_hWnd, TVM_SETTEXTCOLOR, 0, clr));
    }

    // The overloads below end up here. Null means that the item was not inserted.
    HTREEITEM InsertItem(LPTVINSERTSTRUCTA lpInsertStruct)
    {
        return reinterpret_cast<HTREEITEM>(
            ::SendMessageA(m_hWnd, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(lpInsertStruct)));
    }
    HTREEITEM InsertItem(UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                         LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
    // By default the item goes last at the top level. Literal zeros choose the other overload:
    // InsertItem("A", 0, 0) means images 0 and 0 under the root, and not a null parent.
    HTREEITEM InsertItem(LPCSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST)
    {
        return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
    }
    // nSelectedImage is shown while the item is selected; pass the same index twice for a picture
    // that does not change.
    HTREEITEM InsertItem(LPCSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST)
    {
        return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0,
                          hParent, hInsertAfter);
    }
    // Takes the whole subtree along. The parent window gets TVN_DELETEITEM for the removed items,
    // which is the place to free what their data points to.
    BOOL DeleteItem(HTREEITEM hItem)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hItem)));
    }
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    // nCode: TVE_EXPAND, TVE_COLLAPSE, TVE_TOGGLE...
    BOOL Expand(HTREEITEM hItem, UINT nCode)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, TVM_EXPAND, nCode, reinterpret_cast<LPARAM>(hItem)));
    }
    // One message serves three purposes, chosen by nCode: selection, drop highlight or scrolling.
    // A null item clears the selection or the highlight.
    BOOL Select(HTREEITEM hItem, UINT nCode)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, TVM_SELECTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
    }
    BOOL SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }
    // Changes only the drop highlight, not the selection; pass null when the drag ends, or the
    // highlight stays.
    BOOL SelectDropTarget(HTREEITEM hItem) { return Select(hItem, TVGN_DROPHILITE); }
    BOOL SelectSetFirstVisible(HTREEITEM hItem) { return Select(hItem, TVGN_FIRSTVISIBLE); }
    // Starts editing the item's label; the edit control or null.
    CEdit* EditLabel(HTREEITEM hItem);
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    // The caller sets pt in client coordinates; the control fills in flags and hItem.
    HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const
    {
        return reinterpret_cast<HTREEITEM>(
            ::SendMessageA(m_hWnd, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
    }
    // A new image list of the item's picture that the caller deletes.
    CImageList* CreateDragImage(HTREEITEM hItem);
    // Sorts the direct children of hItem by text; deeper levels keep their order.
    BOOL SortChildren(HTREEITEM hItem)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(hItem)));
    }
    // The comparison function receives the data values of two items and not their handles, so the
    // items need meaningful data before the sort.
    BOOL SortChildrenCB(LPTVSORTCB pSort)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(pSort)));
    }
    // Expands parents or scrolls as needed. The result is no success flag: it is nonzero only when
    // the control scrolled without expanding anything, so an item already in view gives 0.
    BOOL EnsureVisible(HTREEITEM hItem)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hItem)));
    }
};
