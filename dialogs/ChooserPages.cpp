/*
 * Supplies the pages of the chooser that starts a diagram: a blank one, recent files, template
 * categories and the templates of one category with a preview. Each list page fills its list in
 * OnInitDialog from vectors whose order matches the lines, so a selected line is an index into
 * them. The pages do not open anything: they answer the selected path or category, and pass double
 * clicks to the CNewDiagramSheet they were given. The recent and template pages also make the
 * sheet's OK button follow their selection. Selecting a template loads its picture and
 * description, which OnPaint then draws.
 */
#include "dialogs/ChooserPages.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdio>

#include "dialogs/NewDiagramSheet.h"
#include "framework/DataExchange.h"
#include "framework/MemoryDC.h"
#include "framework/OwnedHandle.h"
#include "framework/WaitCursor.h"
#include "framework/WindowDC.h"
#include "framework/Resource.h"
#include "resources/resource.h"
#include "toolbarkit/DrawEffects.h"

namespace {

// Side of the square, in pixels, that a preview picture must fit into; DrawDescription keeps its
// balloon below this square.
constexpr int kPreviewBox = 96;

// Adds a left-aligned column. A cx of 0 leaves the width out of the mask, so the control sets its
// own and the caller can widen it later.
void AddChooserColumn(CListCtrl& list, int nCol, LPCSTR lpszHeading, int cx)
{
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_FMT | (cx > 0 ? LVCF_WIDTH : 0);
    column.fmt = LVCFMT_LEFT;
    column.cx = cx;
    column.pszText = const_cast<LPSTR>(lpszHeading);
    ::SendMessageA(list.m_hWnd, LVM_INSERTCOLUMNA, nCol, reinterpret_cast<LPARAM>(&column));
}

// A report list with one selection; bKeep: the selection shows without the
// focus.
void MakeChooserList(CListCtrl& list, BOOL bKeep, HIMAGELIST hImages)
{
    list.ModifyStyle(0, WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | (bKeep ? LVS_SHOWSELALWAYS : 0));
    ::SendMessageA(list.m_hWnd, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(hImages));
}

// Cuts the bitmap into marks 16 pixels wide, with magenta as the transparent colour. The category
// list uses mark 0 and the template list mark 1. The caller owns the image list.
HIMAGELIST LoadChooserMarks()
{
    return ImageList_LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDB_CHOOSER_MARKS), 16, 0,
                                RGB(255, 0, 255), IMAGE_BITMAP, LR_CREATEDIBSECTION);
}

// Items inserted in order, the first one selected.
int InsertChooserItem(CListCtrl& list, int nItem, LPCSTR lpszText, int nImage)
{
    // The same bits serve as state and as mask: item 0 becomes selected and focused, while for the
    // others no state is touched.
    const UINT nState = nItem == 0 ? LVIS_SELECTED | LVIS_FOCUSED : 0;
    return list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_STATE, nItem, lpszText, nState, nState, nImage, 0);
}

// A property page gets its window only when it is first shown, so a page not yet visited has no
// list to ask and answers -1, as if nothing were selected.
int SelectedChooserItem(const CListCtrl& list)
{
    return list.m_hWnd ? list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

// The OK button follows the list's selection; a change of every item's
// state says nothing about one.
void FollowSelection(CNewDiagramSheet* pSheet, const NMLISTVIEW* pView)
{
    if (pView->iItem == -1 && (pView->uChanged & LVIF_STATE))
        return;
    // Moving from one line to another sends a change for the line that loses the selection and one
    // for the line that gains it; the later one decides the button's state.
    if (pView->uChanged & LVIF_STATE)
        pSheet->EnableOK((pView->uNewState & LVIS_SELECTED) != 0);
}

} // namespace

// ---- Blank -------------------------------------------------------------------

CBlankPage::CBlankPage(CNewDiagramSheet* pSheet) : CPrefsPropertyPage(IDD_CHOOSER_BLANK), m_pChooser(pSheet) {}

// ---- Recent ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CRecentFilesPage, CPrefsPropertyPage)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_CHOOSER_RECENT_LIST, &CRecentFilesPage::OnItemChanged)
ON_NOTIFY(NM_DBLCLK, IDC_CHOOSER_RECENT_LIST, &CRecentFilesPage::OnDoubleClick)
END_MESSAGE_MAP()

