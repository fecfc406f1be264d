/*
 * Fills the options record with defaults and passes some of its settings on to the toolbar kit and
 * the library environment. The constructor derives the folders from the user's documents folder
 * and from GetProgramFolder. The first record built also becomes the target of g_pOptions and
 * g_pEngineOptions. The other methods keep the list of library folders and push the look or the
 * library settings out when called; setting a field directly pushes nothing.
 */
#include "app/AppOptions.h"

#include "dialogs/NewDiagramSheet.h"
#include <shlobj.h>
#include "framework/LogonName.h"
#include "libraries/LibraryEnvironment.h"
#include "framework/OwnedHandle.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "toolbarkit/KitVisualManager.h"
#include "resources/resource.h"

IMPLEMENT_SERIAL(CAppOptions, CObject, VERSIONABLE_SCHEMA | 1)

CAppOptions* g_pOptions = nullptr;

// These values stand until LoadSettings finds a stored one. Colours are COLORREFs with blue in the
// high byte: 0xFF0000 for ruler tracking is pure blue, 0x0000FF for page breaks pure red.
CAppOptions::CAppOptions()
    : m_bNT(IsNTPlatform()), m_bLookXP(TRUE), m_bOneLabelPerSymbol(TRUE), m_bFixedGrid(FALSE), m_bGridAngleSnap(TRUE),
      m_bGridSnapToGrid(TRUE), m_bGridVisible(TRUE), m_gridSpacingX(0, 0.0625f), m_gridSpacingY(0, 0.0625f),
      m_crGridColor(0xC0C0C0), m_bRulerHVisible(TRUE), m_bRulerVVisible(TRUE), m_wRulerUnits(0),
      m_crRulerFillColor(::GetSysColor(COLOR_WINDOW)), m_crRulerFontColor(::GetSysColor(COLOR_WINDOWTEXT)),
      m_nRulerFontSize(8), m_strRulerFontFaceName("Arial"), m_crRulerTrackingColor(0xFF0000), m_bGenCreateBackup(TRUE),
      m_nGenNudge(1), m_nMaxMRU(8), m_nGenSelMode(0), m_crPageBkgnd(0xFFFFFF), m_crWndBkgnd(0x808080),
      m_crLibBkgnd(0xF0CAA6), m_crLibText(0x000000), m_crSelHandles(0x00FF00), m_crSlvHandles(0xFFFF00),
      m_crCtrlHandles(0x00FFFF), m_crPageBreaks(0x0000FF), m_nLibLabelLines(3), m_nLibIconBorder(0), m_nLibViewMode(0)
{
    CLogonName::Get(m_strGenUserName);

    char szDocuments[MAX_PATH] = "";
    ::SHGetSpecialFolderPathA(nullptr, szDocuments, CSIDL_PERSONAL, FALSE);
    CString strMyDiagrams;
    strMyDiagrams.LoadString(IDS_MY_DIAGRAMS);
    m_strFPathsDiagrams.Format("%s\\%s", szDocuments, static_cast<LPCSTR>(strMyDiagrams));

    const CString strProgram = GetProgramFolder();
    // The root keeps its backslash, so no second one is added after it.
    const char* pszSep = strProgram.GetLength() && strProgram[strProgram.GetLength() - 1] == '\\' ? "" : "\\";
    m_strFPathsTemplates.Format("%s%sTemplates", static_cast<LPCSTR>(strProgram), pszSep);
    CString strLib;
    strLib.Format("%s%sLib", static_cast<LPCSTR>(strProgram), pszSep);
    m_libraryFolders.push_back(strLib);

    if (!g_pOptions) {
        g_pOptions = this;
        g_pEngineOptions = this;
    }
}

CAppOptions::~CAppOptions()
{
    // Only the record that published itself withdraws the pointers, so destroying a second one
    // leaves the first in place.
    RemoveAllLibraryFolders();
    if (g_pOptions == this) {
        g_pOptions = nullptr;
        g_pEngineOptions = nullptr;
    }
}

CString CAppOptions::GetProgramFolder()
{
    char szPath[MAX_PATH] = "";
    const DWORD n = ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    // A result equal to the buffer size means that the path was cut off; an empty string is
    // returned rather than a wrong folder.
    if (n == 0 || n >= MAX_PATH)
        return CString();
    char szDrive[_MAX_DRIVE], szDir[_MAX_DIR];
    _splitpath(szPath, szDrive, szDir, nullptr, nullptr);
    CString strFolder(szDrive);
    strFolder += szDir;
    // The root keeps its backslash because "C:" alone means the current folder of that drive, not
    // its root.
    if (strFolder.GetLength() > 1 && strFolder[strFolder.GetLength() - 1] == '\\' &&
        !(strFolder.GetLength() == 3 && strFolder[1] == ':'))
        strFolder = strFolder.Left(strFolder.GetLength() - 1);
    return strFolder;
}

void CAppOptions::SetLookXP(BOOL bLook, BOOL bForce)
{
    // Folds any nonzero value to TRUE, so that 2 compares equal to a stored 1 below.
    bLook = bLook ? TRUE : FALSE;
    // LoadSettings sets m_bLookXP without telling the kit, so applying a loaded look needs bForce.
    if (bLook == m_bLookXP && !bForce)
        return;
    CKitVisualManager::SetLookXP(bLook);
    CKitVisualManager::RedrawAllBars();
    m_bLookXP = bLook;
    CWinApp* pApp = AfxGetApp();
    CWnd* pMainWnd = pApp ? static_cast<CWnd*>(pApp->m_pMainWnd) : nullptr;
    if (pMainWnd && pMainWnd->m_hWnd)
        pMainWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
}

void CAppOptions::RemoveAllLibraryFolders() { m_libraryFolders.clear(); }

void CAppOptions::AddLibraryFolder(LPCSTR lpszFolder)
{
    if (!lpszFolder)
        return;
    for (const CString& strFolder : m_libraryFolders) {
        if (strFolder.CompareNoCase(lpszFolder) == 0)
            return;
    }
    m_libraryFolders.push_back(CString(lpszFolder));
}

CString CAppOptions::GetLibraryFolder(int nIndex) const
{
    // An index out of range gives an empty string, which is also what GetDefaultLibraryFolder
    // returns for an empty list.
    if (nIndex < 0 || nIndex >= GetLibraryFolderCount())
        return CString();
    return m_libraryFolders[nIndex];
}

BOOL CAppOptions::FolderHasTemplates(LPCSTR lpszFolder) { return FolderHasTemplateFiles(lpszFolder); }

void CAppOptions::UpdateLibraryEnvironment() const
{
    CLibraryEnvironment environment;
    for (int i = 0; i < GetLibraryFolderCount(); ++i)
        environment.folders.push_back(GetLibraryFolder(i));
    // The fallback goes only into the environment; m_libraryFolders itself stays empty.
    if (environment.folders.empty()) {
        const CString strProgram = GetProgramFolder();
        const char* pszSep = (!strProgram.IsEmpty() && strProgram[strProgram.GetLength() - 1] == '\\') ? "" : "\\";
        CString strFolder;
        strFolder.Format("%s%sLib", static_cast<LPCSTR>(strProgram), pszSep);
        environment.folders.push_back(strFolder);
    }
    environment.crBackground = m_crLibBkgnd;
    environment.crText = m_crLibText;
    environment.nViewMode = m_nLibViewMode;
    environment.nIconBorder = m_nLibIconBorder;
    environment.nLabelLines = m_nLibLabelLines;
    SetLibraryEnvironment(environment);
}
