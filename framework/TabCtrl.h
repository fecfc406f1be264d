// CTabCtrl: the common controls' tab control. Tabs, their texts and the
// current tab live in the window.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "framework/Point.h"
#include "framework/Size.h"
#include "framework/Wnd.h"

class CImageList;
class CToolTipCtrl;

class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    CTabCtrl() = default;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The list stays the caller's.
    CImageList* GetImageList() const;
    CImageList* SetImageList(CImageList* pImageList);
    int GetItemCount() const { return static_cast<int>(::SendMessageA(m_hWnd, TCM_GETITEMCOUNT, 0, 0)); }
    BOOL GetItem(int nItem, TCITEMA* pTabCtrlItem) const
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, TCM_GETITEMA, nItem, reinterpret_cast<LPARAM>(pTabCtrlItem)));
    }
    BOOL SetItem(int nItem, TCITEMA* pTabCtrlItem)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, TCM_SETITEMA, nItem, reinterpret_cast<LPARAM>(pTabCtrlItem)));
    }
    BOOL GetItemRect(int nItem, LPRECT lpRect) const
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, TCM_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(lpRect)));
    }
    int GetCurSel() const { return static_cast<int>(::SendMessageA(m_hWnd, TCM_GETCURSEL, 0, 0)); }
    // The previous tab, or -1.
    int SetCurSel(int nItem) { return static_cast<int>(::SendMessageA(m_hWnd, TCM_SETCURSEL, nItem, 0)); }
    int GetCurFocus() const { return static_cast<int>(::SendMessageA(m_hWnd, TCM_GETCURFOCUS, 0, 0)); }
    void SetCurFocus(int nItem) { ::SendMessageA(m_hWnd, TCM_SETCURFOCUS, nItem, 0); }
    // The old width in the low word, the old height in the high word.
    CSize SetItemSize(CSize size);
    void SetPadding(CSize size) { ::SendMessageA(m_hWnd, TCM_SETPADDING, 0, MAKELPARAM(size.cx, size.cy)); }
    int GetRowCount() const { return static_cast<int>(::SendMessageA(m_hWnd, TCM_GETROWCOUNT, 0, 0)); }
    CToolTipCtrl* GetToolTips() const;
    void SetToolTips(CToolTipCtrl* pWndTip);
    int SetMinTabWidth(int cx) { return static_cast<int>(::SendMessageA(m_hWnd, TCM_SETMINTABWIDTH, 0, cx)); }

    // Turns a window rectangle into the display area of the tabs (bLarger
    // FALSE) or a display area into the window rectangle it needs (TRUE).
    void AdjustRect(BOOL bLarger, LPRECT lpRect)
    {
        ::SendMessageA(m_hWnd, TCM_ADJUSTRECT, bLarger, reinterpret_cast<LPARAM>(lpRect));
    }
    BOOL InsertItem(int nItem, TCITEMA* pTabCtrlItem)
    {
        return static_cast<BOOL>(
            ::SendMessageA(m_hWnd, TCM_INSERTITEMA, nItem, reinterpret_cast<LPARAM>(pTabCtrlItem)) != -1);
    }
    // Answers the index of the new tab, or -1.
    int InsertItem(int nItem, LPCSTR lpszItem);
    int InsertItem(int nItem, LPCSTR lpszItem, int nImage);
    BOOL DeleteItem(int nItem) { return static_cast<BOOL>(::SendMessageA(m_hWnd, TCM_DELETEITEM, nItem, 0)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(::SendMessageA(m_hWnd, TCM_DELETEALLITEMS, 0, 0)); }
    void RemoveImage(int nImage) { ::SendMessageA(m_hWnd, TCM_REMOVEIMAGE, nImage, 0); }
    int HitTest(TCHITTESTINFO* pHitTestInfo) const
    {
        return static_cast<int>(::SendMessageA(m_hWnd, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
    }
    void DeselectAll(BOOL fExcludeFocus) { ::SendMessageA(m_hWnd, TCM_DESELECTALL, fExcludeFocus, 0); }
    BOOL HighlightItem(int idItem, BOOL fHighlight = TRUE)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, TCM_HIGHLIGHTITEM, idItem, MAKELPARAM(fHighlight, 0)));
    }
};
