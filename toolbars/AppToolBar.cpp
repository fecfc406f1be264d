/*
 * Turns plain buttons of a toolbar resource into format boxes, menu buttons, palette buttons and
 * colour buttons, and keeps them in step with the selection. Whenever the set of buttons changes,
 * OnButtonsChanged drops the objects whose command has gone and lets PlaceSpecialButton build the
 * ones still wanting. The boxes are child windows held in m_comboButtons and lie over wide
 * separators; PositionCombos must run after a change of layout to keep them there. The other
 * special buttons are held in m_buttonObjects. Objects and buttons are matched by command ID, so
 * code that changes the command a button shows has to keep both sides in agreement.
 */
#include "toolbars/AppToolBar.h"

#include <algorithm>

#include "editing/FormatProtocol.h"
#include "framework/Brush.h"
#include "framework/CmdUI.h"
#include "framework/FrameWnd.h"
#include "framework/Resource.h"
#include "framework/OwnedHandle.h"
#include "resources/res_dialogs_customize.h"
#include "resources/res_toolbars.h"
#include "resources/resource.h"
#include "toolbarkit/KitColorBar.h"
#include "toolbarkit/KitColorMenuButton.h"
#include "toolbarkit/KitColorPaletteWnd.h"
#include "toolbarkit/KitCustomizeCatalogue.h"
#include "toolbarkit/KitDockSite.h"
#include "toolbarkit/KitDropDownButton.h"
#include "toolbarkit/KitDropDownToolBar.h"
#include "toolbarkit/KitIds.h"
#include "toolbarkit/KitMenuButton.h"
#include "toolbarkit/KitToolBarResource.h"
#include "toolbarkit/KitToolCmdUI.h"
#include "toolbars/DrawingToolBar.h"
#include "toolbars/FormatNotify.h"
#include "toolbars/NamedColors.h"

IMPLEMENT_DYNCREATE(CAppToolBar, CKitToolBar)

namespace {
// The drop-down menu buttons: the plain button of the bar's resource that
// each stands for, the command it shows and runs, and its menu (a popup of
// a menu resource).
struct SMenuButton {
    UINT nPlaceholder;
    UINT nShown;
    UINT nMenu;
    // Position of the popup in the menu, counted from 0: New and Open share one menu resource and
    // take its popups 0 and 1.
    int nPopup;
};
constexpr SMenuButton kMenuButtons[] = {
    {ID_FILE_NEW_MENU, ID_FILE_NEW, IDR_TB_NEW_OPEN_MENU, 0},
    {ID_FILE_OPEN_MENU, ID_FILE_OPEN, IDR_TB_NEW_OPEN_MENU, 1},
    {ID_TOOL_PICTURE, ID_PICTURE_FROM_FILE, IDR_TB_PICTURE_MENU, 0},
};

// Looks the command up as a placeholder and, when bShown is set, also as the command a menu button
// shows. CreateSpecialButton passes FALSE, so a plain ID_FILE_NEW button is not turned into a menu
// button merely because it has the same command. The result points into the static table and is
// null when nothing matches.
const SMenuButton* FindMenuButton(UINT nID, BOOL bShown)
{
    for (const SMenuButton& entry : kMenuButtons)
        if (nID != 0 && (nID == entry.nPlaceholder || (bShown && nID == entry.nShown)))
            return &entry;
    return nullptr;
}
} // namespace

CAppToolBar::CAppToolBar() = default;

CAppToolBar::~CAppToolBar() { ClearSpecialButtons(); }

// The control has to exist before the resource's buttons can be loaded into it, and the boxes are
// placed last, when the buttons have their rectangles. FALSE as soon as the window or the buttons
// cannot be made.
BOOL CAppToolBar::Create(CFrameWnd* pParentFrame, UINT nIDResource, DWORD dwDockStyle)
{
    // Checked while compiling, so a change to the style's parts that alters the combined value
    // stops the build.
    static_assert(kBarStyle == 0x504028BC, "the main toolbars' style");
    if (!CKitToolBar::Create(pParentFrame, kBarStyle, nIDResource))
        return FALSE;
    if (!LoadToolBar(nIDResource))
        return FALSE;
    EnableDocking(dwDockStyle);
    PositionCombos();
    return TRUE;
}

