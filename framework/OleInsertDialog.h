// COleInsertDialog: asks which kind of object to insert. The system's OLE
// dialog runs when it is there and no test drives the program's modal
// windows; otherwise a small dialog of the framework's own lists the
// insertable classes of the registry, of which a new object is made.
#pragma once

#include <windows.h>
#include <oledlg.h>

#include <vector>

#include "framework/Dialog.h"
#include "framework/String.h"

class COleClientItem;

class COleInsertDialog : public CDialog {
    DECLARE_DYNAMIC(COleInsertDialog)
public:
    enum Selection { createNewItem = 0, insertFromFile = 1, linkToFile = 2 };

    explicit COleInsertDialog(DWORD dwFlags = IOF_SELECTCREATENEW, CWnd* pParentWnd = nullptr);

    // IDOK or IDCANCEL.
    INT_PTR DoModal() override;
    const CLSID& GetClassID() const { return m_io.clsid; }
    UINT GetSelectionType() const;
    CString GetPathName() const { return CString(m_szFileName); }
    // Makes the item's object as chosen; FALSE when the system failed.
    BOOL CreateItem(COleClientItem* pNewItem);

    OLEUIINSERTOBJECTA m_io{};

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

private:
    char m_szFileName[MAX_PATH] = {};
    std::vector<CLSID> m_classes; // the list box rows' item data index into it
};
