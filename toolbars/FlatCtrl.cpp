/*
 * Manages the single tooltip tool that a flat control registers under kTipToolId, and tells
 * whether a window is a hot flat control. Changes of text or size delete the tool and add it again
 * with the current client rectangle.
 */
#include "toolbars/FlatCtrl.h"

#include "framework/Rect.h"

BOOL CFlatState::GetTipTextOf(CWnd* pCtrl, CString& rText) const
{
    rText.Empty();
    if (m_toolTip.m_hWnd == nullptr)
        return FALSE;
    m_toolTip.GetText(rText, pCtrl, kTipToolId);
    return TRUE;
}

BOOL CFlatState::AddTipTool(CWnd* pCtrl, LPCSTR lpszText)
{
    CRect rc;
    pCtrl->GetClientRect(&rc);
    return m_toolTip.AddTool(pCtrl, lpszText != nullptr ? lpszText : "", &rc, kTipToolId);
}

BOOL CFlatState::ReplaceTipTool(CWnd* pCtrl, LPCSTR lpszText)
{
    if (m_toolTip.m_hWnd == nullptr)
        return FALSE;
    CString current;
    TTTOOLINFOA ti = {};
    // An unchanged text keeps the existing tool; without a tool the comparison is skipped and one
    // is added.
    if (m_toolTip.GetToolInfo(&ti, pCtrl, kTipToolId)) {
        GetTipTextOf(pCtrl, current);
        if (current == (lpszText != nullptr ? lpszText : ""))
            return TRUE;
    }
    m_toolTip.DelTool(pCtrl, kTipToolId);
    return AddTipTool(pCtrl, lpszText);
}

void CFlatState::ResizeTipTool(CWnd* pCtrl)
{
    if (m_toolTip.m_hWnd == nullptr)
        return;
    // The text must be read before DelTool removes it.
    CString text;
    GetTipTextOf(pCtrl, text);
    m_toolTip.DelTool(pCtrl, kTipToolId);
    AddTipTool(pCtrl, text);
}

BOOL IsFlatControlHot(HWND hWnd)
{
    // A null result covers both unknown windows and those without a CFlatState.
    const CFlatState* pState = dynamic_cast<const CFlatState*>(CWnd::FromHandlePermanent(hWnd));
    return pState != nullptr && pState->IsHot();
}
