// A moment as the program's property pages show it: the long date and time
// format of the string table, formatted by the C run-time.
#pragma once

#include <windows.h>

#include "framework/String.h"

// Empty when the moment cannot be formatted.
CString FormatTimeText(const SYSTEMTIME& st);
