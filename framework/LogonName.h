// The log-on name of the current user. Tests set the name, or its absence.
#pragma once

#include "framework/String.h"

class CLogonName {
public:
    // FALSE when the name cannot be obtained.
    static BOOL Get(CString& strName);

    // From now on Get answers this name, or fails when it is null.
    static void SetTestName(LPCSTR lpszName);
    // Back to the system's answer.
    static void UseSystemName();
};
