// CFormatCommands: the format toolbar's commands of one editing controller:
// bold to strike-out, the six alignments and the text colour; the line,
// pattern and fill colours; the shadow; and the state of the Font and Font
// Size boxes. Each runs through the controller's format applier.
#pragma once

#include "editing/ControllerCommandTarget.h"

class CFormatCommands : public CControllerCommandTarget {
public:
    using CControllerCommandTarget::CControllerCommandTarget;

    void OnFormatText(UINT nID);
    void OnUpdateFormatText(CCmdUI* pCmdUI);
    // Font and Font Size: enabled while the selection has text, shown
    // indeterminate while its faces or sizes differ.
    void OnUpdateFontCommand(CCmdUI* pCmdUI);
    void OnFormatShapeColor(UINT nID);
    void OnUpdateFormatShapeColor(CCmdUI* pCmdUI);
    void OnFormatShadow();
    void OnUpdateFormatShadow(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
