// CCommandsPage: the Commands page of the Customize sheet. The catalogue by
// category; each command line can be dragged onto a toolbar.
#pragma once

#include "dialogs/CustomizeSheet.h"
#include "dialogs/PrefsPropertyPage.h"
#include "toolbarkit/KitCommandsListBox.h"
#include "toolbars/FlatListBox.h"

// The command list: each line's item data is its catalogue entry.
class CCustomizeCommandsList : public CKitCommandsListBox {
public:
    UINT GetLineCommand(int nIndex) const override;
    const CKitToolbarButton* GetLineButton(int nIndex) const override;
};

class CCommandsPage : public CPrefsPropertyPage {
public:
    CCommandsPage();

    CCustomizeCommandsList& GetCommandList() { return m_wndCommands; }
    const CCustomizeEntry* GetSelectedEntry() const { return m_pSelected; }
    CString GetDescription() const { return m_strDescription; }

    // Shows the category of that name; FALSE when the list has none.
    BOOL SelectCategory(LPCSTR lpszName);
    // Selects the command line with that text; FALSE when there is none.
    BOOL SelectCommand(LPCSTR lpszText);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    CCustomizeSheet* GetCustomizeSheet() const;

    CCustomizeCommandsList m_wndCommands;
    CFlatListBox m_wndCategories;
    CString m_strDescription;
    const CCustomizeEntry* m_pSelected = nullptr;

public:
    void OnCategoryChange();
    void OnCommandChange();
    DECLARE_MESSAGE_MAP()
};
