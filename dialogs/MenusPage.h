// CMenusPage: the Menus page of the Customize sheet. Lists the frame's
// menus (each document kind's and the default one) with their descriptions
// and icons, and the context menus the kit's context-menu manager knows;
// a context menu chosen opens beside the page so that the user sees it.
#pragma once

#include "dialogs/PrefsPropertyPage.h"

class CFrameWnd;

class CMenusPage : public CPrefsPropertyPage {
public:
    CMenusPage(CFrameWnd* pFrame, BOOL bMenusToCategories);

    CString GetDescription() const { return m_strDescription; }
    BOOL OnInitDialog() override;

    // Context menus are shown through this hook in tests (none: the menu
    // opens as a popup).
    typedef void (*PreviewHook)(HMENU hMenu);
    static void SetPreviewHook(PreviewHook pfnHook);

protected:
    CFrameWnd* m_pFrame;
    BOOL m_bMenusToCategories;
    CString m_strDescription;

public:
    void OnFrameMenuChange();
    void OnContextMenuChange();
    DECLARE_MESSAGE_MAP()
};
