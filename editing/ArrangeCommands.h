// CArrangeCommands: the Layout commands of one editing controller: align,
// space, same size, flip and rotate, order, background, nudge, group and
// ungroup.
#pragma once

#include "editing/ControllerCommandTarget.h"

class CArrangeCommands : public CControllerCommandTarget {
public:
    using CControllerCommandTarget::CControllerCommandTarget;

    void OnLayoutAlign(UINT nID);
    void OnLayoutSpace(UINT nID);
    void OnLayoutSameSize(UINT nID);
    void OnUpdateLayoutMove(CCmdUI* pCmdUI);
    void OnLayoutFlipRotate(UINT nID);
    void OnUpdateLayoutFlipRotate(CCmdUI* pCmdUI);
    void OnLayoutOrder(UINT nID);
    void OnUpdateSelectionWritable(CCmdUI* pCmdUI);
    void OnLayoutSetBackground();
    void OnUpdateLayoutSetBackground(CCmdUI* pCmdUI);
    void OnLayoutClearBackground();
    void OnUpdateLayoutClearBackground(CCmdUI* pCmdUI);
    void OnLayoutNudge(UINT nID);
    void OnUpdateLayoutNudge(CCmdUI* pCmdUI);
    void OnLayoutGroup();
    void OnUpdateLayoutGroup(CCmdUI* pCmdUI);
    void OnLayoutUngroup();
    void OnUpdateLayoutUngroup(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
