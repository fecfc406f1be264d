// CDiagramApp: Lorvane's application object and the toolbar kit's workspace.
// It starts the program (OLE, the registry key, the options, the workspace
// profile, the document template of diagrams, the main frame, the command
// line), hands a file to an instance that is running already, and keeps the
// screen's device context and the user-interface font's metrics for the
// whole run. When the main frame closes, the kit saves its state with the
// profile's name first and the settings last.
#pragma once

#include "framework/OleTemplateServer.h"
#include <memory>

#include "app/AppOptionsStore.h"
#include "app/KitViewShell.h"
#include "dialogs/DialogServices.h"
#include "framework/CommandLineInfo.h"
#include "framework/DC.h"
#include "framework/WindowDC.h"
#include "framework/WinApp.h"
#include "toolbarkit/KitWorkspace.h"
#include "toolbars/ToolBarPrinter.h"

class CAppOptions;
class CMultiDocTemplate;

class CDiagramApp : public CWinApp, public CKitWorkspace, public IToolBarPrinter {
public:
    HDC GetToolBarPrinterDC() override { return m_dcPrinter.m_hDC; }
    CDiagramApp();
    ~CDiagramApp() override;
    CDiagramApp(const CDiagramApp&) = delete;
    CDiagramApp& operator=(const CDiagramApp&) = delete;

    BOOL InitInstance() override;
    int ExitInstance() override;
    // The flat controls' hover ticks (ten a second per control, for the
    // control's whole life) and the tooltips' timers change no command's
    // state: they do not start the idle update of every bar again, which
    // with a big diagram kept the program busy while the user did nothing.
    BOOL IsIdleMessage(MSG* pMsg) override;
    // Besides the bars' update, the component heap gives back what a closed
    // or emptied drawing left beyond what it keeps.
    BOOL OnIdle(LONG lCount) override;

    // The section "Settings" of the options, read once at start-up and
    // written when the main frame closes.
    void LoadSettings();
    BOOL SaveSettings();
    const CRecentFileList* GetRecentFileList() const { return m_pRecentFileList; }
    // Writes the profile's name into the workspace key (only when the key
    // exists: it is not made for the name).
    BOOL SaveProfileName();
    // The help file beside the program: its folder and name with ".chm".
    void InitHelpPath();

    // The application's registry key, opened for reading, or null when it
    // does not exist yet; the caller closes it.
    HKEY OpenAppKeyForReading() const;

    // Gives the recent-file list room for nSize entries, keeping the first
    // ones that fit.
    void SetRecentFileListSize(int nSize);
    // A request for help goes to the help viewer on the main window, with
    // context help ended and the bars updated.
    void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override;

    BOOL m_bWin4;
    // The screen's DC for the whole run, given back when the application goes.
    CClientDC m_dcScreen{nullptr};
    // A DC of the default printer, from the start on; empty without one.
    CDC m_dcPrinter;
    int m_nUIFontId;
    int m_cxChar;
    int m_cyChar;
    CAppOptions* m_pOptions = nullptr;
    CString m_strRegistryBase;
    CString m_strProfile;
    CString m_strHelpPath;
    CCommandLineInfo m_cmdInfo;
    // The diagram template's class factory for containers.
    COleTemplateServer m_server;

    // Start-up shows the main window; tests that drive the frame off screen
    // may keep it hidden.
    BOOL m_bShowMainWindow = TRUE;

    // The splash window shown at start-up, while it exists: the window
    // deletes its own object when it closes, so only its handle is kept.
    HWND GetSplashWindow() const;
    void DestroySplash();
    // Whether start-up shows the splash for the show command it was given
    // and the command line; nCmdShow may become SW_SHOWMAXIMIZED or
    // SW_SHOWNORMAL.
    static BOOL DecideSplash(int& nCmdShow, const CCommandLineInfo& cmdInfo);

    // The workspaces: the key that holds them ("Workspace2.16"), the one in
    // use (the kit keeps its state under that one's key), and the switch to
    // another: its user toolbars, bars, keys, mouse and tools come in place
    // of those on screen. Nothing changes when the section holds no state.
    CString GetWorkspaceBaseName() const override { return m_strRegistryBase; }
    CString GetCurrentWorkspaceName() const override { return m_strProfile; }
    void SetCurrentWorkspaceName(LPCSTR lpszName) override;
    BOOL LoadWorkspaceProfile(LPCSTR lpszSection) override;

protected:
    // Registers the context menus with the kit's manager.
    void PreLoadState() override;
    void PreSaveState() override { SaveProfileName(); }
    void SaveCustomState() override { SaveSettings(); }
    void OnFileNewCmd() { OnFileNew(); }
    void OnFileOpenCmd() { OnFileOpen(); }
    void OnAppAbout();
    void OnToolsOptions();
    void OnHelpTipOfTheDay();
    void OnFileFromTemplate();
    // The chooser of diagram kinds at the start code (1 Blank, 3 Templates);
    // on OK the chosen diagram or template opens, an empty choice makes a
    // new blank diagram. Answers the chooser's result.
    INT_PTR RunNewDiagramChooser(int nStartCode);
    void OnHelpContents();
    void OnHelpSearch();
    void OnHelpIndex();
    void OnHelpSupport();
    DECLARE_MESSAGE_MAP()

private:
    void ShowSplash();

    BOOL m_bOleStarted = FALSE;
    // The services context handed to documents, views and controllers,
    // installed from the start of InitInstance to the end of ExitInstance.
    CDialogServices m_services;
    CKitViewShell m_viewShell;
    std::unique_ptr<CAppOptionsStore> m_pOptionsStore;
    HWND m_hWndSplash = nullptr;
};

// The one document template of diagrams, from start-up on.
extern CMultiDocTemplate* g_pDiagramTemplate;

