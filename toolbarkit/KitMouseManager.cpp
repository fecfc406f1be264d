/*
 * Keeps the registered views in a list and the user's commands in a map by view id, and carries
 * out a command when a view reports a double click. The map is not checked against the list, so a
 * command can be set for an id that was never added. LoadState asks only for the values of
 * registered views, so the AddView calls must come before it.
 */
#include "toolbarkit/KitMouseManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "framework/Wnd.h"
#include "toolbarkit/KitRegistry.h"
#include "toolbarkit/KitWorkspace.h"
#include "toolbarkit/KitUserToolsManager.h"

BOOL CKitMouseManager::AddView(UINT nViewId, LPCSTR lpszViewName, UINT uiIconId)
{
    if (lpszViewName == nullptr || *lpszViewName == '\0')
        return FALSE;
    // Names compare without case: after "Text", "TEXT" is refused, so GetViewIdByName has at most
    // one match.
    for (const View& view : m_views) {
        if (view.nId == nViewId || view.strName.CompareNoCase(lpszViewName) == 0)
            return FALSE;
    }
    m_views.push_back(View{nViewId, lpszViewName, uiIconId});
    return TRUE;
}

std::vector<CString> CKitMouseManager::GetViewNames() const
{
    std::vector<CString> names;
    for (const View& view : m_views)
        names.push_back(view.strName);
    return names;
}

int CKitMouseManager::GetViewIdByName(LPCSTR lpszName) const
{
    for (const View& view : m_views) {
        if (lpszName != nullptr && view.strName.CompareNoCase(lpszName) == 0)
            return static_cast<int>(view.nId);
    }
    return -1;
}

UINT CKitMouseManager::GetViewIconId(int nViewId) const
{
    for (const View& view : m_views) {
        if (static_cast<int>(view.nId) == nViewId)
            return view.uiIconId;
    }
    return 0;
}

UINT CKitMouseManager::GetViewDblClickCommand(int nViewId) const
{
    auto it = m_commands.find(nViewId);
    return it != m_commands.end() ? it->second : 0;
}

void CKitMouseManager::SetCommandForDblClick(int nViewId, UINT nCmd)
{
    // Zero is not stored, so SaveState writes no value for a view without a command.
    if (nCmd == 0)
        m_commands.erase(nViewId);
    else
        m_commands[nViewId] = nCmd;
}

BOOL CKitMouseManager::OnViewDoubleClick(CWnd* pWnd, int nViewId)
{
    const UINT nCmd = GetViewDblClickCommand(nViewId);
    if (nCmd == 0 || pWnd == nullptr) {
        ::MessageBeep(static_cast<UINT>(-1));
        return FALSE;
    }
    CKitWorkspace* pWorkspace = CKitWorkspace::GetInstance();
    CKitUserToolsManager* pTools = pWorkspace != nullptr ? pWorkspace->GetUserToolsManager() : nullptr;
    if (pTools != nullptr && pTools->IsUserToolCmd(nCmd))
        return pTools->InvokeTool(nCmd);
    // The zero high word marks the command as a menu choice. TRUE means that it was sent, not that
    // a handler took it.
    HWND hTop = ::GetAncestor(pWnd->m_hWnd, GA_ROOT);
    if (hTop == nullptr)
        return FALSE;
    ::SendMessageA(hTop, WM_COMMAND, MAKEWPARAM(nCmd, 0), 0);
    return TRUE;
}

void CKitMouseManager::SaveState(CKitRegistry& key) const
{
    // A removed command has no map entry to overwrite its old value, which would come back at the
    // next load.
    key.DeleteAllValues();
    for (const auto& command : m_commands) {
        CString strName;
        strName.Format("View%d", command.first);
        key.WriteDWORD(strName, command.second);
    }
}

void CKitMouseManager::LoadState(const CKitRegistry& key)
{
    // Views without a usable value end up with no command, whatever they had before.
    m_commands.clear();
    for (const View& view : m_views) {
        CString strName;
        strName.Format("View%u", view.nId);
        DWORD dwCmd = 0;
        // A command id is 16 bits.
        if (key.ReadDWORD(strName, dwCmd) && dwCmd != 0 && dwCmd <= 0xFFFF)
            m_commands[static_cast<int>(view.nId)] = dwCmd;
    }
}
