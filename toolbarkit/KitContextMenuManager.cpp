#include "toolbarkit/KitContextMenuManager.h"

#include "framework/FrameWnd.h"
#include "framework/Menu.h"
#include "toolbarkit/KitMenuImages.h"

BOOL CKitContextMenuManager::AddMenu(LPCSTR lpszName, UINT uiMenuResId)
{
    if (lpszName == nullptr || GetMenuByName(lpszName) != 0)
        return FALSE;
    CMenu menu;
    if (!menu.LoadMenu(uiMenuResId))
        return FALSE;
    m_menus.push_back({CString(lpszName), uiMenuResId});
    return TRUE;
}

UINT CKitContextMenuManager::GetMenuByName(LPCSTR lpszName) const
{
    for (const Entry& entry : m_menus)
        if (entry.strName == lpszName)
            return entry.uiMenuResId;
    return 0;
}

UINT CKitContextMenuManager::TrackPopupMenu(HMENU hMenuPopup, int x, int y, CWnd* pWndOwner)
{
    if (hMenuPopup == nullptr)
        return 0;
    // The owner's frame brings the items up to date through its routing
    // (the owner itself may be a view or a pane that does not).
    CWnd* pUpdate = pWndOwner;
    if (pWndOwner != nullptr) {
        CFrameWnd* pFrame = pWndOwner->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(pWndOwner)
                                                                          : pWndOwner->GetParentFrame();
        if (pFrame != nullptr)
            pUpdate = pFrame;
    }
    CKitMenuImages::Apply(hMenuPopup);
    HWND hWnd = pUpdate != nullptr ? pUpdate->m_hWnd : AfxGetSafeHwnd(AfxGetMainWnd());
    if (hWnd == nullptr)
        return 0;
    return static_cast<UINT>(
        ::TrackPopupMenu(hMenuPopup, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, x, y, 0, hWnd, nullptr));
}

BOOL CKitContextMenuManager::ShowPopupMenu(UINT uiMenuResId, int x, int y, CWnd* pWndOwner)
{
    CMenu menu;
    if (!menu.LoadMenu(uiMenuResId))
        return FALSE;
    HMENU hPopup = ::GetSubMenu(menu.m_hMenu, 0);
    if (hPopup == nullptr)
        return FALSE;
    UINT nCmd = TrackPopupMenu(hPopup, x, y, pWndOwner);
    CWnd* pTarget = pWndOwner != nullptr ? pWndOwner : AfxGetMainWnd();
    if (nCmd != 0 && pTarget != nullptr)
        pTarget->SendMessage(WM_COMMAND, MAKEWPARAM(nCmd, 0), 0);
    return TRUE;
}
