#include "toolbars/AppToolBar.h"

#include <algorithm>

#include "editing/DiagramView.h"
#include "editing/FormatProtocol.h"
#include "framework/CmdUI.h"
#include "framework/FrameWnd.h"
#include "resources/resource.h"
#include "toolbarkit/KitColorBar.h"
#include "toolbarkit/KitColorMenuButton.h"
#include "toolbarkit/KitColorPaletteWnd.h"
#include "toolbarkit/KitToolBarResource.h"
#include "toolbarkit/KitToolCmdUI.h"
#include "toolbars/FormatNotify.h"
#include "toolbars/NamedColors.h"

IMPLEMENT_DYNCREATE(CAppToolBar, CKitToolBar)

CAppToolBar::CAppToolBar() = default;

CAppToolBar::~CAppToolBar() { ClearSpecialButtons(); }

BOOL CAppToolBar::Create(CFrameWnd* pParentFrame, UINT nIDResource, DWORD dwDockStyle)
{
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY;
    if (!CKitToolBar::Create(pParentFrame, dwStyle, nIDResource))
        return FALSE;
    // The boxes lie over the control as the bar's own children.
    ::SetWindowLongA(m_hWndToolBar, GWL_STYLE, ::GetWindowLongA(m_hWndToolBar, GWL_STYLE) | WS_CLIPSIBLINGS);
    ::SendMessageA(m_hWndToolBar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    if (!LoadToolBar(nIDResource))
        return FALSE;
    EnableDocking(dwDockStyle);
    PositionCombos();
    return TRUE;
}

void CAppToolBar::OnReset()
{
    ClearSpecialButtons();
    m_extraImages.clear();
}

void CAppToolBar::ClearSpecialButtons()
{
    m_comboButtons.clear();
    for (SDropDown& dropDown : m_dropDowns)
        if (dropDown.hMenu != nullptr)
            ::DestroyMenu(dropDown.hMenu);
    m_dropDowns.clear();
}

int CAppToolBar::FindCommand(UINT nID) const
{
    if (m_hWndToolBar == nullptr || nID == 0)
        return -1;
    return static_cast<int>(::SendMessageA(m_hWndToolBar, TB_COMMANDTOINDEX, nID, 0));
}

CToolBarFormatCombo* CAppToolBar::GetComboBox(UINT nID) const
{
    for (const auto& pButton : m_comboButtons)
        if (pButton->GetCommandID() == nID)
            return pButton->GetCombo();
    return nullptr;
}

BOOL CAppToolBar::InsertComboInPlace(std::unique_ptr<CFormatComboButton> pButton)
{
    const int nIndex = FindCommand(pButton->GetCommandID());
    if (nIndex < 0)
        return FALSE;
    // The button becomes a separator as wide as the box, keeping its
    // command so that the box's place can be found again.
    ::SendMessageA(m_hWndToolBar, TB_DELETEBUTTON, static_cast<WPARAM>(nIndex), 0);
    TBBUTTON button = {};
    button.iBitmap = pButton->GetWidth();
    button.idCommand = static_cast<int>(pButton->GetCommandID());
    button.fsStyle = TBSTYLE_SEP;
    button.fsState = TBSTATE_ENABLED;
    button.iString = -1;
    ::SendMessageA(m_hWndToolBar, TB_INSERTBUTTONA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&button));
    CRect rect(0, 0, pButton->GetWidth(), 250);
    if (!pButton->CreateCombo(this, rect))
        return FALSE;
    ::SetWindowPos(pButton->GetCombo()->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_comboButtons.push_back(std::move(pButton));
    return TRUE;
}

void CAppToolBar::PositionCombos()
{
    if (m_hWndToolBar == nullptr)
        return;
    const BOOL bHorz = IsHorizontal();
    for (const auto& pButton : m_comboButtons) {
        CToolBarFormatCombo* pCombo = pButton->GetCombo();
        if (pCombo == nullptr || pCombo->m_hWnd == nullptr)
            continue;
        const int nIndex = FindCommand(pButton->GetCommandID());
        if (nIndex < 0 || !bHorz || nIndex >= GetVisibleCount()) {
            if (pCombo->IsWindowVisible())
                pCombo->ShowWindow(SW_HIDE);
            continue;
        }
        CRect item;
        GetItemRect(nIndex, &item);
        CRect box;
        pCombo->GetWindowRect(&box);
        const int cyClosed = static_cast<int>(::SendMessageA(pCombo->m_hWnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) + 6;
        const int y = item.top + std::max(0, (item.Height() - cyClosed) / 2);
        ScreenToClient(&box);
        if (box.left != item.left || box.top != y || box.Width() != item.Width())
            pCombo->SetWindowPos(nullptr, item.left, y, item.Width(), 250, SWP_NOZORDER | SWP_NOACTIVATE);
        if (!pCombo->IsWindowVisible())
            pCombo->ShowWindow(SW_SHOWNOACTIVATE);
    }
}

int CAppToolBar::ImageOfCommand(UINT nID) const
{
    for (const auto& entry : m_extraImages)
        if (entry.first == nID)
            return entry.second;
    const int nIndex = FindCommand(nID);
    if (nIndex < 0)
        return -1;
    TBBUTTON button = {};
    ::SendMessageA(m_hWndToolBar, TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&button));
    return button.iBitmap;
}

void CAppToolBar::SetButtonCommand(int nIndex, UINT nID, int nImage)
{
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | (nImage >= 0 ? TBIF_IMAGE : 0);
    info.idCommand = static_cast<int>(nID);
    info.iImage = nImage;
    ::SendMessageA(m_hWndToolBar, TB_SETBUTTONINFOA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info));
}

