/*
 * Takes the application object from entry point to exit: AfxWinMain fills in the start-up values,
 * then calls InitApplication, InitInstance and Run in that order. Profile reads and writes go to
 * the registry once SetRegistryKey has named a maker's key, and to an .ini file until then, so
 * that call belongs before LoadStdProfileSettings. Command-line and DDE requests end in the same
 * OpenDocumentFile and PrintDocumentFile, the latter lending its print settings to the view
 * through m_pCmdInfo. The recent file list and the preview page count are loaded from the profile
 * and saved again in ExitInstance.
 */
#include "framework/WinApp.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include "framework/CmdUI.h"
#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/RecentFileList.h"
#include "framework/RegKey.h"
#include "framework/Resource.h"
#include "framework/ShellDde.h"
#include "framework/View.h"
#include "framework/Wnd.h"
#include "framework/FrameworkIds.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, &CWinApp::OnUpdateRecentFileMenu)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &CWinApp::OnOpenRecentFile)
ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
END_MESSAGE_MAP()

namespace {

// Set by the first application object constructed and cleared by that object's destructor; a
// second one does not replace it while the first lives.
CWinApp* g_pApp = nullptr;

// The largest profile values taken from the registry or the .ini file: a
// value is outside bytes, and anything bigger than these is not ours.
constexpr DWORD kMaxProfileString = 32 * 1024;
constexpr DWORD kMaxProfileBinary = 1024 * 1024;

const char kRecentFileSection[] = "Recent File List";
const char kRecentFileEntry[] = "File%d";
const char kSettingsSection[] = "Settings";
const char kPreviewPagesEntry[] = "PreviewPages";

// The key path of the maker under HKEY_CURRENT_USER.
CString MakerKeyPath(LPCSTR lpszRegistryKey) { return CString("Software\\") + lpszRegistryKey; }

// Opens a key to read, or creates it (with every key above it) to write as
// well when bCreate.
CRegKey OpenKey(HKEY hParent, LPCSTR lpszPath, BOOL bCreate)
{
    HKEY hKey = nullptr;
    LONG lResult;
    if (bCreate) {
        DWORD dwDisposition = 0;
        lResult = ::RegCreateKeyExA(hParent, lpszPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                                    nullptr, &hKey, &dwDisposition);
    } else {
        lResult = ::RegOpenKeyExA(hParent, lpszPath, 0, KEY_READ, &hKey);
    }
    // A failed call gives an empty CRegKey, which callers must test for; the error code is not
    // kept.
    return CRegKey(lResult == ERROR_SUCCESS ? hKey : nullptr);
}

// Removes a key with everything under it (RegDeleteKey takes only a key
// without subkeys).
BOOL DeleteKeyTree(HKEY hParent, LPCSTR lpszName)
{
    {
        CRegKey key(OpenKey(hParent, lpszName, FALSE));
        if (!key)
            return FALSE;
        char szSub[256];
        // Index 0 is asked for every time because a deletion moves the remaining subkeys down:
        // with A, B and C, counting up would skip B once A is gone. A subkey that cannot be
        // deleted has to end the loop, or index 0 would name it forever.
        for (;;) {
            // Set again each round, since the call overwrites it with the length of the name it
            // found.
            DWORD cchSub = sizeof(szSub);
            if (::RegEnumKeyExA(key.Get(), 0, szSub, &cchSub, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            if (!DeleteKeyTree(key.Get(), szSub))
                return FALSE;
        }
    }
    return ::RegDeleteKeyA(hParent, lpszName) == ERROR_SUCCESS;
}

// Reads a value of the given type whose size is at most nMax bytes; FALSE
// for a missing value, another type or a bigger one. The value may change
// between the two reads: a grown one is refused rather than cut.
BOOL QueryValue(HKEY hKey, LPCSTR lpszEntry, DWORD dwType, DWORD nMax, std::vector<BYTE>& data)
{
    DWORD dwFound = 0;
    DWORD cb = 0;
    if (::RegQueryValueExA(hKey, lpszEntry, nullptr, &dwFound, nullptr, &cb) != ERROR_SUCCESS || dwFound != dwType ||
        cb > nMax)
        return FALSE;
    data.assign(cb, 0);
    if (cb == 0)
        return TRUE;
    // cb still holds the first size and tells the call how big the buffer is, so a value that grew
    // in between fails with ERROR_MORE_DATA.
    if (::RegQueryValueExA(hKey, lpszEntry, nullptr, &dwFound, data.data(), &cb) != ERROR_SUCCESS || dwFound != dwType)
        return FALSE;
    // A value that shrank, say from 10 bytes to 6, keeps only the 6 bytes really read, without the
    // zeros behind them.
    data.resize(std::min<size_t>(cb, data.size()));
    return TRUE;
}

// The .ini file keeps a binary value as text: each byte as two letters
// 'A' + nibble, the low nibble first.
CString EncodeBinary(const BYTE* pData, UINT nBytes)
{
    std::string s;
    s.reserve(size_t(nBytes) * 2);
    for (UINT i = 0; i < nBytes; ++i) {
        // The byte 0x3A has the low nibble 10 and the high nibble 3, so it becomes "KD".
        s += char('A' + (pData[i] & 0x0F));
        s += char('A' + ((pData[i] >> 4) & 0x0F));
    }
    return CString(s);
}

// Reverses EncodeBinary: "KD" gives 10 | (3 << 4) = 0x3A. An odd length or a letter outside A to P
// refuses the whole text; data may then hold a part already decoded, so it counts only on TRUE.
BOOL DecodeBinary(const CString& str, std::vector<BYTE>& data)
{
    const std::string& s = str.str();
    if (s.size() % 2 != 0)
        return FALSE;
    data.resize(s.size() / 2);
    for (size_t i = 0; i < data.size(); ++i) {
        const char lo = s[2 * i];
        const char hi = s[2 * i + 1];
        if (lo < 'A' || lo > 'P' || hi < 'A' || hi > 'P')
            return FALSE;
        data[i] = BYTE((lo - 'A') | ((hi - 'A') << 4));
    }
    return TRUE;
}

// The file title of the running program (no folder, no extension).
CString ProgramTitle()
{
    char szPath[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    // The call answers the buffer size when the path was cut; such a path, like a failed call,
    // gives an empty title rather than a wrong one.
    std::string path(szPath, n < MAX_PATH ? n : 0);
    const size_t slash = path.find_last_of("\\/:");
    if (slash != std::string::npos)
        path.erase(0, slash + 1);
    // "C:\Tools\Draw.exe" is "Draw.exe" by now and ends as "Draw". A dot in first place is kept,
    // so that a name such as ".tool" does not become empty.
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos && dot > 0)
        path.erase(dot);
    return CString(path);
}

} // namespace

CWinApp* AfxGetApp() { return g_pApp; }

// Answers an empty string rather than null while there is no application object or it has no name.
LPCSTR AfxGetAppName() { return g_pApp != nullptr && g_pApp->m_pszAppName != nullptr ? g_pApp->m_pszAppName : ""; }

// The m_psz pointers set here point into the CString members beside them, so code that assigns one
// of those strings must set its pointer again, as SetRegistryKey does. Without a given name the
// application takes its title resource, and failing that the program's file title.
CWinApp::CWinApp(LPCSTR lpszAppName)
{
    if (g_pApp == nullptr) {
        g_pApp = this;
    }
    m_strExeName = ProgramTitle();
    m_pszExeName = m_strExeName;
    if (lpszAppName != nullptr) {
        m_strAppName = lpszAppName;
    } else {
        char szTitle[256] = {};
        if (::LoadStringA(AfxGetResourceHandle(), AFX_IDS_APP_TITLE, szTitle, sizeof(szTitle)) > 0)
            m_strAppName = szTitle;
        else
            m_strAppName = m_strExeName;
    }
    m_pszAppName = m_strAppName;
    // Without a registry key the profile is the program's .ini file in the
    // Windows folder.
    m_strProfileName = m_strExeName + ".INI";
    m_pszProfileName = m_strProfileName;
}

CWinApp::~CWinApp()
{
    delete m_pRecentFileList;
    DeleteDocManager();
    SelectPrinter(nullptr, nullptr);
    // Global atoms outlive the process unless they are deleted, so the two that EnableShellOpen
    // added are given back here.
    if (m_atomApp != 0)
        ::GlobalDeleteAtom(m_atomApp);
    if (m_atomSystemTopic != 0)
        ::GlobalDeleteAtom(m_atomSystemTopic);
    if (g_pApp == this)
        g_pApp = nullptr;
}

BOOL CWinApp::InitApplication()
{
    // AfxWinMain calls this before InitInstance, so InitInstance can count on the document
    // manager; an override must call this version to keep that true.
    CreateDocManager();
    return TRUE;
}

// AfxWinMain also comes here when InitInstance answers FALSE, so this must work before any
// settings were loaded.
int CWinApp::ExitInstance()
{
    // After /Unregister nothing may put the application's key back.
    if (!m_bUnregistered)
        SaveStdProfileSettings();
    return CWinThread::ExitInstance();
}

// Makes m_pszRegistryKey non-null, which is what switches the profile methods from the .ini file
// to the registry; a null or empty key changes nothing. The profile name turns from a file name
// into a key name: with the key "Maker" and the application "Draw", settings live under
// Software\Maker\Draw.
void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey)
{
    if (lpszRegistryKey == nullptr || *lpszRegistryKey == '\0')
        return;
    m_strRegistryKey = lpszRegistryKey;
    m_pszRegistryKey = m_strRegistryKey;
    // The application's key is named after the application.
    m_strProfileName = m_pszAppName;
    m_pszProfileName = m_strProfileName;
}

// A string resource that is missing or empty leaves the profile where it was.
void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    char szKey[256] = {};
    if (::LoadStringA(AfxGetResourceHandle(), nIDRegistryKey, szKey, sizeof(szKey)) > 0)
        SetRegistryKey(szKey);
}