// Prepares the control for what is laid over and into it. The boxes are siblings of the control,
// and without WS_CLIPSIBLINGS it would paint across them; the extended style makes drop-down
// buttons show a separate arrow part.
void CAppToolBar::OnControlCreated()
{
    // The boxes lie over the control as the bar's own children.
    ::SetWindowLongA(m_hWndToolBar, GWL_STYLE, ::GetWindowLongA(m_hWndToolBar, GWL_STYLE) | WS_CLIPSIBLINGS);
    ::SendMessageA(m_hWndToolBar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    // Every bar's chevron ends with the frame's Customize command.
    CString strLabel;
    strLabel.LoadString(IDS_TOOLBAR_CUSTOMIZE);
    EnableCustomizeButton(ID_VIEW_CUSTOMIZE, strLabel);
}

// Forgets the boxes and the record of added pictures. Afterwards ImageOfCommand looks only at the
// buttons on the control, until AddPaletteImage adds pictures again.
void CAppToolBar::OnReset()
{
    ClearSpecialButtons();
    m_extraImages.clear();
}

// Builds the special button for a command without placing it; the caller owns the result. With a
// palette frame only the Drawing bar's palettes are asked. Without one the choices are tried in
// turn: a format box, a menu button for a placeholder, then a colour button. Null means that the
// command stays a plain button.
std::unique_ptr<CKitToolbarButton> CAppToolBar::CreateSpecialButton(UINT nID, CFrameWnd* pPaletteFrame)
{
    if (pPaletteFrame != nullptr) {
        // The palettes belong to the frame's Drawing bar.
        CKitDockSite* pSite = CKitDockSite::FromFrame(pPaletteFrame);
        // A frame without a dock site gives an empty list, so the loop is skipped and the result
        // is null.
        for (CKitControlBar* pBar : pSite != nullptr ? pSite->GetBars() : std::vector<CKitControlBar*>())
            if (auto* pDrawing = dynamic_cast<CDrawingToolBar*>(pBar))
                return pDrawing->CreatePaletteButtonFor(nID);
        return nullptr;
    }
    if (std::unique_ptr<CFormatComboButton> pBox = CreateFormatComboButton(nID))
        return pBox;
    if (FindMenuButton(nID, FALSE) != nullptr)
        return CreateMenuButton(nID);
    UINT nTitle = 0;
    // Text, pattern and fill colours keep this value and pass a null label; only the line colour
    // replaces both.
    COLORREF crAutomatic = static_cast<COLORREF>(-2);
    UINT nAutoLabel = 0;
    switch (nID) {
    case ID_FORMAT_TEXT_COLOR:
        nTitle = IDS_COLOR_TEXT;
        break;
    case ID_FORMAT_LINE_COLOR:
        // Line colour offers "No Line" on the face colour as its automatic
        // choice.
        nTitle = IDS_COLOR_LINE;
        crAutomatic = ::GetSysColor(COLOR_BTNFACE);
        nAutoLabel = IDS_COLOR_NO_LINE;
        break;
    case ID_FORMAT_PATTERN_COLOR:
        nTitle = IDS_COLOR_FILL_FOREGROUND;
        break;
    case ID_FORMAT_FILL_COLOR:
        nTitle = IDS_COLOR_FILL_BACKGROUND;
        break;
    default:
        return nullptr;
    }
    CString title, autoLabel;
    title.LoadString(nTitle);
    if (nAutoLabel != 0)
        autoLabel.LoadString(nAutoLabel);
    return CreateColorMenuButton(nID, title, crAutomatic, nAutoLabel != 0 ? static_cast<LPCSTR>(autoLabel) : nullptr);
}

// Accepts the placeholder or the shown command, because a stored menu button comes back under the
// command it shows. The popup belongs to the loaded menu and is destroyed with it, so the button
// must have made its copy before DestroyMenu.
std::unique_ptr<CKitMenuButton> CAppToolBar::CreateMenuButton(UINT nID)
{
    const SMenuButton* pEntry = FindMenuButton(nID, TRUE);
    if (pEntry == nullptr)
        return nullptr;
    HMENU hMenu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(pEntry->nMenu));
    if (hMenu == nullptr)
        return nullptr;
    HMENU hPopup = ::GetSubMenu(hMenu, pEntry->nPopup);
    // The button keeps a copy of the popup.
    std::unique_ptr<CKitMenuButton> pButton =
        hPopup != nullptr ? std::make_unique<CKitMenuButton>(pEntry->nShown, -1, hPopup) : nullptr;
    ::DestroyMenu(hMenu);
    // A button that has no menu of its own would have nothing to open, so it is given up and the
    // caller gets null.
    if (pButton != nullptr && pButton->GetMenu() == nullptr)
        pButton.reset();
    return pButton;
}

