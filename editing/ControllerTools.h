// CControllerTools: the mouse tools of one editing controller, one per
// gesture. The controller's state says which tool's handlers run.
#pragma once

#include <array>

#include "editing/ConnectorTool.h"
#include "editing/GesturePorts.h"
#include "editing/LineTool.h"
#include "editing/MoveTool.h"
#include "editing/PanTool.h"
#include "editing/PlacementTool.h"
#include "editing/ResizeTool.h"
#include "editing/RotateTool.h"
#include "editing/RubberBandTool.h"
#include "editing/SelectTool.h"
#include "editing/ShapeTool.h"
#include "editing/SnapPointTool.h"
#include "editing/TextTool.h"
#include "editing/VertexTool.h"
#include "editing/ZoomTool.h"

class CControllerTools {
public:
    explicit CControllerTools(CDiagramController& controller)
        : ports(controller), select(controller), rubberBand(controller), move(controller), rotate(controller),
          resize(controller), vertex(controller), line(controller), connector(controller), shape(controller),
          snapPoint(controller), text(controller), zoom(controller), pan(controller), placement(controller)
    {}

    // Escape or a lost capture: every tool forgets its gesture.
    void Cancel()
    {
        for (CControllerTool* pTool : All())
            pTool->Cancel();
    }

    // The ports the connector tool and the end and move drags join to.
    CGesturePorts ports;
    CSelectTool select;
    CRubberBandTool rubberBand;
    CMoveTool move;
    CRotateTool rotate;
    CResizeTool resize;
    CVertexTool vertex;
    CLineTool line;
    CConnectorTool connector;
    CShapeTool shape;
    CSnapPointTool snapPoint;
    CTextTool text;
    CZoomTool zoom;
    CPanTool pan;
    CPlacementTool placement;

private:
    std::array<CControllerTool*, 14> All()
    {
        return {&select, &rubberBand, &move,  &rotate, &resize, &vertex, &line,
                &connector,  &shape, &snapPoint, &text,   &zoom,   &pan,    &placement};
    }
};
