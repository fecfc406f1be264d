/*
 * Catches Delete, Backspace and Space before the hot-key control sees them, sets them as the
 * control's key together with the modifiers held, and tells the parent.
 */
#include "toolbarkit/KitKeyAssignCtrl.h"

#include <commctrl.h>

LRESULT CKitKeyAssignCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) &&
        (wParam == VK_DELETE || wParam == VK_BACK || wParam == VK_SPACE)) {
        BYTE bMods = 0;
        if (::GetKeyState(VK_SHIFT) & 0x8000)
            bMods |= HOTKEYF_SHIFT;
        if (::GetKeyState(VK_CONTROL) & 0x8000)
            bMods |= HOTKEYF_CONTROL;
        if (::GetKeyState(VK_MENU) & 0x8000)
            bMods |= HOTKEYF_ALT;
        if (lParam & 0x01000000)
            bMods |= HOTKEYF_EXT;
        // The low byte is the key, the high byte the modifiers: Ctrl with the separate Del key
        // gives 0x0A2E, from VK_DELETE 0x2E and HOTKEYF_CONTROL 2 plus HOTKEYF_EXT 8.
        CWnd::WindowProc(HKM_SETHOTKEY, MAKEWORD(static_cast<BYTE>(wParam), bMods), 0);
        // The owner hears of the new key as of one the control took itself.
        if (HWND hParent = ::GetParent(m_hWnd))
            ::SendMessageA(hParent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), EN_CHANGE),
                           reinterpret_cast<LPARAM>(m_hWnd));
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