// Puts a menu button at the place of command nAt. For a placeholder such as ID_FILE_NEW_MENU the
// control's button is first renamed to ID_FILE_NEW, and only then can ReplaceButton find it under
// the button's own command. When nAt is already the shown command, the renaming is skipped.
BOOL CAppToolBar::PlaceMenuButton(UINT nAt, const CKitMenuButton& button)
{
    const int nIndex = FindCommand(nAt);
    if (nIndex < 0)
        return FALSE;
    if (nAt != button.m_nID) {
        // The button shows its command with that command's picture, or the
        // picture of the plain one when the bar has none.
        int nImage = ImageOfCommand(button.m_nID);
        if (nImage < 0)
            nImage = ImageOfCommand(nAt);
        SetButtonCommand(nIndex, button.m_nID, nImage);
    }
    return ReplaceButton(button.m_nID, button);
}

// Creates the special button for a command already on the bar and hands it to the method that
// suits its kind. ButtonMenu lets the shown command of a menu button be recognised, and
// ButtonPalette sends the request to the Drawing bar through the docking frame. FALSE when the
// command has no special button, which leaves the plain one as it was.
BOOL CAppToolBar::PlaceSpecialButton(UINT nID, DWORD dwFlags)
{
    std::unique_ptr<CKitToolbarButton> pButton;
    if (dwFlags & ButtonMenu)
        pButton = CreateMenuButton(nID);
    else
        pButton = CreateSpecialButton(nID, (dwFlags & ButtonPalette) ? GetDockingFrame() : nullptr);
    if (pButton == nullptr)
        return FALSE;
    if (auto* pPaletteButton = dynamic_cast<CKitDropDownButton*>(pButton.get()))
        return ReplaceByPalette(nID, *pPaletteButton);
    if (auto* pMenuButton = dynamic_cast<CKitMenuButton*>(pButton.get()))
        return PlaceMenuButton(nID, *pMenuButton);
    // A box is moved into the bar, since its object owns the window to be created. The other kinds
    // are passed by reference and this object dies on return, so the bar has to keep a copy of
    // them.
    if (pButton->IsKindOf(RUNTIME_CLASS(CFormatComboButton)))
        return InsertComboInPlace(std::unique_ptr<CFormatComboButton>(static_cast<CFormatComboButton*>(pButton.release())));
    return ReplaceButton(nID, *pButton);
}

void CAppToolBar::AddToCustomizeSheet(CKitCustomizeCatalogue* pSheet)
{
    if (pSheet == nullptr || m_hWnd == nullptr)
        return;
    CString strTitle, strSuffix;
    GetWindowText(strTitle);
    strSuffix.LoadString(IDS_CUST_TOOLBAR_SUFFIX);
    // The control ID doubles as the number of the toolbar resource: Create passes the same value
    // for both.
    const UINT nResource = static_cast<UINT>(GetDlgCtrlID());
    if (!pSheet->AddToolBar(strTitle + " " + strSuffix, nResource))
        return;
    // The catalogue offers the same special buttons that the bar's reset
    // puts in place.
    CKitToolBarResource resource;
    if (!resource.Load(nResource))
        return;
    // The commands come from the resource and not from the bar, whose buttons the user may have
    // rearranged. Commands without a special button keep the plain entry.
    for (UINT nID : resource.m_items)
        if (std::unique_ptr<CKitToolbarButton> pButton = CreateSpecialButton(nID))
            pSheet->ReplaceButton(nID, *pButton);
}

