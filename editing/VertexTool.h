// CVertexTool: the drags that edit one component point by point: a vertex,
// a control handle, and an end of a connector dragged onto another port.
#pragma once

#include "editing/ControllerTool.h"
#include "model/Connection.h"
#include "model/RefPtr.h"

class CSnapPoint;

class CVertexTool : public CControllerTool {
public:
    using CControllerTool::CControllerTool;

    void Cancel() override;
    // The handle drags share their steps; bControl picks the control-handle
    // feedback and the command.
    void StartHandleDrag(UINT nFlags, POINT point, int nKind, ControllerState next);
    void TrackHandle(UINT nFlags, POINT point, BOOL bControl);
    void EndHandleDrag(BOOL bControl);
    // Shows the drag's cursor; whether the pointer has left the press point.
    bool LeftThePress(POINT point, UINT nCursor);
    void OnControlStartMouseMove(UINT nFlags, POINT point);
    void OnControllingMouseMove(UINT nFlags, POINT point);
    void OnControllingLButtonUp(UINT nFlags, POINT point);
    void OnVertexMoveStartMouseMove(UINT nFlags, POINT point);
    void OnVertexMovingMouseMove(UINT nFlags, POINT point);
    void OnVertexMovingLButtonUp(UINT nFlags, POINT point);
    CSnapPoint* GetDraggedEnd();
    void PutBackHeldConnection();
    void OnPortMoveStartMouseMove(UINT nFlags, POINT point);
    void OnPortMovingMouseMove(UINT nFlags, POINT point);
    void OnPortMovingLButtonUp(UINT nFlags, POINT point);
    void OnPortMoveStartLButtonUp(UINT nFlags, POINT point);

    // A dragged connector end's connection, taken out of the connector's
    // list while the end travels free.
    CRefPtr<CConnection> m_pHeldConnection;
};
