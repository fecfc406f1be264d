#include "app/DiagramApp.h"
#include "app/DiagramClassId.h"
#include "editing/ViewportPresentation.h"
#include "framework/OleServerDoc.h"
#include "dialogs/PictureFileDialog.h"
#include "editing/PictureEditorService.h"
#include "editing/PictureFileChooser.h"
#include "painteditor/PictureEditorService.h"
#include <algorithm>
#include <clocale>
#include <htmlhelp.h>
#include "app/AboutDlg.h"
#include "app/AppOptions.h"
#include "app/DiagramDocManager.h"
#include "dialogs/DiagramsFolder.h"
#include "app/ChildFrame.h"
#include "app/CrashReport.h"
#include "app/DiagramView.h"
#include "app/InPlaceFrame.h"
#include "document/DiagramDoc.h"
#include "document/DiagramDocSettings.h"
#include "app/FileVersionInfo.h"
#include "app/FirstInstance.h"
#include "app/HelpCommands.h"
#include "app/MainFrame.h"
#include "app/MainFrameCustomize.h"
#include "app/SplashWnd.h"
#include "app/WorkspaceProfile.h"
#include "model/ComponentMemory.h"
#include "dialogs/FormatSheetDialogs.h"
#include "dialogs/NewDiagramSheet.h"
#include "dialogs/OptionsSheet.h"
#include "dialogs/SmallDialogs.h"
#include "dialogs/TipOfTheDayDlg.h"
#include "editing/DiagramView.h"
#include "editing/OptionsSheetRunner.h"
#include "framework/MDIChildWnd.h"
#include "framework/MDIFrameWnd.h"
#include "framework/MessageBox.h"
#include "framework/AfxMessages.h"
#include "framework/MultiDocTemplate.h"
#include "toolbars/FlatCtrl.h"
#include "framework/RecentFileList.h"
#include "framework/RegKey.h"
#include "resources/resource.h"
#include "toolbarkit/KitColorPaletteWnd.h"
#include "toolbarkit/KitContextMenuManager.h"
#include "toolbarkit/KitMouseManager.h"
#include "toolbarkit/KitRegistry.h"

CMultiDocTemplate* g_pDiagramTemplate = nullptr;

namespace {
const char kRegistryMaker[] = "Brenmoor Systems";
} // namespace

BEGIN_MESSAGE_MAP(CDiagramApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, &CDiagramApp::OnFileNewCmd)
ON_COMMAND(ID_FILE_NEW_MENU, &CDiagramApp::OnFileNewCmd)
ON_COMMAND(ID_FILE_OPEN, &CDiagramApp::OnFileOpenCmd)
ON_COMMAND(ID_FILE_OPEN_MENU, &CDiagramApp::OnFileOpenCmd)
ON_COMMAND(ID_FILE_PRINT_SETUP, &CDiagramApp::OnFilePrintSetup)
ON_COMMAND(ID_APP_ABOUT, &CDiagramApp::OnAppAbout)
ON_COMMAND(ID_TOOLS_OPTIONS, &CDiagramApp::OnToolsOptions)
ON_COMMAND(ID_HELP_CONTENTS, &CDiagramApp::OnHelpContents)
ON_COMMAND(ID_HELP_SEARCH, &CDiagramApp::OnHelpSearch)
ON_COMMAND(ID_HELP_INDEX, &CDiagramApp::OnHelpIndex)
ON_COMMAND(ID_HELP_SUPPORT, &CDiagramApp::OnHelpSupport)
ON_COMMAND(ID_HELP_TIP_OF_THE_DAY, &CDiagramApp::OnHelpTipOfTheDay)
ON_COMMAND(ID_FILE_FROM_TEMPLATE, &CDiagramApp::OnFileFromTemplate)
END_MESSAGE_MAP()


CDiagramApp::CDiagramApp() : m_bWin4(FALSE), m_nUIFontId(DEFAULT_GUI_FONT), m_cxChar(0), m_cyChar(0)
{
    setlocale(LC_ALL, "");
    const DWORD dwVersion = ::GetVersion();
    m_bWin4 = LOBYTE(LOWORD(dwVersion)) >= 4;
    CreatePrinterDC(m_dcPrinter);
    m_nUIFontId = m_bWin4 ? DEFAULT_GUI_FONT : ANSI_VAR_FONT;
    if (m_dcScreen.m_hDC) {
        HGDIOBJ hOld = ::SelectObject(m_dcScreen.m_hDC, ::GetStockObject(m_nUIFontId));
        TEXTMETRICA tm = {};
        ::GetTextMetricsA(m_dcScreen.m_hDC, &tm);
        ::SelectObject(m_dcScreen.m_hDC, hOld);
        m_cxChar = tm.tmAveCharWidth;
        m_cyChar = tm.tmHeight;
    }
    ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
}

