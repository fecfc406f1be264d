#include "framework/CmdUI.h"

#include "framework/CmdTarget.h"
#include "framework/Menu.h"
#include "framework/Wnd.h"

namespace {
int g_nUpdatePasses = 0;
BOOL g_bUpdateFocusKnown = FALSE;
HWND g_hUpdateFocus = nullptr;
HWND g_hFocusWithinOf = nullptr; // the window of the kept answer, if any
BOOL g_bFocusWithin = FALSE;
} // namespace

HWND AfxGetUpdateFocus()
{
    if (g_nUpdatePasses == 0)
        return ::GetFocus();
    if (!g_bUpdateFocusKnown) {
        g_hUpdateFocus = ::GetFocus();
        g_hFocusWithinOf = nullptr;
        g_bUpdateFocusKnown = TRUE;
    }
    return g_hUpdateFocus;
}

BOOL AfxIsUpdateFocusWithin(HWND hWnd)
{
    const HWND hFocus = AfxGetUpdateFocus();
    if (hWnd == nullptr || hFocus == nullptr)
        return FALSE;
    if (g_nUpdatePasses != 0 && hWnd == g_hFocusWithinOf)
        return g_bFocusWithin;
    const BOOL bWithin = hFocus == hWnd || ::IsChild(hWnd, hFocus);
    if (g_nUpdatePasses != 0) {
        g_hFocusWithinOf = hWnd;
        g_bFocusWithin = bWithin;
    }
    return bWithin;
}

void AfxForgetUpdateFocus() { g_bUpdateFocusKnown = FALSE; }

CUpdatePass::CUpdatePass() { ++g_nUpdatePasses; }

CUpdatePass::~CUpdatePass()
{
    if (--g_nUpdatePasses == 0)
        g_bUpdateFocusKnown = FALSE;
}

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu != nullptr) {
        // A popup's item has no id of its own to find it by: go by position.
        if (m_pSubMenu == nullptr)
            m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther != nullptr) {
        // A control that loses its enabling while it has the focus would
        // leave the keyboard nowhere: pass the focus on first.
        if (!bOn && AfxGetUpdateFocus() == m_pOther->m_hWnd) {
            HWND hParent = ::GetParent(m_pOther->m_hWnd);
            if (hParent != nullptr)
                ::SendMessageA(hParent, WM_NEXTDLGCTL, 0, FALSE);
            AfxForgetUpdateFocus();
        }
        m_pOther->EnableWindow(bOn);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu != nullptr) {
        if (m_pSubMenu == nullptr)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther != nullptr) {
        // Only buttons that can show a check take one.
        if (::SendMessageA(m_pOther->m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)
            ::SendMessageA(m_pOther->m_hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0);
    }
}

void CCmdUI::SetRadio(BOOL bOn)
{
    if (m_pMenu != nullptr && m_pSubMenu == nullptr) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STATE;
        if (!::GetMenuItemInfoA(m_pMenu->m_hMenu, m_nIndex, TRUE, &info))
            return;
        if (bOn) {
            info.fType |= MFT_RADIOCHECK;
            info.fState |= MFS_CHECKED;
        } else {
            info.fType &= ~MFT_RADIOCHECK;
            info.fState &= ~MFS_CHECKED;
        }
        ::SetMenuItemInfoA(m_pMenu->m_hMenu, m_nIndex, TRUE, &info);
        return;
    }
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCSTR lpszText)
{
    if (lpszText == nullptr)
        lpszText = "";
    if (m_pMenu != nullptr) {
        if (m_pSubMenu != nullptr)
            return;
        // Change the text only: the item keeps its id, state and type.
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STRING;
        info.dwTypeData = const_cast<LPSTR>(lpszText);
        ::SetMenuItemInfoA(m_pMenu->m_hMenu, m_nIndex, TRUE, &info);
    } else if (m_pOther != nullptr) {
        // Setting the same text again would only make the window flicker.
        char current[512];
        int n = ::GetWindowTextA(m_pOther->m_hWnd, current, sizeof(current));
        if (n < static_cast<int>(sizeof(current)) - 1 && lstrcmpA(current, lpszText) == 0)
            return;
        ::SetWindowTextA(m_pOther->m_hWnd, lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    // Separators and items without a command have nothing to update.
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF || pTarget == nullptr)
        return TRUE;
    m_bEnableChanged = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info = {};
        BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(bHandler);
        // Nothing handles the command (a tool with no diagram open): no
        // state of it is shown either, or the button looks pressed.
        if (!bHandler)
            SetCheck(0);
    }
    return bResult;
}
