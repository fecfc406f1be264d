// The program's options as the Options sheet's pages see them: one record of
// the values the pages edit, read from and written back to the store that
// the application installs at start-up. Writing hands the values to the
// running program (library bars, recent-file list, new views) and keeps them
// in the registry.
#pragma once

#include <windows.h>

#include <vector>

#include "framework/String.h"
#include "model/UnitValue.h"

struct COptionValues {
    // General
    CString strUserName;
    BOOL bCreateBackup = TRUE;
    BOOL bSelPartial = FALSE;
    int nNudge = 1;
    BOOL bOneLabelPerSymbol = TRUE;
    int nLibViewMode = 0;
    int nLibIconBorder = 0;
    // Colors
    COLORREF crPageBkgnd = RGB(255, 255, 255);
    COLORREF crWndBkgnd = RGB(128, 128, 128);
    COLORREF crLibBkgnd = RGB(166, 202, 240);
    COLORREF crLibText = RGB(0, 0, 0);
    COLORREF crSelHandles = RGB(0, 255, 0);
    COLORREF crSlvHandles = RGB(0, 255, 255);
    COLORREF crCtrlHandles = RGB(255, 255, 0);
    COLORREF crPageBreaks = RGB(255, 0, 0);
    COLORREF crRulerTracking = RGB(0, 0, 255);
    // File Paths
    CString strDiagramsFolder;
    CString strTemplatesFolder;
    std::vector<CString> libraryFolders;
    int nMaxMRU = 8;
    // Grid & Rulers: the defaults new views start from.
    BOOL bFixedGrid = FALSE;
    BOOL bGridSnapToGrid = TRUE;
    BOOL bGridAngleSnap = TRUE;
    BOOL bGridVisible = TRUE;
    CUnitValue gridSpacingX{UNIT_INCHES, 0.0625f};
    CUnitValue gridSpacingY{UNIT_INCHES, 0.0625f};
    COLORREF crGrid = RGB(192, 192, 192);
    BOOL bRulerHVisible = TRUE;
    BOOL bRulerVVisible = TRUE;
    WORD wRulerUnits = UNIT_INCHES;
};

class IOptionsStore {
public:
    virtual void Read(COptionValues& values) const = 0;
    // Takes every value of the record; the length of the recent-file list
    // applies to the running program at once.
    virtual void Write(const COptionValues& values) = 0;

protected:
    ~IOptionsStore() = default;
};

// Answers the store installed before; null removes it.
IOptionsStore* SetOptionsStore(IOptionsStore* pStore);
// The installed store; while none is, a store of the defaults that keeps
// what is written for as long as the program runs.
IOptionsStore* GetOptionsStore();
