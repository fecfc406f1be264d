// CSpinButtonCtrl: the common controls' up-down control. Range, position
// and buddy live in the window.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "framework/Wnd.h"

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    CSpinButtonCtrl() = default;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL SetAccel(int nAccel, UDACCEL* pAccel)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, UDM_SETACCEL, nAccel, reinterpret_cast<LPARAM>(pAccel)));
    }
    UINT GetAccel(int nAccel, UDACCEL* pAccel) const
    {
        return static_cast<UINT>(::SendMessageA(m_hWnd, UDM_GETACCEL, nAccel, reinterpret_cast<LPARAM>(pAccel)));
    }
    // 10 or 16: how the buddy shows the position.
    int SetBase(int nBase) { return static_cast<int>(::SendMessageA(m_hWnd, UDM_SETBASE, nBase, 0)); }
    UINT GetBase() const { return static_cast<UINT>(::SendMessageA(m_hWnd, UDM_GETBASE, 0, 0)); }
    // The previous buddy (a temporary wrapper), or null.
    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const;
    // The previous position.
    int SetPos(int nPos)
    {
        return static_cast<int>(static_cast<short>(::SendMessageA(m_hWnd, UDM_SETPOS, 0, MAKELPARAM(nPos, 0))));
    }
    // The position in the low word; the high word is nonzero when the buddy's
    // text is not a valid position.
    int GetPos() const { return static_cast<int>(::SendMessageA(m_hWnd, UDM_GETPOS, 0, 0)); }
    void SetRange(short nLower, short nUpper) { ::SendMessageA(m_hWnd, UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
    void SetRange32(int nLower, int nUpper) { ::SendMessageA(m_hWnd, UDM_SETRANGE32, nLower, nUpper); }
    // The upper limit in the low word, the lower in the high word.
    DWORD GetRange() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, UDM_GETRANGE, 0, 0)); }
    void GetRange(int& lower, int& upper) const;
    void GetRange32(int& lower, int& upper) const
    {
        ::SendMessageA(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    }
    int SetPos32(int nPos) { return static_cast<int>(::SendMessageA(m_hWnd, UDM_SETPOS32, 0, nPos)); }
    // lpbError, when given, is set when the buddy's text is not a valid
    // position.
    int GetPos32(LPBOOL lpbError = nullptr) const
    {
        return static_cast<int>(::SendMessageA(m_hWnd, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(lpbError)));
    }
};
