// COleConvertDialog: another class for an embedded object, either to
// convert the object to for good or to run every object of its class as.
// The classes offered are the object's own and those registered as able to
// read its format. The system's dialog runs when it is there and no test
// drives the program's modal windows; otherwise a small dialog of the
// framework's own offers the same choice.
#pragma once

#include <windows.h>
#include <oledlg.h>

#include <vector>

#include "framework/Dialog.h"
#include "framework/String.h"

class COleClientItem;

class COleConvertDialog : public CDialog {
    DECLARE_DYNAMIC(COleConvertDialog)
public:
    enum Selection { noConversion = 0, convertItem = 1, activateAs = 2 };

    explicit COleConvertDialog(COleClientItem* pItem, DWORD dwFlags = CF_SELECTCONVERTTO, CWnd* pParentWnd = nullptr);

    // IDOK or IDCANCEL.
    INT_PTR DoModal() override;
    // What the user chose: nothing (the object's own class), converting, or
    // activating as the class GetClassID names.
    UINT GetSelectionType() const;
    const CLSID& GetClassID() const { return m_cv.clsidNew; }
    // Does to the item what the user chose; FALSE when the system failed
    // (the item stays as it was).
    BOOL DoConvert(COleClientItem* pItem);

    OLEUICONVERTA m_cv{};

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnChoiceChange();
    DECLARE_MESSAGE_MAP()

private:
    struct ClassEntry {
        CLSID clsid;
        CString strName;
    };
    // The classes that can take the object, its own first.
    void FindClasses();
    // The entry of the selected row, or null.
    const ClassEntry* SelectedEntry() const;

    COleClientItem* m_pItem;
    CString m_strUserType;
    std::vector<ClassEntry> m_classes;
};
