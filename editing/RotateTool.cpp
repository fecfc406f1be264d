/*
 * Turns a drag around a component's centre into an angle and rotates the collected components
 * once, at the release. The first real move fills the gesture's work list, makes the tracking
 * copies and notes the pointer's angle as the starting point. Each later move takes the difference
 * from that angle and redraws only the feedback. The stored angle is the one last drawn and the
 * one the release applies.
 */
#include "editing/RotateTool.h"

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

void CRotateTool::OnRotateStartMouseMove(UINT nFlags, POINT point)
{
    if (SamePoint(point, m_controller.m_gesture.m_ptPressDevice) || !m_controller.m_gesture.m_pHitComponent)
        return;
    SendStatusSelection(nullptr);
    m_controller.BeginCapture();
    // The work list is emptied first, so nothing from an earlier gesture is rotated along. It
    // keeps the components for the release, while the tracking copies serve the feedback.
    m_controller.m_gesture.m_workList.RemoveAll();
    m_controller.CollectRotatable(m_controller.m_selection.GetList(), &m_controller.m_gesture.m_workList);
    m_controller.MakeTrackingCopies();
    const RECT frame = m_controller.m_gesture.m_pHitComponent->GetFrameOutline()->GetBounds();
    // This centre of the pressed component's frame is used only to measure the pointer's angle;
    // neither the feedback nor RotateComponents is given it. The division drops a half: edges at
    // 11 and 20 give 15.
    m_ptRotationCentre.x = (frame.left + frame.right) / 2;
    m_ptRotationCentre.y = (frame.top + frame.bottom) / 2;
    const POINT logical = ToLogical(point);
    // Measuring from this move's own point makes the turn start at zero, wherever the pointer is
    // around the centre. The call at the end, with the same point, therefore finds no change and
    // draws nothing new.
    m_nStartAngle = GetSegmentAngle(m_ptRotationCentre.x, m_ptRotationCentre.y, logical.x, logical.y);
    m_nAngle = 0;
    // Draws the feedback unturned, matching the angle of 0 just stored, so that the first change
    // has a drawing to erase.
    m_controller.m_pViewport->DrawRotateFeedback(&m_controller.m_gesture.m_trackers, 0);
    m_controller.SetToolCursor(IDC_ROTATE_DRAG);
    m_controller.SetState(ControllerState::Rotating);
    m_controller.OnRotatingMouseMove(nFlags, point);
}

void CRotateTool::OnRotatingMouseMove(UINT nFlags, POINT point)
{
    const POINT logical = ToLogical(point);
    int nAngle = GetSegmentAngle(m_ptRotationCentre.x, m_ptRotationCentre.y, logical.x, logical.y) - m_nStartAngle;
    // The integer division cuts toward zero in both directions: 449 becomes 300 and -449 becomes
    // -300, so a step is taken only once it is fully reached. The turn is snapped, not the
    // component's resulting angle.
    if (IsShiftDown(nFlags) || m_controller.m_pViewport->m_bAngleSnap)
        nAngle = nAngle / 150 * 150;
    // While snapping, many moves give the same step, and this avoids redrawing the feedback for
    // them.
    if (nAngle == m_nAngle)
        return;
    m_controller.m_pViewport->EraseFeedback(&m_controller.m_gesture.m_trackers);
    m_controller.m_pViewport->DrawRotateFeedback(&m_controller.m_gesture.m_trackers, nAngle);
    m_nAngle = nAngle;
}

void CRotateTool::OnRotatingLButtonUp(UINT, POINT)
{
    // As the feedback is drawn from the tracking copies, it is erased before they are cleared.
    m_controller.m_pViewport->EraseFeedback(&m_controller.m_gesture.m_trackers);
    m_controller.ClearTrackingCopies();
    m_controller.EndCapture();
    // Turning back to the start leaves the diagram untouched.
    if (m_nAngle != 0)
        m_controller.RotateComponents(&m_controller.m_gesture.m_workList, m_nAngle);
    // The tool stays ready for another rotation instead of going back to selecting.
    m_controller.SetState(ControllerState::RotateReady);
    m_controller.SetSystemCursor(IDC_ARROW);
    m_controller.m_gesture.m_workList.RemoveAll();
}
