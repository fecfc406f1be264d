// CPosterPageSetupDlg: the program's Page Setup dialog. It is the system's
// page-setup dialog (paper, orientation, margins, printer) on a template of
// the program's own that adds the poster layout: how many sheets across
// (columns) and down (rows), 1 to 8 each, one diagram page is printed on,
// with a sample that tiles the printable area of one sheet columns by rows.
// Callers set m_nColumns and m_nRows (and m_psd) before DoModal and read
// them after IDOK.
#pragma once

#include "framework/PageSetupDialog.h"
#include "framework/Rgn.h"
#include "toolbarkit/KitImageButton.h"
#include "toolbars/FlatButton.h"
#include "toolbars/FlatComboBox.h"
#include "toolbars/FlatEdit.h"
#include "toolbars/SpinButtonEx.h"

class CPosterPageSetupDlg : public CPageSetupDialog {
public:
    enum { kMaxSheets = 8, kShadow = 7 };

    explicit CPosterPageSetupDlg(DWORD dwFlags = PSD_MARGINS, CWnd* pParentWnd = nullptr);
    ~CPosterPageSetupDlg() override;

    BOOL OnInitDialog() override;

    UINT m_nColumns = 1;
    UINT m_nRows = 1;

    // The printable area of one sheet as the system last drew it on the
    // page sample (empty before), and the poster sample's area without its
    // shadow margin, in the dialog's client coordinates.
    const RECT& GetPageTextRect() const { return m_rcPageText; }
    const RECT& GetPosterRect() const { return m_rcPoster; }

    // Where the poster sample draws the sheets: the whole poster (columns x
    // rows sheets of the text rectangle's proportions, shrunk to fit the
    // area and centred in it) and the size of one sheet in it.
    static void LayoutPoster(const RECT& rcArea, const RECT& rcPageText, UINT nColumns, UINT nRows, RECT* pSheets,
                             SIZE* pCell);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    UINT OnDrawPage(CDC* pDC, UINT nMessage, LPRECT lpRect) override;
    void OnOK() override;

    void OnPaint();
    void OnColumnsChange();
    void OnRowsChange();
    void OnHelp();

    // Follows a field as the user types: the data exchange checks it at
    // once, with the framework's message for a refused value.
    void FollowField(int nIDC, UINT& nValue);
    void InvalidatePoster();

    CFlatButton m_btnPrinter;
    CFlatEdit m_editBottom;
    CFlatEdit m_editRight;
    CFlatEdit m_editTop;
    CFlatEdit m_editLeft;
    CFlatComboBox m_comboSource;
    CFlatComboBox m_comboSize;
    CFlatButton m_btnOK;
    CKitImageButton m_btnHelp;
    CFlatButton m_btnCancel;
    CFlatEdit m_editRows;
    CFlatEdit m_editColumns;
    CBuddySpinButton m_spinRows;
    CBuddySpinButton m_spinColumns;

    RECT m_rcPageText = {0, 0, 0, 0};
    RECT m_rcPoster = {0, 0, 0, 0};
    CRgn m_rgnClip;
    // Set while the data exchange writes the fields, whose changes are not
    // the user's.
    bool m_bExchanging = false;

    DECLARE_MESSAGE_MAP()
};
