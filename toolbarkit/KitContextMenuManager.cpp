/*
 * Keeps named menus loaded from resources and shows context menus. ShowContextMenu calls
 * ShowPopupMenu, which finds the kept menu or loads the resource, runs its first popup through
 * TrackPopupMenu and sends the chosen command to the owner. The window that updates the items can
 * differ from the one that receives the command. The manager owns the menu handles in its list and
 * destroys them with itself.
 */
#include "toolbarkit/KitContextMenuManager.h"

#include "framework/FrameWnd.h"
#include "framework/Menu.h"
#include "toolbarkit/KitMenuImages.h"
#include "toolbarkit/KitWorkspace.h"

namespace {

// One chooser serves every manager, since TrackPopupMenu is static. While it is null, real popups
// are shown.
CKitContextMenuManager::PopupChooser g_pfnChooser = nullptr;

} // namespace

CKitContextMenuManager::PopupChooser CKitContextMenuManager::SetPopupChooser(PopupChooser pfnChooser)
{
    PopupChooser pfnOld = g_pfnChooser;
    g_pfnChooser = pfnChooser;
    return pfnOld;
}

CKitContextMenuManager::~CKitContextMenuManager()
{
    for (const Entry& entry : m_menus)
        ::DestroyMenu(entry.hMenu);
}

BOOL CKitContextMenuManager::AddMenu(LPCSTR lpszName, UINT uiMenuResId)
{
    if (lpszName == nullptr || GetMenuByName(lpszName) != 0)
        return FALSE;
    CMenu menu;
    if (!menu.LoadMenu(uiMenuResId))
        return FALSE;
    // Detach hands the menu over to the list; otherwise the local CMenu would destroy it on
    // return.
    m_menus.push_back({CString(lpszName), uiMenuResId, menu.Detach()});
    return TRUE;
}

HMENU CKitContextMenuManager::GetMenuHandle(LPCSTR lpszName, UINT* puiMenuResId) const
{
    for (const Entry& entry : m_menus)
        if (lpszName != nullptr && entry.strName == lpszName) {
            if (puiMenuResId != nullptr)
                *puiMenuResId = entry.uiMenuResId;
            return entry.hMenu;
        }
    return nullptr;
}

// The old handle is destroyed here, so a handle taken from GetMenuHandle earlier must be fetched
// again after a reset.
BOOL CKitContextMenuManager::ResetMenu(LPCSTR lpszName)
{
    for (Entry& entry : m_menus)
        if (lpszName != nullptr && entry.strName == lpszName) {
            // Loaded before the old menu is destroyed, so a failed load leaves the edited menu in
            // place.
            CMenu menu;
            if (!menu.LoadMenu(entry.uiMenuResId))
                return FALSE;
            ::DestroyMenu(entry.hMenu);
            entry.hMenu = menu.Detach();
            return TRUE;
        }
    return FALSE;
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
        // A window in a dialog: the frame behind the dialog would update
        // the items for its own windows, so the owner updates them itself.
        char szRootClass[16] = "";
        HWND hRoot = ::GetAncestor(pWndOwner->m_hWnd, GA_ROOT);
        // The class name of Windows dialog boxes is #32770. A longer name is cut to 15 characters
        // in the buffer and so cannot match by mistake. An owner that is itself the root window
        // does not count as being in a dialog.
        const bool bInDialog = hRoot != nullptr && hRoot != pWndOwner->m_hWnd &&
                               ::GetClassNameA(hRoot, szRootClass, sizeof(szRootClass)) > 0 &&
                               lstrcmpA(szRootClass, "#32770") == 0;
        if (pFrame != nullptr && !bInDialog)
            pUpdate = pFrame;
    }
    CKitMenuImages::Apply(hMenuPopup);
    HWND hWnd = pUpdate != nullptr ? pUpdate->m_hWnd : AfxGetSafeHwnd(AfxGetMainWnd());
    if (hWnd == nullptr)
        return 0;
    // A real popup makes the system send WM_INITMENUPOPUP; here it is sent by hand, so the chooser
    // gets the items already updated.
    if (g_pfnChooser != nullptr) {
        ::SendMessageA(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenuPopup), 0);
        return g_pfnChooser(hMenuPopup, x, y, hWnd);
    }
    // With TPM_RETURNCMD the command comes back as the result and no WM_COMMAND is sent, which
    // leaves the sending to ShowPopupMenu.
    return static_cast<UINT>(
        ::TrackPopupMenu(hMenuPopup, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, x, y, 0, hWnd, nullptr));
}

BOOL CKitContextMenuManager::ShowPopupMenu(UINT uiMenuResId, int x, int y, CWnd* pWndOwner, UINT* pnChosen)
{
    if (pnChosen != nullptr)
        *pnChosen = 0;
    // The menu as the user edited it, or as the resource has it.
    HMENU hKept = nullptr;
    // The search goes by resource id, not by name: when two names share a resource, the first one
    // added is shown.
    for (const Entry& entry : m_menus)
        if (entry.uiMenuResId == uiMenuResId && ::IsMenu(entry.hMenu)) {
            hKept = entry.hMenu;
            break;
        }
    // The popup of a freshly loaded menu belongs to this object, so it has to live until tracking
    // is over.
    CMenu menu;
    if (hKept == nullptr && !menu.LoadMenu(uiMenuResId))
        return FALSE;
    HMENU hPopup = ::GetSubMenu(hKept != nullptr ? hKept : menu.m_hMenu, 0);
    if (hPopup == nullptr)
        return FALSE;
    UINT nCmd = TrackPopupMenu(hPopup, x, y, pWndOwner);
    // SendMessage returns only after the command has been handled, so its work is done before the
    // caller goes on. Closing the popup without a choice sends nothing and still answers TRUE.
    CWnd* pTarget = pWndOwner != nullptr ? pWndOwner : AfxGetMainWnd();
    if (pnChosen != nullptr)
        *pnChosen = nCmd;
    if (nCmd != 0 && pTarget != nullptr)
        pTarget->SendMessage(WM_COMMAND, MAKEWPARAM(nCmd, 0), 0);
    return TRUE;
}

UINT ShowContextMenu(UINT uiMenuResId, POINT ptScreen, CWnd* pWndOwner)
{
    CKitWorkspace* pWorkspace = CKitWorkspace::GetInstance();
    CKitContextMenuManager* pManager = pWorkspace != nullptr ? pWorkspace->GetContextMenuManager() : nullptr;
    // This manager keeps no menus, so through it the popup comes straight from the resource.
    CKitContextMenuManager passing;
    if (pManager == nullptr)
        pManager = &passing;
    // The tool's cursor would stay over the menu otherwise.
    HCURSOR hOld = ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    UINT nChosen = 0;
    pManager->ShowPopupMenu(uiMenuResId, ptScreen.x, ptScreen.y, pWndOwner, &nChosen);
    ::SetCursor(hOld);
    return nChosen;
}
