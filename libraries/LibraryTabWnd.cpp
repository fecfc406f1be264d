/*
 * Keeps a list of shared libraries, draws a tab for each and shows the items of the current one in
 * a child view. SelectLibrary alone sets the current index, and opening, closing and creating a
 * library end there, so the list may change first and the index is put right afterwards. The list
 * starts with one untitled library and gets a new one when the last is closed. Changes go through
 * ChangeCurrent, which can undo them from a backup if the save fails. The mouse handlers share
 * m_nHover, which also tells the Close command which tab is meant.
 */
#include "libraries/LibraryTabWnd.h"

#include <algorithm>

#include "document/CommandTypes.h"
#include "document/DiagramDocBase.h"
#include "document/DiagramModel.h"
#include "document/NotifyCommand.h"
#include "dialogs/W2KFileDialog.h"
#include "editing/PictureEditorService.h"
#include "framework/Bitmap.h"
#include "framework/Brush.h"
#include "framework/CmdUI.h"
#include "framework/DC.h"
#include "framework/Exception.h"
#include "framework/FileDialog.h"
#include "framework/MemoryDC.h"
#include "framework/OwnedHandle.h"
#include "libraries/LibraryEnvironment.h"
#include "libraries/LibraryItem.h"
#include "libraries/SymbolLibrary.h"
#include "libraries/OpenLibraryDlg.h"
#include "resources/res_app.h"
#include "resources/res_libraries.h"
#include "toolbarkit/KitContextMenuManager.h"

