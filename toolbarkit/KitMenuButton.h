// CKitMenuButton: a button with a menu of its own. A click runs the command
// it shows; its arrow drops the menu below the button, and the command
// chosen there goes to the frame. Every copy holds its own copy of the menu,
// so that a bar and the Customize catalogue can each keep theirs.
#pragma once

#include "toolbarkit/KitToolbarButton.h"

class CKitMenuButton : public CKitToolbarButton {
    DECLARE_DYNCREATE(CKitMenuButton)
public:
    CKitMenuButton() = default;
    // The button takes a copy of hMenu (null: no menu).
    CKitMenuButton(UINT nID, int iImage, HMENU hMenu, LPCSTR lpszText = nullptr);
    ~CKitMenuButton() override;
    CKitMenuButton(const CKitMenuButton&) = delete;
    CKitMenuButton& operator=(const CKitMenuButton&) = delete;

    HMENU GetMenu() const { return m_hMenu; }
    // The command chosen the last time the menu dropped (0: none).
    UINT GetLastChosen() const { return m_nLastChosen; }

    void CopyFrom(const CKitToolbarButton& src) override;
    BOOL HasDropDown() const override { return m_hMenu != nullptr; }
    // The frame of pOwner owns the open menu, so that its update handlers
    // enable the items, and it gets the command chosen.
    BOOL OnDropDown(CWnd* pOwner, const RECT& rcButtonScreen) override;

    // A copy of a popup menu with its submenus; null when hMenu is null or
    // the copy cannot be made.
    static HMENU CopyMenu(HMENU hMenu);

protected:
    void SetMenu(HMENU hMenu);
    HMENU m_hMenu = nullptr;
    UINT m_nLastChosen = 0;
};
