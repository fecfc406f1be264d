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

BOOL CFlatState::ReplaceTipTool(CWnd* pCtrl, LPCSTR lpszText)
{
    if (m_toolTip.m_hWnd == nullptr)
        return FALSE;
    if (lpszText == nullptr || *lpszText == '\0') {
        m_toolTip.DelTool(pCtrl, kTipToolId);
        return TRUE;
    }
    CString current;
    TTTOOLINFOA ti = {};
    if (m_toolTip.GetToolInfo(&ti, pCtrl, kTipToolId)) {
        GetTipTextOf(pCtrl, current);
        if (current == lpszText)
            return TRUE;
    }
    m_toolTip.DelTool(pCtrl, kTipToolId);
    CRect rc;
    pCtrl->GetClientRect(&rc);
    return m_toolTip.AddTool(pCtrl, lpszText, &rc, kTipToolId);
}

void CFlatState::ResizeTipTool(CWnd* pCtrl)
{
    TTTOOLINFOA ti = {};
    if (m_toolTip.m_hWnd == nullptr || !m_toolTip.GetToolInfo(&ti, pCtrl, kTipToolId))
        return;
    CString text;
    GetTipTextOf(pCtrl, text);
    m_toolTip.DelTool(pCtrl, kTipToolId);
    CRect rc;
    pCtrl->GetClientRect(&rc);
    m_toolTip.AddTool(pCtrl, text, &rc, kTipToolId);
}

BOOL IsFlatControlHot(HWND hWnd)
{
    const CFlatState* pState = dynamic_cast<const CFlatState*>(CWnd::FromHandlePermanent(hWnd));
    return pState != nullptr && pState->IsHot();
}
