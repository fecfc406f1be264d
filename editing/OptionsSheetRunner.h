// The Options sheet as the diagram view and the editing controller reach
// it: the dialogs library implements it and the application installs it at
// start-up. Without one the Rulers and Grid, Stylesheet and Layersheet
// commands do nothing.
#pragma once

#include <windows.h>

class CDiagramViewBase;
class CWnd;

// Start pages of the Options sheet.
enum OptionsStartPage { OPTIONS_PAGE_FIRST = 0, OPTIONS_PAGE_GENERAL = 1, OPTIONS_PAGE_COLORS = 2,
                        OPTIONS_PAGE_FILE_PATHS = 3, OPTIONS_PAGE_GRID = 4, OPTIONS_PAGE_STYLESHEET = 5,
                        OPTIONS_PAGE_LAYERSHEET = 6 };

// Runs the sheet with every page for the view (null: no diagram) over the
// parent; answers the sheet's result.
typedef INT_PTR (*OptionsSheetRunner)(CDiagramViewBase* pView, CWnd* pParent, int nStartPage);

// Answers the runner installed before; null removes it.
OptionsSheetRunner SetOptionsSheetRunner(OptionsSheetRunner pfnRunner);
OptionsSheetRunner GetOptionsSheetRunner();
