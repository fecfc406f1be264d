// CLayerDlg: the name and the three attributes of one layer, for a new layer
// or one being edited; the caller sets the caption.
#pragma once

#include "framework/Dialog.h"
#include "toolbars/FlatButton.h"
#include "toolbars/FlatEdit.h"

class CLayerDlg : public CDialog {
public:
    enum { MaxName = 64 };

    explicit CLayerDlg(CWnd* pParent);

    BOOL OnInitDialog() override;

    CString m_strName;
    int m_bLock = 0;
    int m_bPrint = 0;
    int m_bVisible = 0;
    CString m_strCaption;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    CFlatEdit m_nameEdit;
    CFlatButton m_visibleBox, m_printBox, m_lockBox, m_okButton, m_cancelButton;
};