CRecentFilesPage::CRecentFilesPage(CNewDiagramSheet* pSheet)
    : CPrefsPropertyPage(IDD_CHOOSER_RECENT), m_pChooser(pSheet)
{
}

void CRecentFilesPage::DoDataExchange(CDataExchange* pDX)
{
    CPrefsPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CHOOSER_RECENT_LIST, m_list);
}

BOOL CRecentFilesPage::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_list to its control. The list cannot be
    // set up before that.
    CPrefsPropertyPage::OnInitDialog();
    m_images.Reset(ImageList_Create(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), ILC_COLOR24,
                                    0, 10));
    MakeChooserList(m_list, TRUE, m_images.Get());
    CString strFile, strFolder;
    strFile.LoadString(IDS_CHOOSER_FILE);
    strFolder.LoadString(IDS_CHOOSER_FOLDER);
    AddChooserColumn(m_list, 0, strFile, 100);
    AddChooserColumn(m_list, 1, strFolder, 0);
    // Empty entries are skipped, so a line's number may differ from its place in m_recentFiles.
    // GetSelectedPath therefore looks in m_paths, which holds just the lines inserted.
    for (const CString& strPath : m_pChooser->m_recentFiles) {
        if (strPath.IsEmpty())
            continue;
        // Splits at the last backslash: "C:\Plans\Hall.dat" shows "Hall.dat" with the folder
        // "C:\Plans". A bare name keeps an empty folder.
        const int nSlash = strPath.ReverseFind('\\');
        const CString strName = nSlash >= 0 ? strPath.Mid(nSlash + 1) : strPath;
        const CString strIn = nSlash >= 0 ? strPath.Left(nSlash) : CString();
        int nImage = -1;
        SHFILEINFOA info = {};
        if (::SHGetFileInfoA(strPath, 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON) && info.hIcon) {
            // The caller of SHGetFileInfo owns the icon it returns. The image list keeps a copy,
            // so the handle is needed only for this block.
            const CIconHandle icon(info.hIcon);
            nImage = ImageList_AddIcon(m_images.Get(), icon.Get());
        }
        // The line number is the size of m_paths before the path is added, which keeps both in
        // step.
        const int nItem = InsertChooserItem(m_list, static_cast<int>(m_paths.size()), strName, nImage);
        m_list.SetItemText(nItem, 1, strIn);
        m_paths.push_back(strPath);
        // The folder column grows to its longest text plus 20 pixels: a text 150 wide asks for
        // 170, and a shorter one after it changes nothing.
        const int cxText = m_list.GetStringWidth(strIn) + 20;
        if (m_list.GetColumnWidth(1) < cxText)
            m_list.SetColumnWidth(1, cxText);
    }
    return TRUE;
}

// Answers an empty string when no line is selected or the page has no window yet.
CString CRecentFilesPage::GetSelectedPath() const
{
    const int nItem = SelectedChooserItem(m_list);
    if (nItem < 0 || nItem >= static_cast<int>(m_paths.size()))
        return CString();
    return m_paths[static_cast<size_t>(nItem)];
}

void CRecentFilesPage::OnItemChanged(NMHDR* pHeader, LRESULT* pResult)
{
    FollowSelection(m_pChooser, reinterpret_cast<NMLISTVIEW*>(pHeader));
    *pResult = 0;
}

void CRecentFilesPage::OnDoubleClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    m_pChooser->OnListDoubleClick();
}

// ---- Templates ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTemplatesPage, CPrefsPropertyPage)
ON_NOTIFY(NM_DBLCLK, IDC_CHOOSER_CATEGORY_LIST, &CTemplatesPage::OnDoubleClick)
END_MESSAGE_MAP()

CTemplatesPage::CTemplatesPage(CNewDiagramSheet* pSheet)
    : CPrefsPropertyPage(IDD_CHOOSER_TEMPLATES), m_pChooser(pSheet)
{
}

void CTemplatesPage::DoDataExchange(CDataExchange* pDX)
{
    CPrefsPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CHOOSER_CATEGORY_LIST, m_list);
}

