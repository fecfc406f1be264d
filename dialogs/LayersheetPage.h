// CLayersheetPage: the Layersheet page of the Options sheet. It shows the
// layers of the view's diagram with three check columns (Visible, Print,
// Lock), lets the user add, edit and delete layers and toggle the attributes
// by double-clicking a column, all on private entries; Apply hands the
// changes to the diagram.
#pragma once

#include <memory>
#include <vector>

#include "dialogs/PrefsPropertyPage.h"
#include "dialogs/StylesheetPage.h"
#include "toolbars/FlatButton.h"
#include "toolbars/FlatListBox.h"

class CDiagramModel;
class CDiagramViewBase;
class CLayer;
class CLayersheetPage;

class CLayerEntry {
public:
    enum { Visible = 1, Print = 2, Lock = 4 };

    CLayerEntry(const CLayer* pLayer, int nFlags);

    CString m_strName;
    int m_nId = 0;
    int m_nAttributes = Visible | Print;
    int m_nFlags = 0;
};

typedef std::vector<std::unique_ptr<CLayerEntry>> CLayerEntryArray;

// The layer list: the name and three check columns per item, drawn by the
// list; a double click on a column toggles that attribute.
class CLayerListBox : public CFlatListBox {
public:
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    void MeasureTextHeight();

    int m_nTextHeight = 0;
    int m_nNameWidth = 0;
    int m_nCheckWidth = 0;
    CLayersheetPage* m_pPage = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDoubleClick(int x);
};

class CLayersheetPage : public CPrefsPropertyPage {
public:
    explicit CLayersheetPage(CDiagramViewBase* pView);
    ~CLayersheetPage() override;

    BOOL OnInitDialog() override;
    void Apply() override;

    void OnNew();
    void OnEdit();
    void OnDelete();
    void MarkEdited(CLayerEntry* pEntry);
    int NextLayerId() const;
    const CLayerEntryArray& GetEntries() const { return m_entries; }
    CLayerListBox& GetList() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void FillList();
    void UpdateButtons();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    std::vector<CString> EntryNames() const;
    CDiagramModel* GetModel() const;

    CDiagramViewBase* m_pView;
    CLayerListBox m_list;
    CFlatButton m_newButton, m_editButton, m_deleteButton;
    CString m_strBasicLayer;
    CLayerEntryArray m_entries;
    BOOL m_bAdded = FALSE, m_bEdited = FALSE, m_bDeleted = FALSE;

    DECLARE_MESSAGE_MAP()
};
