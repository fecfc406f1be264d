/*
 * Keeps a list of programs the user can start from a menu, runs them and stores them in the
 * registry. The manager owns the tools and derives each command id from the tool's place in the
 * list, so adding, removing or moving one renumbers them. A menu command enters through
 * InvokeTool, which finds the tool by id; the tool's Invoke then starts what PrepareLaunch
 * resolved. SetCommand goes through PrepareLaunch too, to find the file its icon comes from.
 */
#include "toolbarkit/KitUserToolsManager.h"

#include <shellapi.h>

#include <algorithm>

#include "toolbarkit/KitRegistry.h"

namespace {
// Programs that CreateProcess starts itself; anything else (a document, a
// batch file) is opened by the shell as a double click would.
BOOL IsProgramFile(const CString& strPath)
{
    const int nDot = strPath.ReverseFind('.');
    const int nSlash = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    // A dot counts only after the last slash: in "C:\my.dir\tool" the dot is at 5 and the slash at
    // 9, so there is no extension. A bare "notepad" gives -1 for both and also passes as a
    // program.
    if (nDot <= nSlash)
        return TRUE; // no extension: the search adds ".exe"
    CString strExt = strPath.Mid(nDot);
    return strExt.CompareNoCase(".exe") == 0 || strExt.CompareNoCase(".com") == 0;
}

const int kMaxStoredTools = 64;
} // namespace

void CKitUserTool::SetCommand(LPCSTR lpszCommand)
{
    m_strCommand = lpszCommand != nullptr ? lpszCommand : "";
    // The old icon goes first, so a command that is empty or cannot be resolved leaves the tool
    // without one.
    m_icon.Reset();
    Launch launch;
    if (!m_strCommand.IsEmpty() && PrepareLaunch(launch)) {
        HICON hSmall = nullptr;
        if (::ExtractIconExA(launch.strProgram, 0, nullptr, &hSmall, 1) > 0)
            m_icon.Reset(hSmall);
    }
}

BOOL CKitUserTool::PrepareLaunch(Launch& launch) const
{
    launch = Launch();
    CString strCommand = m_strCommand;
    strCommand.Trim();
    // A quote cannot be part of a file name; it would end the quoted path.
    if (strCommand.IsEmpty() || strCommand.Find('"') >= 0)
        return FALSE;
    launch.strDirectory = m_strInitialDirectory;
    // For the shell the name stays unresolved and the command line holds the arguments alone; a
    // missing file shows only when Invoke opens it.
    if (!IsProgramFile(strCommand)) {
        launch.bShellOpen = TRUE;
        launch.strProgram = strCommand;
        launch.strCommandLine = m_strArguments;
        return TRUE;
    }
    // The program as given when it names a file, else along the search path.
    char szFound[MAX_PATH] = "";
    LPSTR pFilePart = nullptr;
    // On success this is the length without the terminator; when the buffer is too small it is the
    // size needed, so MAX_PATH or more means there is no usable path.
    DWORD cch = ::SearchPathA(nullptr, strCommand, ".exe", MAX_PATH, szFound, &pFilePart);
    if (cch == 0 || cch >= MAX_PATH)
        return FALSE;
    launch.strProgram = szFound;
    // The first word of the command line is the program, quoted; the
    // arguments follow as the user wrote them, for the program to read.
    launch.strCommandLine = "\"" + launch.strProgram + "\"";
    // Program C:\Kit Tools\edit.exe with arguments /n a.txt gives "C:\Kit Tools\edit.exe" /n
    // a.txt; without the quotes the program would read its own path as two words.
    if (!m_strArguments.IsEmpty())
        launch.strCommandLine += " " + m_strArguments;
    return TRUE;
}

