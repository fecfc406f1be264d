// CProgressCtrl: the common controls' progress bar. Range, position and
// step live in the window.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "framework/Wnd.h"

// Apart from creation, the methods are messages to m_hWnd with no copy kept here, so they need the
// window to exist.
class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    CProgressCtrl() = default;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Widening to int keeps the sign, so a range such as -50 to 50 arrives intact.
    void SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }
    void SetRange32(int nLower, int nUpper) { ::SendMessageA(m_hWnd, PBM_SETRANGE32, nLower, nUpper); }
    void GetRange(int& nLower, int& nUpper) const;
    // Each answers the previous position.
    int GetPos() const { return static_cast<int>(::SendMessageA(m_hWnd, PBM_GETPOS, 0, 0)); }
    // The control moves a position outside its range to the nearest limit.
    int SetPos(int nPos) { return static_cast<int>(::SendMessageA(m_hWnd, PBM_SETPOS, nPos, 0)); }
    int OffsetPos(int nPos) { return static_cast<int>(::SendMessageA(m_hWnd, PBM_DELTAPOS, nPos, 0)); }
    // The answer here is the previous step, not a position.
    int SetStep(int nStep) { return static_cast<int>(::SendMessageA(m_hWnd, PBM_SETSTEP, nStep, 0)); }
    // Stepping past the upper limit starts the bar over from the lower one.
    int StepIt() { return static_cast<int>(::SendMessageA(m_hWnd, PBM_STEPIT, 0, 0)); }
    // The previous colours, or CLR_DEFAULT.
    COLORREF SetBarColor(COLORREF clrBar)
    {
        // The control ignores this colour while visual styles are on.
        return static_cast<COLORREF>(::SendMessageA(m_hWnd, PBM_SETBARCOLOR, 0, clrBar));
    }
    COLORREF SetBkColor(COLORREF clrNew)
    {
        return static_cast<COLORREF>(::SendMessageA(m_hWnd, PBM_SETBKCOLOR, 0, clrNew));
    }
};
