// CKitToolBar: a docking toolbar over the common toolbar control. Its
// buttons and their images come from a toolbar resource and the bitmap of
// the same id; the string of each command gives its status prompt and its
// tool tip ("prompt\ntooltip"); the frame's update handlers enable and check
// the buttons at idle time; a click sends the command to the frame. When the
// bar gets less room than its buttons need, a chevron at its end lists the
// buttons that are cut off.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <vector>

#include "framework/String.h"
#include "toolbarkit/KitControlBar.h"
#include "toolbarkit/KitToolbarButton.h"

// Button styles (low word: the control's TBSTYLE_*, high word: its TBSTATE_*,
// with the enabled state turned into a disabled one).
#define TBBS_BUTTON 0x0000
#define TBBS_SEPARATOR 0x0001
#define TBBS_CHECKBOX 0x0002
#define TBBS_GROUP 0x0004
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_DROPDOWN 0x0008
#define TBBS_AUTOSIZE 0x0010
#define TBBS_CHECKED 0x00010000
#define TBBS_PRESSED 0x00020000
#define TBBS_DISABLED 0x00040000
#define TBBS_HIDDEN 0x00080000
#define TBBS_INDETERMINATE 0x00100000
#define TBBS_WRAPPED 0x00200000

class CKitToolBar : public CKitControlBar {
    DECLARE_DYNAMIC(CKitToolBar)
public:
    CKitToolBar() = default;
    ~CKitToolBar() override;

    // dwStyle holds the window and bar styles (CBRS_*); the control is made
    // flat with tool tips.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                  UINT nID = AFX_IDW_TOOLBAR);

    // Builds the buttons from toolbar resource nIDResource and the images
    // from its bitmap; the bar's title becomes the string nIDResource (up to
    // its first '\n') when there is one. Then OnReset runs. FALSE when the
    // resource is missing or malformed, or the bitmap holds too few images.
    BOOL LoadToolBar(UINT nIDResource);
    // Buttons for the commands (0 a separator), image i for the i-th
    // non-separator. The images stay as they are.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    // Hook after the buttons were built from the resource: a derived bar
    // puts its special buttons in place.
    virtual void OnReset() {}

    int GetCount() const;
    UINT GetItemID(int nIndex) const;
    int CommandToIndex(UINT nIDFind) const;
    // The button's rectangle in the bar's client coordinates.
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    CString GetButtonText(int nIndex) const;
    BOOL SetButtonText(int nIndex, LPCSTR lpszText);
    CSize GetButtonSize() const;
    // The number of leading buttons that the bar's room shows; the rest sit
    // behind the chevron.
    int GetVisibleCount() const { return m_nVisible; }
    BOOL IsChevronShown() const { return m_nVisible < GetCount() || m_nCustomizeCmd != 0; }
    // The chevron stays at the bar's end and its menu ends with an entry
    // that sends nCommand to the frame (the Customize command), labelled
    // lpszLabel. nCommand 0 switches it off.
    void EnableCustomizeButton(UINT nCommand, LPCSTR lpszLabel);
    UINT GetCustomizeCommand() const { return m_nCustomizeCmd; }
    // The chevron's rectangle in client coordinates (empty when none).
    CRect GetChevronRect() const;
    // Opens the chevron's menu of the cut buttons; the chosen one's command
    // goes to the frame.
    void ShowChevronMenu();

    // Puts a copy of the button object in place of the button of its
    // command, with the object's image when it names one; a button that
    // drops something gets an arrow. FALSE when the bar has no such button.
    // Rebuilding the buttons drops the objects.
    BOOL ReplaceButton(UINT nID, const CKitToolbarButton& button);
    // Puts a button for the object's command before button nIndex (-1: at
    // the end) and, when the object is of a special kind, a copy of it in
    // its place. FALSE when the bar takes no such button.
    virtual BOOL InsertButtonObject(const CKitToolbarButton& button, int nIndex = -1);
    CKitToolbarButton* GetButtonObject(UINT nID) const;
    // Drops what the button object of command nID offers, as a click on its
    // arrow does; FALSE when there is nothing to drop.
    virtual BOOL DropButton(UINT nID);
    // Screen tips on the buttons, and the command's shortcut key in them.
    static void SetShowToolTips(BOOL bShow);
    static BOOL GetShowToolTips();
    static void SetShowShortcutKeys(BOOL bShow);
    static BOOL GetShowShortcutKeys();
    // Every bar shows its pictures at twice their size, or back at theirs.
    static void SetLargeIcons(BOOL bLarge);
    static BOOL IsLargeIcons();
    // Whether the bar's pictures grow with large icons; a menu's column
    // keeps the menu's pictures, as the menu itself does.
    virtual BOOL TakesLargeIcons() const { return TRUE; }