namespace {

bool FileExists(LPCSTR lpszPath)
{
    const DWORD dw = ::GetFileAttributesA(lpszPath);
    return dw != INVALID_FILE_ATTRIBUTES && (dw & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A file, not a folder, whose own name does not start with ".".
bool IsLibraryEntry(const CString& strPath)
{
    // The later of the two separators starts the file's own name. With neither, both searches give
    // -1 and Mid(0) takes the whole string. "C:\lib\.x" gives ".x" and is refused.
    const int nSlash = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    const CString strTitle = strPath.Mid(nSlash + 1);
    return !strTitle.IsEmpty() && strTitle[0] != '.' && FileExists(strPath);
}

// A name that leads to another machine (\\server\share): a document must
// not make the program reach out to a server it names.
bool NamesAnotherMachine(const CString& strName)
{
    return strName.GetLength() >= 2 && (strName[0] == '\\' || strName[0] == '/') &&
           (strName[1] == '\\' || strName[1] == '/');
}

CString LibraryFilter()
{
    CString strName, strPattern;
    strName.LoadString(IDS_LIBRARY_FILTER);
    strPattern.LoadString(IDS_LIBRARY_PATTERN);
    // Names and patterns alternate between bars, and the double bar ends the list.
    return strName + "|" + strPattern + "|All Files (*.*)|*.*||";
}
} // namespace

BEGIN_MESSAGE_MAP(CLibraryTabWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_TIMER()
ON_COMMAND(ID_LIBRARY_NEW, &CLibraryTabWnd::OnNewLibrary)
ON_COMMAND(ID_LIBRARY_CLOSE, &CLibraryTabWnd::OnCloseLibrary)
ON_COMMAND(ID_LIBRARY_OPEN, &CLibraryTabWnd::OnOpenLibrary)
END_MESSAGE_MAP()

CLibraryTabWnd::CLibraryTabWnd(CDiagramDocBase* pDoc) : m_pDoc(pDoc)
{
    // One untitled library from the start makes index 0 valid before any file is opened.
    m_libraries.push_back(std::make_shared<CSymbolLibrary>());
    AddLibraryChangeListener(this);
}

CLibraryTabWnd::~CLibraryTabWnd()
{
    // The listener was registered as a plain pointer, so it must be taken off before the object is
    // gone.
    RemoveLibraryChangeListener(this);
}

bool CLibraryTabWnd::QueryInterface(const GUID&, void** ppOut)
{
    // No interface is handed out. The pointer is cleared so that a caller that overlooks the
    // result does not go on with a stale one.
    if (ppOut)
        *ppOut = nullptr;
    return false;
}

BOOL CLibraryTabWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    LPCSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    if (!CWnd::Create(lpszClass, "", dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, pParent, nID))
        return FALSE;
    // Advised only once the window and its view exist, because an event may open a library at
    // once. m_bAdvised tells OnDestroy whether there is anything to undo.
    if (m_pDoc && m_pDoc->GetDiagram()) {
        m_pDoc->GetDiagram()->Advise(this);
        m_bAdvised = TRUE;
    }
    return TRUE;
}

int CLibraryTabWnd::OnCreate(LPCREATESTRUCTA)
{
    // A style given through SetStyle before creation is kept; the default one only fills the gap.
    if (!m_pStyle)
        m_pStyle = std::make_unique<CLibraryViewStyle>();
    m_view.SetStyle(m_pStyle.get());
    m_view.SetTabWnd(this);
    // Returning -1 from the create message makes the creation of this window fail too.
    if (!m_view.CreateView(this, 0, 0, CLibraryItemView::kControlId, WS_VISIBLE))
        return -1;
    CreateLibraryFont(m_tabFont, m_pStyle->m_strTabFont, m_pStyle->m_nTabFontSize);
    SIZE size = {0, 0};
    {
        const ClientAreaDC dc(m_hWnd);
        const SelectedObject font(dc.hdc, m_tabFont);
        ::GetTextExtentPoint32A(dc.hdc, ".", 1, &size);
    }
    // The height of a text extent is that of the font, whichever character is measured, so one dot
    // is enough. A font 13 pixels high gives tabs of 18.
    m_nTabHeight = size.cy + 5;
    m_view.SetLibrary(GetLibrary(m_nCurrent));
    return 0;
}

void CLibraryTabWnd::OnDestroy()
{
    if (m_nTimer) {
        KillTimer(m_nTimer);
        m_nTimer = 0;
    }
    if (m_bAdvised && m_pDoc && m_pDoc->GetDiagram()) {
        // The window's own reference keeps the diagram's release from
        // deleting it.
        AddRef();
        m_pDoc->GetDiagram()->Unadvise(this);
        Release();
        m_bAdvised = FALSE;
    }
    Default();
}

CSymbolLibrary* CLibraryTabWnd::GetLibrary(int nIndex) const
{
    // An index outside the list gives null, so callers may pass -1 or an index that has gone stale
    // and test the pointer.
    return nIndex >= 0 && nIndex < GetLibraryCount() ? m_libraries[nIndex].get() : nullptr;
}

BOOL CLibraryTabWnd::IsUntitled(int nIndex) const
{
    CSymbolLibrary* pLibrary = GetLibrary(nIndex);
    // Having no path is what counts as untitled, whatever name the library shows.
    return pLibrary && pLibrary->GetPath().IsEmpty();
}

CString CLibraryTabWnd::GetLibraryName(int nIndex) const
{
    CSymbolLibrary* pLibrary = GetLibrary(nIndex);
    return pLibrary ? pLibrary->GetName() : CString();
}

void CLibraryTabWnd::LayoutView()
{
    if (!m_hWnd || !m_view.m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    // The view starts below the current tab and takes the height that the tabs leave. With tabs of
    // 18, four libraries, index 1 current and a client height of 400, it starts at 36 and is 400 -
    // 72 = 328 high, so the tabs below it start at 364.
    const int nTop = (m_nCurrent + 1) * m_nTabHeight;
    // A window too low for its tabs gives the view height 0, not a negative one.
    const int nHeight = std::max(rc.Height() - m_nTabHeight * GetLibraryCount(), 0);
    m_rcView = CRect(0, nTop, rc.Width(), nTop + nHeight);
    CRect rcNow;
    m_view.GetWindowRect(&rcNow);
    ScreenToClient(&rcNow);
    // OnPaint calls this method too, so the view is moved only when its place has really changed;
    // a move on every paint would keep asking for more painting.
    if (rcNow != m_rcView)
        m_view.MoveWindow(&m_rcView, TRUE);
}

// OnPaint covers the area round the view itself, tabs and remainder, so erasing first would only
// make it flicker.
BOOL CLibraryTabWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CLibraryTabWnd::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    // m_rcView must be up to date before the tabs below the view are placed by its height.
    LayoutView();
    CRect rc;
    GetClientRect(&rc);
    int y = 0;
    for (int i = 0; i < GetLibraryCount(); ++i) {
        DrawTab(hdc, 0, y, rc.Width(), y + m_nTabHeight, i);
        y += m_nTabHeight;
        // The tabs after the current one continue below the view. LayoutView and HitTestTab count
        // in the same way, and the three must stay in step.
        if (i == m_nCurrent)
            y += m_rcView.Height();
    }
    if (y < rc.bottom) {
        RECT rest = {0, y, rc.right, rc.bottom};
        ::FillRect(hdc, &rest, ::GetSysColorBrush(COLOR_BTNFACE));
    }
    ::EndPaint(m_hWnd, &ps);
}

CString CLibraryTabWnd::ShortenTabName(HDC hdc, const CString& strName, int nTabWidth)
{
    // Every length is tried, the whole name's too: a name just too wide is
    // shortened like any other.
    for (int k = 1; k <= strName.GetLength(); ++k) {
        SIZE size = {0, 0};
        ::GetTextExtentPoint32A(hdc, strName, k, &size);
        // 40 pixels of the tab are kept free of the name's measured part. In a tab 140 wide, if 8
        // characters measure 96 and 9 measure 104, the result is the first 8 and the dots. The
        // dots themselves are not measured. An empty name never enters the loop and comes back as
        // it is.
        if (size.cx > nTabWidth - 40)
            return strName.Left(k - 1) + "...";
    }
    return strName;
}

void CLibraryTabWnd::DrawTab(HDC hTarget, int left, int top, int right, int bottom, int nIndex)
{
    const int cx = right - left, cy = bottom - top;
    if (cx <= 0 || cy <= 0)
        return;
    // The tab is composed in a bitmap with its own origin at 0, 0 and copied to its place at the
    // end, so no half-drawn tab is seen.
    MemoryBitmap canvas(cx, cy, hTarget);
    const HDC hdc = canvas.GetDC();
    RECT all = {0, 0, cx, cy};
    ::FillRect(hdc, &all, ::GetSysColorBrush(COLOR_BTNFACE));
    // A pressed tab under the mouse looks sunken, the current or hovered one raised, and the
    // others stay flat.
    if (m_bPressed && nIndex == m_nHover)
        ::DrawEdge(hdc, &all, BDR_SUNKENOUTER, BF_RECT);
    else if (nIndex == m_nCurrent || nIndex == m_nHover)
        ::DrawEdge(hdc, &all, BDR_RAISEDINNER, BF_RECT);
    CSymbolLibrary* pLibrary = GetLibrary(nIndex);
    const int yIcon = (m_nTabHeight - 15) / 2;
    const CIconHandle icon(pLibrary ? pLibrary->CreateTabIcon() : nullptr);
    if (icon) {
        ::DrawIconEx(hdc, 1, yIcon, icon.Get(), 16, 16, 0, nullptr, DI_NORMAL);
    } else {
        // The library's own mark: a small book.
        RECT book = {3, yIcon + 1, 14, yIcon + 14};
        CBrush bookBrush;
        bookBrush.CreateSolidBrush(RGB(0, 96, 160));
        ::FillRect(hdc, &book, bookBrush);
        RECT pages = {5, yIcon + 3, 12, yIcon + 5};
        ::FillRect(hdc, &pages, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    }
    // In a tab 32 wide the padlock starts at 19, just clear of the icon, which ends at 17.
    // Narrower tabs leave the padlock out because the two would meet.
    if (cx >= 32 && pLibrary && pLibrary->IsReadOnly()) {
        // The read-only mark: a small padlock.
        RECT lock = {cx - 13, yIcon + 7, cx - 4, yIcon + 14};
        ::FillRect(hdc, &lock, static_cast<HBRUSH>(::GetStockObject(DKGRAY_BRUSH)));
        RECT shackle = {cx - 11, yIcon + 2, cx - 6, yIcon + 8};
        ::FrameRect(hdc, &shackle, static_cast<HBRUSH>(::GetStockObject(DKGRAY_BRUSH)));
    }
    // The same 40 as in ShortenTabName: above it at least one pixel is left for the name.
    if (cx > 40 && pLibrary) {
        const SelectedObject font(hdc, m_tabFont);
        ::SetBkMode(hdc, TRANSPARENT);
        ::SetTextColor(hdc, ::GetSysColor(COLOR_BTNTEXT));
        const CString strText = ShortenTabName(hdc, pLibrary->GetName(), cx);
        SIZE size = {0, 0};
        ::GetTextExtentPoint32A(hdc, strText, strText.GetLength(), &size);
        ::TextOutA(hdc, (cx - size.cx) / 2, 2, strText, strText.GetLength());
    }
    ::BitBlt(hTarget, left, top, cx, cy, hdc, 0, 0, SRCCOPY);
}

int CLibraryTabWnd::HitTestTab(int x, int y) const
{
    CRect rc;
    GetClientRect(&rc);
    const POINT pt = {x, y};
    // The view's area and everything outside the client area belong to no tab.
    if (m_rcView.PtInRect(pt) || !rc.PtInRect(pt))
        return -1;
    // Points below the view are moved up by its height, as if the tabs were stacked without a gap.
    // With tabs of 18 and a view from 36 to 364, y = 370 becomes 42, and 42 / 18 is tab 2.
    if (y >= m_rcView.bottom)
        y -= m_rcView.Height();
    // The lower bound of 1 keeps a tab height of 0 from dividing by zero.
    const int nIndex = y / std::max(m_nTabHeight, 1);
    // The empty strip below the last tab would give an index past the end, so it counts as no tab.
    return nIndex < GetLibraryCount() ? nIndex : -1;
}

void CLibraryTabWnd::OnSize(UINT, int, int)
{
    LayoutView();
    Invalidate();
}

void CLibraryTabWnd::OnMouseMove(UINT, CPoint point)
{
    const int nHover = HitTestTab(point.x, point.y);
    if (nHover != m_nHover) {
        // Mouse moves stop arriving once the pointer has left the window, so a timer has to notice
        // that. It is started when the pointer comes from no tab onto one.
        if (m_nHover == -1)
            m_nTimer = SetTimer(kHoverTimer, 250, nullptr);
        m_nHover = nHover;
        Invalidate();
    }
}

void CLibraryTabWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kHoverTimer)
        return;
    POINT pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    // The pointer's real position is asked for, since the last mouse message may be long out of
    // date.
    if (HitTestTab(pt.x, pt.y) < 0) {
        KillTimer(kHoverTimer);
        m_nTimer = 0;
        // While the context menu is up the hovered index is left alone: OnCloseLibrary reads it to
        // know which tab the menu was opened on.
        if (!m_bMenu) {
            m_nHover = -1;
            m_bPressed = FALSE;
            Invalidate();
        }
    }
}

void CLibraryTabWnd::OnLButtonDown(UINT, CPoint point)
{
    m_bPressed = TRUE;
    // Taken from the click itself, so it is right even if no mouse move came before.
    m_nHover = HitTestTab(point.x, point.y);
    Invalidate();
}

void CLibraryTabWnd::OnLButtonUp(UINT, CPoint)
{
    m_bPressed = FALSE;
    // The tab under the mouse at release is the one selected. Moving to another tab with the
    // button held changes m_nHover in OnMouseMove, and moving off the tabs makes it -1, which
    // cancels the click.
    if (m_nHover >= 0)
        SelectLibrary(m_nHover);
    Invalidate();
}

void CLibraryTabWnd::OnRButtonDown(UINT, CPoint point)
{
    m_bPressed = TRUE;
    m_nHover = HitTestTab(point.x, point.y);
    Invalidate();
    // Set for as long as the menu runs, so that OnTimer does not clear the hovered tab.
    m_bMenu = TRUE;
    POINT screen = point;
    ClientToScreen(&screen);
    // The menu's command comes back to this window: Close Library then
    // closes the tab the menu was opened on.
    ShowContextMenu(IDR_LIBRARY_TAB_MENU, screen, this);
    m_bMenu = FALSE;
    m_bPressed = FALSE;
    Invalidate();
}

BOOL CLibraryTabWnd::SelectLibrary(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetLibraryCount())
        return FALSE;
    // The index is set before LayoutView, which works out the view's place from it. Callers also
    // pass the index that is already current, to refresh the view after the library or the list
    // has changed.
    m_nCurrent = nIndex;
    m_view.SetLibrary(GetLibrary(nIndex));
    // The tabs move when the view does, so the hovered index may no longer be the tab under the
    // mouse.
    m_nHover = -1;
    LayoutView();
    m_view.RecalcLayout();
    Invalidate();
    return TRUE;
}