// Creates whatever part of the path is missing, and answers null when no registry key is set.
// Detach gives the open handle to the caller, who must close it.
HKEY CWinApp::GetAppRegistryKey()
{
    if (m_pszRegistryKey == nullptr || m_pszProfileName == nullptr)
        return nullptr;
    CString strPath = MakerKeyPath(m_pszRegistryKey) + "\\" + m_pszProfileName;
    return OpenKey(HKEY_CURRENT_USER, strPath, TRUE).Detach();
}

HKEY CWinApp::GetSectionKey(LPCSTR lpszSection)
{
    CRegKey appKey(GetAppRegistryKey());
    if (!appKey || lpszSection == nullptr)
        return nullptr;
    // The section's handle stays valid after appKey is closed on return: an open key does not
    // depend on its parent's handle. The caller closes it.
    return OpenKey(appKey.Get(), lpszSection, TRUE).Detach();
}

// Reading never creates keys: a first start leaves the registry as it was.
static CRegKey OpenSectionForReading(CWinApp& app, LPCSTR lpszSection)
{
    if (lpszSection == nullptr)
        return CRegKey();
    CString strPath = MakerKeyPath(app.m_pszRegistryKey) + "\\" + app.m_pszProfileName + "\\" + lpszSection;
    return OpenKey(HKEY_CURRENT_USER, strPath, FALSE);
}

