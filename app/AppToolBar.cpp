/*
 * Turns a click on a colour button into a palette, and the palette's choice back into the button's
 * command. OnCommand intercepts the click and drops the palette; the choice comes back to
 * WindowProc as WM_KIT_COLORCHOSEN. There the colour is stored for the button first, and then the
 * command is sent to the docking frame with a zero lParam, which OnCommand does not take for a
 * click.
 */
#include "app/AppToolBar.h"

#include "editing/FormatProtocol.h"
#include "framework/CmdUI.h"
#include "framework/FrameWnd.h"
#include "resources/resource.h"
#include "toolbarkit/KitColorBar.h"
#include "toolbars/NamedColors.h"

BOOL CAppToolBar::Create(CFrameWnd* pParentFrame, UINT nIDResource, DWORD dwDockStyle)
{
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY;
    if (!CKitToolBar::Create(pParentFrame, dwStyle, nIDResource) || !LoadToolBar(nIDResource))
        return FALSE;
    EnableDocking(dwDockStyle);
    return TRUE;
}

BOOL CAppToolBar::IsColorCommand(UINT nID)
{
    return nID == ID_FORMAT_LINE_COLOR || nID == ID_FORMAT_PATTERN_COLOR || nID == ID_FORMAT_FILL_COLOR ||
           nID == ID_FORMAT_TEXT_COLOR;
}

CKitColorBar* CAppToolBar::DropColorPalette(UINT nID)
{
    // A command that is not a colour command gives -1, just like a missing button, so OnCommand
    // falls back to the kit's normal handling.
    const int nIndex = IsColorCommand(nID) ? CommandToIndex(nID) : -1;
    if (nIndex < 0)
        return nullptr;
    CRect rc;
    GetItemRect(nIndex, &rc);
    ClientToScreen(&rc);
    // This object only carries the palette's setup to DropDown; it is not made into a window here.
    CKitColorBar settings;
    settings.SetPalette(GetNamedPalette());
    settings.SetColumnsNumber(kNamedColorColumns);
    settings.SetCommandID(nID);
    CString label;
    label.LoadString(IDS_COLOR_MORE);
    settings.EnableOtherButton(label);
    // Only the line colour has an automatic choice: no line at all.
    if (nID == ID_FORMAT_LINE_COLOR) {
        label.LoadString(IDS_COLOR_NO_LINE);
        settings.EnableAutomaticButton(label, ::GetSysColor(COLOR_BTNFACE));
    }
    settings.SetColor(GetFormatButtonColor(nID));
    return CKitColorBar::DropDown(settings, this, rc);
}

BOOL CAppToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // lParam holds the sending control's window. It is 0 for menus and accelerators, so only
    // clicks on this bar's own buttons drop a palette.
    if (lParam != 0 && reinterpret_cast<HWND>(lParam) == m_hWndToolBar && IsColorCommand(LOWORD(wParam)) &&
        DropColorPalette(LOWORD(wParam)) != nullptr)
        return TRUE;
    return CKitToolBar::OnCommand(wParam, lParam);
}

LRESULT CAppToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KIT_COLORCHOSEN && IsColorCommand(static_cast<UINT>(wParam))) {
        // The colour is stored for the command, whose handler applies it.
        // The command's update handler stores the selection's colour for it
        // whenever that changes: it runs first, so that it cannot overwrite
        // the choice before the command reads it.
        const UINT nID = static_cast<UINT>(wParam);
        CWnd* pTarget = GetDockingFrame();
        if (pTarget == nullptr)
            return 0;
        CTestCmdUI state;
        state.m_nID = nID;
        pTarget->OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
        // A command that is disabled by now drops the choice before it is stored.
        if (!state.m_bEnabled)
            return 0;
        SetFormatButtonColor(nID, static_cast<COLORREF>(lParam));
        // Sent rather than posted, so that the handler runs while the colour just stored is still
        // in place.
        pTarget->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
        return 0;
    }
    return CKitToolBar::WindowProc(message, wParam, lParam);
}