void CLibraryTabWnd::ShowBar()
{
    // The command toggles the bar: it is sent only for a bar that is hidden
    // itself, not for one whose window is not shown yet (a document opened
    // before its frame appears names its libraries then).
    HWND hBar = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (hBar && !(::GetWindowLongA(hBar, GWL_STYLE) & WS_VISIBLE)) {
        if (CWnd* pMain = AfxGetMainWnd()) {
            // Sent, not posted: the command has been handled before the caller goes on to change
            // the list.
            pMain->SendMessage(WM_COMMAND, ID_VIEW_LIBRARY);
            UpdateWindow();
        }
    }
}

void CLibraryTabWnd::RemoveUntitled()
{
    // Runs backwards so that erasing an entry does not shift those still to be checked. m_nCurrent
    // is not adjusted and the list may end up empty, so the caller must add or find a library and
    // select it.
    for (int i = GetLibraryCount() - 1; i >= 0; --i)
        if (IsUntitled(i))
            m_libraries.erase(m_libraries.begin() + i);
}

int CLibraryTabWnd::NewLibrary()
{
    ShowBar();
    // An untitled library is replaced by the new one, not joined by a second.
    RemoveUntitled();
    m_libraries.push_back(std::make_shared<CSymbolLibrary>());
    SelectLibrary(GetLibraryCount() - 1);
    return 1;
}

