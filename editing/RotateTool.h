// CRotateTool: the rotation drag. The selection turns about the centre of
// the pressed component's frame, in 15-degree steps with Shift or the angle
// snap.
#pragma once

#include "editing/ControllerTool.h"

class CRotateTool : public CControllerTool {
public:
    using CControllerTool::CControllerTool;

    void OnRotateStartMouseMove(UINT nFlags, POINT point);
    void OnRotatingMouseMove(UINT nFlags, POINT point);
    void OnRotatingLButtonUp(UINT nFlags, POINT point);

    // The angles in tenths of a degree: where the drag started and how far
    // it has turned; the centre in logical units.
    int m_nStartAngle = 0;
    int m_nAngle = 0;
    POINT m_ptRotationCentre = {0, 0};
};
