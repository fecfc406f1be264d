// IEditingDialogs: the dialogs that the editing controller's Export, Find,
// Replace and Custom zoom commands open. They live in the dialogs library;
// the application installs them at start-up. Without them those commands
// are disabled.
#pragma once

#include <windows.h>

#include "framework/String.h"

class IActiveViewport;
class CWnd;

// What the Export Properties dialog answers.
struct CExportOptions {
    int nObjects = 0; // 0 the whole drawing, 1 the selection, 2 every component
    int cx = 0;       // 0 x 0: the drawing's own size
    int cy = 0;
    BOOL bGrey = FALSE;
    int nQuality = 75; // JPEG only
    int nSmoothing = 0;
};

class IEditingDialogs {
public:
    // The save dialog of the export: TRUE with the path and the filter index.
    virtual BOOL ChooseExportFile(CWnd* pParent, LPCSTR lpszTitle, LPCSTR lpszFilter, CString& strPath,
                                  int& nFilterIndex) = 0;
    // The Export Properties dialog for the filter index; TRUE on OK.
    virtual BOOL RunExportOptions(IActiveViewport* pEditor, int nFilterIndex, CExportOptions* pOptions) = 0;
    // The Find (nMode 0) or Replace (1) dialog, modal over the editor.
    virtual void RunFindReplace(IActiveViewport* pEditor, int nMode) = 0;
    // The Custom Zoom dialog seeded with the percent and its limits; TRUE on
    // OK with the chosen percent.
    virtual BOOL RunCustomZoom(IActiveViewport* pEditor, int& nPercent, int nMin, int nMax) = 0;

protected:
    ~IEditingDialogs() = default;
};

// The installed dialogs, or null.
IEditingDialogs* GetEditingDialogs();
// Installs them (null removes them) and answers the ones they replace.
IEditingDialogs* SetEditingDialogs(IEditingDialogs* pDialogs);
