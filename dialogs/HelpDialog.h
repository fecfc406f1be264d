// CHelpDialog: the base of the program's modal dialogs. Every template used
// with it has a Help button (id 9), OK and Cancel; the Help button shows the
// help picture on a square face and opens the help contents, OK and Cancel
// get the flat look and keep the dialog's usual handling.
#pragma once

#include "framework/Dialog.h"
#include "toolbarkit/KitImageButton.h"
#include "toolbars/FlatButton.h"

class CHelpDialog : public CDialog {
public:
    enum { IDC_HELP_BUTTON = 9 };

    explicit CHelpDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    // Shows and enables a dialog's Help button, gives it the help picture
    // and makes it square around it: dialogs that do not derive from this
    // class share the look.
    static void PrepareHelpButton(CKitImageButton& button, CWnd* pDialog);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnHelp();

    // Declared in this order, so that Cancel, OK and Help go in that order.
    CKitImageButton m_btnHelp;
    CFlatButton m_btnOK;
    CFlatButton m_btnCancel;

    DECLARE_MESSAGE_MAP()
};