// Inserts a button that carries an object, such as one dragged from the Customize sheet.
// InsertButton takes only the command, so the object is left in m_pDropping for OnButtonsChanged
// to clone. The pointer is borrowed and is valid only during this call.
BOOL CAppToolBar::InsertButtonObject(const CKitToolbarButton& button, int nIndex)
{
    // The button's copy is taken while the buttons are laid out again.
    m_pDropping = &button;
    const BOOL bDone = InsertButton(button.m_nID, nIndex);
    m_pDropping = nullptr;
    return bDone;
}

// Brings the objects into line with the buttons now on the control. Objects without a button go
// first, then each button that has a command but no object is offered a special one. Existing
// objects are left alone, so a box survives the rearranging of other buttons.
void CAppToolBar::OnButtonsChanged(const std::vector<SButton>& buttons)
{
    // The boxes of commands no longer on the bar go with their windows, and
    // so do the special buttons: a palette button left behind would take
    // the place of a new one in the palette's choices.
    m_comboButtons.erase(std::remove_if(m_comboButtons.begin(), m_comboButtons.end(),
                                        [this](const std::unique_ptr<CFormatComboButton>& pButton) {
                                            return FindCommand(pButton->GetCommandID()) < 0;
                                        }),
                         m_comboButtons.end());
    m_buttonObjects.erase(std::remove_if(m_buttonObjects.begin(), m_buttonObjects.end(),
                                         [this](const std::unique_ptr<CKitToolbarButton>& pButton) {
                                             return FindCommand(pButton->m_nID) < 0;
                                         }),
                          m_buttonObjects.end());
    // Placing a box deletes one button and inserts a separator at the same index, so the positions
    // still to be visited do not shift.
    for (int i = 0; i < GetCount(); ++i) {
        const UINT nID = GetItemID(i);
        if (nID == 0 || GetComboBox(nID) != nullptr || GetButtonObject(nID) != nullptr)
            continue;
        // The dropped object decides the kind only if it is more than a plain CKitToolbarButton;
        // otherwise the stored flags or the command decide below.
        if (m_pDropping != nullptr && m_pDropping->m_nID == nID &&
            m_pDropping->GetRuntimeClass() != RUNTIME_CLASS(CKitToolbarButton)) {
            std::unique_ptr<CKitToolbarButton> pCopy = m_pDropping->Clone();
            if (pCopy != nullptr && pCopy->IsKindOf(RUNTIME_CLASS(CFormatComboButton)))
                InsertComboInPlace(std::unique_ptr<CFormatComboButton>(static_cast<CFormatComboButton*>(pCopy.release())));
            else if (pCopy != nullptr)
                ReplaceButton(nID, *pCopy);
            continue;
        }
        // A palette or menu button that was stored or moved comes back as
        // one; a plain button of the same command stays plain.
        const auto it = std::find_if(buttons.begin(), buttons.end(), [nID](const SButton& button) {
            return button.nID == nID && (button.dwFlags & (ButtonPalette | ButtonMenu)) != 0;
        });
        // With flags 0 the command alone decides: placeholders, format boxes and colours still
        // become special. The result is ignored, because FALSE is the normal answer for a plain
        // button.
        PlaceSpecialButton(nID, it != buttons.end() ? it->dwFlags : 0);
    }
    PositionCombos();
}

void CAppToolBar::ClearSpecialButtons()
{
    m_comboButtons.clear();
}

// Index of a command on the control, or -1. Command 0 is refused at once, since separators may
// carry it and it names no button.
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

