/*
 * Turns the drag of a frame handle into two scale factors and an anchor, and scales the components
 * once, at the release. The first real move fills the gesture's work list, makes the tracking
 * copies and records the frame size. Later moves measure from that size and the press point, not
 * from the previous move, so rounding does not build up, and they change only the feedback. The
 * stored factors and anchor describe the feedback last drawn, and the release applies exactly
 * these.
 */
#include "editing/ResizeTool.h"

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

namespace {

// Expects a magnitude that is not negative; a sign of zero counts as positive.
float WithSignOf(float magnitude, float sign) { return sign < 0 ? -magnitude : magnitude; }

// Both factors take the larger magnitude, each keeping its own sign; on a
// tie the y factor wins.
void TakeLargerMagnitude(float* psx, float* psy)
{
    // For example, 1.2 and -1.5 become 1.5 and -1.5, so a mirrored direction stays mirrored.
    const float m = std::max(std::fabs(*psx), std::fabs(*psy));
    *psx = WithSignOf(m, *psx);
    *psy = WithSignOf(m, *psy);
}

} // namespace

void CResizeTool::OnScaleStartMouseMove(UINT nFlags, POINT point)
{
    // Windows can send a mouse move without any motion, so a move still at the press point does
    // not start a drag.
    if (SamePoint(point, m_controller.m_gesture.m_ptPressDevice) || !m_controller.m_gesture.m_pHitComponent)
        return;
    SendStatusSelection(nullptr);
    m_controller.BeginCapture();
    // Kept as it always was: the rule reads the locked-layer bit, which a
    // component whose handle could be pressed never has.
    m_bKeepAspect = !EditRules::Flag(m_controller.m_gesture.m_pHitComponent, PROPID_CAN_STRETCH) &&
                    m_controller.m_gesture.m_pHitComponent->IsLayerLocked();
    // The drag is measured from the handle's own point on the bounds, not from where the button
    // went down. It is clamped to the page like the later pointer positions, and the device point
    // is derived from it again.
    GetRectAnchorPoint(&m_controller.m_gesture.m_ptPressLogical,
                       m_controller.m_gesture.m_pHitComponent->GetBoundsRect(),
                       m_controller.m_gesture.m_nPressedHandle);
    if (CDiagramModel* pModel = m_controller.GetModel())
        pModel->ClampPointsToPage(&m_controller.m_gesture.m_ptPressLogical, 1);
    m_controller.m_gesture.m_ptPressDevice = m_controller.m_gesture.m_ptPressLogical;
    m_controller.LogicalToDevice(&m_controller.m_gesture.m_ptPressDevice, 1);
    m_controller.m_gesture.m_workList.RemoveAll();
    m_controller.CollectScalable(m_controller.m_selection.GetList(), &m_controller.m_gesture.m_workList);
    m_controller.MakeTrackingCopies();
    // The start size is that of the pressed component's frame, even when several components are
    // selected; the others take the same factors.
    const RECT frame = m_controller.m_gesture.m_pHitComponent->GetFrameOutline()->GetBounds();
    m_nScaleStartWidth = frame.right - frame.left;
    m_nScaleStartHeight = frame.bottom - frame.top;
    m_sx = m_sy = 1.0f;
    m_nAnchor = 8;
    // A first feedback at factor 1 gives the next move something to erase, and it matches the
    // values stored just above.
    m_controller.m_pViewport->DrawScaleFeedback(&m_controller.m_gesture.m_trackers, 1.0f, 1.0f, 8);
    // The state is set before the first move is handled, because that move can already end the
    // drag and set SelectReady; the other order would overwrite it.
    m_controller.SetState(ControllerState::Scaling);
    m_controller.OnScalingMouseMove(nFlags, point);
}

