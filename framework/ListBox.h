// CListBox: the system's list box. Items, their data and the selection live
// in the window.
#pragma once

#include "framework/Point.h"
#include "framework/String.h"
#include "framework/Wnd.h"

// The methods send list box messages to m_hWnd and cast the answer, so a window must exist first.
// No index is tracked here: one that the caller keeps goes stale when an insertion or deletion
// before it shifts the items. Failures mostly come back as LB_ERR, which is -1.
class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    CListBox() = default;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0)); }
    int GetHorizontalExtent() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETHORIZONTALEXTENT, 0, 0)); }
    // The list does not work this width out from its items; the caller measures the widest text
    // and sets it, in pixels.
    void SetHorizontalExtent(int cxExtent) { ::SendMessageA(m_hWnd, LB_SETHORIZONTALEXTENT, cxExtent, 0); }
    int GetTopIndex() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETTOPINDEX, 0, 0)); }
    int SetTopIndex(int nIndex) { return static_cast<int>(::SendMessageA(m_hWnd, LB_SETTOPINDEX, nIndex, 0)); }
    // A failure is LB_ERR cast to an unsigned value, all bits set, which looks the same as a
    // stored -1.
    DWORD_PTR GetItemData(int nIndex) const
    {
        return static_cast<DWORD_PTR>(::SendMessageA(m_hWnd, LB_GETITEMDATA, nIndex, 0));
    }
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
    {
        return static_cast<int>(::SendMessageA(m_hWnd, LB_SETITEMDATA, nIndex, static_cast<LPARAM>(dwItemData)));
    }
    // A bad index gives a pointer with all bits set, not null, so a null test does not catch it.
    void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
    // The list keeps only the pointer's value; what it points at stays the caller's to free.
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
    int GetItemRect(int nIndex, LPRECT lpRect) const
    {
        return static_cast<int>(::SendMessageA(m_hWnd, LB_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(lpRect)));
    }
    // Test for a value above zero: LB_ERR is nonzero too and would pass for selected.
    int GetSel(int nIndex) const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETSEL, nIndex, 0)); }
    // The item's text into a buffer of GetTextLen + 1 characters.
    int GetText(int nIndex, LPSTR lpszBuffer) const
    {
        // The message carries no buffer size, so the caller must size the buffer from GetTextLen
        // beforehand.
        return static_cast<int>(::SendMessageA(m_hWnd, LB_GETTEXT, nIndex, reinterpret_cast<LPARAM>(lpszBuffer)));
    }
    // Empty for an index out of range.
    void GetText(int nIndex, CString& rString) const;
    // The count leaves out the terminating NUL.
    int GetTextLen(int nIndex) const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETTEXTLEN, nIndex, 0)); }
    void SetColumnWidth(int cxWidth) { ::SendMessageA(m_hWnd, LB_SETCOLUMNWIDTH, cxWidth, 0); }
    // The stops are in dialog units, not pixels, and take effect only in a list with the
    // LBS_USETABSTOPS style.
    BOOL SetTabStops(int nTabStops, LPINT rgTabStops)
    {
        return static_cast<BOOL>(
            ::SendMessageA(m_hWnd, LB_SETTABSTOPS, nTabStops, reinterpret_cast<LPARAM>(rgTabStops)));
    }
    void SetTabStops() { ::SendMessageA(m_hWnd, LB_SETTABSTOPS, 0, 0); }
    // A count of 1 makes the control repeat the one distance across the line. The address is
    // needed only during the call, so a temporary will do.
    BOOL SetTabStops(const int& cxEachStop)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&cxEachStop)));
    }
    int SetItemHeight(int nIndex, UINT cyItemHeight)
    {
        // The height travels in the low word, which limits it to 16 bits. Without
        // LBS_OWNERDRAWVARIABLE all items share one height and nIndex must be 0.
        return static_cast<int>(::SendMessageA(m_hWnd, LB_SETITEMHEIGHT, nIndex, MAKELONG(cyItemHeight, 0)));
    }
    int GetItemHeight(int nIndex) const
    {
        return static_cast<int>(::SendMessageA(m_hWnd, LB_GETITEMHEIGHT, nIndex, 0));
    }
    // The search begins after nIndexStart and wraps round to it; -1 searches from the top. The
    // whole text must match, but case does not count.
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const
    {
        return static_cast<int>(
            ::SendMessageA(m_hWnd, LB_FINDSTRINGEXACT, nIndexStart, reinterpret_cast<LPARAM>(lpszFind)));
    }
    int GetCaretIndex() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETCARETINDEX, 0, 0)); }
    int SetCaretIndex(int nIndex, BOOL bScroll = TRUE)
    {
        // TRUE is content with the item being partly visible; FALSE scrolls until it is wholly
        // visible.
        return static_cast<int>(::SendMessageA(m_hWnd, LB_SETCARETINDEX, nIndex, MAKELONG(bScroll, 0)));
    }
    // The nearest item in the low word; bOutside is set when the point lies
    // outside every item.
    UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;

    // Single-selection lists.
    int GetCurSel() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETCURSEL, 0, 0)); }
    // Passing -1 clears the selection and answers LB_ERR although nothing failed.
    int SetCurSel(int nSelect) { return static_cast<int>(::SendMessageA(m_hWnd, LB_SETCURSEL, nSelect, 0)); }

    // Multiple-selection lists.
    int SetSel(int nIndex, BOOL bSelect = TRUE)
    {
        // The flag goes in the first parameter and the index in the second, the reverse of most
        // messages here. An index of -1 applies to every item.
        return static_cast<int>(::SendMessageA(m_hWnd, LB_SETSEL, bSelect, nIndex));
    }
    int GetSelCount() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETSELCOUNT, 0, 0)); }
    // rgIndex must have room for nMaxItems numbers; the answer says how many were filled in.
    int GetSelItems(int nMaxItems, LPINT rgIndex) const
    {
        return static_cast<int>(::SendMessageA(m_hWnd, LB_GETSELITEMS, nMaxItems, reinterpret_cast<LPARAM>(rgIndex)));
    }
    int GetAnchorIndex() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETANCHORINDEX, 0, 0)); }
    void SetAnchorIndex(int nIndex) { ::SendMessageA(m_hWnd, LB_SETANCHORINDEX, nIndex, 0); }
    int SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem)
    {
        // This message has no flag: ascending ends select and descending ends deselect. Clearing
        // items 2 to 5 therefore sends 5 and 2. The caller must give the lower index first.
        return static_cast<int>(::SendMessageA(m_hWnd, LB_SELITEMRANGEEX, bSelect ? nFirstItem : nLastItem,
                                               bSelect ? nLastItem : nFirstItem));
    }

    // With LBS_SORT the item may land anywhere, so later calls for it should use the index
    // answered.
    int AddString(LPCSTR lpszItem)
    {
        return static_cast<int>(::SendMessageA(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)));
    }
    // Answers how many items remain. Those behind the deleted one move up by one, so a loop that
    // deletes several should run from the last to the first.
    int DeleteString(UINT nIndex) { return static_cast<int>(::SendMessageA(m_hWnd, LB_DELETESTRING, nIndex, 0)); }
    // Keeps the given place even in a sorted list; -1 appends.
    int InsertString(int nIndex, LPCSTR lpszItem)
    {
        return static_cast<int>(::SendMessageA(m_hWnd, LB_INSERTSTRING, nIndex, reinterpret_cast<LPARAM>(lpszItem)));
    }
    void ResetContent() { ::SendMessageA(m_hWnd, LB_RESETCONTENT, 0, 0); }
    int Dir(UINT attr, LPCSTR lpszWildCard)
    {
        return static_cast<int>(::SendMessageA(m_hWnd, LB_DIR, attr, reinterpret_cast<LPARAM>(lpszWildCard)));
    }
    // Matches items that begin with lpszItem, where FindStringExact wants the whole text.
    int FindString(int nStartAfter, LPCSTR lpszItem) const
    {
        return static_cast<int>(::SendMessageA(m_hWnd, LB_FINDSTRING, nStartAfter, reinterpret_cast<LPARAM>(lpszItem)));
    }
    // Searches like FindString and also selects the match; without one the selection stays as it
    // was.
    int SelectString(int nStartAfter, LPCSTR lpszItem)
    {
        return static_cast<int>(
            ::SendMessageA(m_hWnd, LB_SELECTSTRING, nStartAfter, reinterpret_cast<LPARAM>(lpszItem)));
    }
};
