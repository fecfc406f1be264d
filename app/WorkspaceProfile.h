// The workspace key under the application's key (string 5413,
// "Workspace2.16"): its default value names the current workspace profile,
// and the toolbar kit keeps its state under a subkey of that name.
#pragma once

#include <windows.h>
#include "framework/String.h"

// The key's name, "Workspace2.16".
CString GetWorkspaceKeyName();
// The profile named by the key's default value; "_Default" (string 5415)
// when the key or the value is missing, empty or not a string of ours.
CString ReadWorkspaceProfile(HKEY hAppKey);
// Writes the profile name as the key's default value. The key is opened, not
// created, so on a first start nothing is written; FALSE then.
BOOL WriteWorkspaceProfile(HKEY hAppKey, LPCSTR lpszProfile);
// The kit's registry base: "Workspace2.16\<profile>".
CString GetWorkspaceRegistryBase(LPCSTR lpszProfile);