// Takes ownership of the box's button object and lays its window over the bar. FALSE when the
// command is not on the bar or the window cannot be created; the object is then destroyed with its
// pointer.
BOOL CAppToolBar::InsertComboInPlace(std::unique_ptr<CFormatComboButton> pButton)
{
    const int nIndex = FindCommand(pButton->GetCommandID());
    if (nIndex < 0)
        return FALSE;
    // The button becomes a separator as wide as the box, keeping its
    // command so that the box's place can be found again.
    ::SendMessageA(m_hWndToolBar, TB_DELETEBUTTON, static_cast<WPARAM>(nIndex), 0);
    TBBUTTON button = {};
    // For a separator the control reads iBitmap as the width in pixels and not as a picture, which
    // is what reserves the room for the box.
    button.iBitmap = pButton->GetWidth();
    button.idCommand = static_cast<int>(pButton->GetCommandID());
    button.fsStyle = TBSTYLE_SEP;
    button.fsState = TBSTATE_ENABLED;
    button.iString = -1;
    ::SendMessageA(m_hWndToolBar, TB_INSERTBUTTONA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&button));
    // For a combo box the height includes the dropped list, so 250 leaves room for the list and
    // does not make the closed box taller.
    CRect rect(0, 0, pButton->GetWidth(), 250);
    if (!pButton->CreateCombo(this, rect))
        return FALSE;
    ::SetWindowPos(pButton->GetCombo()->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_comboButtons.push_back(std::move(pButton));
    return TRUE;
}

// Moves each box onto its separator. A box is hidden on a vertical bar, and also when its command
// is gone or lies past the last visible button, since it would otherwise cover something else.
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
        // Index -1 asks for the height of the selection field, to which 6 pixels are added for the
        // border. With a field of 15 the closed box counts as 21; in an item 24 high with its top
        // at 2, y becomes 2 + 3 / 2 = 3. A box taller than its item starts at the item's top.
        const int cyClosed = static_cast<int>(::SendMessageA(pCombo->m_hWnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) + 6;
        const int y = item.top + std::max(0, (item.Height() - cyClosed) / 2);
        ScreenToClient(&box);
        // Only a box out of place is moved, which spares needless repainting on repeated calls.
        // The height is not compared, because the closed box does not report the 250 given to it.
        if (box.left != item.left || box.top != y || box.Width() != item.Width())
            pCombo->SetWindowPos(nullptr, item.left, y, item.Width(), 250, SWP_NOZORDER | SWP_NOACTIVATE);
        if (!pCombo->IsWindowVisible())
            pCombo->ShowWindow(SW_SHOWNOACTIVATE);
    }
}

// Picture index of a command, or -1. Pictures added from palettes are looked up first, as their
// command need not be on the bar at the moment: a palette button shows one tool at a time.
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
    // TBIF_BYINDEX makes the control read nIndex as a position and not as a command. With a
    // negative nImage the picture is left out of the mask, so the button keeps the one it has.
    info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | (nImage >= 0 ? TBIF_IMAGE : 0);
    info.idCommand = static_cast<int>(nID);
    info.iImage = nImage;
    ::SendMessageA(m_hWndToolBar, TB_SETBUTTONINFOA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info));
}

// Returns a picture in this bar's list for a palette's tool, copying it from the palette's list
// when needed. A picture already known is used again, so choosing the same tool repeatedly does
// not make the list grow. -1 when the palette, the tool, its picture or a list is missing.
int CAppToolBar::AddPaletteImage(const CKitDropDownButton& button, UINT nID)
{
    const int nOwn = ImageOfCommand(nID);
    if (nOwn >= 0)
        return nOwn;
    CKitDropDownToolBar* pPalette = button.GetDropDownToolBar();
    const int nIndex = pPalette != nullptr ? pPalette->CommandToIndex(nID) : -1;
    const int nImage = nIndex >= 0 ? pPalette->GetButtonDefaultImage(nIndex) : -1;
    if (nImage < 0 || pPalette->GetImageList() == nullptr || m_hImages == nullptr)
        return -1;
    const CIconHandle icon(ImageList_GetIcon(pPalette->GetImageList(), nImage, ILD_TRANSPARENT));
    if (!icon)
        return -1;
    // Index -1 appends: in a list of 20 pictures the new one gets index 20. The list makes its own
    // copy, so the icon can be destroyed when its holder goes out of scope.
    const int nAdded = ImageList_ReplaceIcon(m_hImages, -1, icon.Get());
    if (nAdded < 0)
        return -1;
    m_extraImages.emplace_back(nID, nAdded);
    // Large icons show a scaled copy of the images: it is made again.
    if (IsLargeIcons())
        ApplyIconSize();
    return nAdded;
}