BOOL CAppToolBar::ReplaceByDropDown(UINT nPlaceholder, UINT nShownID, HMENU hMenu, BOOL bFollow)
{
    const int nIndex = FindCommand(nPlaceholder);
    if (nIndex < 0 || hMenu == nullptr) {
        if (hMenu != nullptr)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    SDropDown dropDown;
    dropDown.nShownID = nShownID;
    dropDown.hMenu = hMenu;
    dropDown.bFollow = bFollow;
    for (int i = 0, n = ::GetMenuItemCount(hMenu); i < n; i++) {
        const UINT nItem = ::GetMenuItemID(hMenu, i);
        if (nItem != 0 && nItem != static_cast<UINT>(-1))
            dropDown.commands.push_back(nItem);
    }
    int nImage = ImageOfCommand(nShownID);
    if (nImage < 0) {
        TBBUTTON button = {};
        ::SendMessageA(m_hWndToolBar, TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&button));
        nImage = button.iBitmap;
    }
    SetButtonCommand(nIndex, nShownID, nImage);
    UINT nStyle = GetButtonStyle(nIndex);
    SetButtonStyle(nIndex, nStyle | TBBS_DROPDOWN);
    m_dropDowns.push_back(dropDown);
    return TRUE;
}

BOOL CAppToolBar::ReplaceByPalette(UINT nPlaceholder, UINT nPalette)
{
    CKitToolBarResource resource;
    if (!resource.Load(nPalette))
        return FALSE;
    HIMAGELIST hPalette = resource.CreateImageList(nPalette);
    HIMAGELIST hImages =
        reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWndToolBar, TB_GETIMAGELIST, 0, 0));
    HMENU hMenu = ::CreatePopupMenu();
    int nImage = 0;
    for (UINT nID : resource.m_items) {
        if (nID == 0)
            continue;
        CString text = LoadCommandText(nID, TRUE);
        if (text.IsEmpty())
            text = LoadCommandText(nID, FALSE);
        ::AppendMenuA(hMenu, MF_STRING, nID, text);
        if (hPalette != nullptr && hImages != nullptr && ImageOfCommand(nID) < 0) {
            HICON hIcon = ImageList_GetIcon(hPalette, nImage, ILD_TRANSPARENT);
            if (hIcon != nullptr) {
                const int nAdded = ImageList_ReplaceIcon(hImages, -1, hIcon);
                ::DestroyIcon(hIcon);
                if (nAdded >= 0)
                    m_extraImages.emplace_back(nID, nAdded);
            }
        }
        nImage++;
    }
    if (hPalette != nullptr)
        ImageList_Destroy(hPalette);
    const UINT nFirst = ::GetMenuItemID(hMenu, 0);
    return ReplaceByDropDown(nPlaceholder, nFirst, hMenu, TRUE);
}

const CAppToolBar::SDropDown* CAppToolBar::FindDropDown(UINT nID) const
{
    for (const SDropDown& dropDown : m_dropDowns)
        if (dropDown.nShownID == nID)
            return &dropDown;
    return nullptr;
}

