// CKitColorButton: the kit's colour push button of dialogs. Its face shows
// the current colour beside a drop arrow; a click, the space bar, F4 or the
// down arrow drops a
// colour bar below it (the button's palette, columns and buttons), and the
// colour chosen there becomes the button's colour, announced to the parent
// as BN_CLICKED. While the bar is dropped the arrow keys, Enter and Esc work
// on it.
#pragma once

#include "framework/Button.h"
#include "toolbarkit/KitColorBar.h"

class CKitColorButton : public CButton {
public:
    CKitColorButton() = default;
    ~CKitColorButton() override;

    void SetPalette(CPalette* pPalette) { m_settings.SetPalette(pPalette); }
    void SetColumnsNumber(int nColumns) { m_settings.SetColumnsNumber(nColumns); }
    void EnableAutomaticButton(LPCSTR lpszLabel, COLORREF crAutomatic, BOOL bEnable = TRUE)
    {
        m_settings.EnableAutomaticButton(lpszLabel, crAutomatic, bEnable);
    }
    void EnableOtherButton(LPCSTR lpszLabel, BOOL bEnable = TRUE) { m_settings.EnableOtherButton(lpszLabel, bEnable); }
    COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF color);

    // Drops the colour bar (what a click does); null when it cannot.
    CKitColorBar* DropDown();
    CKitColorBar* GetDroppedBar() const;
    const CKitColorBar& GetSettings() const { return m_settings; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC hdc);

    CKitColorBar m_settings;
    COLORREF m_color = RGB(0, 0, 0);
    HWND m_hWndBar = nullptr;
};
