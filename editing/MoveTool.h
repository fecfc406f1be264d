// CMoveTool: the move drag of the selection. Outlines follow the mouse,
// snapped and held to an axis with Shift; leaving the view turns the drag
// into an OLE drag; the release moves the components and joins the free
// ports it brings together.
#pragma once

#include "editing/ControllerTool.h"
#include "model/Component.h"

class CDiagramCommand;

class CMoveTool : public CControllerTool {
public:
    using CControllerTool::CControllerTool;

    void OnMoveStartMouseMove(UINT nFlags, POINT point);
    void OnMovingMouseMove(UINT nFlags, POINT point);
    void OnMovingLButtonUp(UINT nFlags, POINT point);
    // The tracker set of a move of the work list: copies only of symbols
    // with connections and what is joined to them; the rest is drawn from
    // the diagram, shifted.
    void MakeMoveTrackers();
    // The move command, in one macro with the joins of free ports that the
    // move brings together.
    CDiagramCommand* MoveAndJoin(CComponentList* pList, int dx, int dy);
};
