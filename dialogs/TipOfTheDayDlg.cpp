/*
 * Shows a dialog with one tip read from a text file and remembers in the registry how far the
 * reading has got. The constructor opens the file, works out from the stored stamp and offset
 * where to go on, and reads the first tip before there is a window. The Next button reads on and
 * redraws the heading and tip, while a full paint draws the frame, band and bulb and then calls
 * the same tip drawing. The file stays open for the life of the object. Its offset is stored by
 * the destructor, the start-up choice only by OK.
 */
#include "dialogs/TipOfTheDayDlg.h"

#include <sys/stat.h>

#include <ctime>

#include "framework/Bitmap.h"
#include "framework/Brush.h"
#include "framework/DataExchange.h"
#include "framework/Font.h"
#include "framework/MemoryDC.h"
#include "framework/Resource.h"
#include "framework/MessageBox.h"
#include "framework/WinApp.h"
#include "framework/WindowDC.h"
#include "resources/resource.h"

namespace {

constexpr int kTipLineBytes = 1000; // 999 bytes and the terminator

// Works on its own copy, so the caller's string keeps its trailing white space.
CString TrimmedRight(CString str)
{
    str.TrimRight();
    return str;
}

// Only the first character decides. An empty line arrives from fgets as a lone line break and is
// caught by that test.
bool IsSkippedTipLine(const char* psz)
{
    return psz[0] == ' ' || psz[0] == '\t' || psz[0] == '\n' || psz[0] == '\r' || psz[0] == ';' || psz[0] == '\0';
}

// Holds the open registry key for as long as the object lives. With FALSE the key is opened for
// reading and must exist already; with TRUE it is created when missing and can be written.
class CTipKey {
public:
    explicit CTipKey(BOOL bCreate)
    {
        const CString strPath = CTipOfTheDayDlg::GetSectionPath();
        if (bCreate)
            ::RegCreateKeyExA(HKEY_CURRENT_USER, strPath, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &m_hKey,
                              nullptr);
        else if (::RegOpenKeyExA(HKEY_CURRENT_USER, strPath, 0, KEY_READ, &m_hKey) != ERROR_SUCCESS)
            m_hKey = nullptr;
    }
    ~CTipKey()
    {
        if (m_hKey)
            ::RegCloseKey(m_hKey);
    }
    // Two copies would close the same handle twice.
    CTipKey(const CTipKey&) = delete;
    CTipKey& operator=(const CTipKey&) = delete;
    HKEY Get() const { return m_hKey; }
    // Fails on a missing key, a missing value, another type or another size. The data goes through
    // a local first, so on failure the caller's variable keeps the default it was given.
    bool ReadDword(LPCSTR pszName, DWORD& value) const
    {
        DWORD dwType = 0, cb = sizeof(DWORD), data = 0;
        if (!m_hKey || ::RegQueryValueExA(m_hKey, pszName, nullptr, &dwType, reinterpret_cast<BYTE*>(&data), &cb) !=
                           ERROR_SUCCESS ||
            dwType != REG_DWORD || cb != sizeof(DWORD))
            return false;
        value = data;
        return true;
    }
    bool ReadString(LPCSTR pszName, CString& value) const
    {
        char sz[128] = "";
        // One byte is held back: at most 127 bytes are read into the 128, and the last stays a
        // terminator even if the stored string has none. A longer value makes the query fail and
        // leaves the caller's string as it was.
        DWORD dwType = 0, cb = sizeof(sz) - 1;
        if (!m_hKey || ::RegQueryValueExA(m_hKey, pszName, nullptr, &dwType, reinterpret_cast<BYTE*>(sz), &cb) !=
                           ERROR_SUCCESS ||
            dwType != REG_SZ)
            return false;
        sz[sizeof(sz) - 1] = '\0';
        value = sz;
        return true;
    }
    void WriteDword(LPCSTR pszName, DWORD value) const
    {
        if (m_hKey)
            ::RegSetValueExA(m_hKey, pszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    }
    // The stored size counts the terminator: "abc" is written as 4 bytes.
    void WriteString(LPCSTR pszName, LPCSTR pszValue) const
    {
        if (m_hKey)
            ::RegSetValueExA(m_hKey, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(pszValue),
                             static_cast<DWORD>(lstrlenA(pszValue) + 1));
    }

private:
    HKEY m_hKey = nullptr;
};

void ShowTipsTrouble()
{
    CString strText;
    strText.LoadString(IDS_TIP_FILE_TROUBLE);
    AfxMessageBox(strText, MB_OK);
}

} // namespace

BEGIN_MESSAGE_MAP(CTipOfTheDayDlg, CDialog)
ON_BN_CLICKED(IDC_TIP_NEXT, &CTipOfTheDayDlg::OnNextTip)
ON_WM_PAINT()
END_MESSAGE_MAP()

CString CTipOfTheDayDlg::GetTipsFilePath()
{
    char szPath[MAX_PATH] = "";
    const DWORD n = ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    // A result of MAX_PATH means that the path was cut off, so it is treated like a failure. The
    // empty path makes the constructor go on without a file.
    if (n == 0 || n >= MAX_PATH)
        return CString();
    CString strPath(szPath);
    const int nDot = strPath.ReverseFind('.');
    // Only a dot after the last backslash starts an extension. "C:\App\prog.exe" has its dot at 11
    // and its last backslash at 6, so the first 12 characters are kept and give "C:\App\prog.tip".
    // In "C:\v1.2\prog" the dot at 5 lies before the backslash at 7, so a dot is appended instead.
    if (nDot > strPath.ReverseFind('\\'))
        strPath = strPath.Left(nDot + 1);
    else
        strPath += '.';
    return strPath + "tip";
}

// Builds the path as SOFTWARE, the registry key name if there is one, the profile name and
// TipOfDay. Reading and writing both come here through CTipKey, so a change to the path leaves
// earlier stored values behind.
CString CTipOfTheDayDlg::GetSectionPath()
{
    CWinApp* pApp = AfxGetApp();
    CString strPath = "SOFTWARE\\";
    if (pApp && pApp->m_pszRegistryKey && *pApp->m_pszRegistryKey) {
        strPath += pApp->m_pszRegistryKey;
        strPath += "\\";
    }
    strPath += pApp && pApp->m_pszProfileName ? pApp->m_pszProfileName : "Lorvane";
    return strPath + "\\TipOfDay";
}

BOOL CTipOfTheDayDlg::IsShownAtStartup()
{
    CTipKey key(FALSE);
    DWORD value = 1;
    if (!key.ReadDword("StartUp", value))
        return TRUE;
    return value != 0;
}

CTipOfTheDayDlg::CTipOfTheDayDlg(CWnd* pParent) : CDialog(IDD_TIP_OF_THE_DAY, pParent)
{
    const CString strPath = GetTipsFilePath();
    m_pFile = strPath.IsEmpty() ? nullptr : std::fopen(strPath, "r");
    if (!m_pFile) {
        m_strTip.LoadString(IDS_TIP_FILE_MISSING);
        // The message takes the place of a tip. With m_pFile null, ReadNextTip does nothing,
        // OnInitDialog disables Next and the destructor writes no position.
        return;
    }
    CString strStamp;
    struct _stat info = {};
    if (_stat(strPath, &info) == 0) {
        const time_t created = info.st_ctime;
        // ctime ends its text with a line break, which is trimmed here. If either call fails the
        // stamp stays empty.
        if (const char* psz = std::ctime(&created))
            strStamp = TrimmedRight(psz);
    }
    CString strStored = strStamp;
    DWORD dwPosition = 0;
    {
        CTipKey key(FALSE);
        if (key.Get()) {
            // Missing values leave the box unchecked, the position at the
            // start and the stored stamp empty.
            DWORD dwStartup = m_bStartup ? 1 : 0;
            key.ReadDword("StartUp", dwStartup);
            m_bStartup = dwStartup != 0;
            key.ReadDword("FilePos", dwPosition);
            strStored.Empty();
            key.ReadString("TimeStamp", strStored);
        } else {
            m_bStartup = TRUE;
        }
    }
    // A new or replaced tips file starts again at its first tip.
    if (TrimmedRight(strStored) != strStamp) {
        dwPosition = 0;
        // The temporary creates the key if needed and closes it at the end of this statement.
        CTipKey(TRUE).WriteString("TimeStamp", strStamp);
    }
    if (std::fseek(m_pFile, static_cast<long>(dwPosition), SEEK_SET) != 0) {
        ShowTipsTrouble();
        return;
    }
    // A file edited since may put the position inside a line: reading goes
    // on at the next whole line.
    if (dwPosition > 0 && std::fseek(m_pFile, static_cast<long>(dwPosition) - 1, SEEK_SET) == 0) {
        const int c = std::fgetc(m_pFile);
        if (c != '\n' && c != EOF) {
            char szRest[kTipLineBytes];
            if (!std::fgets(szRest, sizeof szRest, m_pFile))
                std::clearerr(m_pFile);
        }
    }
    ReadNextTip();
}

CTipOfTheDayDlg::~CTipOfTheDayDlg()
{
    if (m_pFile) {
        // The offset lies behind the last line read, so the next session begins with the tip after
        // the one shown last. This happens however the dialog was closed; ftell reports failure as
        // -1, which is not stored.
        const long nPosition = std::ftell(m_pFile);
        if (nPosition >= 0)
            CTipKey(TRUE).WriteDword("FilePos", static_cast<DWORD>(nPosition));
        std::fclose(m_pFile);
    }
}

void CTipOfTheDayDlg::ReadNextTip()
{
    if (!m_pFile)
        return;
    char szLine[kTipLineBytes];
    // A file without a single tip line would be read round and round: after
    // one whole pass without a tip the tip stays empty.
    int nWraps = 0;
    for (;;) {
        if (!std::fgets(szLine, sizeof szLine, m_pFile)) {
            // The first failed read sends the reading back to the start, since it may have begun
            // in the middle of the file. The second means that a pass from the top found nothing,
            // and ends the loop.
            if (++nWraps > 1) {
                m_strTip.Empty();
                std::clearerr(m_pFile);
                return;
            }
            std::clearerr(m_pFile);
            if (std::fseek(m_pFile, 0, SEEK_SET) != 0)
                ShowTipsTrouble();
            continue;
        }
        if (!IsSkippedTipLine(szLine)) {
            m_strTip = szLine;
            return;
        }
    }
}

INT_PTR CTipOfTheDayDlg::DoModal()
{
    // A missing file is announced by a beep only; the dialog still opens with the message from the
    // constructor.
    if (!m_pFile)
        ::MessageBeep(static_cast<UINT>(-1));
    return CDialog::DoModal();
}

void CTipOfTheDayDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TIP_STARTUP, m_chkStartup);
    DDX_Control(pDX, IDC_TIP_NEXT, m_btnNext);
    DDX_Control(pDX, IDOK, m_btnClose);
    DDX_Text(pDX, IDC_TIP_STRING, m_strTip);
    DDX_Check(pDX, IDC_TIP_STARTUP, m_bStartup);
}