// A registry value counts only when it is a REG_DWORD of exactly four bytes; anything else gives
// the default. The result is unsigned, so a stored -1 comes back as 0xFFFFFFFF and needs a cast to
// int.
UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault)
{
    if (m_pszRegistryKey == nullptr)
        return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
    CRegKey key(OpenSectionForReading(*this, lpszSection));
    std::vector<BYTE> data;
    if (!key || !QueryValue(key.Get(), lpszEntry, REG_DWORD, sizeof(DWORD), data) || data.size() != sizeof(DWORD))
        return static_cast<UINT>(nDefault);
    DWORD dwValue;
    std::memcpy(&dwValue, data.data(), sizeof(dwValue));
    return dwValue;
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault)
{
    const CString strDefault(lpszDefault);
    if (m_pszRegistryKey == nullptr) {
        // The call answers size - 1 when the text was cut: try a bigger buffer.
        for (DWORD cch = 256; cch <= kMaxProfileString; cch *= 2) {
            std::vector<char> buf(cch, '\0');
            const DWORD n =
                ::GetPrivateProfileStringA(lpszSection, lpszEntry, strDefault, buf.data(), cch, m_pszProfileName);
            // A text of exactly 255 characters also fills the 256-byte buffer, so it is read again
            // with 512. Doubling ends at 32768 bytes; a text that fills even that gives the
            // default, not a cut value.
            if (n < cch - 1)
                return CString(buf.data(), static_cast<int>(n));
        }
        return strDefault;
    }
    CRegKey key(OpenSectionForReading(*this, lpszSection));
    std::vector<BYTE> data;
    if (!key || !QueryValue(key.Get(), lpszEntry, REG_SZ, kMaxProfileString, data))
        return strDefault;
    // The stored text need not end in a zero: take no byte past its size.
    const auto end = std::find(data.begin(), data.end(), BYTE(0));
    return CString(reinterpret_cast<const char*>(data.data()), static_cast<int>(end - data.begin()));
}

