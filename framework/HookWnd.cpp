#include "framework/HookWnd.h"

IMPLEMENT_DYNAMIC(CHookWnd, CWnd)

// An empty map with no base: a search that reaches it ends here, so that the
// framework window's handlers never run on a window the hook does not own.
// Derived classes chain their own maps to whichever base they mean.
const AFX_MSGMAP* CHookWnd::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP* PASCAL CHookWnd::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

CHookWnd::~CHookWnd() { m_hWnd = nullptr; }

void CHookWnd::SetMsgHandled(BOOL bHandled)
{
    m_bResultSet = TRUE;
    m_bResult = bHandled;
}

BOOL CHookWnd::HookWindow(CWnd* pWnd)
{
    if (pWnd == nullptr)
        return FALSE;
    m_hWnd = pWnd->m_hWnd;
    m_bHooked = TRUE;
    return TRUE;
}

void CHookWnd::UnhookWindow()
{
    m_bHooked = FALSE;
    m_hWnd = nullptr;
}

BOOL CHookWnd::IsHooked() { return m_bHooked; }

BOOL CHookWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (!m_bHooked)
        return FALSE;
    // A pending answer from an earlier message must not decide this one.
    m_bResultSet = FALSE;
    BOOL bHandled = CWnd::OnWndMsg(message, wParam, lParam, pResult);
    if (m_bResultSet) {
        m_bResultSet = FALSE;
        return m_bResult;
    }
    return bHandled;
}

BOOL CHookWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (!m_bHooked)
        return FALSE;
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CHookWnd::DefWindowProc(UINT, WPARAM, LPARAM) { return 0; }