CDiagramApp::~CDiagramApp()
{
    if (m_pOptionsStore && GetOptionsStore() == m_pOptionsStore.get())
        SetOptionsStore(nullptr);
    if (&GetDocumentServices() == &m_services)
        InstallDocumentServices(nullptr);
    if (m_pOptions) {
        SetViewportOptions(nullptr);
        SetDiagramsFolderSource(nullptr);
    }
    delete m_pOptions;
    m_pOptions = nullptr;
}

HKEY CDiagramApp::OpenAppKeyForReading() const
{
    if (!m_pszRegistryKey || !m_pszProfileName)
        return nullptr;
    CString strKey;
    strKey.Format("Software\\%s\\%s", m_pszRegistryKey, m_pszProfileName);
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, strKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return nullptr;
    return hKey;
}

void CDiagramApp::LoadSettings()
{
    CRegKey key(OpenAppKeyForReading());
    if (m_pOptions && key)
        m_pOptions->LoadSettings(key.Get());
    if (m_pOptions)
        m_pOptions->UpdateLibraryEnvironment();
}

BOOL CDiagramApp::SaveSettings()
{
    CRegKey key(GetAppRegistryKey());
    return m_pOptions && key && m_pOptions->SaveSettings(key.Get());
}

BOOL CDiagramApp::SaveProfileName()
{
    CRegKey key(GetAppRegistryKey());
    return key && WriteWorkspaceProfile(key.Get(), m_strProfile);
}

