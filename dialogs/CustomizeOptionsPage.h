// CCustomizeOptionsPage: the Options page of the Customize sheet. Switches
// the toolbars' screen tips, the shortcut keys in them, large icons and the
// program's XP look; each check box takes effect at once.
#pragma once

#include <functional>

#include "dialogs/PrefsPropertyPage.h"

class CCustomizeOptionsPage : public CPrefsPropertyPage {
public:
    explicit CCustomizeOptionsPage(BOOL bMenuBar);

    // The program's look: how to read it and switch it (the application
    // keeps it with its options).
    static void SetLookHandlers(std::function<BOOL()> getLook, std::function<void(BOOL)> setLook);

    BOOL OnInitDialog() override;

    BOOL m_bShowTooltips;
    BOOL m_bShowShortcutKeys;
    BOOL m_bLargeIcons;
    BOOL m_bLookXP;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL m_bMenuBar;

private:
    // Moves every control that starts below the control nLastID up, so that
    // the highest of them starts where the control nFirstID starts: the
    // place of a group hidden from nFirstID to nLastID.
    void MoveUpBelow(int nFirstID, int nLastID);

public:
    void OnTooltips();
    void OnShortcutKeys();
    void OnLookXP();
    void OnLargeIcons();
    DECLARE_MESSAGE_MAP()
};
