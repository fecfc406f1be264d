/*
 * Creates the trackbar window and holds the slider methods that the header only declares; they
 * work on the control by message and keep no copy of its state here.
 */
#include "framework/SliderCtrl.h"

#include "framework/ControlSupport.h"
#include "framework/ToolTipCtrl.h"

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return afx_detail::CreateControl(this, TRACKBAR_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID, ICC_BAR_CLASSES);
}

void CSliderCtrl::VerifyPos()
{
    int nMin = 0, nMax = 0;
    GetRange(nMin, nMax);
    const int nPos = GetPos();
    // With a range of 0 to 10, a position of 12 becomes 10; one inside the range is not set again.
    if (nPos < nMin)
        SetPos(nMin);
    else if (nPos > nMax)
        SetPos(nMax);
}

CToolTipCtrl* CSliderCtrl::GetToolTips() const
{
    HWND hTip = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, TBM_GETTOOLTIPS, 0, 0));
    return static_cast<CToolTipCtrl*>(CWnd::FromHandle(hTip));
}

void CSliderCtrl::SetToolTips(CToolTipCtrl* pWndTip)
{
    ::SendMessageA(m_hWnd, TBM_SETTOOLTIPS, reinterpret_cast<WPARAM>(AfxGetSafeHwnd(pWndTip)), 0);
}
