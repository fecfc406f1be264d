/*
 * Turns mouse gestures into new rectangles, ellipses and OLE objects. A press only enters a Start
 * state; the first move calls BeginRubberRect, later moves redraw the figure through
 * TrackRubberRect, and the release calls EndRubberRect for the logical rectangle to build from.
 * These steps share the gesture's press point, kept in both logical and device units, and its last
 * rubber point, so they must run in that order. OLE objects take a further path: a modal dialog
 * makes the component, which is then sized, given the defaults, inserted and activated.
 */
#include "editing/ShapeTool.h"

#include <algorithm>
#include <cstdlib>

#include "document/DiagramClientItem.h"
#include "document/IDiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "editing/StatusReports.h"
#include "editing/ViewportDC.h"
#include "framework/OleInsertDialog.h"
#include "framework/Wnd.h"
#include "model/EditProperties.h"
#include "model/FillProperties.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
#include "model/RefPtr.h"
#include "resources/resource.h"
#include "shapes/Connector.h"
#include "shapes/EllipseComponent.h"
#include "shapes/OleObjectComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"
#include "shapes/TextComponent.h"

namespace {

// The Insert Object dialog and the component made as it chose; null after
// Cancel or when nothing was made.
CRefPtr<CComponent> AskForOleObject(CDiagramController& controller)
{
    COleInsertDialog dlg(IOF_SELECTCREATENEW, controller.GetHostWnd());
    if (dlg.DoModal() != IDOK)
        return CRefPtr<CComponent>();
    return CRefPtr<CComponent>::Adopt(controller.CreateOleObjectComponent(&dlg));
}

// Canvas defaults, inserted with selection, the object shown.
void ShowNewOleObject(CDiagramController& controller, COleObjectComponent* pComponent)
{
    // The defaults go on before the insertion, so the component enters the diagram already
    // carrying them. The verb comes last, and a component without an item is still inserted but
    // nothing is activated.
    controller.ApplyDefaultProperties(pComponent);
    controller.InsertComponent(pComponent, 1);
    if (COleObjectItem* pItem = pComponent->GetItem()) {
        CWnd* pHost = controller.GetHostWnd();
        pItem->DoVerb(OLEIVERB_SHOW, pHost != nullptr ? pHost->m_hWnd : nullptr);
    }
}

} // namespace

void CShapeTool::OnRectangleReadyLButtonDown(UINT, POINT) { m_controller.SetState(ControllerState::RectangleStart); }

void CShapeTool::OnRectangleStartMouseMove(UINT, POINT) { BeginRubberRect(ControllerState::RectangleTracking); }

void CShapeTool::OnRubberRectMouseMove(UINT nFlags, POINT point) { TrackRubberRect(nFlags, point, FALSE); }

void CShapeTool::OnRectangleTrackingLButtonUp(UINT nFlags, POINT point)
{
    const RECT rect = EndRubberRect(nFlags, point);
    CRectangleComponent* pRectangle = new CRectangleComponent;
    pRectangle->Create(rect.left, rect.top, rect.right, rect.bottom);
    InsertNew(pRectangle);
    m_controller.ReturnToSelect();
}

void CShapeTool::OnRectangleStartLButtonUp(UINT, POINT)
{
    ReadyAgain(ControllerState::RectangleReady, IDC_RECTANGLE_TOOL);
}

void CShapeTool::OnEllipseReadyLButtonDown(UINT, POINT) { m_controller.SetState(ControllerState::EllipseStart); }

void CShapeTool::OnEllipseStartMouseMove(UINT, POINT) { BeginRubberRect(ControllerState::EllipseTracking); }

// TRUE has to agree with the EllipseTracking tests in BeginRubberRect and EndRubberRect; otherwise
// a figure drawn as one shape would be erased as the other and leave traces.
void CShapeTool::OnEllipseTrackingMouseMove(UINT nFlags, POINT point) { TrackRubberRect(nFlags, point, TRUE); }

