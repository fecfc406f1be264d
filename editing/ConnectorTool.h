// CConnectorTool: the connector tools. A connector is drawn from a port
// through clicked bend points to another port; a double click ends it at a
// free point, a right click drops it.
#pragma once

#include "editing/ControllerTool.h"

class CConnector;
class CSnapPoint;

class CConnectorTool : public CControllerTool {
public:
    using CControllerTool::CControllerTool;

    void Cancel() override;
    BOOL BeginLink(CConnector* pTemplate);
    void OnLinkMouseMove(UINT nFlags, POINT point);
    void OnLinkReadyLButtonDown(UINT nFlags, POINT point);
    void OnLinkDrawingLButtonDown(UINT nFlags, POINT point);
    void OnLinkDrawingLButtonDblClk(UINT nFlags, POINT point);
    // The connect command for the collected points; the tool ends.
    void FinishLink();
    void OnLinkRButtonUp(UINT nFlags, POINT point);

    // The ports the connector starts and ends at (null: a free end).
    CSnapPoint* m_pLinkSource = nullptr;
    CSnapPoint* m_pLinkTarget = nullptr;
    // The prototype kind of the connector tool that set the link state:
    // 0 line, 1 dynamic, 2 curve.
    int m_nLinkKind = 0;
};
