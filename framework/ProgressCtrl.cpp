/*
 * Creates the system's progress bar for the wrapper and reads its range back.
 */
#include "framework/ProgressCtrl.h"

#include "framework/ControlSupport.h"

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return afx_detail::CreateControl(this, PROGRESS_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID,
                                     ICC_PROGRESS_CLASS);
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    // The message's return value carries a single limit, so both are taken from this structure.
    PBRANGE range = {};
    ::SendMessageA(m_hWnd, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    nLower = range.iLow;
    nUpper = range.iHigh;
}