CRect CTipOfTheDayDlg::ItemRect(int nId) const
{
    CRect rc;
    if (HWND hItem = ::GetDlgItem(m_hWnd, nId)) {
        ::GetWindowRect(hItem, &rc);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&rc), 2);
    }
    return rc;
}

BOOL CTipOfTheDayDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect rcDialog;
    GetWindowRect(&rcDialog);
    // Centres the dialog on the primary screen: 400 pixels wide on a 1920 screen gives a left edge
    // of 760. The zero size is ignored because of SWP_NOSIZE.
    SetWindowPos(nullptr, (::GetSystemMetrics(SM_CXSCREEN) - rcDialog.Width()) / 2,
                 (::GetSystemMetrics(SM_CYSCREEN) - rcDialog.Height()) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (!m_pFile)
        m_btnNext.EnableWindow(FALSE);
    // The placeholder must be measured before it is destroyed. OnPaint then draws the frame itself
    // in the remembered rectangle.
    m_rcFrame = ItemRect(IDC_TIP_FRAME);
    if (CWnd* pFrame = GetDlgItem(IDC_TIP_FRAME))
        pFrame->DestroyWindow();
    return TRUE;
}

void CTipOfTheDayDlg::OnPaint()
{
    CPaintDC dc(this);
    HDC hdc = dc.GetSafeHdc();
    const COLORREF crShadow = ::GetSysColor(COLOR_BTNSHADOW);
    CRect rc = m_rcFrame;
    dc.Draw3dRect(&rc, crShadow, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    rc.DeflateRect(1, 1);
    dc.FillSolidRect(&rc, ::GetSysColor(COLOR_WINDOW));
    const CRect rcText = ItemRect(IDC_TIP_STRING);
    // The shaded band runs from the inner left edge to 10 pixels before the tip text.
    CRect rcBand(rc.left, rc.top, rcText.left - 10, rc.bottom);
    dc.FillSolidRect(&rcBand, crShadow);

    const CRect rcBitmap = ItemRect(IDC_TIP_BITMAP);
    // Assumes a height of 32 for placing the line below if the bitmap cannot be loaded.
    int nBottom = rcBitmap.top + 32;
    CBitmap bulb;
    if (bulb.Attach(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDB_TIP_BULB), IMAGE_BITMAP, 0, 0, 0))) {
        BITMAP bm = {};
        bulb.GetBitmap(&bm);
        MemoryDC mem(hdc);
        mem.Select(bulb);
        {
            // Recolours the area joined to the top left pixel and of the same colour, so that the
            // bulb's background matches the band. The bitmap is loaded anew for each paint, so the
            // fill always starts from the original pixels and uses the current shadow colour.
            CBrush shadow;
            shadow.CreateSolidBrush(crShadow);
            const SelectedObject brush(mem.hdc, shadow);
            ::ExtFloodFill(mem.hdc, 0, 0, ::GetPixel(mem.hdc, 0, 0), FLOODFILLSURFACE);
        }
        ::BitBlt(hdc, rcBitmap.left, rcBitmap.top, bm.bmWidth, bm.bmHeight, mem.hdc, 0, 0, SRCCOPY);
        nBottom = rcBitmap.top + bm.bmHeight;
    }
    // One pixel high, 6 pixels below the bulb: a bitmap at top 20 and 32 high puts it at 58.
    CRect rcLine(rc.left, nBottom + 6, rc.right, nBottom + 7);
    dc.FillSolidRect(&rcLine, crShadow);
    ::SetBkColor(hdc, ::GetSysColor(COLOR_WINDOW));
    DrawTip(&dc);
}