// On TRUE the caller owns *ppData and frees it with delete[]. A registry value of no bytes
// succeeds with a null pointer and size 0, so look at the size before the data; in the .ini file
// an empty text cannot be told from a missing entry and answers FALSE.
BOOL CWinApp::GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes)
{
    if (ppData == nullptr || pBytes == nullptr)
        return FALSE;
    *ppData = nullptr;
    *pBytes = 0;
    std::vector<BYTE> data;
    if (m_pszRegistryKey == nullptr) {
        const CString str = GetProfileString(lpszSection, lpszEntry, nullptr);
        if (str.IsEmpty() || !DecodeBinary(str, data))
            return FALSE;
    } else {
        CRegKey key(OpenSectionForReading(*this, lpszSection));
        if (!key || !QueryValue(key.Get(), lpszEntry, REG_BINARY, kMaxProfileBinary, data))
            return FALSE;
    }
    if (!data.empty()) {
        *ppData = new BYTE[data.size()];
        std::memcpy(*ppData, data.data(), data.size());
    }
    *pBytes = static_cast<UINT>(data.size());
    return TRUE;
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue)
{
    if (m_pszRegistryKey == nullptr) {
        // The longest text, "-2147483648", takes 12 bytes with its zero.
        char szValue[16];
        wsprintfA(szValue, "%d", nValue);
        return ::WritePrivateProfileStringA(lpszSection, lpszEntry, szValue, m_pszProfileName);
    }
    CRegKey key(GetSectionKey(lpszSection));
    const DWORD dwValue = static_cast<DWORD>(nValue);
    return key && ::RegSetValueExA(key.Get(), lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue),
                                   sizeof(dwValue)) == ERROR_SUCCESS;
}

// The registry branch gives nulls the meaning they have for WritePrivateProfileStringA: a null
// entry removes the whole section, which is a key here, and a null value removes the entry, which
// is a value in that key.
BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue)
{
    if (m_pszRegistryKey == nullptr)
        return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
    if (lpszSection == nullptr)
        return FALSE;
    if (lpszEntry == nullptr) {
        CRegKey appKey(GetAppRegistryKey());
        return appKey && DeleteKeyTree(appKey.Get(), lpszSection);
    }
    CRegKey key(GetSectionKey(lpszSection));
    if (!key)
        return FALSE;
    if (lpszValue == nullptr)
        return ::RegDeleteValueA(key.Get(), lpszEntry) == ERROR_SUCCESS;
    // The size includes the ending zero, as REG_SZ expects: "ab" is stored as 3 bytes.
    return ::RegSetValueExA(key.Get(), lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                            static_cast<DWORD>(std::strlen(lpszValue) + 1)) == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    // Null data is accepted only with a size of 0.
    if (pData == nullptr && nBytes != 0)
        return FALSE;
    if (m_pszRegistryKey == nullptr)
        return WriteProfileString(lpszSection, lpszEntry, EncodeBinary(pData, nBytes));
    CRegKey key(GetSectionKey(lpszSection));
    return key && ::RegSetValueExA(key.Get(), lpszEntry, 0, REG_BINARY, pData, nBytes) == ERROR_SUCCESS;
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    // A second call replaces the list. Clearing the pointer at once means that a maximum of 0
    // leaves no list and no dangling pointer; the other methods take null to mean that the program
    // keeps no recent files.
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (nMaxMRU != 0) {
        const int nSize = static_cast<int>(std::min<UINT>(nMaxMRU, AFX_MRU_MAX_COUNT));
        m_pRecentFileList = new CRecentFileList(0, kRecentFileSection, kRecentFileEntry, nSize);
        m_pRecentFileList->ReadList();
    }
    m_nNumPreviewPages = GetProfileInt(kSettingsSection, kPreviewPagesEntry, 0);
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList != nullptr)
        m_pRecentFileList->WriteList();
    // Zero is what LoadStdProfileSettings gets for a missing entry, so it is not written.
    if (m_nNumPreviewPages != 0)
        WriteProfileInt(kSettingsSection, kPreviewPagesEntry, static_cast<int>(m_nNumPreviewPages));
}