    // ---- Customisation ----
    // While the Customize sheet is open every bar is in customisation mode:
    // a click on a button runs nothing, commands dropped on a bar become
    // buttons, a right click on a button offers its menu.
    static void SetCustomizeMode(BOOL bOn);
    static BOOL IsCustomizeMode();
    // Quick customisation: outside the sheet, Alt and a drag moves a
    // button within its bar or onto another bar, and a button dropped off
    // every bar goes.
    static void EnableQuickCustomize(BOOL bEnable);
    static BOOL IsQuickCustomize();
    // Button nIndex dropped at the screen point: moved before the button
    // there (of this bar or another that takes buttons), or removed when no
    // bar is there. FALSE when nothing changed.
    BOOL MoveButtonTo(int nIndex, CPoint ptScreen);
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // A button as the bar keeps it beyond the control: its command (0 a
    // separator), whether it shows its text, has no image, starts a group,
    // stands for a tool palette (a drop-down button showing the palette's
    // tool that is its command) or drops a menu of its own, its text, and
    // the user-defined image it shows in place of its own (-1: its own;
    // CKitUserImages holds the images).
    enum { ButtonShowText = 0x01, ButtonNoImage = 0x02, ButtonGroup = 0x04, ButtonPalette = 0x08, ButtonMenu = 0x10 };
    struct SButton {
        UINT nID = 0;
        DWORD dwFlags = 0;
        CString strText;
        int nUserImage = -1;
    };
    std::vector<SButton> GetButtons() const;
    // Lays the bar out with these buttons: a command the bar shows already
    // keeps its image and its special button; another takes its picture from
    // the menus' images (the text of its tooltip when it has none).
    BOOL SetCustomButtons(const std::vector<SButton>& buttons);
    // Puts a button for the command before the button nIndex (-1: at the
    // end). FALSE for command 0 or a bar that cannot take buttons.
    virtual BOOL InsertButton(UINT nID, int nIndex = -1);
    BOOL RemoveButton(int nIndex);
    // The button index before which a command dropped at the screen point
    // goes (the count when after the last one).
    int GetDropIndex(CPoint ptScreen) const;
    // The button under the screen point, or -1.
    int HitTestButton(CPoint ptScreen) const;
    // A command dropped at the screen point; FALSE when the bar takes none.
    virtual BOOL OnDropCommand(UINT nID, CPoint ptScreen);
    // A catalogue button dropped at the screen point: the bar takes a copy
    // of it (a box or palette button stays one); FALSE when it takes none.
    virtual BOOL OnDropButton(const CKitToolbarButton& button, CPoint ptScreen);
    // A command being dragged over the screen point: whether a drop there
    // would be taken (a bar may open something to drop into).
    virtual BOOL OnDragOver(CPoint ptScreen) { (void)ptScreen; return CanTakeButtons(); }
    // The image index the button shows (-1 when none).
    int GetButtonImage(int nIndex) const;
    // The index of the button's own image in the bar's images, whichever
    // image it shows (-1 when it has none).
    int GetButtonDefaultImage(int nIndex) const;
    // The user-defined image the button shows, or -1.
    int GetButtonUserImage(int nIndex) const;
    HIMAGELIST GetImageList() const { return m_hImages; }
    // Sets what the button shows: text, image or both, its text, and the
    // user-defined image in place of its own (-1: its own again;
    // KeepUserImage leaves it as it is).
    enum { KeepUserImage = -2 };
    BOOL SetButtonAppearance(int nIndex, BOOL bShowImage, BOOL bShowText, LPCSTR lpszText,
                             int nUserImage = KeepUserImage);

