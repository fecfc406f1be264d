// CAppToolBar: the base of the main frame's toolbars. Each bar is one kit
// toolbar built from the toolbar resource of its id, with the string of that
// id as its title. The bars that put format boxes, menu buttons, tool
// palettes or colour buttons in place of plain buttons do so in the kit's
// reset hook, so that every rebuild from the resource puts them back.
//
// On each idle update the bar asks the active view for the selection's
// formats and hands them to its boxes before its buttons are enabled and
// checked; a box's notifications reach it through the bar. The colour
// buttons (line, pattern, fill and text colour) are the kit's colour menu
// buttons: a click runs the command with the colour the button shows; the
// arrow drops the named colour palette below it, which may be torn off as a
// floating palette. The colour chosen in either becomes the button's colour
// and its command runs, which applies it to the selection.
#pragma once

#include <memory>
#include <vector>

#include "editing/FormatProtocol.h"
#include "editing/FormatSender.h"
#include "toolbarkit/KitToolBar.h"
#include "toolbars/FormatComboButton.h"

class CFrameWnd;
class CKitColorBar;
class CKitCustomizeCatalogue;
class CKitColorMenuButton;
class CKitDropDownButton;
class CKitMenuButton;

class CAppToolBar : public CKitToolBar, public IFormatSender {
    DECLARE_DYNCREATE(CAppToolBar)
public:
    CAppToolBar();
    ~CAppToolBar() override;

    // The window and bar styles every main toolbar is made with; the tool
    // palettes have the same without WS_VISIBLE.
    static constexpr DWORD kBarStyle = WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM |
                                       CBRS_BORDER_3D | CBRS_FLYBY | CBRS_TOOLTIPS | CBRS_HIDE_INPLACE |
                                       CBRS_SIZE_DYNAMIC;

    // Creates the bar in the frame with the resource id as its control id,
    // loads its buttons and title, and lets it dock on the sides of
    // dwDockStyle (CBRS_ALIGN_*). FALSE when the window or the resource
    // cannot be made.
    virtual BOOL Create(CFrameWnd* pParentFrame, UINT nIDResource, DWORD dwDockStyle);
    // Adds the buttons of the bar's toolbar resource to the Customize
    // sheet's catalogue as the category "<title> toolbar", with the special
    // buttons that stand on the bar in place of plain ones, so that a
    // command dragged from there arrives as its box or palette.
    virtual void AddToCustomizeSheet(CKitCustomizeCatalogue* pSheet);
    // The bar sends its boxes' format messages (toolbars/FormatNotify.h),
    // every one of them whole.
    size_t GetSentFormatMessageSize(UINT nCode) const override { return GetFormatMessageSize(nCode); }

    // The special button of a command, on whichever bar it stands: its
    // format box or colour palette button; null for a plain command. With
    // pPaletteFrame, the command is the tool a tool palette's button shows:
    // the button of the palette of that frame's Drawing bar that holds it,
    // showing it (null when no palette holds it).
    static std::unique_ptr<CKitToolbarButton> CreateSpecialButton(UINT nID, CFrameWnd* pPaletteFrame = nullptr);
    // The drop-down menu button of New, Open or Picture: nID is the plain
    // button of a bar's resource that it stands for, or the command that it
    // shows (Diagram, Open Diagram, Picture from File); null for another.
    static std::unique_ptr<CKitMenuButton> CreateMenuButton(UINT nID);
    // A box button is placed as its box; any other as the kit does.
    BOOL InsertButtonObject(const CKitToolbarButton& button, int nIndex = -1) override;

    // Drops the named palette of colour command nID below its button, as a
    // click on its arrow does; null when the bar has no such button.
    CKitColorBar* DropColorPalette(UINT nID);
    BOOL DropButton(UINT nID) override;
    // The colour menu button of command nID; null when the bar has none.
    CKitColorMenuButton* GetColorButton(UINT nID) const;
    static BOOL IsColorCommand(UINT nID);

    // The boxes of the bar.
    int GetComboButtonCount() const { return static_cast<int>(m_comboButtons.size()); }
    CFormatComboButton* GetComboButton(int nIndex) const { return m_comboButtons[static_cast<size_t>(nIndex)].get(); }
    // The box of command nID; null when the bar has none.
    CToolBarFormatCombo* GetComboBox(UINT nID) const;
    // The button index of a command, boxes included.
    int FindCommand(UINT nID) const;

    // The idle update: the formats of the active view go to the boxes, then
    // the buttons are enabled and checked by their handlers.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // Places every box over its button, hiding the boxes that the bar's
    // room or a vertical dock leaves no place for.
    void PositionCombos();

protected:
    // Puts the box of the button in place of the button of its command;
    // FALSE when the bar has no such button or the box cannot be made.
    BOOL InsertComboInPlace(std::unique_ptr<CFormatComboButton> pButton);
    // Puts the menu button in place of the button of command nAt; the
    // button then runs the command the menu button shows.
    BOOL PlaceMenuButton(UINT nAt, const CKitMenuButton& button);
    // Puts the drop-down button of a tool palette in place of the
    // placeholder; it shows the palette's first tool.
    BOOL ReplaceByPalette(UINT nPlaceholder, const CKitDropDownButton& button);
    // The palette button showing nShown shows the palette's tool nID.
    BOOL ShowPaletteCommand(UINT nShown, UINT nID);
    // The palette button whose palette holds the command, or null.
    CKitDropDownButton* FindPaletteButton(UINT nID) const;
    // The bar's image of a palette's command, added from the palette's
    // images when the bar has none; -1 when there is none.
    int AddPaletteImage(const CKitDropDownButton& button, UINT nID);
    // Puts the special button of command nID in place of its plain one;
    // dwFlags (the bar's Button* flags) tell a button that stood for a
    // tool palette (the palette that holds nID) or dropped its menu.
    BOOL PlaceSpecialButton(UINT nID, DWORD dwFlags = 0);
    // Drops the boxes before the buttons are rebuilt.
    void ClearSpecialButtons();
    // Shows command nID on the button at nIndex with image nImage.
    void SetButtonCommand(int nIndex, UINT nID, int nImage);
    int ImageOfCommand(UINT nID) const;

    // The kit's hook after the buttons were rebuilt from the resource: the
    // special buttons of the last build are dropped; a derived bar then puts
    // its own in place.
    void OnReset() override;
    // The user's buttons changed: boxes of commands gone from the bar go,
    // commands that have a box or palette get it.
    void OnButtonsChanged(const std::vector<SButton>& buttons) override;
    void OnControlCreated() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    std::vector<std::unique_ptr<CFormatComboButton>> m_comboButtons;
    // The catalogue's button being dropped, whose copy the bar takes.
    const CKitToolbarButton* m_pDropping = nullptr;
    // Images added for palette commands: command and image index.
    std::vector<std::pair<UINT, int>> m_extraImages;
};
