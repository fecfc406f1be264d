// CControllerCommandTarget: the base of the small command targets that hold
// the editing controller's menu and toolbar commands, one target per domain.
// Each has its own message map with its commands and their update handlers;
// the controller's OnCmdMsg asks them in turn. A target works on the one
// controller it was made for and shares the update rules below.
#pragma once

#include "framework/CmdTarget.h"

class CCmdUI;
class CDiagramController;
class CDiagramModel;

class CControllerCommandTarget : public CCmdTarget {
public:
    explicit CControllerCommandTarget(CDiagramController& controller) : m_controller(controller) {}

protected:
    // What most update handlers decide on.
    struct CUpdateFacts {
        bool bEdit = false;     // the diagram is in edit mode
        bool bWritable = false; // and not read-only
        int nSelected = 0;
    };
    CUpdateFacts GetFacts();
    // "May move", "may rotate": the diagram allows the edit and at least one
    // selected component does.
    bool MayEdit(int nSubId);
    // Flip, rotate and the rotate tool: in edit mode with something selected
    // that may rotate.
    bool MayRotateSelection();
    // Enabled while something is selected in a writable diagram in edit mode.
    void EnableForWritableSelection(CCmdUI* pCmdUI);
    // The commands that open a dialog: enabled while the dialogs are
    // installed.
    void OnUpdateDialogCommand(CCmdUI* pCmdUI);

    CDiagramController& m_controller;
};
