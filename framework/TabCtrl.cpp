/*
 * Sends the tab control messages whose arguments or replies need converting: handles from the
 * control come back as CImageList or CToolTipCtrl pointers, and a packed size as a CSize. The tabs
 * live in the control window, so Create has to succeed before the other methods have anything to
 * talk to.
 */
#include "framework/TabCtrl.h"

#include "framework/ControlSupport.h"
#include "framework/ImageList.h"
#include "framework/ToolTipCtrl.h"

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return afx_detail::CreateControl(this, WC_TABCONTROLA, nullptr, dwStyle, rect, pParentWnd, nID, ICC_TAB_CLASSES);
}

CImageList* CTabCtrl::GetImageList() const
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, TCM_GETIMAGELIST, 0, 0)));
}

// A null pImageList detaches the current list. The control does not destroy the list it gives up,
// so that stays with its owner.
CImageList* CTabCtrl::SetImageList(CImageList* pImageList)
{
    HIMAGELIST hOld = reinterpret_cast<HIMAGELIST>(::SendMessageA(
        m_hWnd, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr)));
    return CImageList::FromHandle(hOld);
}

CSize CTabCtrl::SetItemSize(CSize size)
{
    const DWORD dw = static_cast<DWORD>(::SendMessageA(m_hWnd, TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy)));
    // A reply of 0x00140060 means the old tabs were 96 wide and 20 high.
    return CSize(LOWORD(dw), HIWORD(dw));
}

CToolTipCtrl* CTabCtrl::GetToolTips() const
{
    HWND hTip = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, TCM_GETTOOLTIPS, 0, 0));
    return static_cast<CToolTipCtrl*>(CWnd::FromHandle(hTip));
}

void CTabCtrl::SetToolTips(CToolTipCtrl* pWndTip)
{
    ::SendMessageA(m_hWnd, TCM_SETTOOLTIPS, reinterpret_cast<WPARAM>(AfxGetSafeHwnd(pWndTip)), 0);
}

int CTabCtrl::InsertItem(int nItem, LPCSTR lpszItem)
{
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    // TCITEMA also serves for reading, hence its non-const pointer; an insertion only reads the
    // text.
    item.pszText = const_cast<LPSTR>(lpszItem);
    return static_cast<int>(::SendMessageA(m_hWnd, TCM_INSERTITEMA, nItem, reinterpret_cast<LPARAM>(&item)));
}

int CTabCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage)
{
    TCITEMA item = {};
    // Without TCIF_IMAGE the control would ignore iImage.
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    return static_cast<int>(::SendMessageA(m_hWnd, TCM_INSERTITEMA, nItem, reinterpret_cast<LPARAM>(&item)));
}