BOOL CTemplatesPage::OnInitDialog()
{
    CPrefsPropertyPage::OnInitDialog();
    m_images.Reset(LoadChooserMarks());
    MakeChooserList(m_list, FALSE, m_images.Get());
    AddChooserColumn(m_list, 0, "", 400);
    // The list is filled only once, here, so the categories must be in m_categories before the
    // page is first shown.
    for (size_t i = 0; i < m_categories.size(); ++i)
        InsertChooserItem(m_list, static_cast<int>(i), m_categories[i], 0);
    return TRUE;
}

CString CTemplatesPage::GetSelectedCategory() const
{
    const int nItem = SelectedChooserItem(m_list);
    if (nItem < 0 || nItem >= static_cast<int>(m_categories.size()))
        return CString();
    return m_categories[static_cast<size_t>(nItem)];
}

void CTemplatesPage::OnDoubleClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    m_pChooser->OnListDoubleClick();
}

// ---- a category -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTemplateFolderPage, CPrefsPropertyPage)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_CHOOSER_TEMPLATE_LIST, &CTemplateFolderPage::OnItemChanged)
ON_NOTIFY(NM_DBLCLK, IDC_CHOOSER_TEMPLATE_LIST, &CTemplateFolderPage::OnDoubleClick)
ON_WM_PAINT()
END_MESSAGE_MAP()

CTemplateFolderPage::CTemplateFolderPage(LPCSTR lpszCategory, CNewDiagramSheet* pSheet)
    : CPrefsPropertyPage(IDD_CHOOSER_FOLDER), m_strCategory(lpszCategory), m_pChooser(pSheet)
{
}

// Name and folder go into two vectors at the same index, and both must grow together. Templates
// added after the page's window exists do not reach the list.
void CTemplateFolderPage::AddTemplate(LPCSTR lpszFileName, LPCSTR lpszFolder)
{
    m_names.push_back(CString(lpszFileName));
    m_folders.push_back(CString(lpszFolder));
}

// Strips folder and extension: "Office.dat" becomes "Office". The result is the text of the line
// and also the base name of the preview files.
CString CTemplateFolderPage::NameOf(LPCSTR lpszFileName)
{
    char szName[_MAX_FNAME] = "";
    _splitpath(lpszFileName, nullptr, nullptr, szName, nullptr);
    return szName;
}

void CTemplateFolderPage::DoDataExchange(CDataExchange* pDX)
{
    CPrefsPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CHOOSER_TEMPLATE_LIST, m_list);
}

BOOL CTemplateFolderPage::OnInitDialog()
{
    CPrefsPropertyPage::OnInitDialog();
    m_images.Reset(LoadChooserMarks());
    MakeChooserList(m_list, TRUE, m_images.Get());
    AddChooserColumn(m_list, 0, "", 400);
    for (size_t i = 0; i < m_names.size(); ++i)
        InsertChooserItem(m_list, static_cast<int>(i), NameOf(m_names[i]), 1);
    // The placeholder control gives the preview its place. Its rectangle is turned from screen
    // into client coordinates, as two points, because OnPaint draws on the page itself.
    if (HWND hArea = ::GetDlgItem(m_hWnd, IDC_CHOOSER_PREVIEW)) {
        ::GetWindowRect(hArea, &m_rcPreview);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&m_rcPreview), 2);
    }
    return TRUE;
}

// Joins the folder and the full file name, extension included, unlike the shortened name shown in
// the list.
CString CTemplateFolderPage::GetSelectedTemplatePath() const
{
    const int nItem = SelectedChooserItem(m_list);
    if (nItem < 0 || nItem >= static_cast<int>(m_names.size()))
        return CString();
    CString strPath;
    strPath.Format("%s\\%s", static_cast<LPCSTR>(m_folders[static_cast<size_t>(nItem)]),
                   static_cast<LPCSTR>(m_names[static_cast<size_t>(nItem)]));
    return strPath;
}

