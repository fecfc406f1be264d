// CToolsPage: the Tools page of the Customize sheet. Edits the user's tools
// of the kit's user-tools manager: their names (the Tools menu's texts,
// edited in place in the list), programs, arguments and initial folders,
// and their order.
#pragma once

#include "dialogs/PrefsPropertyPage.h"
#include "toolbars/FlatEdit.h"
#include "toolbars/FlatEditListBox.h"

class CKitUserTool;
class CToolsPage;

// The list of tools: each line's item data is its tool. What the user does
// in it goes to the page.
class CToolsList : public CFlatEditListBox {
public:
    explicit CToolsList(CToolsPage& page) : m_page(page) {}

protected:
    void OnSelectionChanged() override;
    void OnAfterAddItem(int nItem) override;
    BOOL OnBeforeRemoveItem(int nItem) override;
    void OnAfterRenameItem(int nItem) override;
    void OnAfterMoveItemUp(int nItem) override;
    void OnAfterMoveItemDown(int nItem) override;

    CToolsPage& m_page;
};

class CToolsPage : public CPrefsPropertyPage {
public:
    CToolsPage();

    CKitUserTool* GetSelectedTool() const { return m_pSelected; }
    CKitEditListBox& GetToolsList() { return m_list; }
    int GetLineCount() const { return m_list.GetCount(); }
    void SelectLine(int nLine);
    // The edits' texts go into the selected tool.
    void StoreEdits();

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The sheet decides whether the tools may be kept.
    BOOL OnKillActive() override;

    // The list's events.
    void OnSelChange();
    void OnToolAdded(int nLine);
    BOOL OnToolRemoving(int nLine);
    void OnToolRenamed(int nLine);
    void OnToolMoved(int nLine, BOOL bUp);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableControls();
    CKitUserTool* ToolOfLine(int nLine) const;

    CToolsList m_list;
    CFlatEdit m_commandEdit, m_argumentsEdit, m_initialDirectoryEdit;
    CKitUserTool* m_pSelected = nullptr;
    CString m_strCommand;
    CString m_strArguments;
    CString m_strInitialDirectory;
    BOOL m_bFilling = FALSE;

public:
    void OnEditChange();
    void OnBrowse();
    DECLARE_MESSAGE_MAP()
};
