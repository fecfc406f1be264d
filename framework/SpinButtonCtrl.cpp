/*
 * Creates the up-down control and passes buddy and range requests to it as messages; window
 * handles that come back become CWnd pointers through FromHandle.
 */
#include "framework/SpinButtonCtrl.h"

#include "framework/ControlSupport.h"

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return afx_detail::CreateControl(this, UPDOWN_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID, ICC_UPDOWN_CLASS);
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy)
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(
        ::SendMessageA(m_hWnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(AfxGetSafeHwnd(pWndBuddy)), 0)));
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessageA(m_hWnd, UDM_GETBUDDY, 0, 0)));
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    // The limits travel as signed 16-bit values.
    const DWORD dw = GetRange();
    // The cast to short brings back the sign: a lower limit of -5 arrives as 0xFFFB, 65531
    // unsigned, and becomes -5 again.
    lower = static_cast<short>(HIWORD(dw));
    upper = static_cast<short>(LOWORD(dw));
}
