// CFlatCtrl: the flat look of the program's controls, written once over any
// framework control class. A control shows a thin light frame while the
// mouse is elsewhere and a sunken frame while it is hot (the mouse over it
// or the keyboard focus in it). The mouse coming is noticed by the messages
// it sends: its own mouse messages, and the cursor question that its parts
// (the edit field of a combo box) pass up; a spin button tells its edit
// buddy. A 100 ms timer runs for the control's whole life and notices the
// mouse leaving, quickly or to another window. Each control owns a tooltip
// whose one tool (id 1000) covers its client area from the start; the
// tool's text is empty until the control is given one. With visual styles
// on, the themed look shows instead.
#pragma once

#include <windows.h>

#include "framework/String.h"
#include "framework/ToolTipCtrl.h"
#include "framework/Wnd.h"
#include "toolbars/FlatPaint.h"

// The state every flat control keeps, reachable without knowing the control
// class (a spin button asks whether its edit buddy is hot).
class CFlatState {
public:
    virtual ~CFlatState() = default;
    BOOL IsHot() const { return m_bHot; }
    // TRUE while the hover timer runs (the window exists).
    BOOL IsHoverTimerRunning() const { return m_nHoverTimer != 0; }
    // A mouse message reached the control or one of its parts: a mouse
    // not yet known to be over it may have come.
    virtual void OnMouseHere() = 0;

    enum { kHoverTimerId = 210, kHoverPeriod = 100, kTipToolId = 1000 };

protected:
    // The text of the control's tool 1000; FALSE when the tooltip window
    // does not exist.
    BOOL GetTipTextOf(CWnd* pCtrl, CString& rText) const;
    // The tool's text becomes lpszText: the same text changes nothing,
    // another one (an empty one too) replaces the tool over the client
    // area. FALSE without a tooltip window.
    BOOL ReplaceTipTool(CWnd* pCtrl, LPCSTR lpszText);
    // Tool 1000 is made again over the client rectangle, with its text.
    void ResizeTipTool(CWnd* pCtrl);
    // Tool 1000 over the client rectangle, with the text.
    BOOL AddTipTool(CWnd* pCtrl, LPCSTR lpszText);

    BOOL m_bFlat = TRUE;
    UINT_PTR m_nHoverTimer = 0;
    BOOL m_bMouseOver = FALSE;
    BOOL m_bHot = FALSE;
    CToolTipCtrl m_toolTip;
    BOOL m_bTrackingStarted = FALSE;
};

// The hot state of a framework window that is a flat control; FALSE for any
// other window.
BOOL IsFlatControlHot(HWND hWnd);

template <class Base>
class CFlatCtrl : public Base, public CFlatState {
public:
    CFlatCtrl() = default;

    virtual BOOL IsFlat() const { return m_bFlat; }
    virtual void SetFlat(BOOL bFlat);
    virtual void UpdateHover(BOOL bCheckChildren);
    // The control's tooltip, made when the control's window is.
    virtual BOOL StartHoverTracking();
    void OnMouseHere() override
    {
        if (m_bFlat && !m_bMouseOver)
            UpdateHover(TRUE);
    }
    virtual void SetHot(BOOL bHot);
    virtual void OnFocusChange(HWND hWndGaining, HWND hWndLosing);
    // TRUE when the key is consumed.
    virtual BOOL HandleKey(UINT /*nVirtKey*/) { return FALSE; }
    virtual void OnMouseEnter(int /*x*/, int /*y*/)
    {
        if (!m_bHot)
            SetHot(TRUE);
    }
    virtual void OnMouseLeave(int /*x*/, int /*y*/)
    {
        if (m_bHot)
            SetHot(FALSE);
    }
    virtual BOOL SetTipText(LPCSTR /*lpszText*/) { return TRUE; }

    // The text of tool 1000, empty when there is none; FALSE when the
    // tooltip window does not exist.
    BOOL GetTipText(CString& rText) { return GetTipTextOf(this, rText); }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The frame redrawn after a change of state.
    void RedrawFrame(UINT nFlags) { ::RedrawWindow(this->m_hWnd, nullptr, nullptr, nFlags); }
    void StopHoverTimer()
    {
        if (m_nHoverTimer != 0)
            ::KillTimer(this->m_hWnd, m_nHoverTimer);
        m_nHoverTimer = 0;
    }
};