// Looks beside the template for a picture and a text of the same base name. The flags are cleared
// first, so a template without these files does not show those of the one selected before.
void CTemplateFolderPage::LoadPreview(LPCSTR lpszFolder, LPCSTR lpszName)
{
    m_bPicture = FALSE;
    m_bDescription = FALSE;
    m_strBalloonTitle = " ";
    if (!lpszName || !*lpszName)
        return;
    for (LPCSTR pszFormat : {"%s\\%s.bmp", "%s\\%s.jpg"}) {
        CString strPath;
        strPath.Format(pszFormat, lpszFolder, lpszName);
        // The search tells whether the file exists before a load is tried, and a folder of that
        // name is passed over. A .bmp that loads wins over a .jpg; one that fails to load still
        // lets the .jpg have its turn.
        WIN32_FIND_DATAA data;
        CFindHandle find(::FindFirstFileA(strPath, &data));
        if (find && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            m_picture.LoadImageFile(strPath, &m_picture, TRUE)) {
            m_bPicture = TRUE;
            break;
        }
    }
    CString strText;
    strText.Format("%s\\%s.txt", lpszFolder, lpszName);
    // Opened for reading and writing: a read-only description shows no
    // balloon.
    if (FILE* pFile = std::fopen(strText, "r+t")) {
        m_strDescription.Empty();
        // A line longer than 254 characters arrives in several pieces, which the loop simply
        // joins.
        char szLine[255];
        while (std::fgets(szLine, sizeof szLine, pFile))
            m_strDescription += szLine;
        std::fclose(pFile);
        // Without its line breaks the text is one paragraph, which DrawDescription wraps to the
        // width of the balloon. A file holding nothing but breaks counts as having no description.
        m_strDescription.Remove('\n');
        m_bDescription = !m_strDescription.IsEmpty();
        if (m_bDescription)
            m_strBalloonTitle = lpszName;
    }
}

// Scales a picture down to the box, keeping its proportions, and centres it; a smaller one is not
// enlarged. In a box of 96 by 96, a picture of 192 by 96 gets scale 0.5 and the rectangle (0, 24,
// 96, 72), while one of 40 by 40 stays at (28, 28, 68, 68).
CRect CTemplateFolderPage::FitPicture(int cxBox, int cyBox) const
{
    const int cx = static_cast<int>(m_picture.GetWidth());
    const int cy = static_cast<int>(m_picture.GetHeight());
    float fScale = 1.0f;
    if ((cx > cxBox || cy > cyBox) && cx > 0 && cy > 0)
        fScale = std::min(static_cast<float>(cxBox) / static_cast<float>(cx),
                          static_cast<float>(cyBox) / static_cast<float>(cy));
    const int w = static_cast<int>(fScale * static_cast<float>(cx));
    const int h = static_cast<int>(fScale * static_cast<float>(cy));
    return CRect((cxBox - w) / 2, (cyBox - h) / 2, (cxBox - w) / 2 + w, (cyBox - h) / 2 + h);
}

void CTemplateFolderPage::OnItemChanged(NMHDR* pHeader, LRESULT* pResult)
{
    *pResult = 0;
    const NMLISTVIEW* pView = reinterpret_cast<NMLISTVIEW*>(pHeader);
    FollowSelection(m_pChooser, pView);
    // Only a line gaining the selection loads a preview. When a line loses it the old preview
    // stays until another is chosen.
    if ((pView->uChanged & LVIF_STATE) && (pView->uNewState & LVIS_SELECTED) && pView->iItem >= 0 &&
        pView->iItem < static_cast<int>(m_names.size())) {
        CWaitCursor wait;
        const size_t i = static_cast<size_t>(pView->iItem);
        LoadPreview(m_folders[i], NameOf(m_names[i]));
        InvalidateRect(&m_rcPreview, TRUE);
    }
}

void CTemplateFolderPage::OnDoubleClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    m_pChooser->OnListDoubleClick();
}

void CTemplateFolderPage::OnPaint()
{
    CPaintDC dc(this);
    // Saves the device context, so that the clipping set below and the text colour and mode set by
    // DrawDescription are undone at the end.
    const int nSaved = ::SaveDC(dc.GetSafeHdc());
    ::IntersectClipRect(dc.GetSafeHdc(), m_rcPreview.left, m_rcPreview.top, m_rcPreview.right, m_rcPreview.bottom);
    // With visual styles the page's own tab body shows behind the preview.
    RECT rcClient, rcClip;
    GetClientRect(&rcClient);
    dc.GetClipBox(&rcClip);
    if (!DrawTabBody(dc.GetSafeHdc(), rcClient, &rcClip))
        dc.FillSolidRect(&m_rcPreview, ::GetSysColor(COLOR_BTNFACE));
    DrawPreviewPicture(&dc);
    DrawDescription(&dc);
    ::RestoreDC(dc.GetSafeHdc(), nSaved);
}

