// CToolTipCtrl: the common controls' tooltip window. The tools and their
// texts live in the window. A tool named by the id 0 is the window pWnd
// itself (in its parent); any other id names a rectangle of pWnd.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "framework/Point.h"
#include "framework/String.h"
#include "framework/Wnd.h"

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl() = default;

    // A popup owned by pParentWnd; dwStyle adds the TTS_ styles.
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

    void Activate(BOOL bActivate) { ::SendMessageA(m_hWnd, TTM_ACTIVATE, bActivate, 0); }
    // A tool with the text given (LPSTR_TEXTCALLBACK: asked of the parent
    // with TTN_GETDISPINFO when shown). Without a rectangle a tool with an
    // id covers pWnd's client area.
    BOOL AddTool(CWnd* pWnd, LPCSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    // The text is string nIDText of the resources.
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    int GetToolCount() const { return static_cast<int>(::SendMessageA(m_hWnd, TTM_GETTOOLCOUNT, 0, 0)); }
    // The tool's text; empty for a tool that does not exist.
    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    // Fills lpToolInfo (its text left out) for the tool; FALSE when there is
    // no such tool.
    BOOL GetToolInfo(TTTOOLINFOA* lpToolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    void SetToolInfo(TTTOOLINFOA* lpToolInfo)
    {
        ::SendMessageA(m_hWnd, TTM_SETTOOLINFOA, 0, reinterpret_cast<LPARAM>(lpToolInfo));
    }
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    void UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    // The tool of pWnd under the point pt (pWnd's client coordinates).
    BOOL HitTest(CWnd* pWnd, CPoint pt, TTTOOLINFOA* lpToolInfo) const;

    // Hands a mouse message to the tooltip so that it can show and hide the
    // tips of tools whose windows it does not subclass.
    void RelayEvent(LPMSG lpMsg) { ::SendMessageA(m_hWnd, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg)); }
    // The delay before a tip shows, in milliseconds; the other delays follow.
    void SetDelayTime(UINT nDelay) { ::SendMessageA(m_hWnd, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(nDelay, 0)); }
    // dwDuration: TTDT_AUTOPOP, TTDT_INITIAL or TTDT_RESHOW.
    void SetDelayTime(DWORD dwDuration, int iTime)
    {
        ::SendMessageA(m_hWnd, TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0));
    }
    int GetDelayTime(DWORD dwDuration) const
    {
        return static_cast<int>(::SendMessageA(m_hWnd, TTM_GETDELAYTIME, dwDuration, 0));
    }
    // Longer tips wrap at this width; -1 lets them run. The previous width.
    int SetMaxTipWidth(int iWidth) { return static_cast<int>(::SendMessageA(m_hWnd, TTM_SETMAXTIPWIDTH, 0, iWidth)); }
    int GetMaxTipWidth() const { return static_cast<int>(::SendMessageA(m_hWnd, TTM_GETMAXTIPWIDTH, 0, 0)); }
    void SetTipBkColor(COLORREF clr) { ::SendMessageA(m_hWnd, TTM_SETTIPBKCOLOR, clr, 0); }
    COLORREF GetTipBkColor() const { return static_cast<COLORREF>(::SendMessageA(m_hWnd, TTM_GETTIPBKCOLOR, 0, 0)); }
    void SetTipTextColor(COLORREF clr) { ::SendMessageA(m_hWnd, TTM_SETTIPTEXTCOLOR, clr, 0); }
    COLORREF GetTipTextColor() const
    {
        return static_cast<COLORREF>(::SendMessageA(m_hWnd, TTM_GETTIPTEXTCOLOR, 0, 0));
    }
    void SetMargin(LPRECT lprc) { ::SendMessageA(m_hWnd, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(lprc)); }
    void GetMargin(LPRECT lprc) const { ::SendMessageA(m_hWnd, TTM_GETMARGIN, 0, reinterpret_cast<LPARAM>(lprc)); }
    void Pop() { ::SendMessageA(m_hWnd, TTM_POP, 0, 0); }
    void Update() { ::SendMessageA(m_hWnd, TTM_UPDATE, 0, 0); }

protected:
    // The fields that name the tool: pWnd itself in its parent for the id 0,
    // else the id within pWnd.
    void FillInToolInfo(TTTOOLINFOA& ti, CWnd* pWnd, UINT_PTR nIDTool) const;
};
