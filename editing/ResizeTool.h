// CResizeTool: the scale drag of a frame handle. It keeps the factors and
// the anchor that stays put; Shift on a corner keeps the proportions, Ctrl
// scales about the centre.
#pragma once

#include "editing/ControllerTool.h"

class CResizeTool : public CControllerTool {
public:
    using CControllerTool::CControllerTool;

    void OnScaleStartMouseMove(UINT nFlags, POINT point);
    void OnScalingMouseMove(UINT nFlags, POINT point);
    // The selection's bounds scaled about their centre stay in the diagram.
    BOOL ScaledSelectionFits(float sx, float sy);
    void OnScalingLButtonUp(UINT nFlags, POINT point);

    BOOL m_bKeepAspect = FALSE;
    int m_nScaleStartWidth = 0;
    int m_nScaleStartHeight = 0;
    float m_sx = 1.0f;
    float m_sy = 1.0f;
    // The handle that stays where it is (8: the centre).
    int m_nAnchor = 8;
};