BOOL CAppToolBar::ReplaceByPalette(UINT nPlaceholder, const CKitDropDownButton& button)
{
    CKitDropDownToolBar* pPalette = button.GetDropDownToolBar();
    if (pPalette == nullptr || !ReplaceButton(nPlaceholder, button))
        return FALSE;
    // The button shows the palette's first tool.
    ShowPaletteCommand(nPlaceholder, button.m_nID);
    return TRUE;
}

// Makes the palette button that now shows nShown show nID instead, and nID then also becomes the
// button's default command. FALSE, with nothing changed, when there is no such palette button or
// its palette does not hold nID.
BOOL CAppToolBar::ShowPaletteCommand(UINT nShown, UINT nID)
{
    auto* pButton = dynamic_cast<CKitDropDownButton*>(GetButtonObject(nShown));
    const int nIndex = CommandToIndex(nShown);
    if (pButton == nullptr || nIndex < 0 || !pButton->HoldsCommand(nID))
        return FALSE;
    SetButtonCommand(nIndex, nID, AddPaletteImage(*pButton, nID));
    pButton->SetDefaultCommand(nID);
    Invalidate();
    return TRUE;
}

// Searches by the tools a palette holds, not by the tool its button shows, so the button is found
// whichever tool it shows. The first match wins.
CKitDropDownButton* CAppToolBar::FindPaletteButton(UINT nID) const
{
    for (const auto& pButton : m_buttonObjects)
        if (auto* pDropDown = dynamic_cast<CKitDropDownButton*>(pButton.get()))
            if (pDropDown->HoldsCommand(nID))
                return pDropDown;
    return nullptr;
}

// Adds the colour swatch to the drawing of colour buttons. The control reports the end of an
// item's drawing only if it was asked to before the item was painted, so that request is added to
// the base class's answer at CDDS_ITEMPREPAINT.
BOOL CAppToolBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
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
                // Limits the swatch to the picture part of a drop-down button. With an item 36
                // wide, a button size of 23 and pictures 16 wide, the swatch starts (23 - 16) / 2
                // = 3 pixels from the left and is 16 wide; its height is 4.
                rc.right = rc.left + std::min<int>(rc.Width(), GetButtonSize().cx);
                const int cx = std::min<int>(m_sizeImage.cx, rc.Width() - 4);
                CRect swatch(rc.left + (rc.Width() - cx) / 2, rc.bottom - 6, 0, rc.bottom - 2);
                swatch.right = swatch.left + cx;
                CBrush brush;
                // The mask keeps the red, green and blue bytes and clears the high byte, so the
                // brush gets a plain RGB value.
                brush.CreateSolidBrush(color & 0xFFFFFF);
                ::FillRect(pDraw->nmcd.hdc, &swatch, brush);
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

CKitColorMenuButton* CAppToolBar::GetColorButton(UINT nID) const
{
    CKitToolbarButton* pButton = GetButtonObject(nID);
    return pButton != nullptr && pButton->IsKindOf(RUNTIME_CLASS(CKitColorMenuButton))
               ? static_cast<CKitColorMenuButton*>(pButton)
               : nullptr;
}

// Opens the colour palette below a colour button. The item's rectangle is converted to screen
// coordinates, because the palette opens outside the bar. Null when the command has no colour
// button here.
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

