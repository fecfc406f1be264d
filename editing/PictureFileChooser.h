// IPictureFileChooser: how the editing controller asks for a picture file.
// The application installs the program's Open dialog with its picture
// preview; without one the framework's file dialog asks.
#pragma once

#include <windows.h>

#include "framework/String.h"

class CWnd;

class IPictureFileChooser {
public:
    // Asks for an existing file; TRUE with its path on OK.
    virtual BOOL ChoosePictureFile(CWnd* pParent, LPCSTR lpszDefExt, LPCSTR lpszFilter, CString& strPath) = 0;

protected:
    ~IPictureFileChooser() = default;
};

// The installed chooser, or null.
IPictureFileChooser* GetPictureFileChooser();
// Installs the chooser (null removes it) and answers the one it replaces.
IPictureFileChooser* SetPictureFileChooser(IPictureFileChooser* pChooser);