void CDiagramApp::InitHelpPath()
{
    char szPath[MAX_PATH];
    const DWORD n = ::GetModuleFileNameA(m_hInstance, szPath, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return;
    char szDrive[_MAX_DRIVE], szDir[_MAX_DIR], szName[_MAX_FNAME];
    _splitpath(szPath, szDrive, szDir, szName, nullptr);
    m_strHelpPath.Format("%s%s%s.chm", szDrive, szDir, szName);
}

namespace {
// The argument after a switch (/name or -name, letter case ignored) of the
// command line: null when the switch is not there, "" when it ends the line.
LPCSTR FindSwitch(LPCSTR lpszName)
{
    for (int i = 1; i < __argc; ++i) {
        LPCSTR lpszArg = __argv[i];
        if ((lpszArg[0] == '/' || lpszArg[0] == '-') && lstrcmpiA(lpszArg + 1, lpszName) == 0)
            return i + 1 < __argc ? __argv[i + 1] : "";
    }
    return nullptr;
}

// An access violation inside the program, for the tests of the crash
// report: the address is read at run time, so no compiler sees it coming.
// It lies in the first page, which is never mapped, but is not null: a build
// with the undefined-behaviour checks would trap on a null write before the
// access violation that the report is about.
volatile ULONG_PTR g_nFaultAddress = 16;
void InduceFault() { *reinterpret_cast<volatile int*>(g_nFaultAddress) = 1; }
} // namespace

BOOL CDiagramApp::InitInstance()
{
    // A program that faulted started this one to offer its report.
    if (LPCSTR lpszReport = FindSwitch(kCrashReportSwitch)) {
        CCrashReportDlg dlg(lpszReport);
        dlg.DoModal();
        return FALSE;
    }
    if (FAILED(::OleInitialize(nullptr))) {
        AfxMessageBox(IDS_OLE_INIT_FAILED, MB_OK);
        return FALSE;
    }
    m_bOleStarted = TRUE;
    InstallDocumentServices(&m_services);
    m_services.pViewShell = &m_viewShell;

    SetRegistryKey(kRegistryMaker);
    m_pOptions = new CAppOptions;
    LoadSettings();
    // Viewports and new documents read the options from here on.
    SetViewportOptions(m_pOptions);
    InstallFormatDialogs();
    // The Options sheet reads and writes the options through this store.
    m_pOptionsStore = std::make_unique<CAppOptionsStore>(this);
    SetOptionsStore(m_pOptionsStore.get());
    InstallOptionsSheet();
    InstallEditingDialogs();
    // The editing controller runs the picture editor through its interface.
    SetPictureEditor(GetPaintPictureEditor());
    SetPictureFileChooser(GetPictureFileDialogChooser());
    // A diagram embedded in a container is measured and drawn by its view.
    SetDiagramPresentation(GetViewportPresentation());
    CDiagramDocSettings::SetUserName(m_pOptions->m_strGenUserName);
    ParseCommandLine(m_cmdInfo);
    {
        // Every document names this program and its version in its summary.
        CFileVersionInfo version;
        version.ReadFileVersion(nullptr);
        CString strVersionText;
        strVersionText.Format("%s %s", static_cast<LPCSTR>(version.GetString(CFileVersionInfo::ProductName)),
                              static_cast<LPCSTR>(GetProgramVersionText()));
        CDiagramDocSettings::SetVersionText(strVersionText);
    }

    // A file that an instance running already can take goes there: the
    // same diagram is never open twice in two windows of the program.
    if (m_cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen) {
        if (HWND hWndFirst = FindFirstInstance()) {
            if (HandFileToFirstInstance(hWndFirst, m_cmdInfo.m_strFileName))
                return FALSE;
        }
    }

    if (DecideSplash(m_nCmdShow, m_cmdInfo))
        ShowSplash();

    m_pOptions->SetLookXP(m_pOptions->m_bLookXP, TRUE);
    LoadStdProfileSettings(static_cast<UINT>(m_pOptions->m_nMaxMRU < 0 ? 0 : m_pOptions->m_nMaxMRU));
    m_strRegistryBase = GetWorkspaceKeyName();
    {
        CRegKey key(OpenAppKeyForReading());
        m_strProfile = ReadWorkspaceProfile(key.Get());
    }
    SetRegistryBase(GetWorkspaceRegistryBase(m_strProfile));
    InitHelpPath();
    InitMouseManager();
    InitContextMenuManager();
    InitKeyboardManager();
    EnableUserTools(ID_TOOLS_USER_PLACEHOLDER, ID_TOOLS_USER_FIRST, ID_TOOLS_USER_LAST);
    InstallCustomizeHooks(m_pOptions);

    // File > Open and Save As ask through the program's own dialog, whose
    // diagrams place is the folder of the options.
    // The framework made its own manager at start-up; no template is in it yet.
    if (dynamic_cast<CDiagramDocManager*>(m_pDocManager) == nullptr) {
        delete m_pDocManager;
        m_pDocManager = new CDiagramDocManager;
    }
    SetDiagramsFolderSource([this] { return m_pOptions ? m_pOptions->GetDiagramsFolder() : CString(); });

    g_pDiagramTemplate = new CMultiDocTemplate(IDR_DIAGRAM, RUNTIME_CLASS(CDiagramDoc), RUNTIME_CLASS(CChildFrame),
                                               RUNTIME_CLASS(CDiagramView));
    g_pDiagramTemplate->SetContainerInfo(IDR_DIAGRAM_CNTR_IP);
    g_pDiagramTemplate->SetServerInfo(IDR_DIAGRAM_SRVR_EMB, IDR_DIAGRAM_SRVR_IP, RUNTIME_CLASS(CInPlaceFrame));
    AddDocTemplate(g_pDiagramTemplate);
    // Every start offers the diagram's class factory: a container that
    // inserts a diagram uses the program running already, one instance for
    // every embedding.
    m_server.ConnectTemplate(CLSID_LorvaneDiagram, g_pDiagramTemplate);
    const BOOL bServing = m_server.Register();

    auto* pMainFrame = new CMainFrame;
    // Loading the frame builds its bars and brings back the kit's saved
    // state, the window placement among it.
    if (!pMainFrame->LoadFrame(IDR_LORVANE_MAIN, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        delete pMainFrame;
        return FALSE;
    }
    m_pMainWnd = pMainFrame;
    pMainFrame->DragAcceptFiles();
    EnableShellOpen();
    RegisterShellFileTypes(TRUE);

    if (m_cmdInfo.m_bRunEmbedded || m_cmdInfo.m_bRunAutomated) {
        // Started by the system for a container: the program goes when the
        // last container lets go, and its window stays hidden until a verb
        // opens a diagram.
        AfxOleSetUserCtrl(FALSE);
        // Without its class factory no container could reach it, and
        // nothing would ever end it.
        if (!bServing)
            return FALSE;
        DestroySplash();
        return TRUE;
    }
    // Containers find the diagram's class with the file types.
    m_server.UpdateRegistry();

    // Whatever the show command asked (minimised too), the main window
    // comes up maximised.
    const int nShow = SW_SHOWMAXIMIZED;
    if (m_cmdInfo.m_nShellCommand != CCommandLineInfo::FileNew) {
        if (m_cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen)
            MarkStartup(pMainFrame->m_hWnd, LORVANE_OPEN_BEGIN_PROP);
        if (!ProcessShellCommand(m_cmdInfo))
            return FALSE;
        if (m_bShowMainWindow) {
            pMainFrame->ShowWindow(nShow);
            pMainFrame->UpdateWindow();
        }
    } else {
        if (m_bShowMainWindow) {
            pMainFrame->ShowWindow(nShow);
            pMainFrame->UpdateWindow();
        }
        // Bars and menus are brought up to date before the chooser shows.
        OnIdle(0);
        RunNewDiagramChooser(1);
    }
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    // A start for the shell's DDE: the splash would stand in front of what
    // the shell asked for.
    if (m_cmdInfo.m_nShellCommand == CCommandLineInfo::FileDDE)
        DestroySplash();
    // The tip opens once the message loop runs.
    if (m_cmdInfo.m_nShellCommand != CCommandLineInfo::FileDDE && CTipOfTheDayDlg::IsShownAtStartup())
        pMainFrame->PostMessage(WM_COMMAND, ID_HELP_TIP_OF_THE_DAY, 0);
    return TRUE;
}

BOOL CDiagramApp::DecideSplash(int& nCmdShow, const CCommandLineInfo& cmdInfo)
{
    if (cmdInfo.m_bRunEmbedded) {
        nCmdShow = SW_SHOWNORMAL;
        return cmdInfo.m_bShowSplash;
    }
    switch (nCmdShow) {
    case SW_HIDE:
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        return FALSE;
    default:
        break;
    }
    if (nCmdShow >= SW_SHOWNORMAL && nCmdShow <= SW_SHOWDEFAULT) {
        nCmdShow = SW_SHOWMAXIMIZED;
        return TRUE;
    }
    return cmdInfo.m_bShowSplash;
}

void CDiagramApp::ShowSplash()
{
    auto* pSplash = new CSplashWnd(IDB_SPLASH, 4000, FALSE, FALSE);
    if (pSplash->Create(nullptr, WS_POPUP | WS_VISIBLE, 0))
        m_hWndSplash = pSplash->m_hWnd;
    else
        delete pSplash; // a failed creation leaves the object to its creator
}

HWND CDiagramApp::GetSplashWindow() const
{
    // The handle may outlive the window (it closed itself) and even be
    // given to another window later: it counts only while it is a window
    // titled as the splash.
    if (!m_hWndSplash || !::IsWindow(m_hWndSplash))
        return nullptr;
    char szTitle[32] = "";
    ::GetWindowTextA(m_hWndSplash, szTitle, sizeof(szTitle));
    return lstrcmpA(szTitle, CSplashWnd::szDefaultTitle) == 0 ? m_hWndSplash : nullptr;
}

void CDiagramApp::DestroySplash()
{
    if (HWND hWnd = GetSplashWindow())
        ::DestroyWindow(hWnd);
    m_hWndSplash = nullptr;
}

void CDiagramApp::OnHelpTipOfTheDay()
{
    CTipOfTheDayDlg dlg;
    dlg.DoModal();
}

// Runs the chooser of diagram kinds; the chosen path opens, an empty one
// (Blank, or nothing chosen) makes a new blank diagram.
INT_PTR CDiagramApp::RunNewDiagramChooser(int nStartPage)
{
    CString strTitle;
    strTitle.LoadString(IDS_CHOOSER_TITLE);
    CNewDiagramSheet sheet(strTitle, -1, m_pMainWnd, nStartPage);
    if (m_pOptions)
        sheet.m_strTemplatesFolder = m_pOptions->GetTemplatesFolder();
    if (m_pRecentFileList) {
        for (int i = 0; i < m_pRecentFileList->GetSize(); ++i)
            sheet.m_recentFiles.push_back((*m_pRecentFileList)[i]);
    }
    const INT_PTR nResult = sheet.DoModal();
    if (nResult == IDOK && g_pDiagramTemplate) {
        // The main window does not clip its children: its background,
        // erased now, covers the bars, so they are repainted with it.
        if (m_pMainWnd)
            m_pMainWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        if (sheet.m_strChosenPath.IsEmpty())
            g_pDiagramTemplate->OpenDocumentFile(nullptr, TRUE);
        else
            g_pDiagramTemplate->OpenDocumentFile(sheet.m_strChosenPath, TRUE);
    }
    return nResult;
}

void CDiagramApp::OnFileFromTemplate() { RunNewDiagramChooser(3); }

void CDiagramApp::OnAppAbout()
{
    // The tests' fault comes when the user asks for it, so that it can meet
    // diagrams that the user changed.
    if (FindSwitch(kInduceFaultSwitch))
        InduceFault();
    CAboutDlg dlg;
    dlg.DoModal();
}

// The help file is not part of this program: the viewer tells when it is
// missing.
void CDiagramApp::OnHelpContents() { CallHtmlHelp(AfxGetSafeHwnd(m_pMainWnd), m_strHelpPath, HH_DISPLAY_TOC, 0); }

// The full-text query record has the viewer's 32-bit layout.
static_assert(sizeof(void*) != 4 || sizeof(HH_FTS_QUERY) == 32, "HH_FTS_QUERY is 32 bytes");

void CDiagramApp::OnHelpSearch()
{
    HH_FTS_QUERY query = {};
    query.cbStruct = sizeof(query);
    query.fUniCodeStrings = FALSE;
    query.pszSearchQuery = "";
    query.iProximity = HH_FTS_DEFAULT_PROXIMITY;
    query.fStemmedSearch = FALSE;
    query.fTitleOnly = FALSE;
    query.fExecute = FALSE;
    query.pszWindow = nullptr;
    CallHtmlHelp(AfxGetSafeHwnd(m_pMainWnd), m_strHelpPath, HH_DISPLAY_SEARCH, reinterpret_cast<DWORD_PTR>(&query));
}

void CDiagramApp::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    m_bHelpMode = FALSE;
    HWND hWndMain = AfxGetSafeHwnd(m_pMainWnd);
    if (hWndMain != nullptr)
        ::PostMessageA(hWndMain, WM_KICKIDLE, 0, 0);
    // The help file is an HTML Help file: the request becomes the viewer's.
    switch (nCmd) {
    case HELP_CONTEXT:
        CallHtmlHelp(hWndMain, m_strHelpPath, HH_HELP_CONTEXT, dwData);
        break;
    case HELP_QUIT:
        CallHtmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0);
        break;
    case HELP_PARTIALKEY:
    case HELP_KEY:
        CallHtmlHelp(hWndMain, m_strHelpPath, HH_DISPLAY_INDEX, dwData);
        break;
    default: // contents, finder and the rest
        CallHtmlHelp(hWndMain, m_strHelpPath, HH_DISPLAY_TOC, 0);
        break;
    }
}

