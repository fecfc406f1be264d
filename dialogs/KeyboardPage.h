// CKeyboardPage: the Keyboard page of the Customize sheet. For a table of
// shortcut keys (the frame's default one or a document kind's), a category
// and a command it shows the command's keys, removes them and assigns the
// key typed into the capture field. Every change goes at once to the kit's
// keyboard manager, which installs the table and keeps it.
#pragma once

#include <vector>

#include "dialogs/CustomizeSheet.h"
#include "dialogs/PrefsPropertyPage.h"
#include "toolbarkit/KitKeyAssignCtrl.h"
#include "toolbars/FlatButton.h"
#include "toolbars/FlatComboBox.h"
#include "toolbars/FlatListBox.h"

class CFrameWnd;
class CMultiDocTemplate;

class CKeyboardPage : public CPrefsPropertyPage {
public:
    CKeyboardPage(CFrameWnd* pFrame, BOOL bMenusToCategories);

    // The working copy of the table shown.
    const std::vector<ACCEL>& GetEntries() const { return m_entries; }
    const CCustomizeEntry* GetSelectedCommand() const { return m_pSelectedCommand; }
    // The entry of the working copy that the key line shows (its index is
    // the line's item data), or -1.
    int GetSelectedKey() const { return m_nSelectedKey; }
    CString GetAssignedTo() const { return m_strAssignedTo; }

    BOOL SelectCategory(LPCSTR lpszName);
    BOOL SelectCommand(LPCSTR lpszText);
    BOOL SelectKeyLine(int nLine);
    // Puts a key into the capture field as if typed (bFlags: FSHIFT,
    // FCONTROL, FALT).
    void SetCapturedKey(WORD wKey, BYTE bFlags);
    BOOL IsKeyCaptured(ACCEL& entry) const;

    BOOL Assign();
    BOOL Remove();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    CCustomizeSheet* GetCustomizeSheet() const;
    void Install();

    CFrameWnd* m_pFrame;
    BOOL m_bMenusToCategories;
    CMultiDocTemplate* m_pTemplate = nullptr;
    // Indices into m_entries, not pointers: the array grows on Assign.
    std::vector<ACCEL> m_entries;
    const CCustomizeEntry* m_pSelectedCommand = nullptr;
    int m_nSelectedKey = -1;
    CString m_strDescription;
    CString m_strAssignedTo;
    CKitKeyAssignCtrl m_keyField;
    CFlatListBox m_wndCommands;
    CFlatListBox m_wndKeys;
    CFlatComboBox m_wndTables;
    CFlatComboBox m_wndCategories;
    CFlatButton m_wndAssign, m_wndRemove, m_wndResetAll;

public:
    void OnTableChange();
    void OnCategoryChange();
    void OnCommandChange();
    void OnKeyChange();
    void OnCapturedKeyChange();
    void OnAssign();
    void OnRemove();
    void OnResetAll();
    DECLARE_MESSAGE_MAP()
};
