// A second start of the program with a file on its command line: when an
// instance runs already, the file goes to it instead of being opened twice.
#pragma once

#include <windows.h>

// The main window of another running instance, or null.
HWND FindFirstInstance(HWND hWndSelf = nullptr);

// Asks the main window whether its active diagram is the file
// (WM_QUERY_DOC_OPEN with a global atom of the path, deleted afterwards).
BOOL IsDocumentOpenIn(HWND hWndMain, LPCSTR lpszPathName);

// Hands the file to the running instance hWndMain: when its active diagram
// is that file, the instance only comes to the front; otherwise it is asked
// through the shell's DDE command [open("path")] to open it (which brings an
// open but inactive diagram forward). FALSE when the instance could not be
// reached, so that the caller opens the file itself.
BOOL HandFileToFirstInstance(HWND hWndMain, LPCSTR lpszPathName);
