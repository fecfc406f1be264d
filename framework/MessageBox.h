// AfxMessageBox: every message box of the program. A hook, when installed,
// answers in place of the box: tests record the text and choose the answer,
// so that no test ever waits on a modal window.
#pragma once

#include <windows.h>
#include <functional>

// nIDHelp is the help context of the box; by string id it defaults to the id.
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

// Receives the text, the type as the caller gave it and the help context,
// and answers as the box would (IDOK, IDCANCEL, IDYES...).
using AfxMessageBoxHook = std::function<int(LPCSTR lpszText, UINT nType, UINT nIDHelp)>;

// Installs the hook (an empty one shows real boxes again) and answers the
// hook it replaces.
AfxMessageBoxHook AfxSetMessageBoxHook(AfxMessageBoxHook hook);
