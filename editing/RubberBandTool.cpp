/*
 * Runs a rectangle drag in three steps, one per controller state: the first move captures the
 * mouse and draws the rectangle, later moves replace it, and the release erases it and adds what
 * it caught to the selection. The steps share the press point and the last drawn corner in the
 * controller's gesture, both in device units. Only the release converts to logical units, for the
 * search in the model.
 */
#include "editing/RubberBandTool.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "document/ConnectCommands.h"
#include "document/DiagramModel.h"
#include "document/GeometryCommands.h"
#include "document/MacroCommand.h"
#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "editing/EditPermissions.h"
#include "editing/FormatDialogs.h"
#include "editing/PortFinder.h"
#include "editing/StatusReports.h"
#include "editing/ViewportOptions.h"
#include "model/BoolProperty.h"
#include "model/Geometry.h"
#include "model/GeometrySnapshot.h"
#include "model/Outline.h"
#include "model/PropertyIds.h"
#include "resources/resource.h"
#include "shapes/ClosedCurveComponent.h"
#include "shapes/Connector.h"
#include "shapes/CurveComponent.h"
#include "shapes/LineComponent.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"
#include "shapes/TextComponent.h"

void CRubberBandTool::OnSelectRectStartMouseMove(UINT, POINT point)
{
    SendStatusSelection(nullptr);
    m_controller.BeginCapture();
    m_controller.DrawRubberRect(point.x, point.y);
    m_controller.SetState(ControllerState::SelectRectTracking);
}

void CRubberBandTool::OnSelectRectTrackingMouseMove(UINT nFlags, POINT point)
{
    // Drawing at the last corner again takes the old rectangle off, so it has to come before the
    // draw at the new corner.
    m_controller.DrawRubberRect(m_controller.m_gesture.m_ptLastRubber.x, m_controller.m_gesture.m_ptLastRubber.y);
    if (IsShiftDown(nFlags))
        m_controller.ConstrainToSquare(&m_controller.m_gesture.m_ptPressDevice, &point);
    m_controller.DrawRubberRect(point.x, point.y);
}

void CRubberBandTool::OnSelectRectTrackingLButtonUp(UINT nFlags, POINT point)
{
    // Every rubber band ends with the mouse released, the rectangle erased
    // and the select state, in edit mode or not; only in edit mode does it
    // select.
    m_controller.EndCapture();
    // The same constraint as during the drag, so that the area searched is the square the user
    // saw.
    if (IsShiftDown(nFlags))
        m_controller.ConstrainToSquare(&m_controller.m_gesture.m_ptPressDevice, &point);
    // The conversion works on a copy; the press point in the gesture stays in device units.
    POINT corners[2] = {m_controller.m_gesture.m_ptPressDevice, point};
    m_controller.DeviceToLogical(corners, 2);
    m_controller.DrawRubberRect(m_controller.m_gesture.m_ptLastRubber.x, m_controller.m_gesture.m_ptLastRubber.y);
    CDiagramModel* pModel = m_controller.GetModel();
    if (IsEditing() && pModel) {
        // The drag may run in any direction: corners (50, 80) and (20, 100) give the rectangle
        // {20, 80, 50, 100}.
        RECT rect = {std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                     std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
        CComponentList candidates;
        // A mode other than 0 and 1 leaves the candidates empty, so the band then selects nothing.
        const int nSelectMode = GetViewportOptions().GetSelectionMode();
        if (nSelectMode == 0)
            pModel->FindComponentsInRect(&candidates, rect);
        else if (nSelectMode == 1)
            pModel->FindComponentsInRectEx(&candidates, rect);
        CComponentList changed;
        // The component selected last so far is reported too, although it stays selected. It is
        // fetched before the loop, whose additions can make another one the last.
        if (CComponent* pPrimary = m_controller.GetLastSelected())
            changed.Add(pPrimary);
        BOOL bAdded = FALSE;
        for (int i = 0; i < candidates.GetSize(); ++i) {
            CComponent* pComponent = candidates[i];
            // The band only adds: what is already selected is skipped, neither entered twice nor
            // deselected.
            if (!pComponent || !IsSelectable(pComponent) || m_controller.IsSelected(pComponent))
                continue;
            m_controller.m_selection.Add(pComponent);
            changed.Add(pComponent);
            bAdded = TRUE;
        }
        // Tested by the flag and not by the size of the list, which may hold the former last
        // component alone.
        if (bAdded)
            m_controller.OnSelectionChanged(&changed);
    }
    m_controller.SetState(ControllerState::SelectReady);
}
