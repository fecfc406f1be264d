/*
 * Gives a toolbar button its own deep copy of a popup menu and runs the command picked from it.
 * The constructor and CopyFrom both go through CopyMenu, which builds the copy recursively, and
 * SetMenu then makes the button its owner until it is replaced or destroyed. Dropping the menu
 * tracks that copy and sends the chosen command to a frame as WM_COMMAND.
 */
#include "toolbarkit/KitMenuButton.h"

#include "framework/FrameWnd.h"
#include "toolbarkit/KitContextMenuManager.h"
#include "toolbarkit/KitControlBar.h"

IMPLEMENT_DYNCREATE(CKitMenuButton, CKitToolbarButton)

namespace {
// Menus nest rarely more than a level or two; a deeper one is cut there.
constexpr int kMaxMenuDepth = 8;

// Copies by position, so hTo must start empty. The top level has depth 0; a submenu met at depth 8
// gets no menu, and that failure passes up until CopyMenu returns null.
BOOL CopyItems(HMENU hFrom, HMENU hTo, int nDepth)
{
    const int nCount = ::GetMenuItemCount(hFrom);
    for (int i = 0; i < nCount; ++i) {
        char szText[256] = "";
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = szText;
        info.cch = sizeof(szText) - 1;
        if (!::GetMenuItemInfoA(hFrom, static_cast<UINT>(i), TRUE, &info))
            return FALSE;
        if (info.hSubMenu != nullptr) {
            HMENU hSub = nDepth < kMaxMenuDepth ? ::CreatePopupMenu() : nullptr;
            if (hSub == nullptr || !CopyItems(info.hSubMenu, hSub, nDepth + 1)) {
                if (hSub != nullptr)
                    ::DestroyMenu(hSub);
                return FALSE;
            }
            info.hSubMenu = hSub;
        }
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | ((info.fType & MFT_SEPARATOR) ? 0 : MIIM_STRING);
        if (!::InsertMenuItemA(hTo, static_cast<UINT>(i), TRUE, &info)) {
            // Only a successful insert hands the submenu to hTo, so here it must still be
            // destroyed separately.
            if (info.hSubMenu != nullptr)
                ::DestroyMenu(info.hSubMenu);
            return FALSE;
        }
    }
    return TRUE;
}
} // namespace

CKitMenuButton::CKitMenuButton(UINT nID, int iImage, HMENU hMenu, LPCSTR lpszText)
    : CKitToolbarButton(nID, iImage, lpszText)
{
    m_hMenu = CopyMenu(hMenu);
}

CKitMenuButton::~CKitMenuButton() { SetMenu(nullptr); }

// Takes ownership of hMenu, so callers pass a fresh copy or null, not the handle already held,
// which is destroyed first.
void CKitMenuButton::SetMenu(HMENU hMenu)
{
    if (m_hMenu != nullptr)
        ::DestroyMenu(m_hMenu);
    m_hMenu = hMenu;
}

HMENU CKitMenuButton::CopyMenu(HMENU hMenu)
{
    if (hMenu == nullptr || !::IsMenu(hMenu))
        return nullptr;
    HMENU hCopy = ::CreatePopupMenu();
    // Destroying the partial copy also frees the submenus already inserted in it.
    if (hCopy != nullptr && !CopyItems(hMenu, hCopy, 0)) {
        ::DestroyMenu(hCopy);
        hCopy = nullptr;
    }
    return hCopy;
}

void CKitMenuButton::CopyFrom(const CKitToolbarButton& src)
{
    CKitToolbarButton::CopyFrom(src);
    // A source without a menu of this kind leaves the present menu alone.
    if (const auto* pSrc = dynamic_cast<const CKitMenuButton*>(&src))
        if (pSrc != this)
            SetMenu(CopyMenu(pSrc->m_hMenu));
}

BOOL CKitMenuButton::OnDropDown(CWnd* pOwner, const RECT& rcButtonScreen)
{
    if (m_hMenu == nullptr || pOwner == nullptr)
        return FALSE;
    CWnd* pTarget = nullptr;
    if (auto* pBar = dynamic_cast<CKitControlBar*>(pOwner))
        pTarget = pBar->GetDockingFrame();
    if (pTarget == nullptr)
        pTarget = pOwner->GetTopLevelFrame();
    if (pTarget == nullptr)
        pTarget = pOwner;
    const UINT nChosen =
        CKitContextMenuManager::TrackPopupMenu(m_hMenu, rcButtonScreen.left, rcButtonScreen.bottom, pTarget);
    // Stored before the send, while the button surely exists; a dismissed menu stores 0.
    m_nLastChosen = nChosen;
    // The command may take the bar and this button away: nothing of them
    // is used after it.
    if (nChosen != 0)
        pTarget->SendMessage(WM_COMMAND, MAKEWPARAM(nChosen, 0), 0);
    return TRUE;
}