void CResizeTool::OnScalingMouseMove(UINT nFlags, POINT point)
{
    POINT logical = ToLogical(point);
    if (m_controller.m_pViewport->m_bSnapToGrid)
        logical = m_controller.m_pViewport->SnapToGrid(logical.x, logical.y);
    CDiagramModel* pModel = m_controller.GetModel();
    if (pModel)
        pModel->ClampPointsToPage(&logical, 1);

    // Scaling about the centre moves both sides, so half the size is the base. With a width of 200
    // and the right handle pulled by 50, the factor is 1.25; with Ctrl it is 1 + 50 / 100 = 1.5,
    // which gives 300, or 50 more on each side.
    const BOOL bCentre = IsCtrlDown(nFlags);
    float w = static_cast<float>(m_nScaleStartWidth);
    float h = static_cast<float>(m_nScaleStartHeight);
    if (bCentre) {
        w /= 2.0f;
        h /= 2.0f;
    }
    // A hovered frame handle takes precedence over the pressed one; other values fall back to the
    // pressed handle, and without a valid one the move is ignored.
    const int n = (m_controller.m_gesture.m_nHoveredHandle >= 0 && m_controller.m_gesture.m_nHoveredHandle <= 7)
                      ? m_controller.m_gesture.m_nHoveredHandle
                      : m_controller.m_gesture.m_nPressedHandle;
    if (n < 0 || n > 7)
        return;
    // Which way each frame handle grows the size (left or up is -1, right or
    // down +1); the handle across the frame stays where it is.
    static const signed char kGrowX[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
    // Handles run clockwise from the top left, so even numbers are corners. Pulling handle 0 left
    // by 50 on a width of 200 gives 1 + (-1 * -50) / 200 = 1.25.
    static const signed char kGrowY[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
    const float dx = static_cast<float>(logical.x - m_controller.m_gesture.m_ptPressLogical.x);
    const float dy = static_cast<float>(logical.y - m_controller.m_gesture.m_ptPressLogical.y);
    float sx = 1.0f, sy = 1.0f;
    if (kGrowX[n])
        sx = 1.0f + kGrowX[n] * dx / w;
    if (kGrowY[n])
        sy = 1.0f + kGrowY[n] * dy / h;
    // The opposite handle is four further on: dragging 0 anchors 4, and dragging 6 anchors 2.
    int nAnchor = (n + 4) % 8;
    if (bCentre)
        nAnchor = 8;
    // A frame without width or height makes the division infinite or not a number; that direction
    // then stays unscaled.
    if (!std::isfinite(sx))
        sx = 1.0f;
    if (!std::isfinite(sy))
        sy = 1.0f;
    // A factor near zero would flatten the components, so the last accepted one is kept. Beyond
    // this gap the factor turns negative, which is how a drag past the anchor mirrors.
    if (sx > -0.001f && sx < 0.001f)
        sx = m_sx;
    if (sy > -0.001f && sy < 0.001f)
        sy = m_sy;
    if (IsShiftDown(nFlags) && n % 2 == 0)
        TakeLargerMagnitude(&sx, &sy);
    if (m_bKeepAspect) {
        // Anchors 1 and 5 belong to the top and bottom handles, where only the height was dragged,
        // so the width follows it; 3 and 7 are the reverse. Corners and the centre have no leading
        // direction and take the larger factor.
        if (nAnchor == 1 || nAnchor == 5)
            sx = WithSignOf(std::fabs(sy), sx);
        else if (nAnchor == 3 || nAnchor == 7)
            sy = WithSignOf(std::fabs(sx), sy);
        else
            TakeLargerMagnitude(&sx, &sy);
    }
    if (sx == m_sx && sy == m_sy && nAnchor == m_nAnchor)
        return;
    // The clamped pointer limits only the dragged side, while these modes also move other sides.
    // When the result would leave the diagram, the drag ends here with the last factors that were
    // accepted, since the new ones are not stored yet.
    if ((bCentre || m_bKeepAspect) && pModel && !ScaledSelectionFits(sx, sy)) {
        m_controller.OnScalingLButtonUp(nFlags, point);
        return;
    }
    m_controller.m_pViewport->EraseFeedback(&m_controller.m_gesture.m_trackers);
    m_controller.m_pViewport->DrawScaleFeedback(&m_controller.m_gesture.m_trackers, sx, sy, nAnchor);
    m_sx = sx;
    m_sy = sy;
    m_nAnchor = nAnchor;
}

BOOL CResizeTool::ScaledSelectionFits(float sx, float sy)
{
    RECT all = {0, 0, 0, 0};
    for (int i = 0; i < m_controller.m_selection.GetSize(); ++i) {
        if (m_controller.m_selection[i])
            UnionRects(all, all, m_controller.m_selection[i]->GetBoundsRect());
    }
    // Bounds from 100 to 300 with a factor of 1.5 have the centre 200 and the half width 150, so
    // 50 to 350 must fit. The absolute value makes a mirrored selection count by its size.
    const float cx = (all.left + all.right) / 2.0f, cy = (all.top + all.bottom) / 2.0f;
    const float hw = std::fabs((all.right - all.left) * sx) / 2.0f;
    const float hh = std::fabs((all.bottom - all.top) * sy) / 2.0f;
    const RECT diagram = m_controller.GetModel()->GetBoundsRect();
    return cx - hw >= diagram.left && cx + hw <= diagram.right && cy - hh >= diagram.top && cy + hh <= diagram.bottom;
}

void CResizeTool::OnScalingLButtonUp(UINT, POINT)
{
    // The feedback is erased while the tracking copies that drew it still exist.
    m_controller.m_pViewport->EraseFeedback(&m_controller.m_gesture.m_trackers);
    m_controller.ClearTrackingCopies();
    m_controller.EndCapture();
    // A drag that ends at its starting size changes nothing in the diagram.
    if (m_sx != 1.0f || m_sy != 1.0f)
        m_controller.ScaleComponents(&m_controller.m_gesture.m_workList, m_sx, m_sy, m_nAnchor);
    m_controller.SetState(ControllerState::SelectReady);
    m_controller.SetSystemCursor(IDC_ARROW);
    m_controller.m_gesture.m_workList.RemoveAll();
}