void CDiagramApp::SetRecentFileListSize(int nSize)
{
    nSize = std::clamp(nSize, 0, AFX_MRU_MAX_COUNT);
    if (m_pRecentFileList == nullptr) {
        if (nSize > 0)
            LoadStdProfileSettings(static_cast<UINT>(nSize));
        return;
    }
    m_pRecentFileList->m_nSize = nSize;
    m_pRecentFileList->m_arrNames.resize(static_cast<size_t>(nSize));
    if (m_pRecentFileList->m_nStart >= static_cast<UINT>(nSize))
        m_pRecentFileList->m_nStart = nSize > 0 ? static_cast<UINT>(nSize - 1) : 0;
}

void CDiagramApp::OnHelpIndex() { CallHtmlHelp(AfxGetSafeHwnd(m_pMainWnd), m_strHelpPath, HH_DISPLAY_INDEX, 0); }

void CDiagramApp::OnHelpSupport() { CKitLinkButton::OpenURL(AfxGetSafeHwnd(m_pMainWnd), kProductWebPage); }

void CDiagramApp::PreLoadState()
{
    // The names the customisation pages show; a menu this build does not
    // carry is left out by the manager.
    static const struct {
        UINT nName;
        UINT nMenu;
    } kMenus[] = {
        {IDS_CONTEXT_DIAGRAM, IDR_DIAGRAM_CONTEXT},
        {IDS_CONTEXT_DIAGRAM_OBJECT, IDR_DIAGRAM_OBJECT_CONTEXT},
        {IDS_CONTEXT_LIBRARY, 1023},
        {IDS_CONTEXT_LIBRARY_OBJECT, 1024},
        {IDS_CONTEXT_HYPERLINK, 1033},
    };
    if (CKitMouseManager* pMouse = GetMouseManager()) {
        CString strView;
        strView.LoadString(IDS_CUST_DIAGRAM_VIEW);
        if (pMouse->GetViewIdByName(strView) < 0)
            pMouse->AddView(IDR_DIAGRAM, strView, IDR_DIAGRAM);
    }
    CKitContextMenuManager* pManager = GetContextMenuManager();
    if (pManager == nullptr)
        return;
    for (const auto& menu : kMenus) {
        CString strName;
        if (strName.LoadString(menu.nName) && pManager->GetMenuByName(strName) == 0)
            pManager->AddMenu(strName, menu.nMenu);
    }
}