void CWinApp::AddToRecentFileList(LPCSTR lpszPathName)
{
    if (m_pRecentFileList != nullptr)
        m_pRecentFileList->Add(lpszPathName);
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    if (m_pRecentFileList == nullptr)
        pCmdUI->Enable(FALSE);
    else
        m_pRecentFileList->UpdateMenu(pCmdUI);
}

// The command id gives the index: ID_FILE_MRU_FILE1 + 2 opens entry 2, the third. FALSE for an
// empty or absent entry leaves the command unhandled; once an entry was tried the answer is TRUE,
// even when its file did not open.
BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    const int nIndex = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (m_pRecentFileList == nullptr || nIndex < 0 || nIndex >= m_pRecentFileList->GetSize() ||
        (*m_pRecentFileList)[nIndex].IsEmpty())
        return FALSE;
    // A file that no longer opens (moved, deleted) leaves the list.
    const CString strPath = (*m_pRecentFileList)[nIndex];
    if (OpenDocumentFile(strPath) == nullptr)
        m_pRecentFileList->Remove(nIndex);
    return TRUE;
}

void CWinApp::OnAppExit()
{
    // The main window's closing asks to save and ends the program.
    if (CWnd* pMainWnd = m_pMainWnd)
        pMainWnd->SendMessage(WM_CLOSE);
}

// "/p a.txt" reaches ParseParam as ("p", TRUE, FALSE) and then ("a.txt", FALSE, TRUE), the last
// argument marking the end of the line. The pointers lead into args and die when this returns, so
// a ParseParam that keeps the text must copy it.
void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    const std::vector<CString> args = AfxSplitCommandLine(m_lpCmdLine);
    for (size_t i = 0; i < args.size(); ++i) {
        LPCSTR pszParam = args[i];
        const BOOL bFlag = pszParam[0] == '/' || pszParam[0] == '-';
        if (bFlag)
            ++pszParam;
        rCmdInfo.ParseParam(pszParam, bFlag, i + 1 == args.size());
    }
}

// TRUE lets start-up go on. FALSE means that the first document or window could not be made, or
// that the command, such as printing or registering, is already done and the program is to end.
BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // The program's own File New handler, when it has one, makes the
        // first document.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
            OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        // The program prints and ends without showing its window.
        m_nCmdShow = SW_HIDE;
        // Nothing needs closing here, because the program ends after printing.
        PrintDocumentFile(rCmdInfo.m_strFileName, &rCmdInfo, FALSE);
        return FALSE;
    case CCommandLineInfo::FileDDE:
        // The shell sends its command once the program runs.
        return TRUE;
    case CCommandLineInfo::AppRegister:
        Register();
        return FALSE;
    case CCommandLineInfo::AppUnregister:
        Unregister();
        m_bUnregistered = TRUE;
        return FALSE;
    case CCommandLineInfo::FileNothing:
        return TRUE;
    }
    return TRUE;
}

BOOL CWinApp::Register() { return TRUE; }

