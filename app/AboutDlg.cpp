#include "app/AboutDlg.h"

#include "app/FileVersionInfo.h"
#include "framework/DataExchange.h"
#include "resources/resource.h"

const char kMakerWebPage[] = "http://www.brenmoor-systems.example/?source=app";
const char kProductWebPage[] = "http://www.brenmoor-systems.example/lorvane/?source=app";

namespace {
// The longest version text the box takes back.
const int kMaxVersionChars = 32;
} // namespace

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX), m_strVersion(GetProgramVersionText()) {}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ABOUT_LINK, m_btnLink);
    DDX_Text(pDX, IDC_ABOUT_VERSION, m_strVersion);
    DDV_MaxChars(pDX, m_strVersion, kMaxVersionChars);
}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The title: its own font, 6 points larger and bold, for as long as the
    // box shows.
    if (CWnd* pTitle = GetDlgItem(IDC_ABOUT_TITLE)) {
        LOGFONTA lf = {};
        HFONT hFont = reinterpret_cast<HFONT>(pTitle->SendMessage(WM_GETFONT));
        if (!hFont)
            hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        if (::GetObjectA(hFont, sizeof(lf), &lf)) {
            lf.lfHeight += lf.lfHeight < 0 ? -6 : 6;
            lf.lfWeight = FW_BOLD;
            if (m_titleFont.CreateFontIndirect(&lf))
                pTitle->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_titleFont.m_hObject), TRUE);
        }
    }
    m_btnLink.SetURL(kMakerWebPage);
    m_btnLink.SizeToContent();
    CString strTip;
    strTip.LoadString(IDS_ABOUT_LINK_TIP);
    m_btnLink.SetTooltip(strTip);
    // The keyboard starts on OK, not on the link.
    GotoDlgCtrl(GetDlgItem(IDOK));
    return FALSE;
}