void CDiagramApp::SetCurrentWorkspaceName(LPCSTR lpszName)
{
    m_strProfile = lpszName != nullptr ? lpszName : "";
    // The kit saves its state where the workspace in use lives.
    SetRegistryBase(GetWorkspaceRegistryBase(m_strProfile));
}

BOOL CDiagramApp::LoadWorkspaceProfile(LPCSTR lpszSection)
{
    auto* pFrame = dynamic_cast<CMainFrame*>(static_cast<CWnd*>(m_pMainWnd));
    if (pFrame == nullptr || lpszSection == nullptr)
        return FALSE;
    // A section that holds nothing (a workspace removed meanwhile, a name
    // that was never saved) leaves the screen as it is: taking the bars down
    // first would leave the user without them.
    CKitRegistry section;
    if (!section.Open(GetRegistryPath(lpszSection), FALSE))
        return FALSE;
    section.Close();
    // The user's toolbars and the palettes torn off go; the section's come
    // back with the rest of its state (values of another shape are passed
    // over by the kit's readers).
    CKitColorPaletteWnd::DestroyAll();
    pFrame->RemoveAllUserToolBars();
    pFrame->RecalcLayout();
    pFrame->EnableUserToolBars(ID_VIEW_USER_TOOLBAR_FIRST, ID_VIEW_USER_TOOLBAR_LAST);
    const BOOL bLoaded = LoadState(pFrame, lpszSection);
    pFrame->RecalcLayout();
    return bLoaded;
}

