// CStylesheetPage: the Stylesheet page of the Options sheet. It lists the
// named styles of the view's diagram and lets the user add, edit and delete
// them on private copies; Apply hands the additions, updates and deletions
// to the diagram.
#pragma once

#include <memory>
#include <vector>

#include "dialogs/PrefsPropertyPage.h"
#include "toolbars/FlatButton.h"
#include "toolbars/FlatListBox.h"

class CDiagramModel;
class CDiagramViewBase;
class CStyle;

// Edit flags of a style or layer entry.
enum { ENTRY_FROM_DIAGRAM = 1, ENTRY_NEW = 2, ENTRY_EDITED = 4, ENTRY_DELETED = 8 };

// Takes a deleted entry out of the page's list: one standing for a diagram's
// style or layer is only marked (Apply deletes it there) and TRUE returned;
// one added on the page goes.
template <class Entry>
BOOL RemoveSheetEntry(std::vector<std::unique_ptr<Entry>>& entries, Entry* pEntry)
{
    if (pEntry->m_nFlags & ENTRY_FROM_DIAGRAM) {
        pEntry->m_nFlags |= ENTRY_DELETED;
        return TRUE;
    }
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->get() == pEntry) {
            entries.erase(it);
            break;
        }
    return FALSE;
}

class CStyleEntry {
public:
    // The working copy is a clone of the style; with ENTRY_FROM_DIAGRAM the
    // style is the diagram's own.
    CStyleEntry(const CStyle* pStyle, int nFlags);
    ~CStyleEntry();
    CStyleEntry(const CStyleEntry&) = delete;
    CStyleEntry& operator=(const CStyleEntry&) = delete;

    CString GetName() const;

    CStyle* m_pWorking = nullptr;
    CStyle* m_pDiagramStyle = nullptr;
    int m_nFlags = 0;
};

typedef std::vector<std::unique_ptr<CStyleEntry>> CStyleEntryArray;

class CStylesheetPage : public CPrefsPropertyPage {
public:
    enum { NameBufferSize = 256 };

    explicit CStylesheetPage(CDiagramViewBase* pView);
    ~CStylesheetPage() override;

    BOOL OnInitDialog() override;
    void Apply() override;

    void LoadStyles();
    // The name with trailing blanks removed, followed by the smallest number
    // that makes it differ from every name (exact comparison), none when it
    // differs already; at most NameBufferSize - 1 characters.
    static CString MakeUniqueName(LPCSTR lpszName, const std::vector<CString>& names);
    const CStyleEntryArray& GetEntries() const { return m_entries; }

    void OnNew();
    void OnEdit();
    void OnDelete();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void FillList();
    void UpdateButtons();
    CDiagramModel* GetModel() const;
    std::vector<CString> EntryNames() const;

    CDiagramViewBase* m_pView;
    CFlatListBox m_list;
    CFlatButton m_newButton, m_editButton, m_deleteButton;
    CString m_strBasicStyle;
    CStyleEntryArray m_entries;
    BOOL m_bAdded = FALSE, m_bEdited = FALSE, m_bDeleted = FALSE;

    DECLARE_MESSAGE_MAP()
};