void CShapeTool::OnEllipseTrackingLButtonUp(UINT nFlags, POINT point)
{
    const RECT rect = EndRubberRect(nFlags, point);
    if (CComponent* pEllipse = m_controller.CreateEllipse(rect)) {
        // Takes over the reference that came with the new ellipse, keeping it alive through
        // InsertNew and releasing it at the end of the block.
        CRefPtr<CComponent> held = CRefPtr<CComponent>::Adopt(pEllipse);
        InsertNew(pEllipse);
    }
    m_controller.ReturnToSelect();
}

void CShapeTool::OnEllipseStartLButtonUp(UINT, POINT) { ReadyAgain(ControllerState::EllipseReady, IDC_ELLIPSE_TOOL); }

void CShapeTool::OnOleObjectReadyLButtonDown(UINT, POINT) { m_controller.SetState(ControllerState::OleObjectStart); }

void CShapeTool::OnOleObjectStartMouseMove(UINT, POINT) { BeginRubberRect(ControllerState::OleObjectTracking); }

void CShapeTool::OnOleObjectTrackingLButtonUp(UINT nFlags, POINT point)
{
    // Capture is released and the figure erased here, before the insertion can bring up its modal
    // dialog.
    const RECT rect = EndRubberRect(nFlags, point);
    m_controller.InsertOleObjectAt(rect);
    m_controller.ReturnToSelect();
}

// Unlike the rectangle and ellipse tools, which become ready again after a release without a move,
// this one goes back to selecting.
void CShapeTool::OnOleObjectStartLButtonUp(UINT, POINT)
{
    m_controller.EndCapture();
    m_controller.ReturnToSelect();
}

// Works for a drag in any direction: a press at (50, 80) and a point at (20, 100) give left 20,
// top 80, right 50, bottom 100.
RECT CShapeTool::RectFromPress(POINT logical) const
{
    RECT rect;
    rect.left = std::min(m_controller.m_gesture.m_ptPressLogical.x, logical.x);
    rect.top = std::min(m_controller.m_gesture.m_ptPressLogical.y, logical.y);
    rect.right = std::max(m_controller.m_gesture.m_ptPressLogical.x, logical.x);
    rect.bottom = std::max(m_controller.m_gesture.m_ptPressLogical.y, logical.y);
    return rect;
}

void CShapeTool::BeginRubberRect(ControllerState tracking)
{
    SendStatusSelection(nullptr);
    m_controller.BeginCapture();
    // Snapping and clamping happen in logical units, and the device point is then derived from the
    // result, so the figure starts at the same corner the finished rectangle will have.
    m_controller.m_gesture.m_ptPressLogical = SnapLogical(m_controller.m_gesture.m_ptPressLogical);
    ClampLogical(&m_controller.m_gesture.m_ptPressLogical);
    m_controller.m_gesture.m_ptPressDevice = m_controller.m_gesture.m_ptPressLogical;
    m_controller.LogicalToDevice(&m_controller.m_gesture.m_ptPressDevice, 1);
    // The tracking state first: the drawer picks its pen by the state, and
    // the figure must be erased with the pen it was drawn with.
    m_controller.SetState(tracking);
    // Draws a figure without extent at the press point, so that the first TrackRubberRect has
    // something to erase.
    DrawFigure(m_controller.m_gesture.m_ptPressDevice, tracking == ControllerState::EllipseTracking);
}

RECT CShapeTool::EndRubberRect(UINT nFlags, POINT point, POINT* pRelease)
{
    m_controller.EndCapture();
    // The shape to erase is chosen by the current state, so callers must leave the tracking state
    // only after this call.
    DrawFigure(m_controller.m_gesture.m_ptLastRubber, m_controller.m_state == ControllerState::EllipseTracking);
    // The square is worked out in device units, so this must come before point is converted in
    // place.
    if (nFlags & MK_SHIFT)
        m_controller.ConstrainToSquare(&m_controller.m_gesture.m_ptPressDevice, &point);
    m_controller.DeviceToLogical(&point, 1);
    point = SnapLogical(point);
    ClampLogical(&point);
    // The normalised rectangle no longer tells which corner was the release, so a caller that
    // needs it gets it here.
    if (pRelease)
        *pRelease = point;
    return RectFromPress(point);
}