CString CLibraryTabWnd::AskLibraryPath()
{
    COpenLibraryDlg dialog(nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LibraryFilter(), this);
    dialog.m_ofn.Flags |= OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
    const std::vector<CString>& folders = GetLibraryEnvironment().folders;
    // The dialog structure holds only a pointer to the folder's text, so this copy has to live
    // until DoModal has returned.
    CString strFolder = folders.empty() ? CString() : folders[0];
    if (!strFolder.IsEmpty())
        dialog.m_ofn.lpstrInitialDir = strFolder;
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
}

std::unique_ptr<CW2KFileDialog> CLibraryTabWnd::MakeSaveAsDialog()
{
    CString strExtension, strName, strPattern;
    strExtension.LoadString(IDS_LIBRARY_EXTENSION);
    strName.LoadString(IDS_LIBRARY_FILTER);
    strPattern.LoadString(IDS_LIBRARY_PATTERN);
    // Libraries only: a library is saved as nothing else.
    auto pDialog = std::make_unique<CW2KFileDialog>(FALSE, strExtension, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                                                    strName + "|" + strPattern + "||", this);
    // With this flag the dialog does not return a file that is read-only or lies in a
    // write-protected folder.
    pDialog->m_ofn.Flags |= OFN_NOREADONLYRETURN;
    const std::vector<CString>& folders = GetLibraryEnvironment().folders;
    // A member, not a local as in AskLibraryPath, because the dialog runs after this method has
    // returned. Another call replaces the text, so one dialog should be finished with before the
    // next is made.
    m_strSaveAsFolder = folders.empty() ? CString() : folders[0];
    if (!m_strSaveAsFolder.IsEmpty())
        pDialog->m_ofn.lpstrInitialDir = m_strSaveAsFolder;
    return pDialog;
}

