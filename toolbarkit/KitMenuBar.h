// CKitMenuBar: the frame's menu as a docking bar: one text button per
// top-level popup; a click or Alt and the item's letter opens the popup
// under the button. In an MDI frame the bar shows the menu that the
// framework would put into the window's menu line (the frame's own, or the
// active document kind's).
#pragma once

#include <vector>

#include "toolbarkit/KitIds.h"
#include "toolbarkit/KitToolBar.h"

class CKitPopupMenuWnd;

class CKitMenuBar : public CKitToolBar {
    DECLARE_DYNAMIC(CKitMenuBar)
public:
    CKitMenuBar() = default;
    ~CKitMenuBar() override;

    // Makes the bar in the frame and tells the frame to show its menus here;
    // the frame's current menu moves into the bar.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_MENUBAR);

    // Shows hMenu's popups as the bar's buttons (the menu stays its owner's).
    void SetMenu(HMENU hMenu);
    HMENU GetMenu() const { return m_hMenu; }

    // Opens the popup of button nIndex under it and runs it; the chosen
    // command goes to the frame. Opened from the keyboard, the popup's first
    // item is marked, and Left and Right in it go on to the neighbouring
    // popups.
    void TrackPopup(int nIndex, BOOL bFromKeyboard = FALSE);
    // Opens the popup whose title has chKey after its '&' (Alt and a
    // letter); FALSE when no title has that letter.
    BOOL OpenByMnemonic(char chKey, BOOL bFromKeyboard = TRUE);

    // The keyboard's way into the menus, as with any window's menu line: the
    // frame hands each message here before it is dispatched; TRUE when the
    // bar used it. Alt alone or F10 marks the first title; Left and Right
    // move the mark, Down, Up or Enter open its popup, a letter the popup
    // of that letter, Escape, Alt, F10 or a click end the marking. Alt and a
    // letter opens that popup at once.
    BOOL TranslateFrameMessage(MSG* pMsg);
    // The title that the keyboard marks, or -1.
    int GetKeyboardItem() const { return m_nKeyboardItem; }

    // The images that the popups' items show beside their commands come
    // from these toolbar resources (kept per command).
    static BOOL AddMenuImages(UINT nIDToolBarResource);
    // Commands that personalised menus always show. The list is kept for the
    // customisation; every item shows.
    static void SetBasicCommands(const UINT* pCommands, int nCount);
    static const std::vector<UINT>& GetBasicCommands();

    // ---- Customisation ----
    // While customising, a click on a title opens its popup for editing
    // (CKitPopupMenuWnd) instead of running it; a command dropped on a
    // title goes to the end of its popup, and a drag that passes over a
    // title opens it so that the command can be dropped in place.
    BOOL OnDropCommand(UINT nID, CPoint ptScreen) override;
    BOOL OnDragOver(CPoint ptScreen) override;
    // The popup open for editing, or null; closing it puts its items back
    // into the menu.
    CKitPopupMenuWnd* GetDropDown() const { return m_pDropDown; }
    int GetDropDownItem() const { return m_nDropDownItem; }
    BOOL OpenDropDown(int nIndex);
    void CloseDropDown();

    // The frame's menu when no document is open, and the menu resource it
    // comes from (0 when unknown).
    HMENU GetDefaultMenu() const;
    void SetDefaultMenu(HMENU hMenu);
    UINT GetDefaultMenuResId() const { return m_uiDefaultMenuResId; }
    void SetDefaultMenuResId(UINT uiResId) { m_uiDefaultMenuResId = uiResId; }

    // How the popups open: 0 at once, 1 unfolding, 2 sliding, 3 fading; and
    // whether they cast a shadow. The system draws the animations of its
    // menus where it can; the kit's own popups get the shadow.
    enum { AnimationNone, AnimationUnfold, AnimationSlide, AnimationFade };
    static void SetMenuAnimation(int nAnimation);
    static int GetMenuAnimation();
    static void SetMenuShadows(BOOL bShadows);
    static BOOL GetMenuShadows();
    // The TrackPopupMenu flags for the animation.
    static UINT GetAnimationFlags();

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // Its buttons are the menu's popups.
    BOOL CanTakeButtons() const override { return FALSE; }
    BOOL AllowShowTextLabels() const override { return FALSE; }
    // Back to the frame's menu as loaded: nothing of the bar is stored.
    BOOL RestoreOriginalState() override { return TRUE; }
    // Docked in a row the bar takes all the room it gets.
    CSize CalcLayout(int nLength, BOOL bHorz) override;
    void GetInsideRect(CRect& rect) const override;

    // While the active document window is maximised its caption is gone:
    // the bar shows its minimise, restore and close buttons at its end.
    BOOL HasMDIButtons() const { return m_bMDIButtons; }
    // Button 0 minimise, 1 restore, 2 close, in client coordinates.
    CRect GetMDIButtonRect(int nButton) const;

protected:
    HMENU m_hMenu = nullptr;
    CKitPopupMenuWnd* m_pDropDown = nullptr;
    int m_nDropDownItem = -1;
    UINT m_uiDefaultMenuResId = 0;
    static void OnDropDownClosed(CKitPopupMenuWnd* pWnd, void* pContext);
    BOOL m_bMDIButtons = FALSE;
    int m_nKeyboardItem = -1;
    BOOL m_bAltAlone = FALSE;
    void SetKeyboardItem(int nIndex);
    int FindMnemonic(char chKey) const;
    void RunPopup(int nIndex, BOOL bFromKeyboard);
    // The maximised child whose buttons the bar shows, or null.
    HWND GetMaximizedChild() const;
    // Command ids of the buttons: AFX_IDM_MENUBAR_FIRST + index.
    static const UINT kFirstButtonID = 0xE880;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

public:
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