void CTemplateFolderPage::DrawPreviewPicture(CDC* pDC)
{
    if (!m_bPicture)
        return;
    // The box is centred across the area and set down by an eighth of the spare width: in an area
    // 160 wide it starts 32 from the left and 8 from the top. R then places the picture within the
    // box.
    const CRect R = FitPicture(kPreviewBox, kPreviewBox);
    const int W = m_rcPreview.Width();
    const int x = m_rcPreview.left + (W - kPreviewBox) / 2 + R.left;
    const int y = m_rcPreview.top + (W - kPreviewBox) / 8 + R.top;
    m_picture.Draw(pDC, x, y, R.Width(), R.Height(), SRCCOPY);
    CRect rcFrame(x, y, x + R.Width(), y + R.Height());
    pDC->Draw3dRect(&rcFrame, RGB(0, 0, 0), RGB(0, 0, 0));
    CDrawEffects(pDC).DrawShadow(rcFrame, 6, 100, 55);
}

void CTemplateFolderPage::DrawDescription(CDC* pDC)
{
    if (!m_bDescription || m_strDescription.IsEmpty())
        return;
    HDC hdc = pDC->GetSafeHdc();
    const CRect& A = m_rcPreview;
    const int W = A.Width();
    const CString strHeading = m_strBalloonTitle + " Template";
    HFONT hBody = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTA lf = {};
    ::GetObjectA(hBody, sizeof lf, &lf);
    // The heading uses the body's font made bold, so both follow the system's GUI font.
    lf.lfWeight = FW_BOLD;
    CFont bold;
    bold.CreateFontIndirect(&lf);
    const HFONT hBold = bold;
    const SelectedObject font(hdc, hBold);
    // Heading and body are only measured at first, each with its own font selected, because the
    // balloon's height must be known before it is drawn under the text.
    RECT rcHeading = {A.left + 10, A.top, A.right - 10, A.top};
    const int cyHeading = ::DrawTextA(hdc, strHeading, -1, &rcHeading, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
    ::SelectObject(hdc, hBody);
    RECT rcBody = {A.left + 10, A.top, A.right - 10, A.top};
    const int cyBody = ::DrawTextA(hdc, m_strDescription, -1, &rcBody, DT_CALCRECT | DT_WORDBREAK);
    if (cyHeading > 0 && cyBody > 0) {
        // The 25 pixels are 10 above the heading, 5 between the texts and 10 below. The balloon
        // sits at the bottom of the area but may not rise into the picture: in an area 160 wide
        // and 300 high, texts of 13 and 39 give a top of 223, and longer ones stop at 112.
        const int nTop = std::max(A.bottom - cyBody - cyHeading - 25, A.top + kPreviewBox + (W - kPreviewBox) / 4);
        {
            CBrush fill;
            fill.CreateSolidBrush(::GetSysColor(COLOR_INFOBK));
            const SelectedObject brush(hdc, fill);
            const SelectedObject pen(hdc, ::GetStockObject(BLACK_PEN));
            ::RoundRect(hdc, A.left + 5, nTop, A.right - 5, A.bottom, 10, 10);
        }
        ::SetBkMode(hdc, TRANSPARENT);
        ::SetTextColor(hdc, ::GetSysColor(COLOR_INFOTEXT));
        RECT rcH = {A.left + 10, nTop + 10, A.right - 10, nTop + 10 + cyHeading};
        ::SelectObject(hdc, hBold);
        ::DrawTextA(hdc, strHeading, -1, &rcH, DT_WORDBREAK | DT_CENTER);
        // When the balloon's top was held down by the picture, the body may not fit; it is then
        // cut off 10 pixels above the lower edge.
        RECT rcD = {A.left + 10, rcH.bottom + 5, A.right - 10, std::min(rcH.bottom + 5 + cyBody, A.bottom - 10)};
        ::SelectObject(hdc, hBody);
        ::DrawTextA(hdc, m_strDescription, -1, &rcD, DT_WORDBREAK | DT_LEFT);
    }
}
