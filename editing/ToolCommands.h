// CToolCommands: the tool commands of one editing controller: each drawing,
// zoom and pan tool sets its Ready state and cursor, the connector tools
// make the connector they draw, and Control Points switches the handles of
// the selected line.
#pragma once

#include "editing/ControllerCommandTarget.h"

class CToolCommands : public CControllerCommandTarget {
public:
    using CControllerCommandTarget::CControllerCommandTarget;

    void OnToolCommand(UINT nID);
    void OnUpdateToolCommand(CCmdUI* pCmdUI);
    void OnToolControlPoints();
    void OnUpdateToolControlPoints(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
