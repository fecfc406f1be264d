// CInsertCommands: the Insert commands of one editing controller: Make
// Symbol and the label of the selected symbol.
#pragma once

#include "editing/ControllerCommandTarget.h"

class CDiagramController;
class CLabelComponent;
class CSymbolComponent;

class CInsertCommands : public CControllerCommandTarget {
public:
    using CControllerCommandTarget::CControllerCommandTarget;

    void OnInsertMakeSymbol();
    void OnUpdateInsertMakeSymbol(CCmdUI* pCmdUI);
    void OnInsertLabel();
    void OnUpdateInsertLabel(CCmdUI* pCmdUI);

    // Gives the symbol a new label "Label" at its centre, with the canvas
    // defaults and no frame, inserted as one undoable step without being
    // selected; the label, or null with the symbol as it was. With pCentre
    // the label is moved so that its centre is there.
    static CLabelComponent* AddSymbolLabel(CDiagramController& controller, CSymbolComponent* pSymbol,
                                           const POINT* pCentre = nullptr);

    DECLARE_MESSAGE_MAP()
};