void CTipOfTheDayDlg::DrawTip(CDC* pDC)
{
    HDC hdc = pDC->GetSafeHdc();
    const CRect rcText = ItemRect(IDC_TIP_STRING);
    const CRect rcBitmap = ItemRect(IDC_TIP_BITMAP);
    ::SetBkMode(hdc, OPAQUE);
    CFont heading, body;
    heading.CreateFont(22, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, "Times");
    body.CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, "Arial");
    // Declared after both fonts, so it is destroyed before them; GDI does not allow a font to be
    // deleted while it is selected.
    const SelectedObject font(hdc, heading);
    CString strHeading;
    strHeading.LoadString(IDS_TIP_HEADING);
    RECT rcHeading = {rcText.left, rcBitmap.top, rcText.right, rcText.bottom};
    ::DrawTextA(hdc, strHeading, -1, &rcHeading, DT_SINGLELINE);
    ::SelectObject(hdc, body);
    // The whole text area is filled first, because OnNextTip draws straight over the previous tip,
    // which may have been longer.
    RECT rcTip = rcText;
    HBRUSH hWindow = ::GetSysColorBrush(COLOR_WINDOW);
    ::FillRect(hdc, &rcTip, hWindow);
    ::DrawTextA(hdc, m_strTip, -1, &rcTip, DT_WORDBREAK);
}

void CTipOfTheDayDlg::OnNextTip()
{
    // Fetches the state of the check box first. Otherwise the UpdateData(FALSE) below would set it
    // back to the old m_bStartup.
    UpdateData(TRUE);
    ReadNextTip();
    UpdateData(FALSE);
    CClientDC dc(this);
    DrawTip(&dc);
}

void CTipOfTheDayDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Written only here, so closing the dialog in another way keeps the earlier choice.
    CTipKey(TRUE).WriteDword("StartUp", m_bStartup ? 1 : 0);
    EndDialog(IDOK);
}
