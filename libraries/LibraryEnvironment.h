// What the libraries read of the program's options: the library folders,
// the view's colours and the layout choices. The application fills it at
// start-up and after the options change; values from the registry are
// clamped here to what the views can draw.
#pragma once

#include <windows.h>

#include <vector>

#include "framework/String.h"

struct CLibraryEnvironment {
    std::vector<CString> folders; // LibraryFolders, the first the default
    COLORREF crBackground = RGB(255, 255, 255); // ColorLibBkgnd
    COLORREF crText = RGB(0, 0, 0);             // ColorLibText
    int nViewMode = 0;   // LibViewMode: 0 icon and name, 1 icon only, 2 name only, 3 wide
    int nIconBorder = 0; // LibIconBorder: 0 none, 1 button look, 2 border
    int nLabelLines = 3; // LibLabelLines
};

enum { kLibraryMaxLabelLines = 8 };

const CLibraryEnvironment& GetLibraryEnvironment();
// Takes the values, each clamped to its range.
void SetLibraryEnvironment(const CLibraryEnvironment& environment);
