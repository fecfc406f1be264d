// CKitColorMenuButton: a toolbar button whose arrow drops a colour bar: a
// palette in a number of columns, an optional automatic button and an
// optional button to the colour dialog. The bar may be torn off into a
// floating palette known by the tear-off id. The colour the button shows is
// its owner's to set; the bar opens with it selected.
#pragma once

#include "toolbarkit/KitColorBar.h"
#include "toolbarkit/KitToolbarButton.h"

class CPalette;

class CKitColorMenuButton : public CKitToolbarButton {
    DECLARE_DYNCREATE(CKitColorMenuButton)
public:
    CKitColorMenuButton() = default;
    CKitColorMenuButton(UINT nID, LPCSTR lpszText, CPalette* pPalette, int iImage = -1);
    ~CKitColorMenuButton() override = default;

    void SetPalette(CPalette* pPalette) { m_settings.SetPalette(pPalette); }
    void SetColumnsNumber(int nColumns) { m_settings.SetColumnsNumber(nColumns); }
    void EnableAutomaticButton(LPCSTR lpszLabel, COLORREF crAutomatic, BOOL bEnable = TRUE)
    {
        m_settings.EnableAutomaticButton(lpszLabel, crAutomatic, bEnable);
    }
    void EnableOtherButton(LPCSTR lpszLabel, BOOL bEnable = TRUE) { m_settings.EnableOtherButton(lpszLabel, bEnable); }
    // The bar may be torn off as the floating palette nTearOffID, titled with
    // the button's text.
    void EnableTearOff(UINT nTearOffID) { m_nTearOffID = nTearOffID; }
    UINT GetTearOffID() const { return m_nTearOffID; }
    void SetColor(COLORREF color) { m_settings.SetColor(color); }
    COLORREF GetColor() const { return m_settings.GetColor(); }
    const CKitColorBar& GetSettings() const { return m_settings; }

    void CopyFrom(const CKitToolbarButton& src) override;
    BOOL HasDropDown() const override { return TRUE; }
    BOOL OnDropDown(CWnd* pOwner, const RECT& rcButtonScreen) override;
    // Drops the bar below the button's screen rectangle; null when it
    // cannot be made.
    CKitColorBar* OpenColorBar(CWnd* pOwner, const RECT& rcButtonScreen) const;

protected:
    CKitColorBar m_settings;
    UINT m_nTearOffID = 0;
};
