// CListCtrl: the common controls' list view. Items, columns, their texts and
// states live in the window; the wrapper only fills the structures the
// messages take.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "framework/Point.h"
#include "framework/Position.h"
#include "framework/Size.h"
#include "framework/String.h"
#include "framework/Wnd.h"

class CEdit;
class CImageList;

// The inline members send one message to m_hWnd and cast the reply, so the window must exist
// before they are called. Nothing is cached here: a change made by a direct message or by the user
// shows in the next query. The messages with an A suffix carry ANSI text.
class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    CListCtrl() = default;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    COLORREF GetBkColor() const { return static_cast<COLORREF>(::SendMessageA(m_hWnd, LVM_GETBKCOLOR, 0, 0)); }
    BOOL SetBkColor(COLORREF cr) { return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETBKCOLOR, 0, cr)); }
    COLORREF GetTextColor() const { return static_cast<COLORREF>(::SendMessageA(m_hWnd, LVM_GETTEXTCOLOR, 0, 0)); }
    BOOL SetTextColor(COLORREF cr) { return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETTEXTCOLOR, 0, cr)); }
    COLORREF GetTextBkColor() const { return static_cast<COLORREF>(::SendMessageA(m_hWnd, LVM_GETTEXTBKCOLOR, 0, 0)); }
    BOOL SetTextBkColor(COLORREF cr) { return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETTEXTBKCOLOR, 0, cr)); }
    // nImageList: LVSIL_NORMAL, LVSIL_SMALL or LVSIL_STATE. The list stays
    // the caller's unless the control has LVS_SHAREIMAGELISTS cleared.
    CImageList* GetImageList(int nImageList) const;
    CImageList* SetImageList(CImageList* pImageList, int nImageList);
    DWORD GetExtendedStyle() const
    {
        return static_cast<DWORD>(::SendMessageA(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    }
    // The zero wParam is an empty mask, which makes the control replace the whole extended style.
    // To add a bit, combine it with GetExtendedStyle first: with 0x01 set, passing 0x20 leaves
    // 0x20, not 0x21. The previous style comes back.
    DWORD SetExtendedStyle(DWORD dwNewStyle)
    {
        return static_cast<DWORD>(::SendMessageA(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle));
    }

    int GetItemCount() const { return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETITEMCOUNT, 0, 0)); }
    // For an LVS_OWNERDATA list this sets the number of items; for an ordinary list it only
    // reserves memory and adds none.
    void SetItemCount(int nItems) { ::SendMessageA(m_hWnd, LVM_SETITEMCOUNT, nItems, 0); }
    // The caller sets mask, iItem and iSubItem beforehand, and for LVIF_TEXT also pszText and
    // cchTextMax. Read the text through pszText afterwards, since the control may point it
    // elsewhere instead of filling the buffer.
    BOOL GetItem(LVITEMA* pItem) const
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(pItem)));
    }
    BOOL SetItem(const LVITEMA* pItem)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(pItem)));
    }
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                 LPARAM lParam);
    // Only the bits named in nMask can come back set.
    UINT GetItemState(int nItem, UINT nMask) const
    {
        return static_cast<UINT>(::SendMessageA(m_hWnd, LVM_GETITEMSTATE, nItem, nMask));
    }
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    // The item comes from nItem, not from pItem->iItem; pItem supplies just state and stateMask.
    // An index of -1 applies the change to all items.
    BOOL SetItemState(int nItem, LVITEMA* pItem)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETITEMSTATE, nItem, reinterpret_cast<LPARAM>(pItem)));
    }
    int GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const;
    // The whole text, however long.
    CString GetItemText(int nItem, int nSubItem) const;
    BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText);
    DWORD_PTR GetItemData(int nItem) const;
    // LVIF_PARAM is the only mask bit, so the null text and the zeros are fillers. The value
    // belongs to the whole item, hence subitem 0.
    BOOL SetItemData(int nItem, DWORD_PTR dwData)
    {
        return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData));
    }
    // nCode: LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL or LVIR_SELECTBOUNDS.
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, RECT& ref) const;
    BOOL GetItemPosition(int nItem, LPPOINT lpPoint) const
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_GETITEMPOSITION, nItem, reinterpret_cast<LPARAM>(lpPoint)));
    }
    // The 32-bit message takes a pointer, where LVM_SETITEMPOSITION packs both coordinates into 16
    // bits each: an x of 40000 would arrive as -25536. Pointing at the by-value parameter works
    // because SendMessage returns only after the control has read it.
    BOOL SetItemPosition(int nItem, POINT pt)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETITEMPOSITION32, nItem, reinterpret_cast<LPARAM>(&pt)));
    }
    // This is the bare text width in pixels; a column set to exactly this width cuts the text off,
    // so add padding.
    int GetStringWidth(LPCSTR lpsz) const
    {
        return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(lpsz)));
    }
    // nFlags: the LVNI_ flags; -1 starts before the first item.
    int GetNextItem(int nItem, int nFlags) const
    {
        // The search leaves out nItem itself, so passing each result back in walks the matches
        // until -1. Only the low 16 bits of nFlags travel.
        return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETNEXTITEM, nItem, MAKELPARAM(nFlags, 0)));
    }
    int GetTopIndex() const { return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETTOPINDEX, 0, 0)); }
    // In list and report view this counts the items that fit fully; in the icon views it is the
    // total number of items.
    int GetCountPerPage() const { return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0)); }
    UINT GetSelectedCount() const { return static_cast<UINT>(::SendMessageA(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0)); }
    int GetSelectionMark() const { return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETSELECTIONMARK, 0, 0)); }
    // The mark is the anchor for Shift selection; moving it selects nothing. The previous mark is
    // returned.
    int SetSelectionMark(int iIndex)
    {
        return static_cast<int>(::SendMessageA(m_hWnd, LVM_SETSELECTIONMARK, 0, iIndex));
    }
    // Walking the selected items: the position stands for the next selected
    // item's index plus one, null when there is none left.
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& pos) const;

    BOOL GetColumn(int nCol, LVCOLUMNA* pColumn) const
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_GETCOLUMNA, nCol, reinterpret_cast<LPARAM>(pColumn)));
    }
    BOOL SetColumn(int nCol, const LVCOLUMNA* pColumn)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETCOLUMNA, nCol, reinterpret_cast<LPARAM>(pColumn)));
    }
    int GetColumnWidth(int nCol) const { return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETCOLUMNWIDTH, nCol, 0)); }
    // cx travels in 16 bits: LVSCW_AUTOSIZE (-1) is sent as 0xFFFF and read back as a signed
    // number.
    BOOL SetColumnWidth(int nCol, int cx)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETCOLUMNWIDTH, nCol, MAKELPARAM(cx, 0)));
    }
    // The header of a report view (a window the list owns), or null.
    CWnd* GetHeaderCtrl() const;
    BOOL GetViewRect(LPRECT lpRect) const
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_GETVIEWRECT, 0, reinterpret_cast<LPARAM>(lpRect)));
    }
    // Fails in list and report view, which have no view origin.
    BOOL GetOrigin(LPPOINT lpPoint) const
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(lpPoint)));
    }
    // The edit control of the label being edited (a temporary wrapper), or
    // null.
    CEdit* GetEditControl() const;

    // The position is pItem->iItem, and iSubItem must be 0. Use the returned index, not the
    // requested one: asking for 100 in an unsorted list of three items gives 3, and a sorting
    // style picks its own place. Failure gives -1.
    int InsertItem(const LVITEMA* pItem)
    {
        return static_cast<int>(::SendMessageA(m_hWnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(pItem)));
    }
    int InsertItem(int nItem, LPCSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }
    int InsertItem(int nItem, LPCSTR lpszItem, int nImage)
    {
        return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
    }
    int InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
    // Later items move down by one. To delete items 2 and 5, delete 5 first; after deleting 2, the
    // old item 5 is item 4.
    BOOL DeleteItem(int nItem) { return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_DELETEITEM, nItem, 0)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_DELETEALLITEMS, 0, 0)); }
    // The search begins after nStart, so -1 includes item 0; no match gives -1.
    int FindItem(LVFINDINFOA* pFindInfo, int nStart = -1) const
    {
        return static_cast<int>(::SendMessageA(m_hWnd, LVM_FINDITEMA, nStart, reinterpret_cast<LPARAM>(pFindInfo)));
    }
    // The caller fills pt in client coordinates; the control fills flags and iItem. A miss returns
    // -1.
    int HitTest(LVHITTESTINFO* pHitTestInfo) const
    {
        return static_cast<int>(::SendMessageA(m_hWnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
    }
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    int SubItemHitTest(LVHITTESTINFO* pInfo)
    {
        return static_cast<int>(::SendMessageA(m_hWnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(pInfo)));
    }
    // With bPartialOK TRUE, an item that is already partly visible causes no scrolling.
    BOOL EnsureVisible(int nItem, BOOL bPartialOK)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_ENSUREVISIBLE, nItem, MAKELPARAM(bPartialOK, 0)));
    }
    // The size is a relative amount, not a target position.
    BOOL Scroll(CSize size) { return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SCROLL, size.cx, size.cy)); }
    // The range includes nLast. The items are only marked for repainting, which happens at the
    // next WM_PAINT.
    BOOL RedrawItems(int nFirst, int nLast)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_REDRAWITEMS, nFirst, nLast));
    }
    BOOL Update(int nItem) { return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_UPDATE, nItem, 0)); }
    BOOL Arrange(UINT nCode) { return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_ARRANGE, nCode, 0)); }
    // Starts editing the item's label; the edit control or null.
    CEdit* EditLabel(int nItem);
    int InsertColumn(int nCol, const LVCOLUMNA* pColumn)
    {
        return static_cast<int>(::SendMessageA(m_hWnd, LVM_INSERTCOLUMNA, nCol, reinterpret_cast<LPARAM>(pColumn)));
    }
    int InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
    BOOL DeleteColumn(int nCol) { return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_DELETECOLUMN, nCol, 0)); }
    // The callback receives the two items' lParam values (see SetItemData), not their indexes,
    // with dwData as its third argument. Indexes held from before the sort may then name other
    // items.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SORTITEMS, dwData, reinterpret_cast<LPARAM>(pfnCompare)));
    }
};
