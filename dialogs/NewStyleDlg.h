// CNewStyleDlg: asks for the name of a new style and, optionally, the style
// whose values it starts from.
#pragma once

#include <memory>

#include "dialogs/StylesheetPage.h"
#include "framework/Dialog.h"
#include "toolbars/FlatButton.h"
#include "toolbars/FlatComboBox.h"
#include "toolbars/FlatEdit.h"

class CNewStyleDlg : public CDialog {
public:
    CNewStyleDlg(const CStyleEntryArray* pEntries, CWnd* pParent);
    ~CNewStyleDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strName;
    // The new style: the default set until a base is picked.
    std::unique_ptr<CStyle> m_pStyle;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnBasedOnChanged();

    const CStyleEntryArray* m_pEntries;
    CFlatButton m_okButton, m_cancelButton;
    CFlatEdit m_nameEdit;
    CFlatComboBox m_baseCombo;

    DECLARE_MESSAGE_MAP()
};
