/*
 * Finds handlers in message maps and runs those for commands. Each class's map ends with an empty
 * entry and links to its base class's map, so a search goes from the given map towards the base
 * and the first match wins. OnCmdMsg passes the object's own map to DispatchCmdMsg, which works
 * out message and code, looks up the entry and calls it.
 */
#include "framework/CmdTarget.h"

#include "framework/CmdUI.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap()
{
    // The root map holds just the end marker and has no base, which is what stops the searches.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

namespace {
bool IsEnd(const AFX_MSGMAP_ENTRY& e) { return e.pfnMsg == nullptr && e.pfnCmd == nullptr; }
} // namespace

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message) const
{
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != nullptr;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; !IsEnd(*e); ++e) {
            if (e->pfnMsg == nullptr)
                continue;
            // Registered messages get their number at run time, so the entry points to the
            // variable holding it.
            if (e->pRegistered != nullptr) {
                // Not yet registered (0) matches nothing.
                if (*e->pRegistered != 0 && *e->pRegistered == message)
                    return e;
            } else if (e->nMessage == message) {
                return e;
            }
        }
    }
    return nullptr;
}

const AFX_MSGMAP_ENTRY* AfxFindCommandEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID)
{
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; !IsEnd(*e); ++e) {
            // One entry can serve a range of IDs, from nID to nLastID inclusive.
            if (e->pfnCmd != nullptr && e->nMessage == nMessage && e->nCode == nCode && nID >= e->nID &&
                nID <= e->nLastID)
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return DispatchCmdMsg(GetMessageMap(), nID, nCode, pExtra, pHandlerInfo);
}

BOOL CCmdTarget::DispatchCmdMsg(const AFX_MSGMAP* pMap, UINT nID, int nCode, void* pExtra,
                                AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Commands and control notifications come as WM_COMMAND; a notification
    // sent as WM_NOTIFY carries that message in the high word.
    UINT nMsg = WM_COMMAND;
    UINT nCodeWord = static_cast<UINT>(nCode);
    // The update code is not a packed pair, so it must be kept whole. Otherwise the words are
    // split: 0x004EFFFE gives message 0x4E, WM_NOTIFY, and code 0xFFFE, which is what the entry's
    // nCode must hold.
    if (static_cast<UINT>(nCode) != CN_UPDATE_COMMAND_UI) {
        if (HIWORD(nCode) != 0)
            nMsg = HIWORD(nCode);
        nCodeWord = LOWORD(nCode);
    }
    const AFX_MSGMAP_ENTRY* pEntry = AfxFindCommandEntry(pMap, nMsg, nCodeWord, nID);
    if (pEntry == nullptr)
        return FALSE;
    // With pHandlerInfo the caller is just asking who would handle this: the answer is filled in
    // and no handler runs.
    if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pEntry = pEntry;
        return TRUE;
    }
    if (nCodeWord == CN_UPDATE_COMMAND_UI) {
        // A handler that calls ContinueRouting lets the next target update
        // the item too.
        CCmdUI* pCmdUI = static_cast<CCmdUI*>(pExtra);
        // Cleared before the call, so that a request left by an earlier target does not count for
        // this handler.
        pCmdUI->m_bContinueRouting = FALSE;
        pEntry->pfnCmd(this, nID, pExtra);
        return !pCmdUI->m_bContinueRouting;
    }
    // The handler's own result is passed on, so it can report the command as not handled.
    return pEntry->pfnCmd(this, nID, pExtra);
}
