// CSnapPointTool: adds a snap point where a click hits a component; a
// symbol takes it, any other component becomes a symbol with it. The hover
// cursor tells whether the component under the mouse can take one.
#pragma once

#include "editing/ControllerTool.h"

class CSnapPointTool : public CControllerTool {
public:
    using CControllerTool::CControllerTool;

    void OnSnapPointReadyMouseMove(UINT nFlags, POINT point);
    void OnSnapPointReadyLButtonUp(UINT nFlags, POINT point);
};
