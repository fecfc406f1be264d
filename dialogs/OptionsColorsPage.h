// COptionsColorsPage: the Colors page of the Options sheet: nine colours of
// the page, the Library Bar, the selection handles, page breaks and ruler
// tracking, each on a colour push button.
#pragma once

#include "dialogs/PrefsPropertyPage.h"
#include "toolbarkit/KitColorButton.h"

class COptionsColorsPage : public CPrefsPropertyPage {
public:
    enum { ColorCount = 9 };

    COptionsColorsPage();

    BOOL OnInitDialog() override;
    void Apply() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnColor(UINT nID);

    CKitColorButton m_buttons[ColorCount];
    COLORREF m_colors[ColorCount] = {};
    BOOL m_bChanged = FALSE;

    DECLARE_MESSAGE_MAP()
};
