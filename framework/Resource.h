// Where the program's resources come from: the executable itself unless a
// resource module has been set.
#pragma once

#include <windows.h>

HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
// The module that holds the named resource (the resource module first, then
// the executable).
HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);