CString CLibraryTabWnd::AskSaveAsPath(const CSymbolLibrary&)
{
    std::unique_ptr<CW2KFileDialog> pDialog = MakeSaveAsDialog();
    return pDialog->DoModal() == IDOK ? pDialog->GetPathName() : CString();
}

BOOL CLibraryTabWnd::OpenLibrary(LPCSTR lpszPath)
{
    ShowBar();
    // A null path means that the user is asked; an empty answer is a cancelled dialog.
    CString strPath = lpszPath ? CString(lpszPath) : AskLibraryPath();
    if (strPath.IsEmpty()) {
        SelectLibrary(m_nCurrent);
        return FALSE;
    }
    // Acquired before the untitled library is removed, so a file that cannot be opened leaves the
    // list as it was.
    std::shared_ptr<CSymbolLibrary> pLibrary = AcquireSharedLibrary(strPath);
    if (!pLibrary) {
        SelectLibrary(m_nCurrent);
        return FALSE;
    }
    RemoveUntitled();
    int nIndex = -1;
    // A library that already has a tab is recognised by its shared object and selected again, not
    // added twice. The search follows RemoveUntitled because that may shift the indexes.
    for (int i = 0; i < GetLibraryCount(); ++i)
        if (m_libraries[i] == pLibrary)
            nIndex = i;
    if (nIndex < 0) {
        m_libraries.push_back(pLibrary);
        nIndex = GetLibraryCount() - 1;
    }
    SelectLibrary(nIndex);
    return TRUE;
}