UINT CAppToolBar::OpenDropDown(UINT nID, BOOL bRun)
{
    SDropDown* pDropDown = const_cast<SDropDown*>(FindDropDown(nID));
    const int nIndex = FindCommand(nID);
    CWnd* pTarget = GetDockingFrame();
    if (pDropDown == nullptr || nIndex < 0 || pTarget == nullptr)
        return 0;
    CRect rect;
    GetItemRect(nIndex, &rect);
    ClientToScreen(&rect);
    // The frame's update handlers enable the menu's items as it opens.
    const UINT nChosen = static_cast<UINT>(::TrackPopupMenu(pDropDown->hMenu, TPM_LEFTALIGN | TPM_RETURNCMD,
                                                            rect.left, rect.bottom, 0, pTarget->m_hWnd, nullptr));
    if (nChosen == 0)
        return 0;
    if (pDropDown->bFollow && nChosen != pDropDown->nShownID) {
        SetButtonCommand(nIndex, nChosen, ImageOfCommand(nChosen));
        pDropDown->nShownID = nChosen;
    }
    if (bRun)
        pTarget->SendMessage(WM_COMMAND, MAKEWPARAM(nChosen, 0), 0);
    return nChosen;
}

BOOL CAppToolBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
    if (pHdr != nullptr && pHdr->hwndFrom == m_hWndToolBar && pHdr->code == TBN_DROPDOWN &&
        FindDropDown(static_cast<UINT>(reinterpret_cast<NMTOOLBARA*>(lParam)->iItem)) != nullptr) {
        OpenDropDown(static_cast<UINT>(reinterpret_cast<NMTOOLBARA*>(lParam)->iItem));
        *pResult = TBDDRET_DEFAULT;
        return TRUE;
    }
    if (pHdr != nullptr && pHdr->hwndFrom == m_hWndToolBar && pHdr->code == NM_CUSTOMDRAW) {
        auto* pDraw = reinterpret_cast<NMTBCUSTOMDRAW*>(lParam);
        const UINT nID = static_cast<UINT>(pDraw->nmcd.dwItemSpec);
        if (pDraw->nmcd.dwDrawStage == CDDS_ITEMPOSTPAINT && IsColorCommand(nID)) {
            // A colour button shows its colour in a bar below its picture;
            // none while no colour is known (a mixed selection).
            const COLORREF color = GetFormatButtonColor(nID);
            if (color != static_cast<COLORREF>(-1) && color != static_cast<COLORREF>(-2)) {
                // The swatch lies under the picture, left of the arrow.
                CRect rc = pDraw->nmcd.rc;
                rc.right = rc.left + std::min<int>(rc.Width(), GetButtonSize().cx);
                const int cx = std::min<int>(m_sizeImage.cx, rc.Width() - 4);
                CRect swatch(rc.left + (rc.Width() - cx) / 2, rc.bottom - 6, 0, rc.bottom - 2);
                swatch.right = swatch.left + cx;
                HBRUSH hBrush = ::CreateSolidBrush(color & 0xFFFFFF);
                ::FillRect(pDraw->nmcd.hdc, &swatch, hBrush);
                ::DeleteObject(hBrush);
            }
            *pResult = CDRF_DODEFAULT;
            return TRUE;
        }
        const BOOL bHandled = CKitToolBar::OnNotify(wParam, lParam, pResult);
        if (pDraw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && IsColorCommand(nID))
            *pResult |= CDRF_NOTIFYPOSTPAINT;
        return bHandled;
    }
    return CKitToolBar::OnNotify(wParam, lParam, pResult);
}

BOOL CAppToolBar::IsColorCommand(UINT nID)
{
    return nID == ID_FORMAT_LINE_COLOR || nID == ID_FORMAT_PATTERN_COLOR || nID == ID_FORMAT_FILL_COLOR ||
           nID == ID_FORMAT_TEXT_COLOR;
}

BOOL CAppToolBar::ReplaceByColorButton(UINT nID, UINT nTitle, COLORREF crAutomatic, UINT nAutoLabel)
{
    CString title, autoLabel;
    title.LoadString(nTitle);
    if (nAutoLabel != 0)
        autoLabel.LoadString(nAutoLabel);
    std::unique_ptr<CKitColorMenuButton> pButton =
        CreateColorMenuButton(nID, title, crAutomatic, nAutoLabel != 0 ? static_cast<LPCSTR>(autoLabel) : nullptr);
    return ReplaceButton(nID, *pButton);
}

CKitColorMenuButton* CAppToolBar::GetColorButton(UINT nID) const
{
    CKitToolbarButton* pButton = GetButtonObject(nID);
    return pButton != nullptr && pButton->IsKindOf(RUNTIME_CLASS(CKitColorMenuButton))
               ? static_cast<CKitColorMenuButton*>(pButton)
               : nullptr;
}

CKitColorBar* CAppToolBar::DropColorPalette(UINT nID)
{
    CKitColorMenuButton* pButton = GetColorButton(nID);
    const int nIndex = CommandToIndex(nID);
    if (pButton == nullptr || nIndex < 0)
        return nullptr;
    CRect rc;
    GetItemRect(nIndex, &rc);
    ClientToScreen(&rc);
    // The palette opens on the colour the button shows.
    pButton->SetColor(GetFormatButtonColor(nID));
    return pButton->OpenColorBar(this, rc);
}

