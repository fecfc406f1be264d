// CMousePage: the Mouse page of the Customize sheet. Gives a command to the
// double click in each kind of view registered with the kit's mouse
// manager.
#pragma once

#include "dialogs/PrefsPropertyPage.h"
#include "toolbars/FlatListBox.h"
#include "toolbars/FlatListCtrl.h"

class CMousePage : public CPrefsPropertyPage {
public:
    CMousePage();
    ~CMousePage() override;

    int GetSelectedView() const { return m_nSelectedView; }
    // Selects the command line with that command; FALSE when none.
    BOOL SelectCommand(UINT nCmd);
    void SetNoEvent();
    void SetAssociate();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void EnableCommandPart(BOOL bEnable);
    void OnViewChange();

    int m_nSelectedView = -1;
    HIMAGELIST m_hImages = nullptr;
    CFlatListCtrl m_wndViews;
    CFlatListBox m_wndCommands;

public:
    void OnNoEvent();
    void OnAssociate();
    void OnCommandChange();
    DECLARE_MESSAGE_MAP()
};
