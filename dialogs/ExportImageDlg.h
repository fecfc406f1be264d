// CExportImageDlg: the "Export Properties" dialog. After the export's file
// dialog it asks for the picture's size, which objects to export, grey
// scale and, for JPEG, quality and smoothing. It only collects the values;
// the export command reads them after OK.
#pragma once

#include "dialogs/HelpDialog.h"
#include "framework/Static.h"
#include "toolbars/FlatButton.h"
#include "toolbars/FlatEdit.h"
#include "toolbars/SpinButtonEx.h"

class IActiveViewport;

class CExportImageDlg : public CHelpDialog {
public:
    // nFormatIndex: the export filter index (1 BMP, 2 JPG, 3 PNG, 4 TIF,
    // 5 GIF, 6 TGA, 7 EMF).
    CExportImageDlg(IActiveViewport* pEditor, int nFormatIndex);

    BOOL OnInitDialog() override;

    int m_nWidth = 200;
    int m_nHeight = 350;
    int m_nQuality = 75;
    int m_nSmoothing = 0;
    int m_bGrayScale = FALSE;
    int m_nFormatIndex;
    int m_nObjects = 0; // 0 whole drawing, 1 selected, 2 all

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnOriginalSize();
    void OnFitToSize();

    CStatic m_lblSmoothing;
    CStatic m_lblQuality;
    CBuddySpinButton m_spinSmoothing;
    CBuddySpinButton m_spinQuality;
    CFlatEdit m_edtSmoothing;
    CFlatEdit m_edtQuality;
    CFlatEdit m_edtWidth;
    CFlatEdit m_edtHeight;
    CButton m_btnSelected;
    CFlatButton m_chkGrayScale;
    IActiveViewport* m_pEditor;

    DECLARE_MESSAGE_MAP()
};
