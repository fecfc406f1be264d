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
    // The vertex and control-handle drags share their steps; bControl picks
    // the control handle's cursor, feedback and command. The start shows
    // the drag's cursor and answers whether the pointer left the press
    // point, so that the drag began.
    BOOL BeginHandleDrag(UINT nFlags, POINT point, BOOL bControl);
    void StartHandleDrag(UINT nFlags, POINT point, int nKind, ControllerState next);
    void TrackHandle(UINT nFlags, POINT point, BOOL bControl);
    void EndHandleDrag(BOOL bControl);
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
