// CComboBox: the system's combo box. Items, their data and the selection
// live in the window.
#pragma once

#include "framework/String.h"
#include "framework/Wnd.h"

// The inline wrappers send a message to m_hWnd and cache nothing, so they need a live window. The
// system reports failure as CB_ERR (-1) and lack of memory as CB_ERRSPACE (-2); the int results
// pass these on unchanged.
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox() = default;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0)); }
    // CB_ERR when nothing is selected.
    int GetCurSel() const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0)); }
    // An nSelect of -1 clears the selection and answers CB_ERR even though it worked. The parent
    // gets no CBN_SELCHANGE for a selection made this way.
    int SetCurSel(int nSelect) { return static_cast<int>(::SendMessageA(m_hWnd, CB_SETCURSEL, nSelect, 0)); }
    // Start in the low word, end in the high word.
    DWORD GetEditSel() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, CB_GETEDITSEL, 0, 0)); }
    // Each position is cut to 16 bits. An end of -1 reaches the end of the text: (0, -1) packs to
    // 0xFFFF0000 and selects everything.
    BOOL SetEditSel(int nStartChar, int nEndChar)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, CB_SETEDITSEL, 0, MAKELONG(nStartChar, nEndChar)));
    }
    // Limits what the user can type, not text set by the program; 0 restores the system's default
    // limit.
    BOOL LimitText(int nMaxChars) { return static_cast<BOOL>(::SendMessageA(m_hWnd, CB_LIMITTEXT, nMaxChars, 0)); }
    // An item whose data is -1 looks the same as CB_ERR.
    DWORD_PTR GetItemData(int nIndex) const
    {
        return static_cast<DWORD_PTR>(::SendMessageA(m_hWnd, CB_GETITEMDATA, nIndex, 0));
    }
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
    {
        return static_cast<int>(::SendMessageA(m_hWnd, CB_SETITEMDATA, nIndex, static_cast<LPARAM>(dwItemData)));
    }
    // A bad index gives a pointer of -1, not null.
    void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
    // The list stores only the pointer; deleting the item or resetting the list does not free what
    // it points to.
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
    // The item's text into a buffer of GetLBTextLen + 1 characters.
    int GetLBText(int nIndex, LPSTR lpszText) const
    {
        return static_cast<int>(::SendMessageA(m_hWnd, CB_GETLBTEXT, nIndex, reinterpret_cast<LPARAM>(lpszText)));
    }
    // Empty for an index out of range.
    void GetLBText(int nIndex, CString& rString) const;
    // Excludes the terminating null. Check for CB_ERR before sizing a buffer, since -1 + 1 would
    // give no room at all.
    int GetLBTextLen(int nIndex) const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETLBTEXTLEN, nIndex, 0)); }
    // Index -1 sets the height of the selection field; 0 sets that of the list items unless their
    // heights vary.
    int SetItemHeight(int nIndex, UINT cyItemHeight)
    {
        return static_cast<int>(::SendMessageA(m_hWnd, CB_SETITEMHEIGHT, nIndex, MAKELONG(cyItemHeight, 0)));
    }
    int GetItemHeight(int nIndex) const
    {
        return static_cast<int>(::SendMessageA(m_hWnd, CB_GETITEMHEIGHT, nIndex, 0));
    }
    // Matches the whole string without regard to case. The search starts after nIndexStart and
    // wraps round; -1 searches from the top.
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const
    {
        return static_cast<int>(
            ::SendMessageA(m_hWnd, CB_FINDSTRINGEXACT, nIndexStart, reinterpret_cast<LPARAM>(lpszFind)));
    }
    // Zero (CB_OKAY) means success here.
    int SetExtendedUI(BOOL bExtended = TRUE)
    {
        return static_cast<int>(::SendMessageA(m_hWnd, CB_SETEXTENDEDUI, bExtended, 0));
    }
    BOOL GetExtendedUI() const { return static_cast<BOOL>(::SendMessageA(m_hWnd, CB_GETEXTENDEDUI, 0, 0)); }
    // The rectangle is in screen coordinates.
    void GetDroppedControlRect(LPRECT lprect) const
    {
        ::SendMessageA(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(lprect));
    }
    BOOL GetDroppedState() const { return static_cast<BOOL>(::SendMessageA(m_hWnd, CB_GETDROPPEDSTATE, 0, 0)); }
    int GetDroppedWidth() const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETDROPPEDWIDTH, 0, 0)); }
    // Sets a minimum: the list never gets narrower than the combo box itself.
    int SetDroppedWidth(UINT nWidth) { return static_cast<int>(::SendMessageA(m_hWnd, CB_SETDROPPEDWIDTH, nWidth, 0)); }
    int GetTopIndex() const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETTOPINDEX, 0, 0)); }
    // Zero means success, as with SetExtendedUI.
    int SetTopIndex(int nIndex) { return static_cast<int>(::SendMessageA(m_hWnd, CB_SETTOPINDEX, nIndex, 0)); }
    UINT GetHorizontalExtent() const { return static_cast<UINT>(::SendMessageA(m_hWnd, CB_GETHORIZONTALEXTENT, 0, 0)); }
    // In pixels; the list scrolls sideways only if the window has WS_HSCROLL.
    void SetHorizontalExtent(UINT nExtent) { ::SendMessageA(m_hWnd, CB_SETHORIZONTALEXTENT, nExtent, 0); }

    // With CBS_SORT the item lands at its sorted place, so use the returned index rather than
    // assuming the end.
    int AddString(LPCSTR lpszString)
    {
        return static_cast<int>(::SendMessageA(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString)));
    }
    // Returns how many items are left; the items after nIndex move down by one, so indexes kept
    // for them go stale.
    int DeleteString(UINT nIndex) { return static_cast<int>(::SendMessageA(m_hWnd, CB_DELETESTRING, nIndex, 0)); }
    // An nIndex of -1 appends. Unlike AddString, this does not sort, even with CBS_SORT.
    int InsertString(int nIndex, LPCSTR lpszString)
    {
        return static_cast<int>(::SendMessageA(m_hWnd, CB_INSERTSTRING, nIndex, reinterpret_cast<LPARAM>(lpszString)));
    }
    void ResetContent() { ::SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0); }
    int Dir(UINT attr, LPCSTR lpszWildCard)
    {
        return static_cast<int>(::SendMessageA(m_hWnd, CB_DIR, attr, reinterpret_cast<LPARAM>(lpszWildCard)));
    }
    // Matches items that begin with lpszString, without regard to case, wrapping round as
    // FindStringExact does.
    int FindString(int nStartAfter, LPCSTR lpszString) const
    {
        return static_cast<int>(
            ::SendMessageA(m_hWnd, CB_FINDSTRING, nStartAfter, reinterpret_cast<LPARAM>(lpszString)));
    }
    // Searches as FindString does and selects the match; without one it answers CB_ERR and the
    // selection stays.
    int SelectString(int nStartAfter, LPCSTR lpszString)
    {
        return static_cast<int>(
            ::SendMessageA(m_hWnd, CB_SELECTSTRING, nStartAfter, reinterpret_cast<LPARAM>(lpszString)));
    }
    void ShowDropDown(BOOL bShowIt = TRUE) { ::SendMessageA(m_hWnd, CB_SHOWDROPDOWN, bShowIt, 0); }

    // The clipboard calls act on the edit field's selection and have no effect on a drop-down
    // list, which has no edit field.
    void Clear() { ::SendMessageA(m_hWnd, WM_CLEAR, 0, 0); }
    void Copy() { ::SendMessageA(m_hWnd, WM_COPY, 0, 0); }
    void Cut() { ::SendMessageA(m_hWnd, WM_CUT, 0, 0); }
    void Paste() { ::SendMessageA(m_hWnd, WM_PASTE, 0, 0); }

    // Owner-drawn items: the parent's WM_DRAWITEM, WM_MEASUREITEM and
    // WM_COMPAREITEM come back to the combo box's wrapper here. The base
    // draws nothing, keeps the measured height and sorts as equal.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // Negative when item 1 sorts before item 2, positive when after.
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