// Sorts out who sent the command. Messages of the toolbar control go to the base class, those of a
// box to its button object. A command without a sender window may be Enter or Escape pressed in a
// box, which arrive as IDOK and IDCANCEL.
BOOL CAppToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // While the bars are customised the boxes are being arranged: what
    // they tell reaches nothing.
    if (IsCustomizeMode() || (lParam != 0 && reinterpret_cast<HWND>(lParam) == m_hWndToolBar))
        return CKitToolBar::OnCommand(wParam, lParam);
    HWND hSource = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    BOOL bForced = FALSE;
    if (hSource == nullptr) {
        if (LOWORD(wParam) == IDCANCEL) {
            // Back to the window the bar took the focus from; the drawing
            // when that one is gone.
            if (!RestoreFocus())
                if (IFormatTarget* pView = GetActiveDiagramView())
                    ::SetFocus(pView->GetFormatWindow());
            return TRUE;
        }
        if (LOWORD(wParam) != IDOK)
            return CKitToolBar::OnCommand(wParam, lParam);
        // Enter does not name the box, so it is found through the focus. The focus may be on the
        // edit field inside the combo box, which is why the search below also accepts child
        // windows.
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
                if (IFormatTarget* pView = GetActiveDiagramView())
                    ::PostMessageA(pView->GetFormatWindow(), WM_COMMAND, MAKEWPARAM(pButton->GetCommandID(), nCode), lParam);
        }
        // The message belonged to a box and ends here, whatever NotifyCommand answered.
        return TRUE;
    }
    return CKitToolBar::OnCommand(wParam, lParam);
}

// Refreshes the boxes, the Pan/Zoom button and the colour buttons, in that order. The format state
// is asked for once and shared by the boxes and the Pan/Zoom button, and not at all when the bar
// has neither.
void CAppToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    if (!m_comboButtons.empty() || FindPaletteButton(ID_TOOL_ZOOM) != nullptr) {
        FORMATSTATE state;
        QueryFormatState(this, &state);
        for (const auto& pButton : m_comboButtons)
            if (IFormatStateSink* pSink = pButton->GetFormatStateSink())
                pSink->UpdateFromState(&state);
        // The Pan/Zoom button follows the tool in use.
        if (state.tool.record.bAnswered) {
            const LONG nState = state.tool.record.nState;
            // nFrom is the tool the button must be showing for a change to be needed. For state 52
            // a button showing Pan is switched to Zoom, for 55 one showing Zoom is switched to
            // Pan. A button that already shows the right tool is not found under nFrom, so it is
            // not redrawn on each update.
            const UINT nFrom = nState == 52 ? ID_TOOL_PAN : nState == 55 ? ID_TOOL_ZOOM : 0;
            const UINT nTo = nState == 52 ? ID_TOOL_ZOOM : ID_TOOL_PAN;
            if (nFrom != 0 && dynamic_cast<CKitDropDownButton*>(GetButtonObject(nFrom)) != nullptr)
                ShowPaletteCommand(nFrom, nTo);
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
        // The stored colour is compared first, so that the button is repainted only on a real
        // change and does not flicker while updates keep running.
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

// Handles the messages the palettes send back with the chosen tool or colour, and keeps the boxes
// in place when the bar's size or position changes.
LRESULT CAppToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KIT_PALETTECHOSEN) {
        // The palette's button shows the tool chosen on it.
        const UINT nID = static_cast<UINT>(wParam);
        if (CKitDropDownButton* pButton = FindPaletteButton(nID))
            ShowPaletteCommand(pButton->m_nID, nID);
        return 0;
    }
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
        // A command that is disabled for the present selection drops the choice, and the stored
        // colour stays as the update handler left it.
        if (!state.m_bEnabled)
            return 0;
        SetFormatButtonColor(nID, static_cast<COLORREF>(lParam));
        // SendMessage returns only after the command has run, so no update can come between
        // storing the colour and reading it.
        pTarget->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
        return 0;
    }
    // The base class goes first so that the buttons are laid out for the new size before the boxes
    // are moved onto them.
    const LRESULT lResult = CKitToolBar::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE || message == WM_WINDOWPOSCHANGED)
        PositionCombos();
    return lResult;
}