void CShapeTool::TrackRubberRect(UINT nFlags, POINT point, BOOL bEllipse)
{
    point = SnapDevice(point);
    // Drawing again at the last point cancels the old figure; this relies on m_ptLastRubber still
    // holding the point of the previous draw.
    DrawFigure(m_controller.m_gesture.m_ptLastRubber, bEllipse);
    // Shift is read on each move, so pressing or releasing it during a drag takes effect at the
    // next move.
    if (nFlags & MK_SHIFT)
        m_controller.ConstrainToSquare(&m_controller.m_gesture.m_ptPressDevice, &point);
    DrawFigure(point, bEllipse);
}

void CShapeTool::DrawFigure(POINT at, BOOL bEllipse)
{
    if (bEllipse)
        m_controller.DrawRubberEllipse(at.x, at.y);
    else
        m_controller.DrawRubberRect(at.x, at.y);
}

void CShapeTool::ReadyAgain(ControllerState ready, UINT nCursor)
{
    m_controller.EndCapture();
    m_controller.SetState(ready);
    m_controller.SetToolCursor(nCursor);
}

// ---- the Insert Object tool's end ----

void CShapeTool::InsertOleObjectAt(const RECT& rect)
{
    CRefPtr<CComponent> pMade = AskForOleObject(m_controller);
    // The cast is valid for null too, so Cancel and a failed creation both end at the test below.
    // pMade keeps its reference until the function returns.
    auto* pComponent = static_cast<COleObjectComponent*>(pMade.Get());
    if (pComponent == nullptr || !pComponent->Create(rect))
        return;
    // A rectangle without area (a drag along one axis) leaves the size to
    // the object.
    if (::IsRectEmpty(&rect)) {
        auto* pItem = dynamic_cast<CDiagramClientItem*>(pComponent->GetItem());
        if (pItem == nullptr || !pItem->SizeOwnerFromExtent())
            pComponent->SetBounds(RECT{rect.left, rect.top, rect.left + CDiagramClientItem::DefaultSize,
                                       rect.top + CDiagramClientItem::DefaultSize});
    }
    ShowNewOleObject(m_controller, pComponent);
}

void CShapeTool::InsertOleObjectAt(UINT, int x, int y)
{
    CRefPtr<CComponent> pMade = AskForOleObject(m_controller);
    auto* pComponent = static_cast<COleObjectComponent*>(pMade.Get());
    // As large as the object asks to be; 20 by 20 without an item.
    const int kNoItemSize = 20;
    if (pComponent != nullptr && pComponent->Create(RECT{x, y, x + kNoItemSize, y + kNoItemSize})) {
        if (auto* pItem = dynamic_cast<CDiagramClientItem*>(pComponent->GetItem())) {
            // Collapses the bounds to the clicked point before asking for the extent, the same
            // kind of empty rectangle that leads the other overload to ask for it.
            pComponent->SetBounds(RECT{x, y, x, y});
            if (!pItem->SizeOwnerFromExtent())
                pComponent->SetBounds(RECT{x, y, x + CDiagramClientItem::DefaultSize, y + CDiagramClientItem::DefaultSize});
        }
        // Centring needs the final size, since until now the click was the top left corner:
        // without an item, a click at (100, 50) gives 100, 50, 120, 70, which centring moves to
        // 90, 40, 110, 60. Fitting to the page follows, and the grid has the last word on the
        // position.
        pComponent->CenterAt(x, y);
        m_controller.KeepComponentInPage(pComponent);
        if (IsSnapOn())
            m_controller.SnapComponentToGrid(pComponent, 0);
        ShowNewOleObject(m_controller, pComponent);
    }
    // Reached after Cancel or a failed Create too; the rectangle overload leaves this step to the
    // code that handles the release.
    m_controller.ReturnToSelect();
}
