// CInsertCommands: the Insert commands of one editing controller: Make
// Symbol and the label of the selected symbol.
#pragma once

#include "editing/ControllerCommandTarget.h"

class CInsertCommands : public CControllerCommandTarget {
public:
    using CControllerCommandTarget::CControllerCommandTarget;

    void OnInsertMakeSymbol();
    void OnUpdateInsertMakeSymbol(CCmdUI* pCmdUI);
    void OnInsertLabel();
    void OnUpdateInsertLabel(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
