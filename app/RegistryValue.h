// Reading the program's own registry values. Every value comes from outside
// the program (any user may edit the key), so each read states the type it
// takes and the most bytes it accepts.
#pragma once

#include <windows.h>
#include <vector>
#include "framework/String.h"

// The value's bytes when it has the type dwType and at most nMax bytes;
// FALSE for a missing value, another type or a bigger one.
BOOL ReadRegistryValue(HKEY hKey, LPCSTR lpszName, DWORD dwType, DWORD nMax, std::vector<BYTE>& data);

// A REG_SZ value of at most nMax bytes as a string, cut at its first zero
// byte; FALSE as above.
BOOL ReadRegistryString(HKEY hKey, LPCSTR lpszName, DWORD nMax, CString& rValue);