template <class Base>
void CFlatCtrl<Base>::SetFlat(BOOL bFlat)
{
    if (bFlat == m_bFlat)
        return;
    m_bFlat = bFlat;
    if (bFlat) {
        UpdateHover(TRUE);
        if (!m_bHot && ::GetFocus() == this->m_hWnd)
            SetHot(TRUE);
    }
    RedrawFrame(RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

template <class Base>
void CFlatCtrl<Base>::UpdateHover(BOOL bCheckChildren)
{
    POINT pt;
    if (!::GetCursorPos(&pt))
        return;
    const HWND hWndSelf = this->m_hWnd;
    const HWND hUnder = ::WindowFromPoint(pt);
    BOOL bOver = hUnder == hWndSelf;
    // A dropped list or an edit inside the control counts as the control:
    // up through parents and, for popups, owners.
    for (HWND h = hUnder; !bOver && bCheckChildren && h != nullptr; h = ::GetParent(h))
        bOver = h == hWndSelf;
    if (!bOver && IsWindowOfClass(hWndSelf, "Edit") && IsWindowOfClass(hUnder, UPDOWN_CLASSA))
        bOver = reinterpret_cast<HWND>(::SendMessageA(hUnder, UDM_GETBUDDY, 0, 0)) == hWndSelf;
    if (bOver == m_bMouseOver)
        return;
    m_bMouseOver = bOver;
    // The mouse over a spin button is over its edit buddy too.
    if (bOver && hUnder == hWndSelf && IsWindowOfClass(hWndSelf, UPDOWN_CLASSA)) {
        HWND hBuddy = reinterpret_cast<HWND>(::SendMessageA(hWndSelf, UDM_GETBUDDY, 0, 0));
        if (auto* pBuddy = hBuddy != nullptr ? dynamic_cast<CFlatState*>(CWnd::FromHandlePermanent(hBuddy)) : nullptr)
            pBuddy->OnMouseHere();
    }
    ::ScreenToClient(hWndSelf, &pt);
    if (bOver)
        OnMouseEnter(pt.x, pt.y);
    else
        OnMouseLeave(pt.x, pt.y);
}

template <class Base>
BOOL CFlatCtrl<Base>::StartHoverTracking()
{
    if (m_nHoverTimer == 0)
        m_nHoverTimer = ::SetTimer(this->m_hWnd, kHoverTimerId, kHoverPeriod, nullptr);
    if (m_nHoverTimer == 0)
        return FALSE;
    if (m_toolTip.m_hWnd == nullptr) {
        if (!m_toolTip.Create(this))
            return FALSE;
        AddTipTool(this, "");
    }
    m_toolTip.Activate(TRUE);
    return TRUE;
}

template <class Base>
void CFlatCtrl<Base>::SetHot(BOOL bHot)
{
    if (!bHot && ::GetFocus() == this->m_hWnd)
        return;
    if (bHot == m_bHot)
        return;
    m_bHot = bHot;
    RedrawFrame(RDW_FRAME | RDW_INVALIDATE);
    if (IsWindowOfClass(this->m_hWnd, "Edit")) {
        if (HWND hBuddy = FindUpDownBuddy(this->m_hWnd))
            ::RedrawWindow(hBuddy, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    }
}

template <class Base>
void CFlatCtrl<Base>::OnFocusChange(HWND hWndGaining, HWND hWndLosing)
{
    const BOOL bGaining = hWndGaining == this->m_hWnd;
    if (bGaining == m_bHot)
        return;
    // An edit field keeps its hot frame while its own spin button is used.
    if (!bGaining && hWndLosing == this->m_hWnd && hWndGaining != nullptr && IsWindowOfClass(hWndGaining, UPDOWN_CLASSA) &&
        reinterpret_cast<HWND>(::SendMessageA(hWndGaining, UDM_GETBUDDY, 0, 0)) == this->m_hWnd)
        return;
    SetHot(!m_bHot);
}

template <class Base>
void CFlatCtrl<Base>::PreSubclassWindow()
{
    Base::PreSubclassWindow();
    if (!m_bTrackingStarted) {
        m_bTrackingStarted = TRUE;
        StartHoverTracking();
    }
}

template <class Base>
BOOL CFlatCtrl<Base>::PreTranslateMessage(MSG* pMsg)
{
    if (m_toolTip.m_hWnd != nullptr) {
        m_toolTip.Activate(TRUE);
        m_toolTip.RelayEvent(pMsg);
    }
    if (pMsg->message == WM_KEYDOWN && HandleKey(static_cast<UINT>(pMsg->wParam)))
        return TRUE;
    return Base::PreTranslateMessage(pMsg);
}

template <class Base>
LRESULT CFlatCtrl<Base>::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_bTrackingStarted) {
        m_bTrackingStarted = TRUE;
        // A window being made starts after its own creation message, once
        // the control's state exists.
        if (message == WM_NCCREATE) {
            LRESULT lResult = Base::WindowProc(message, wParam, lParam);
            if (lResult)
                StartHoverTracking();
            return lResult;
        }
        StartHoverTracking();
    }
    switch (message) {
    case WM_DESTROY:
        StopHoverTimer();
        if (m_toolTip.m_hWnd != nullptr)
            m_toolTip.DestroyWindow();
        break;
    case WM_SIZE: {
        LRESULT lResult = Base::WindowProc(message, wParam, lParam);
        ResizeTipTool(this);
        return lResult;
    }
    case WM_SETFOCUS:
        if (m_bFlat)
            OnFocusChange(this->m_hWnd, reinterpret_cast<HWND>(wParam));
        break;
    case WM_KILLFOCUS:
        if (m_bFlat)
            OnFocusChange(reinterpret_cast<HWND>(wParam), this->m_hWnd);
        break;
    case WM_ENABLE:
        if (m_bFlat) {
            LRESULT lResult = Base::WindowProc(message, wParam, lParam);
            RedrawFrame(RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
            return lResult;
        }
        break;
    case WM_NCDESTROY: {
        LRESULT lResult = Base::WindowProc(message, wParam, lParam);
        m_nHoverTimer = 0;
        m_bMouseOver = FALSE;
        m_bHot = FALSE;
        m_bTrackingStarted = FALSE;
        return lResult;
    }
    case WM_NCPAINT: {
        LRESULT lResult = Base::WindowProc(message, wParam, lParam);
        if (m_bFlat && FlatLookAllowed())
            DrawFlatFrame(this->m_hWnd, m_bHot);
        return lResult;
    }
    case WM_TIMER:
        if (m_nHoverTimer != 0 && wParam == m_nHoverTimer) {
            // Without the flat look hover is not followed.
            if (m_bFlat)
                UpdateHover(TRUE);
            return 0;
        }
        break;
    case WM_SETCURSOR:
        // Comes for the control's frame and, passed up, for its parts.
        OnMouseHere();
        break;
    default:
        if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK)
            OnMouseHere();
        break;
    }
    return Base::WindowProc(message, wParam, lParam);
}
