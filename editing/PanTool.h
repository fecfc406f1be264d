// CPanTool: the pan tool; the view follows the dragged mouse.
#pragma once

#include "editing/ControllerTool.h"

class CPanTool : public CControllerTool {
public:
    using CControllerTool::CControllerTool;

    void OnPanReadyLButtonDown(UINT nFlags, POINT point);
    void OnPanningMouseMove(UINT nFlags, POINT point);
    void OnPanningLButtonUp(UINT nFlags, POINT point);

    // The device point the pan last scrolled to.
    POINT m_ptPanLast = {0, 0};
};