BOOL CKitUserTool::Invoke() const
{
    Launch launch;
    // PrepareLaunch can fail without any system error, for instance on an empty command, so one is
    // set here for the caller.
    if (!PrepareLaunch(launch)) {
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    // Null starts the program in this process's current directory. The pointer looks into launch,
    // which must outlive the calls below.
    LPCSTR lpszDirectory = launch.strDirectory.IsEmpty() ? nullptr : static_cast<LPCSTR>(launch.strDirectory);
    if (launch.bShellOpen) {
        SHELLEXECUTEINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = SEE_MASK_FLAG_NO_UI;
        info.lpVerb = "open";
        info.lpFile = launch.strProgram;
        info.lpParameters = launch.strCommandLine.IsEmpty() ? nullptr : static_cast<LPCSTR>(launch.strCommandLine);
        info.lpDirectory = lpszDirectory;
        info.nShow = SW_SHOWNORMAL;
        return ::ShellExecuteExA(&info);
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    // Receives two open handles that the caller has to close. Closing them does not end the
    // program.
    PROCESS_INFORMATION process = {};
    // CreateProcess wants a writable command line, so it gets a copy with room for the terminator.
    std::vector<char> commandLine(static_cast<size_t>(launch.strCommandLine.GetLength()) + 1);
    lstrcpyA(commandLine.data(), launch.strCommandLine);
    if (!::CreateProcessA(launch.strProgram, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, lpszDirectory,
                          &startup, &process))
        return FALSE;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return TRUE;
}

CKitUserToolsManager::CKitUserToolsManager(UINT uiCmdToolsDummy, UINT uiCmdFirst, UINT uiCmdLast)
    : m_uiCmdToolsDummy(uiCmdToolsDummy), m_uiCmdFirst(uiCmdFirst), m_uiCmdLast(std::max(uiCmdFirst, uiCmdLast))
{
}

// With a first id of 100 the third tool gets 102. CreateNewTool keeps the list within the range,
// so no id passes the last one. An id kept elsewhere may name another tool after a removal or a
// move.
void CKitUserToolsManager::Renumber()
{
    UINT nCmd = m_uiCmdFirst;
    for (auto& pTool : m_tools)
        pTool->m_uiCmdId = nCmd++;
}

// The manager keeps ownership. The list holds pointers, so the returned one survives growth and
// reordering, until the tool is removed or LoadState replaces the list.
CKitUserTool* CKitUserToolsManager::CreateNewTool()
{
    if (GetCount() >= GetMaxTools())
        return nullptr;
    m_tools.push_back(std::make_unique<CKitUserTool>());
    Renumber();
    return m_tools.back().get();
}

// The pointer is only compared, so null or a foreign tool gives FALSE. On success the tool is
// destroyed and the caller's pointer is dead.
BOOL CKitUserToolsManager::RemoveTool(CKitUserTool* pTool)
{
    auto it = std::find_if(m_tools.begin(), m_tools.end(), [pTool](const auto& p) { return p.get() == pTool; });
    if (it == m_tools.end())
        return FALSE;
    m_tools.erase(it);
    Renumber();
    return TRUE;
}

BOOL CKitUserToolsManager::MoveToolUp(CKitUserTool* pTool)
{
    auto it = std::find_if(m_tools.begin(), m_tools.end(), [pTool](const auto& p) { return p.get() == pTool; });
    if (it == m_tools.end() || it == m_tools.begin())
        return FALSE;
    // Only the owning pointers change places; the tool objects stay where they are in memory.
    std::iter_swap(it, it - 1);
    Renumber();
    return TRUE;
}

BOOL CKitUserToolsManager::MoveToolDown(CKitUserTool* pTool)
{
    auto it = std::find_if(m_tools.begin(), m_tools.end(), [pTool](const auto& p) { return p.get() == pTool; });
    // The end test must come first, since nothing may be added to the end iterator.
    if (it == m_tools.end() || it + 1 == m_tools.end())
        return FALSE;
    std::iter_swap(it, it + 1);
    Renumber();
    return TRUE;
}

CKitUserTool* CKitUserToolsManager::FindTool(UINT nCmd) const
{
    for (const auto& pTool : m_tools) {
        if (pTool->m_uiCmdId == nCmd)
            return pTool.get();
    }
    return nullptr;
}

BOOL CKitUserToolsManager::InvokeTool(UINT nCmd) const
{
    CKitUserTool* pTool = FindTool(nCmd);
    return pTool != nullptr && pTool->Invoke();
}

BOOL CKitUserToolsManager::ReplaceToolsEntry(HMENU hMenu) const
{
    if (hMenu == nullptr)
        return FALSE;
    // Where the tools go: the placeholder, or the first tool of a menu that
    // shows them already.
    int nAt = -1;
    // Going from the last item down, a deletion does not shift the positions still to visit, and
    // nAt ends at the topmost match: with tools at 1 and 2 both go and the new ones start at 1.
    // Submenus are not entered.
    for (int i = ::GetMenuItemCount(hMenu) - 1; i >= 0; --i) {
        const UINT nID = ::GetMenuItemID(hMenu, i);
        if (nID == m_uiCmdToolsDummy || IsUserToolCmd(nID)) {
            ::DeleteMenu(hMenu, static_cast<UINT>(i), MF_BYPOSITION);
            nAt = i;
        }
    }
    if (nAt < 0)
        return FALSE;
    if (m_tools.empty()) {
        // The place stays, so that tools added later find it.
        ::InsertMenuA(hMenu, static_cast<UINT>(nAt), MF_BYPOSITION | MF_STRING | MF_GRAYED, m_uiCmdToolsDummy,
                      "(no tools)");
        return TRUE;
    }
    for (const auto& pTool : m_tools) {
        ::InsertMenuA(hMenu, static_cast<UINT>(nAt++), MF_BYPOSITION | MF_STRING, pTool->m_uiCmdId,
                      pTool->m_strLabel);
    }
    return TRUE;
}

void CKitUserToolsManager::SaveState(CKitRegistry& key) const
{
    // Entries of a longer earlier list would otherwise stay behind. The key must therefore hold
    // nothing but the tools.
    key.DeleteAllValues();
    key.WriteDWORD("Count", static_cast<DWORD>(m_tools.size()));
    int i = 0;
    for (const auto& pTool : m_tools) {
        CString strIndex;
        strIndex.Format("%d", i++);
        key.WriteString("Name" + strIndex, pTool->m_strLabel);
        key.WriteString("Command" + strIndex, pTool->GetCommand());
        key.WriteString("Arguments" + strIndex, pTool->m_strArguments);
        key.WriteString("Directory" + strIndex, pTool->m_strInitialDirectory);
    }
}

BOOL CKitUserToolsManager::LoadState(const CKitRegistry& key)
{
    DWORD dwCount = 0;
    // Without a count the present list stays as it is; past this point it is replaced.
    if (!key.ReadDWORD("Count", dwCount))
        return FALSE;
    m_tools.clear();
    // The cap comes before the cast: a stored 0xFFFFFFFF becomes 64, not -1.
    const int nCount = static_cast<int>(std::min<DWORD>(dwCount, kMaxStoredTools));
    for (int i = 0; i < nCount && GetCount() < GetMaxTools(); ++i) {
        CString strIndex;
        strIndex.Format("%d", i);
        CString strName, strCommand, strArguments, strDirectory;
        if (!key.ReadString("Name" + strIndex, strName, 256) ||
            !key.ReadString("Command" + strIndex, strCommand, MAX_PATH) ||
            !key.ReadString("Arguments" + strIndex, strArguments, 1024) ||
            !key.ReadString("Directory" + strIndex, strDirectory, MAX_PATH))
            break;
        // All four strings are read by now, so a broken entry leaves no half-filled tool. The loop
        // condition has checked for room, so this does not return null.
        CKitUserTool* pTool = CreateNewTool();
        pTool->m_strLabel = strName;
        pTool->SetCommand(strCommand);
        pTool->m_strArguments = strArguments;
        pTool->m_strInitialDirectory = strDirectory;
    }
    return TRUE;
}
