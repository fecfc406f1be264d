// CKitUserTool and CKitUserToolsManager: programs the user adds to the Tools
// menu. Each tool has a name (its menu text), the program to run, its
// arguments and the folder to start it in; the tools take the command ids
// of a fixed range in list order and stand in the menus in place of a
// placeholder command.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "framework/OwnedHandle.h"
#include "framework/String.h"

class CKitRegistry;

class CKitUserTool {
public:
    CString m_strLabel;
    CString m_strArguments;
    CString m_strInitialDirectory;
    UINT m_uiCmdId = 0;

    const CString& GetCommand() const { return m_strCommand; }
    // The program; its icon is taken afresh.
    void SetCommand(LPCSTR lpszCommand);
    HICON GetIcon() const { return m_icon.Get(); }

    // Starts the program in its folder with its arguments. The program's
    // path and the arguments stay apart: no command shell reads them. FALSE
    // (with the system's error in GetLastError) when it cannot be started.
    BOOL Invoke() const;

    // How Invoke starts a program, for the tests: the program found, the
    // command line given to it and the folder.
    struct Launch {
        CString strProgram;
        CString strCommandLine;
        CString strDirectory;
        BOOL bShellOpen = FALSE;
    };
    // Fills the launch without starting anything; FALSE when the program
    // cannot be found.
    BOOL PrepareLaunch(Launch& launch) const;

private:
    CString m_strCommand;
    CIconHandle m_icon;
};

class CKitUserToolsManager {
public:
    CKitUserToolsManager(UINT uiCmdToolsDummy, UINT uiCmdFirst, UINT uiCmdLast);

    UINT GetToolsEntryCmd() const { return m_uiCmdToolsDummy; }
    UINT GetFirstCmd() const { return m_uiCmdFirst; }
    UINT GetLastCmd() const { return m_uiCmdLast; }
    int GetMaxTools() const { return static_cast<int>(m_uiCmdLast - m_uiCmdFirst + 1); }
    BOOL IsUserToolCmd(UINT nCmd) const { return nCmd >= m_uiCmdFirst && nCmd <= m_uiCmdLast; }

    const std::vector<std::unique_ptr<CKitUserTool>>& GetUserTools() const { return m_tools; }
    int GetCount() const { return static_cast<int>(m_tools.size()); }
    // Null when the list is full.
    CKitUserTool* CreateNewTool();
    BOOL RemoveTool(CKitUserTool* pTool);
    BOOL MoveToolUp(CKitUserTool* pTool);
    BOOL MoveToolDown(CKitUserTool* pTool);
    CKitUserTool* FindTool(UINT nCmd) const;
    BOOL InvokeTool(UINT nCmd) const;

    // The browse dialog's filter and default extension (string resources
    // given by the application).
    CString m_strFilter;
    CString m_strDefExt = "*.exe";

    // Puts the tools into a menu in place of its placeholder item (and of
    // the items of an earlier call); TRUE when the menu held either.
    BOOL ReplaceToolsEntry(HMENU hMenu) const;

    // "Count" and, per tool, "Name<i>", "Command<i>", "Arguments<i>",
    // "Directory<i>". A load replaces the list; values of the wrong shape
    // end the list there.
    void SaveState(CKitRegistry& key) const;
    BOOL LoadState(const CKitRegistry& key);

private:
    UINT m_uiCmdToolsDummy;
    UINT m_uiCmdFirst;
    UINT m_uiCmdLast;
    std::vector<std::unique_ptr<CKitUserTool>> m_tools;
    // The tools take the ids in list order.
    void Renumber();
};
