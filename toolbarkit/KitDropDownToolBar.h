// CKitDropDownToolBar: a tool palette. A locked toolbar (the user cannot
// change its buttons) made hidden in the frame; its drop-down button on
// another bar (CKitDropDownButton) drops it as a popup below the button.
// The popup has a strip at its top: dragging the strip tears the palette
// off, and it floats in a small frame of its own as any bar does. A command
// chosen on the palette, dropped or floating, goes to the frame and the
// drop-down button's bar hears of it (WM_KIT_PALETTECHOSEN), so that the
// button shows the tool chosen last.
#pragma once

#include "toolbarkit/KitToolBar.h"

class CKitDropDownToolBar : public CKitToolBar {
    DECLARE_DYNAMIC(CKitDropDownToolBar)
public:
    CKitDropDownToolBar() = default;
    ~CKitDropDownToolBar() override;

    BOOL CanTakeButtons() const override { return FALSE; }

    // Drops the palette below (or above) the button's screen rectangle;
    // pNotify's bar hears of the command chosen. A palette floating already
    // is only brought up. FALSE when nothing was shown.
    BOOL DropDown(CWnd* pNotify, const RECT& rcButtonScreen);
    BOOL IsDroppedDown() const { return m_hWndPopup != nullptr; }
    // Closes the popup without a choice.
    void CloseDropDown();
    // The popup's window (null when not dropped).
    HWND GetPopupWindow() const { return m_hWndPopup; }
    // Leaves the palette floating with its caption at the screen point.
    BOOL TearOff(CPoint ptScreen);
    // The command of button nIndex is chosen: the popup closes, the button's
    // bar is told and the command goes to the frame.
    void ChooseCommand(UINT nID);

    // The popup's parts: the tear-off strip above the buttons.
    enum { kTearOffHeight = 9 };

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    HWND m_hWndNotify = nullptr;
    HWND m_hWndPopup = nullptr;
    friend class CKitDropDownPopup;
};
