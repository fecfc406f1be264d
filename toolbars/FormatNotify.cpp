/*
 * Finds the active diagram view and carries a toolbar's message to its window as WM_NOTIFY.
 * Queries and settings share one sending path: QueryFormatState runs QueryFormat four times, and
 * each of those goes through SendFormatNotify. The view is looked up afresh for every message, so
 * no view pointer is kept between calls. Answers come back in the caller's own record.
 */
#include "toolbars/FormatNotify.h"

#include <cstring>

#include "framework/MDIChildWnd.h"
#include "framework/MDIFrameWnd.h"
#include "framework/View.h"
#include "framework/Wnd.h"

IFormatTarget* GetActiveDiagramView()
{
    CMDIFrameWnd* pMain = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (pMain == nullptr || pMain->m_hWnd == nullptr)
        return nullptr;
    CMDIChildWnd* pChild = pMain->MDIGetActive();
    if (pChild == nullptr)
        return nullptr;
    IFormatTarget* pView = dynamic_cast<IFormatTarget*>(pChild->GetActiveView());
    // A view without a window is refused here, because SendFormatNotify sends to that window's
    // handle.
    return pView != nullptr && pView->GetFormatWindow() != nullptr ? pView : nullptr;
}

BOOL SendFormatNotify(CWnd* pSender, UINT nCode, NMHDR* pRecord, LRESULT* pResult)
{
    // Cleared ahead of the early returns, so a caller that gets FALSE reads 0, which QueryFormat
    // does not take for an answer.
    if (pResult != nullptr)
        *pResult = 0;
    if (pSender == nullptr || pSender->m_hWnd == nullptr || pRecord == nullptr)
        return FALSE;
    IFormatTarget* pView = GetActiveDiagramView();
    if (pView == nullptr)
        return FALSE;
    const UINT nId = static_cast<UINT>(::GetDlgCtrlID(pSender->m_hWnd));
    // The view answers only the toolbars' ids; anything else would go
    // unanswered and leave the record as the sender filled it.
    if (nId < FCN_FIRST_CONTROL || nId > FCN_LAST_CONTROL)
        return FALSE;
    pRecord->hwndFrom = pSender->m_hWnd;
    pRecord->idFrom = nId;
    pRecord->code = nCode;
    // The send returns only when the view has handled the message, so the record may live on the
    // sender's stack, as in SendFormatCode.
    LRESULT lResult = ::SendMessageA(pView->GetFormatWindow(), WM_NOTIFY, nId, reinterpret_cast<LPARAM>(pRecord));
    if (pResult != nullptr)
        *pResult = lResult;
    return TRUE;
}

BOOL SendFormatCode(CWnd* pSender, UINT nCode)
{
    NMHDR header = {};
    return SendFormatNotify(pSender, nCode, &header);
}

BOOL QueryFormat(CWnd* pSender, UINT nCode, NMHDR* pRecord, size_t cbRecord)
{
    std::memset(pRecord, 0, cbRecord);
    if (nCode == FCN_GETTEXTFORMAT)
        reinterpret_cast<NMFORMATTEXT*>(pRecord)->record.cf.cbSize = sizeof(CHARFORMATA);
    LRESULT lResult = 0;
    if (SendFormatNotify(pSender, nCode, pRecord, &lResult) && lResult == 1)
        return TRUE;
    // An unanswered query says nothing: no value may be read from it.
    std::memset(pRecord, 0, cbRecord);
    // The second clearing wiped cbSize as well, so it is set again.
    if (nCode == FCN_GETTEXTFORMAT)
        reinterpret_cast<NMFORMATTEXT*>(pRecord)->record.cf.cbSize = sizeof(CHARFORMATA);
    return FALSE;
}

void QueryFormatState(CWnd* pSender, FORMATSTATE* pState)
{
    QueryFormat(pSender, FCN_GETSHAPEFORMAT, &pState->shape.hdr, sizeof(pState->shape));
    QueryFormat(pSender, FCN_GETTEXTFORMAT, &pState->text.hdr, sizeof(pState->text));
    QueryFormat(pSender, FCN_GETZOOM, &pState->zoom.hdr, sizeof(pState->zoom));
    QueryFormat(pSender, FCN_GETTOOLSTATE, &pState->tool.hdr, sizeof(pState->tool));
}