BOOL CAppToolBar::DropButton(UINT nID)
{
    if (GetColorButton(nID) != nullptr)
        return DropColorPalette(nID) != nullptr;
    return CKitToolBar::DropButton(nID);
}

BOOL CAppToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (lParam != 0 && reinterpret_cast<HWND>(lParam) == m_hWndToolBar)
        return CKitToolBar::OnCommand(wParam, lParam);
    HWND hSource = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    BOOL bForced = FALSE;
    if (hSource == nullptr) {
        if (LOWORD(wParam) == IDCANCEL) {
            // Back to the window the bar took the focus from; the drawing
            // when that one is gone.
            if (!RestoreFocus())
                if (CDiagramViewBase* pView = GetActiveDiagramView())
                    pView->SetFocus();
            return TRUE;
        }
        if (LOWORD(wParam) != IDOK)
            return CKitToolBar::OnCommand(wParam, lParam);
        hSource = ::GetFocus();
        if (hSource == nullptr)
            return FALSE;
        nCode = 0;
        bForced = TRUE;
    }
    for (const auto& pButton : m_comboButtons) {
        CToolBarFormatCombo* pCombo = pButton->GetCombo();
        if (pCombo == nullptr || pCombo->m_hWnd == nullptr ||
            (pCombo->m_hWnd != hSource && !::IsChild(pCombo->m_hWnd, hSource)))
            continue;
        if (bForced || pButton->NotifyCommand(nCode)) {
            // The view sees the box's command too: Enter in the style box
            // opens the Stylesheet.
            if (bForced)
                if (CDiagramViewBase* pView = GetActiveDiagramView())
                    ::PostMessageA(pView->m_hWnd, WM_COMMAND, MAKEWPARAM(pButton->GetCommandID(), nCode), lParam);
        }
        return TRUE;
    }
    return CKitToolBar::OnCommand(wParam, lParam);
}

void CAppToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    if (!m_comboButtons.empty() || FindDropDown(ID_TOOL_ZOOM) != nullptr || FindDropDown(ID_TOOL_PAN) != nullptr) {
        FORMATSTATE state;
        QueryFormatState(this, &state);
        for (const auto& pButton : m_comboButtons)
            if (IFormatStateSink* pSink = pButton->GetFormatStateSink())
                pSink->UpdateFromState(&state);
        // The Pan/Zoom button follows the tool in use.
        if (state.tool.record.bAnswered) {
            const LONG nState = state.tool.record.nState;
            const UINT nFrom = nState == 52 ? ID_TOOL_PAN : nState == 55 ? ID_TOOL_ZOOM : 0;
            const UINT nTo = nState == 52 ? ID_TOOL_ZOOM : ID_TOOL_PAN;
            if (nFrom != 0)
                if (SDropDown* pDropDown = const_cast<SDropDown*>(FindDropDown(nFrom))) {
                    const int nIndex = FindCommand(nFrom);
                    if (nIndex >= 0) {
                        SetButtonCommand(nIndex, nTo, ImageOfCommand(nTo));
                        pDropDown->nShownID = nTo;
                    }
                }
        }
    }
    // The update handlers store the selection's colours.
    CKitToolBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
    // A colour button whose colour changed is drawn again, and a palette
    // torn off it shows the colour too.
    for (const auto& pButton : m_buttonObjects) {
        if (!pButton->IsKindOf(RUNTIME_CLASS(CKitColorMenuButton)))
            continue;
        auto* pColorButton = static_cast<CKitColorMenuButton*>(pButton.get());
        const COLORREF color = GetFormatButtonColor(pButton->m_nID);
        if (pColorButton->GetColor() != color) {
            pColorButton->SetColor(color);
            RECT rc = {};
            if (::SendMessageA(m_hWndToolBar, TB_GETRECT, pButton->m_nID, reinterpret_cast<LPARAM>(&rc)))
                ::InvalidateRect(m_hWndToolBar, &rc, FALSE);
        }
        if (CKitColorPaletteWnd* pPalette = CKitColorPaletteWnd::Find(pColorButton->GetTearOffID()))
            if (pPalette->GetColorBar().GetColor() != color)
                pPalette->GetColorBar().SetColor(color);
    }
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
        if (!state.m_bEnabled)
            return 0;
        SetFormatButtonColor(nID, static_cast<COLORREF>(lParam));
        pTarget->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
        return 0;
    }
    const LRESULT lResult = CKitToolBar::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE || message == WM_WINDOWPOSCHANGED)
        PositionCombos();
    return lResult;
}
