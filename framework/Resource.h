// Where the program's resources come from: the executable itself unless a
// resource module has been set.
#pragma once

#include <windows.h>

// The application's instance (AfxWinMain's hInstance), else the executable.
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
// The module that holds the named resource (the resource module first, then
// the executable).
HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);