BOOL CDiagramApp::IsIdleMessage(MSG* pMsg)
{
    if (pMsg->message == WM_TIMER) {
        if (pMsg->wParam == CFlatState::kHoverTimerId &&
            dynamic_cast<CFlatState*>(CWnd::FromHandlePermanent(pMsg->hwnd)) != nullptr)
            return FALSE;
        // A tooltip's timers only show, move and hide its tip; while the
        // mouse rests on a tool one of them ticks ten times a second.
        if (IsWindowOfClass(pMsg->hwnd, TOOLTIPS_CLASSA))
            return FALSE;
    }
    return CWinApp::IsIdleMessage(pMsg);
}

BOOL CDiagramApp::OnIdle(LONG lCount)
{
    const BOOL bMore = CWinApp::OnIdle(lCount);
    if (lCount == 0)
        TrimComponentMemory();
    return bMore;
}

int CDiagramApp::ExitInstance()
{
    DestroySplash();
    m_server.Revoke();
    CleanUp();
    const int nResult = CWinApp::ExitInstance();
    g_pDiagramTemplate = nullptr;
    if (&GetDocumentServices() == &m_services)
        InstallDocumentServices(nullptr);
    if (m_bOleStarted) {
        ::OleUninitialize();
        m_bOleStarted = FALSE;
    }
    return nResult;
}

void CDiagramApp::OnToolsOptions()
{
    // The sheet edits the active diagram's view too, when there is one.
    CDiagramViewBase* pView = nullptr;
    if (CMDIFrameWnd* pFrame = dynamic_cast<CMDIFrameWnd*>(static_cast<CWnd*>(m_pMainWnd))) {
        if (CMDIChildWnd* pChild = pFrame->MDIGetActive())
            pView = dynamic_cast<CDiagramViewBase*>(pChild->GetActiveView());
    }
    RunOptionsSheet(pView, nullptr, OPTIONS_PAGE_FIRST);
}
