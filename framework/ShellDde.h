// The shell's DDE commands to open and print files of the program. The main
// frame answers the shell's conversation on the application's name and the
// "system" topic (once CWinApp::EnableShellOpen ran) and hands each command
// to CWinApp::OnDDECommand.
#pragma once

#include <windows.h>
#include "framework/String.h"

class CWnd;

// One command of the shell: [open("path")], [print("path")] or
// [printto("path","printer","driver","port")].
struct CShellDdeCommand {
    enum Verb { Open, Print, PrintTo } m_nVerb = Open;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;
};

// The longest command taken; each argument is a path or a printer's name
// and at most MAX_PATH - 1 characters.
constexpr int AFX_MAX_DDE_COMMAND = 4 * MAX_PATH + 64;

// Reads one command, with white space allowed around its parts. FALSE for
// anything else: another verb, a wrong count of arguments, an empty path, a
// missing quote or bracket, text after the command, an overlong command.
BOOL AfxParseShellDdeCommand(LPCSTR lpszCommand, CShellDdeCommand& cmd);

// The frame's side of the conversation, for its window procedure: TRUE with
// *pResult set when the message was a DDE message the frame answers.
BOOL AfxHandleShellDde(CWnd* pFrame, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