int CLibraryTabWnd::OpenLibraryByName(LPCSTR lpszName)
{
    const CString strName(lpszName ? lpszName : "");
    if (strName.IsEmpty())
        return 0;
    // The name is first tried as a path as it stands. One that leads to another machine skips this
    // and can only match below one of the library folders.
    if (!NamesAnotherMachine(strName) && IsLibraryEntry(strName))
        return OpenLibrary(strName);
    const std::vector<CString>& folders = GetLibraryEnvironment().folders;
    for (const CString& strFolder : folders) {
        CString strPath;
        strPath.Format("%s\\%s", static_cast<LPCSTR>(strFolder), static_cast<LPCSTR>(strName));
        // A name without a dot gets the library extension: with "lvl", "Shapes" in "C:\Lib"
        // becomes "C:\Lib\Shapes.lvl", while "Shapes.old" is kept. The folders are searched in
        // order, and the first file found decides.
        if (strName.Find('.') < 0) {
            CString strExtension;
            strExtension.LoadString(IDS_LIBRARY_EXTENSION);
            strPath += "." + strExtension;
        }
        if (IsLibraryEntry(strPath))
            return OpenLibrary(strPath);
    }
    return 0;
}

int CLibraryTabWnd::CloseLibrary(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetLibraryCount())
        return 0;
    // This drops only the window's own share; the library lives on while another holder has it.
    m_libraries.erase(m_libraries.begin() + nIndex);
    if (m_libraries.empty()) {
        NewLibrary();
        return 1;
    }
    // The library that moves up into the closed one's place becomes current, or the new last one
    // if there is none. Closing index 2 of three selects min(2, 1) = 1.
    SelectLibrary(std::min(nIndex, GetLibraryCount() - 1));
    return 1;
}

int CLibraryTabWnd::SaveLibrary(int nIndex)
{
    if (nIndex < 0)
        nIndex = m_nCurrent;
    CSymbolLibrary* pLibrary = GetLibrary(nIndex);
    if (!pLibrary)
        return -1;
    // A result of 0 means saved. Any other result leads to the Save As dialog, so a library that
    // cannot be written to its file can still be saved elsewhere.
    if (pLibrary->SaveFile(m_pStyle ? m_pStyle->m_nQuickSaveLimit : 10) == 0)
        return 0;
    // Copied, since SetPath replaces it below; it is needed to undo a failed save and to name the
    // old file to the document.
    const CString strOldPath = pLibrary->GetPath();
    const CString strNewPath = AskSaveAsPath(*pLibrary);
    if (strNewPath.IsEmpty())
        return -1;
    // SaveFile takes no path of its own, so the new one must be set first. If the save fails, the
    // old path goes back and the library stays tied to its former file.
    pLibrary->SetPath(strNewPath);
    if (pLibrary->SaveFile(0) != 0) {
        pLibrary->SetPath(strOldPath);
        return -1;
    }
    pLibrary->SetName(CSymbolLibrary::NameFromPath(strNewPath));
    ShareLibrary(m_libraries[nIndex]);
    // The document forgets the old file and lists the new one.
    if (!strOldPath.IsEmpty())
        Fire(NOTIFY_LIBRARY_CLOSED, strOldPath);
    Fire(NOTIFY_LIBRARY_OPENED, strNewPath);
    Invalidate();
    return 0;
}

void CLibraryTabWnd::BackupCurrent()
{
    // There is one backup at a time, and each call replaces the one before. With no current
    // library it stays empty, and RestoreBackup then does nothing.
    m_pBackup = std::make_unique<CSymbolLibrary>();
    if (CSymbolLibrary* pCurrent = GetLibrary(m_nCurrent))
        m_pBackup->CopyFrom(*pCurrent);
}