BOOL CWinApp::Unregister()
{
    if (m_pszRegistryKey == nullptr)
        return TRUE;
    const CString strMaker = MakerKeyPath(m_pszRegistryKey);
    {
        // The block ends the life of makerKey, so this handle is closed before the key itself is
        // deleted below.
        CRegKey makerKey(OpenKey(HKEY_CURRENT_USER, strMaker, FALSE));
        if (!makerKey)
            return TRUE;
        DeleteKeyTree(makerKey.Get(), m_pszProfileName);
        // The maker's key goes too when nothing else of the maker is left.
        DWORD nSubKeys = 0;
        DWORD nValues = 0;
        // Another application of the same maker leaves a subkey count of 1, and the maker's key
        // stays; it also stays when the counts cannot be read.
        if (::RegQueryInfoKeyA(makerKey.Get(), nullptr, nullptr, nullptr, &nSubKeys, nullptr, nullptr, &nValues,
                               nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
            nSubKeys != 0 || nValues != 0)
            return TRUE;
    }
    ::RegDeleteKeyA(HKEY_CURRENT_USER, strMaker);
    return TRUE;
}

void CWinApp::EnableShellOpen()
{
    // Global atoms are counted: a second call would add references that the destructor, deleting
    // each atom once, would not give back.
    if (m_atomApp != 0)
        return;
    m_atomApp = ::GlobalAddAtomA(m_pszExeName);
    m_atomSystemTopic = ::GlobalAddAtomA("system");
}

BOOL CWinApp::OnDDECommand(LPSTR lpszCommand)
{
    CShellDdeCommand cmd;
    if (!AfxParseShellDdeCommand(lpszCommand, cmd))
        return FALSE;
    switch (cmd.m_nVerb) {
    case CShellDdeCommand::Open: {
        if (OpenDocumentFile(cmd.m_strFileName) == nullptr)
            return FALSE;
        // Started with /dde the window may still be hidden.
        CWnd* pMainWnd = m_pMainWnd;
        if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr && !pMainWnd->IsWindowVisible()) {
            // A start-up state of SW_HIDE would keep the window invisible after the user asked for
            // a document, so it becomes SW_SHOWNORMAL.
            pMainWnd->ShowWindow(m_nCmdShow == SW_HIDE ? SW_SHOWNORMAL : m_nCmdShow);
            pMainWnd->UpdateWindow();
        }
        return TRUE;
    }
    case CShellDdeCommand::Print:
    case CShellDdeCommand::PrintTo: {
        CCommandLineInfo cmdInfo;
        cmdInfo.m_nShellCommand =
            cmd.m_nVerb == CShellDdeCommand::Print ? CCommandLineInfo::FilePrint : CCommandLineInfo::FilePrintTo;
        cmdInfo.m_strFileName = cmd.m_strFileName;
        cmdInfo.m_strPrinterName = cmd.m_strPrinterName;
        cmdInfo.m_strDriverName = cmd.m_strDriverName;
        cmdInfo.m_strPortName = cmd.m_strPortName;
        // The program runs on, so a document opened only for printing is closed again. cmdInfo can
        // live on the stack because the print command is sent, not posted, and has returned before
        // this method does.
        return PrintDocumentFile(cmd.m_strFileName, &cmdInfo, TRUE);
    }
    }
    return FALSE;
}

// Opens the document and sends its frame the direct print command; CView::OnFilePrint reads
// m_pCmdInfo to learn that it must not ask and which printer to use. FALSE means that the document
// did not open; TRUE does not say that the job succeeded.
BOOL CWinApp::PrintDocumentFile(LPCSTR lpszFileName, CCommandLineInfo* pCmdInfo, BOOL bClose)
{
    // A document the user had open already stays open after printing.
    const int nOldCount = GetOpenDocumentCount();
    CDocument* pDoc = OpenDocumentFile(lpszFileName);
    if (pDoc == nullptr)
        return FALSE;
    // The view's frame is the window that prints its view and closes the
    // document.
    CFrameWnd* pFrame = nullptr;
    POSITION pos = pDoc->GetFirstViewPosition();
    if (CView* pView = pos != nullptr ? pDoc->GetNextView(pos) : nullptr)
        pFrame = pView->GetParentFrame();
    HWND hFrame = AfxGetSafeHwnd(pFrame);
    if (hFrame == nullptr)
        return TRUE;
    CCommandLineInfo* pOldCmdInfo = m_pCmdInfo;
    m_pCmdInfo = pCmdInfo;
    ::SendMessageA(hFrame, WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
    // Put back as soon as the command returns, or the user's later print commands would go without
    // a dialog to the printer named here.
    m_pCmdInfo = pOldCmdInfo;
    // With 2 documents open before, a count of 3 means that this call opened one, which is closed;
    // a count still at 2 leaves the document alone. The frame is checked again because messages
    // handled during printing may have destroyed it.
    if (bClose && GetOpenDocumentCount() != nOldCount && ::IsWindow(hFrame))
        ::SendMessageA(hFrame, WM_COMMAND, ID_FILE_CLOSE, 0);
    return TRUE;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPSTR lpCmdLine, int nCmdShow)
{
    // The application object must exist already, normally as a global of the program, whose
    // constructor ran before this.
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return -1;
    // These come before InitInstance, which may parse the command line or show the main window
    // with nCmdShow.
    pApp->m_hInstance = hInstance;
    pApp->m_lpCmdLine = lpCmdLine;
    pApp->m_nCmdShow = nCmdShow;
    if (!pApp->InitApplication())
        return -1;
    if (!pApp->InitInstance()) {
        // A main window made before start-up failed goes with it.
        CWnd* pMainWnd = pApp->m_pMainWnd;
        if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr)
            pMainWnd->DestroyWindow();
        // The message loop is never entered on this path; the exit code comes from ExitInstance.
        return pApp->ExitInstance();
    }
    return pApp->Run();
}
