// CAboutDlg: the About box: the program's picture, its name in a large bold
// font, the version read from its own version resource and a link to the
// maker's web page.
#pragma once

#include "framework/Dialog.h"
#include "framework/Font.h"
#include "toolbarkit/KitLinkButton.h"

// The maker's and the product's web pages; "?source=app" tells them the
// visit came from the program.
extern const char kMakerWebPage[];
extern const char kProductWebPage[];

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    ~CAboutDlg() override;

    // "Version: ..." as the program's version resource gives it.
    CString m_strVersion;
    CKitLinkButton m_btnLink;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CFont m_titleFont;
};