void CLibraryTabWnd::RestoreBackup()
{
    CSymbolLibrary* pCurrent = GetLibrary(m_nCurrent);
    if (!m_pBackup || !pCurrent)
        return;
    // Into the same object: other windows showing it keep a valid library.
    pCurrent->CopyFrom(*m_pBackup);
    // A backup serves once; a second restore without a new backup has no effect.
    m_pBackup.reset();
    SelectLibrary(m_nCurrent);
}

BOOL CLibraryTabWnd::EditIcon(CSymbolLibrary* pLibrary, int nIndex, int nSize)
{
    IPictureEditor* pEditor = GetPictureEditor();
    if (!pEditor || !pLibrary || nIndex < 0 || nIndex >= pLibrary->GetItemCount() || nSize <= 0)
        return FALSE;
    CLibraryItem* pItem = pLibrary->GetItem(nIndex);
    CBitmap color, mask;
    // Memory DCs made like no DC are made like the screen.
    const MemoryDC colorDC(nullptr), maskDC(nullptr);
    const HDC hColor = colorDC.hdc, hMask = maskDC.hdc;
    BOOL bTransparent = FALSE;
    COLORREF crKey = RGB(255, 255, 255);
    if (!pItem->GetIconBitmaps(nSize, color, mask)) {
        // An item without pictures is edited from a blank, opaque icon.
        color.DeleteObject();
        mask.DeleteObject();
        CreateScreenBitmap(color, nSize, nSize);
        HGDIOBJ hOld = ::SelectObject(hColor, color);
        ::PatBlt(hColor, 0, 0, nSize, nSize, WHITENESS);
        ::SelectObject(hColor, hOld);
    } else {
        // The colour under the first transparent pixel, column by column,
        // is the transparent colour.
        HGDIOBJ hOldColor = ::SelectObject(hColor, color), hOldMask = ::SelectObject(hMask, mask);
        for (int x = 0; x < nSize && !bTransparent; ++x) {
            for (int y = 0; y < nSize; ++y) {
                // Black in the mask is opaque, anything else transparent. Each column is tried
                // only up to its first transparent pixel; if the colour there cannot be read, the
                // search goes on in the next column.
                if (::GetPixel(hMask, x, y) == RGB(0, 0, 0))
                    continue;
                const COLORREF cr = ::GetPixel(hColor, x, y);
                if (cr != CLR_INVALID) {
                    bTransparent = TRUE;
                    crKey = cr;
                }
                break;
            }
        }
        ::SelectObject(hColor, hOldColor);
        ::SelectObject(hMask, hOldMask);
    }
    HBITMAP hResult = nullptr;
    // The bitmaps have been taken out of the memory DCs by now, because a bitmap can be selected
    // into only one DC at a time and the editor is handed this one. Success without a resulting
    // bitmap counts as not edited.
    BOOL bEdited = pEditor->EditPicture(this, color, bTransparent, crKey, &hResult, FALSE) && hResult;
    if (bEdited) {
        CBitmap result, newMask;
        result.Attach(hResult);
        // The icon keeps its size, whatever size the picture came back in.
        BITMAP bm = {};
        ::GetObjectA(hResult, sizeof(bm), &bm);
        if (bm.bmWidth != nSize || bm.bmHeight != nSize) {
            CBitmap sized;
            CreateScreenBitmap(sized, nSize, nSize);
            // The mask's DC serves here merely as the source that holds the returned picture.
            HGDIOBJ hOldColor = ::SelectObject(hColor, sized), hOldMask = ::SelectObject(hMask, result);
            ::SetStretchBltMode(hColor, COLORONCOLOR);
            ::StretchBlt(hColor, 0, 0, nSize, nSize, hMask, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
            ::SelectObject(hColor, hOldColor);
            ::SelectObject(hMask, hOldMask);
            // The returned picture is deleted before the resized one takes its place; Detach hands
            // over ownership, so the bitmap is not deleted twice.
            result.DeleteObject();
            result.Attach(sized.Detach());
        }
        if (bTransparent) {
            // Pixels of the transparent colour become 1 in the mask.
            newMask.CreateBitmap(nSize, nSize, 1, 1, nullptr);
            HGDIOBJ hOldColor = ::SelectObject(hColor, result), hOldMask = ::SelectObject(hMask, newMask);
            ::SetBkColor(hColor, crKey);
            ::BitBlt(hMask, 0, 0, nSize, nSize, hColor, 0, 0, SRCCOPY);
            ::SelectObject(hColor, hOldColor);
            ::SelectObject(hMask, hOldMask);
        }
        pItem->SetIconBitmaps(&result, bTransparent ? &newMask : nullptr);
    }
    return bEdited;
}

BOOL CLibraryTabWnd::ChangeCurrent(const std::function<bool(CSymbolLibrary&)>& change)
{
    CSymbolLibrary* pCurrent = GetLibrary(m_nCurrent);
    if (!pCurrent || pCurrent->IsReadOnly())
        return FALSE;
    BackupCurrent();
    // A change that returns false is neither saved nor undone, so it must leave the library as it
    // found it.
    if (!change(*pCurrent))
        return FALSE;
    BOOL bSaved = FALSE;
    // An error thrown while saving is reported and then counts as a failed save, so the backup
    // still goes back. Errors thrown by the change itself are not caught here.
    try {
        bSaved = SaveLibrary(-1) == 0;
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
    }
    if (!bSaved)
        RestoreBackup();
    m_view.RecalcLayout();
    m_view.Invalidate();
    // Sent after a restore too: the items of the shared object have been replaced, and other
    // windows showing it must not go on with the old ones.
    NotifyLibraryChanged(pCurrent, this);
    return bSaved;
}

void CLibraryTabWnd::OnLibraryChanged(CSymbolLibrary* pLibrary)
{
    // Only the current library is on view; another tab's library is handed to the view when it is
    // selected.
    if (GetLibrary(m_nCurrent) == pLibrary && m_view.m_hWnd) {
        m_view.SetLibrary(pLibrary);
        Invalidate();
    }
}

void CLibraryTabWnd::Fire(int nCode, LPCSTR lpszPath)
{
    if (!m_pDoc || !m_pDoc->GetDiagram())
        return;
    CNotifyCommand notification(m_pDoc->GetDiagram(), nCode);
    // The path is only lent: the notification lives no longer than this call, and the caller's
    // string must last until it returns.
    notification.SetPayload(const_cast<char*>(lpszPath));
    m_pDoc->GetDiagram()->Fire(this, &notification);
}

void CLibraryTabWnd::OnDiagramEvent(IDiagramModel*, CDiagramCommand* pCommand)
{
    const CChangeRecord* pChange = pCommand ? pCommand->GetChange() : nullptr;
    // Opening at the document's request fires nothing back; the notice of an opened library comes
    // from OnOpenLibrary, the user's own command.
    if (pChange && pChange->GetNotice() == NOTIFY_OPEN_LIBRARY && pChange->GetName())
        OpenLibraryByName(pChange->GetName());
}

BOOL CLibraryTabWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The item view is asked first, so item commands work through this window; what it does not
    // handle goes to the tab commands.
    if (m_view.m_hWnd && m_view.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CLibraryTabWnd::OnNewLibrary()
{
    NewLibrary();
    m_nHover = -1;
}

void CLibraryTabWnd::OnCloseLibrary()
{
    // The hovered tab is the one the context menu was opened on; without one the current library
    // is closed.
    const int nIndex = m_nHover >= 0 ? m_nHover : m_nCurrent;
    CSymbolLibrary* pLibrary = GetLibrary(nIndex);
    if (pLibrary) {
        // The path is copied because CloseLibrary may release the last reference to the library.
        const CString strPath = pLibrary->GetPath();
        CloseLibrary(nIndex);
        Fire(NOTIFY_LIBRARY_CLOSED, strPath);
    }
    m_nHover = -1;
}

void CLibraryTabWnd::OnOpenLibrary()
{
    // A successful open has selected the library, so the current one is the one to report.
    if (OpenLibrary(nullptr))
        if (CSymbolLibrary* pLibrary = GetLibrary(m_nCurrent))
            Fire(NOTIFY_LIBRARY_OPENED, pLibrary->GetPath());
    m_nHover = -1;
}
