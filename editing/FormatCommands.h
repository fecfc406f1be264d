// CFormatCommands: the format toolbar's commands of one editing controller:
// bold to strike-out, the six alignments and the text colour; the line,
// pattern and fill colours; the shadow; and the state of the Font and Font
// Size boxes. Each runs through the controller's format applier. The format
// protocol's notifications come here too and go to the controller's
// handler of their code; a message that no format sender of this thread
// sent is ignored.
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
    void OnFormatNotify(UINT nID, NMHDR* pHeader, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()
};
