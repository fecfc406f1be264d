// CControllerTool: the base of the editing controller's mouse tools. Each
// gesture (rubber band, move, rotate, resize, vertex edit, line, connector,
// shape, text, zoom, pan, placement) is a small tool that keeps the state of
// its own gesture; the controller's state picks the tool, and the
// controller's per-state handlers forward to it. A tool works on the one
// controller it was made for: the press point, the capture, the feedback and
// the command factories stay the controller's.
#pragma once

#include <windows.h>

#include "editing/ControllerState.h"

class CComponent;
class CDiagramCommand;
class CDiagramController;
class CGesturePorts;

class CControllerTool {
public:
    explicit CControllerTool(CDiagramController& controller) : m_controller(controller) {}
    CControllerTool(const CControllerTool&) = delete;
    CControllerTool& operator=(const CControllerTool&) = delete;
    virtual ~CControllerTool() = default;

    // Escape or a lost capture ended the gesture: the tool forgets it.
    virtual void Cancel() {}

protected:
    static bool IsShiftDown(UINT nFlags) { return (nFlags & MK_SHIFT) != 0; }
    static bool IsCtrlDown(UINT nFlags) { return (nFlags & MK_CONTROL) != 0; }
    static bool SamePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }
    // The diagram is in edit mode.
    BOOL IsEditing();
    // A direct child of the diagram, not on a locked layer, that both it
    // and the diagram let be selected.
    BOOL IsSelectable(CComponent* pComponent);
    POINT ToLogical(POINT device);
    // The ports the gestures join to, which the tools share.
    CGesturePorts& Ports();
    BOOL IsSnapOn();
    // The point on the nearest grid point while snap to grid is on.
    POINT SnapLogical(POINT point);
    // A device point snapped in logical units and converted back.
    POINT SnapDevice(POINT point);
    // Into the page rectangle.
    void ClampLogical(POINT* pPoint);
    // Canvas defaults, then inserted and selected through the factory.
    CDiagramCommand* InsertNew(CComponent* pComponent);

    CDiagramController& m_controller;
};
