// CKitMenuBar: the frame's menu as a docking bar: one text button per
// top-level popup; a click or Alt and the item's letter opens the popup
// under the button. In an MDI frame the bar shows the menu that the
// framework would put into the window's menu line (the frame's own, or the
// active document kind's).
#pragma once

#include <vector>

#include "toolbarkit/KitIds.h"
#include "toolbarkit/KitToolBar.h"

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

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // Its buttons are the menu's popups.
    BOOL CanTakeButtons() const override { return FALSE; }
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
    DECLARE_MESSAGE_MAP()
};
