// CSliderCtrl: the common controls' trackbar. Range, position, tics and
// selection live in the window; it reports to its parent with WM_HSCROLL or
// WM_VSCROLL.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "framework/Wnd.h"

class CToolTipCtrl;

// Nothing is cached here: the getters ask the window at each call, so their results follow what
// the user drags, and the window must exist first.
class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    CSliderCtrl() = default;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetLineSize() const { return static_cast<int>(::SendMessageA(m_hWnd, TBM_GETLINESIZE, 0, 0)); }
    // The line size is the step of the arrow keys; the setter returns the previous size.
    int SetLineSize(int nSize) { return static_cast<int>(::SendMessageA(m_hWnd, TBM_SETLINESIZE, 0, nSize)); }
    int GetPageSize() const { return static_cast<int>(::SendMessageA(m_hWnd, TBM_GETPAGESIZE, 0, 0)); }
    // The page size is the step of Page Up, Page Down and clicks in the channel.
    int SetPageSize(int nSize) { return static_cast<int>(::SendMessageA(m_hWnd, TBM_SETPAGESIZE, 0, nSize)); }
    int GetRangeMax() const { return static_cast<int>(::SendMessageA(m_hWnd, TBM_GETRANGEMAX, 0, 0)); }
    int GetRangeMin() const { return static_cast<int>(::SendMessageA(m_hWnd, TBM_GETRANGEMIN, 0, 0)); }
    void GetRange(int& nMin, int& nMax) const
    {
        nMin = GetRangeMin();
        nMax = GetRangeMax();
    }
    void SetRangeMin(int nMin, BOOL bRedraw = FALSE) { ::SendMessageA(m_hWnd, TBM_SETRANGEMIN, bRedraw, nMin); }
    void SetRangeMax(int nMax, BOOL bRedraw = FALSE) { ::SendMessageA(m_hWnd, TBM_SETRANGEMAX, bRedraw, nMax); }
    // Both limits in one go, 32-bit each.
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE)
    {
        // The lower limit goes without a redraw, so the control repaints at most once on request,
        // with both limits in place.
        SetRangeMin(nMin, FALSE);
        SetRangeMax(nMax, bRedraw);
    }
    void GetSelection(int& nMin, int& nMax) const
    {
        nMin = static_cast<int>(::SendMessageA(m_hWnd, TBM_GETSELSTART, 0, 0));
        nMax = static_cast<int>(::SendMessageA(m_hWnd, TBM_GETSELEND, 0, 0));
    }
    // Only the second message asks for a redraw, so one repaint shows both ends. Selections need
    // the TBS_ENABLESELRANGE style.
    void SetSelection(int nMin, int nMax)
    {
        ::SendMessageA(m_hWnd, TBM_SETSELSTART, FALSE, nMin);
        ::SendMessageA(m_hWnd, TBM_SETSELEND, TRUE, nMax);
    }
    void GetChannelRect(LPRECT lprc) const
    {
        ::SendMessageA(m_hWnd, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(lprc));
    }
    void GetThumbRect(LPRECT lprc) const
    {
        ::SendMessageA(m_hWnd, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(lprc));
    }
    int GetPos() const { return static_cast<int>(::SendMessageA(m_hWnd, TBM_GETPOS, 0, 0)); }
    // Setting the position in code sends the parent no scroll message, so a parent that must react
    // has to be told separately.
    void SetPos(int nPos) { ::SendMessageA(m_hWnd, TBM_SETPOS, TRUE, nPos); }
    // Counts the two end tics as well, which GetTic leaves out: 5 here means GetTic indexes 0 to
    // 2.
    UINT GetNumTics() const { return static_cast<UINT>(::SendMessageA(m_hWnd, TBM_GETNUMTICS, 0, 0)); }
    // The array belongs to the control: do not free it, and fetch it again after the tics change.
    DWORD* GetTicArray() const { return reinterpret_cast<DWORD*>(::SendMessageA(m_hWnd, TBM_GETPTICS, 0, 0)); }
    // The position of tic nTic (not counting the first and last), or -1.
    int GetTic(int nTic) const { return static_cast<int>(::SendMessageA(m_hWnd, TBM_GETTIC, nTic, 0)); }
    // The client x (or y) of tic nTic, or -1.
    int GetTicPos(int nTic) const { return static_cast<int>(::SendMessageA(m_hWnd, TBM_GETTICPOS, nTic, 0)); }
    // nTic is a position in the range here, not an index as in GetTic.
    BOOL SetTic(int nTic) { return static_cast<BOOL>(::SendMessageA(m_hWnd, TBM_SETTIC, 0, nTic)); }
    // Works only with TBS_AUTOTICKS; 5 over a range of 0 to 20 puts tics at 5, 10 and 15 between
    // the ends.
    void SetTicFreq(int nFreq) { ::SendMessageA(m_hWnd, TBM_SETTICFREQ, nFreq, 0); }
    void ClearTics(BOOL bRedraw = FALSE) { ::SendMessageA(m_hWnd, TBM_CLEARTICS, bRedraw, 0); }
    void ClearSel(BOOL bRedraw = FALSE) { ::SendMessageA(m_hWnd, TBM_CLEARSEL, bRedraw, 0); }
    // Puts the position back within the range.
    void VerifyPos();
    // TRUE asks for the buddy at the left or top, FALSE for the one at the right or bottom.
    CWnd* GetBuddy(BOOL fLocation = TRUE) const
    {
        return CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessageA(m_hWnd, TBM_GETBUDDY, fLocation, 0)));
    }
    // The previous buddy at that side, or null.
    CWnd* SetBuddy(CWnd* pWndBuddy, BOOL fLocation = TRUE)
    {
        return CWnd::FromHandle(reinterpret_cast<HWND>(
            ::SendMessageA(m_hWnd, TBM_SETBUDDY, fLocation, reinterpret_cast<LPARAM>(AfxGetSafeHwnd(pWndBuddy)))));
    }
    CToolTipCtrl* GetToolTips() const;
    void SetToolTips(CToolTipCtrl* pWndTip);
    int SetTipSide(int nLocation) { return static_cast<int>(::SendMessageA(m_hWnd, TBM_SETTIPSIDE, nLocation, 0)); }
};
