// CWinApp: the program's one application object. It knows the program's
// names and instance, keeps its settings in the profile (the registry under
// HKEY_CURRENT_USER\Software\<maker>\<application> once SetRegistryKey has
// named the maker, else an .ini file), its recent-file list, and carries out
// the command line and the shell's DDE commands.
#pragma once

#include <windows.h>
#include <commdlg.h>
#include "framework/CommandLineInfo.h"
#include "framework/String.h"
#include "framework/WinThread.h"

class CCmdUI;
class CDocManager;
class CDocTemplate;
class CDC;
class CDocument;
class CPrintDialog;
class CRecentFileList;

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    // The application name is lpszAppName, else the string AFX_IDS_APP_TITLE,
    // else the program's file title.
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    HINSTANCE m_hInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    LPCSTR m_pszAppName = nullptr;
    // The program's file name without folder and extension.
    LPCSTR m_pszExeName = nullptr;
    // The maker's key under HKEY_CURRENT_USER\Software; null for the .ini.
    LPCSTR m_pszRegistryKey = nullptr;
    // The application's key under the maker's, or the .ini file's name.
    LPCSTR m_pszProfileName = nullptr;
    CDocManager* m_pDocManager = nullptr;
    // The command being carried out for ProcessShellCommand or the shell's
    // printto, so that printing can read the printer named there.
    CCommandLineInfo* m_pCmdInfo = nullptr;
    // Pages of the print preview, kept in the profile when not 0.
    UINT m_nNumPreviewPages = 0;

    virtual BOOL InitApplication();
    BOOL InitInstance() override { return TRUE; }
    // Writes the recent-file list back (unless the program unregistered
    // itself) and answers the exit code.
    int ExitInstance() override;

    // The profile. Values are read from the registry with their type
    // checked and their size bounded; a value that is missing, of another
    // type or too big gives the default.
    void SetRegistryKey(LPCSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    // *ppData is new[]ed for the caller, who deletes it; FALSE (and null)
    // when there is no such value.
    BOOL GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    // A null entry removes the whole section, a null value the entry.
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);
    BOOL WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes);
    // The application's key and a section's key under it, created when
    // missing, for the caller to close; null without a registry key.
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCSTR lpszSection);

    // The recent-file list with nMaxMRU entries (none for 0) and the preview
    // page count, from the profile; and back.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    virtual void AddToRecentFileList(LPCSTR lpszPathName);

    // Context help: TRUE while the user picks what to get help on.
    BOOL m_bHelpMode = FALSE;
    // A request for help (a HELP_* command and its data); the program
    // decides where help is shown. The framework's own shows none.
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);

    // The command line.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // Does what the command line asks; FALSE when the program is to end
    // (the file would not open, it was printed, or the program registered or
    // unregistered itself).
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    // Server registration, run for /Register and /Unregister. Unregister
    // removes the application's registry key.
    virtual BOOL Register();
    virtual BOOL Unregister();

    // The shell's DDE commands: [open("path")], [print("path")] and
    // [printto("path","printer","driver","port")]. FALSE for anything else.
    virtual BOOL OnDDECommand(LPSTR lpszCommand);
    // Lets the main frame answer the shell's DDE conversations.
    void EnableShellOpen();
    // Registers the file type of every document template with the shell,
    // for this user only (HKEY_CURRENT_USER\Software\Classes): the type's
    // name and the open verb (with bCompat also print and
    // printto), each running the program with the file as one quoted
    // argument, and the DDE commands once EnableShellOpen ran. An extension
    // that names another file type is left to it. FALSE when a key could
    // not be written.
    BOOL RegisterShellFileTypes(BOOL bCompat = FALSE);
    ATOM m_atomApp = 0;
    ATOM m_atomSystemTopic = 0;

    // The document manager's work, for the menus and the shell.
    void AddDocTemplate(CDocTemplate* pTemplate);
    void OnFileNew();
    void OnFileOpen();
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);
    virtual int GetOpenDocumentCount();

    // The printer the program prints on is the system's default until the
    // user picks another in Print Setup or the Print dialog. The current printer's settings as copies that the caller frees
    // (pPrintDlg->hDevNames, hDevMode); FALSE when there is no printer.
    BOOL GetPrinterDeviceDefaults(PRINTDLGA* pPrintDlg);
    // Makes the printer of hDevNames (with hDevMode's settings) current;
    // the application owns both from now on and frees the old ones.
    void SelectPrinter(HGLOBAL hDevNames, HGLOBAL hDevMode, BOOL bFreeOld = TRUE);
    // A DC of the current printer attached to dc; FALSE when there is none.
    BOOL CreatePrinterDC(CDC& dc);
    // Runs a print dialog starting from the current printer; on OK the
    // chosen printer becomes current. IDOK or IDCANCEL.
    virtual INT_PTR DoPrintDialog(CPrintDialog* pPD);
    // The system's default printer becomes current when there is none yet,
    // or always with bForceDefaults.
    void UpdatePrinterSelection(BOOL bForceDefaults);
    // The Print Setup command (the program maps ID_FILE_PRINT_SETUP to it).
    void OnFilePrintSetup();

protected:
    CRecentFileList* m_pRecentFileList = nullptr;
    HGLOBAL m_hDevMode = nullptr;
    HGLOBAL m_hDevNames = nullptr;

    // The recent files in the File menu: the menu item of the first entry
    // becomes one item per file; choosing one opens it.
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    BOOL OnOpenRecentFile(UINT nID);
    // Closes the main window, which ends the program.
    void OnAppExit();
    DECLARE_MESSAGE_MAP()

private:
    // Opens the file and sends its first view's frame ID_FILE_PRINT_DIRECT,
    // with pCmdInfo telling where to print; when bClose, the document is
    // closed afterwards unless it was open before. FALSE when the file did
    // not open.
    BOOL PrintDocumentFile(LPCSTR lpszFileName, CCommandLineInfo* pCmdInfo, BOOL bClose);
    // The document manager of the program's own, when none was installed.
    void CreateDocManager();
    void DeleteDocManager();
    CString m_strAppName;
    CString m_strExeName;
    CString m_strRegistryKey;
    CString m_strProfileName;
    BOOL m_bUnregistered = FALSE;
};

// The one application object, null when there is none.
CWinApp* AfxGetApp();
LPCSTR AfxGetAppName();

// The framework's entry: runs the one application object with the
// arguments of WinMain and answers its exit code.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