    // The user changed the buttons: the workspace stores them.
    BOOL IsCustomized() const { return m_bCustomized; }
    void SetCustomized(BOOL bCustomized) { m_bCustomized = bCustomized; }
    // Back to the buttons of the resource; FALSE for a bar without one.
    BOOL CanBeRestored() const { return m_nResourceID != 0; }
    virtual BOOL RestoreOriginalState();
    UINT GetResourceID() const { return m_nResourceID; }
    // The menu bar and the program's special bars take no dropped buttons.
    virtual BOOL CanTakeButtons() const { return TRUE; }
    // Text labels: every button shows its text under its image. The menu
    // bar shows texts only and has no labels to switch.
    virtual BOOL AllowShowTextLabels() const { return TRUE; }
    BOOL AreTextLabels() const { return m_bTextLabels; }
    void EnableTextLabels(BOOL bEnable);

    // The customisation's button menu: a right click on a button while
    // customising. The program shows the appearance dialog through this
    // hook (FALSE when the user cancelled).
    typedef BOOL (*AppearanceHandler)(CKitToolBar* pBar, int nIndex);
    static void SetAppearanceHandler(AppearanceHandler pfnHandler);
    // Runs the button menu command on button nIndex (the menu's ids).
    enum {
        ButtonMenuDelete = 1,
        ButtonMenuAppearance,
        ButtonMenuImage,
        ButtonMenuText,
        ButtonMenuImageAndText,
        ButtonMenuStartGroup,
        ButtonMenuReset
    };
    void OnButtonMenuCommand(int nIndex, UINT nCmd);

    // The toolbar control inside the bar.
    HWND GetToolBarCtrl() const { return m_hWndToolBar; }

    // Sends the command of the button as a click would.
    void SendButtonCommand(int nIndex);

    // A control on the bar took the keyboard focus from hWndFrom, which
    // gets it back when the bar is left with Esc. A window of the bar
    // itself is not remembered.
    void NoteFocusTakenFrom(HWND hWndFrom);
    // The focus back to the window remembered; FALSE when it is gone.
    BOOL RestoreFocus();

    CSize CalcLayout(int nLength, BOOL bHorz) override;
    CSize CalcFullSize(BOOL bHorz) override;
    int GetMinLength(BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void GetInsideRect(CRect& rect) const override;

protected:
    UINT m_nResourceID = 0;
    BOOL m_bCustomized = FALSE;
    BOOL m_bTextLabels = FALSE;
    UINT m_nCustomizeCmd = 0;
    CString m_strCustomizeLabel;
    // Hook after the user's buttons were laid out again (a drop, a removal,
    // a restored layout), with the buttons asked for: a derived bar brings
    // its special buttons in line.
    virtual void OnButtonsChanged(const std::vector<SButton>& /*buttons*/) {}
    // Hook after the bar's window and its control were made.
    virtual void OnControlCreated() {}
    // The bar's size changed: its small frame fits itself to it while it
    // floats, else the frame lays its bars out again.
    void RecalcBarLayout();
    // Shows the button menu for button nIndex at the screen point.
    void ShowButtonMenu(int nIndex, CPoint ptScreen);
    // Texts beside images need the control's list style.
    void EnableMixedText();
    HWND m_hWndToolBar = nullptr;
    HWND m_hWndRestoreFocus = nullptr;
    HIMAGELIST m_hImages = nullptr;
    // The pictures scaled up while large icons are on (m_hImages stays the
    // list that the buttons' image indices refer to).
    HIMAGELIST m_hLargeImages = nullptr;
    CSize m_sizeImage = CSize(16, 15);
    // Gives the control the pictures at the size the option asks for.
    void ApplyIconSize();
    int m_nVisible = 0;
    BOOL m_bLayoutHorz = TRUE;
    std::vector<std::unique_ptr<CKitToolbarButton>> m_buttonObjects;

    // Lays the control out for the bar's orientation: a row or a column.
    void ApplyOrientation(BOOL bHorz);
    // Works out again which buttons fit at the bar's present size (after
    // the buttons changed while the size stayed).
    void FitButtons();
    // The text of string nID after its '\n' (the tool tip), or before it
    // (the prompt).
    static CString LoadCommandText(UINT nID, BOOL bToolTip);
    // The tooltip of a button as the options want it (empty when tips are
    // off, or the bar was made without CBRS_TOOLTIPS).
    CString GetTipText(UINT nID) const;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

public:
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
