// The Format sheets as the editing controller reaches them: the dialogs
// library implements this and the application installs it at start-up.
// Without one the format commands do nothing.
#pragma once

#include <windows.h>

#include "model/Component.h"

class CDiagramViewport;

// Start pages of the Format sheet: the first page, or General, Label, Shape
// and Text.
enum FormatStartPage { FORMAT_PAGE_FIRST = 0, FORMAT_PAGE_GENERAL = 1, FORMAT_PAGE_LABEL = 4, FORMAT_PAGE_SHAPE = 8,
                       FORMAT_PAGE_TEXT = 16 };

class IFormatDialogs {
public:
    // Edits the selection's properties; the changes reach the viewport's
    // diagram as one undoable command. Answers the sheet's result.
    virtual INT_PTR RunFormatSheet(CComponentList* pSelection, CDiagramViewport* pViewport, LPCSTR pszTitle,
                                   int nStartPage) = 0;
    // Edits the values of the list in place (the canvas defaults).
    virtual INT_PTR RunPropertyListSheet(CPropertyValueList* pList, CDiagramViewport* pViewport, LPCSTR pszTitle,
                                         int nStartPage) = 0;

protected:
    ~IFormatDialogs() = default;
};

// Answers the one installed before; null removes it.
IFormatDialogs* SetFormatDialogs(IFormatDialogs* pDialogs);
IFormatDialogs* GetFormatDialogs();
