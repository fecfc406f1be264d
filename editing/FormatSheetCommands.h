// CFormatSheetCommands: the commands of one editing controller that open the
// Format sheets: Properties, the four pages, the canvas defaults and the
// font boxes used as commands. The sheets belong to the dialogs; the target
// reaches them through IFormatDialogs.
#pragma once

#include "editing/ControllerCommandTarget.h"

class CFormatSheetCommands : public CControllerCommandTarget {
public:
    using CControllerCommandTarget::CControllerCommandTarget;

    // Runs the Format sheet over the controller's selection at the start
    // page; FALSE when no sheet is installed or nothing is selected. A
    // double click on a component without a text of its own opens it too.
    static BOOL RunFormatSheet(CDiagramController& controller, int nStartPage);
    BOOL RunCanvasDefaultsSheet(int nStartPage);

    void OnViewProperties();
    void OnUpdateViewProperties(CCmdUI* pCmdUI);
    void OnFormatPage(UINT nID);
    void OnUpdateFormatPage(CCmdUI* pCmdUI);
    void OnFormatCanvasDefaults();
    void OnFormatFontBox(UINT nID);

    DECLARE_MESSAGE_MAP()
};
