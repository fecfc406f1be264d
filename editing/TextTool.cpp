/*
 * Turns a press, drag and release into a text component and opens its editor. The press only
 * changes the state; the first move borrows the shape tool's rubber rectangle, and the release
 * decides between a text at a point and a text in a rectangle. Both ways then share one path:
 * insert the component, return to the select tool, start the edit.
 */
#include "editing/TextTool.h"

#include <algorithm>
#include <cstdlib>

#include "document/IDiagramModel.h"
#include "editing/ControllerTools.h"
#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "editing/StatusReports.h"
#include "editing/ViewportDC.h"
#include "model/EditProperties.h"
#include "model/FillProperties.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
#include "model/RefPtr.h"
#include "resources/resource.h"
#include "shapes/Connector.h"
#include "shapes/EllipseComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"
#include "shapes/TextComponent.h"

namespace {

// A text drawn by the tool shows no frame and no fill of its own, whatever
// the canvas defaults say; only the text itself is seen.
void MakeTextBare(CTextComponent* pText)
{
    CLineProperties line(PROPID_LINE);
    line.SetTransparent(1);
    line.SetLineColor(0xFFFFFFFF);
    pText->SetProperty(&line, CLineProperties::MaskTransparent | CLineProperties::MaskColor);
    CFillProperties fill(PROPID_FILL);
    fill.SetTransparentFill(1);
    fill.SetFillStyle(1);
    fill.SetFillHatch(254);
    pText->SetProperty(&fill, CFillProperties::MaskTransparentFill | CFillProperties::MaskFillStyle |
                                  CFillProperties::MaskFillHatch);
}

} // namespace

void CTextTool::OnTextReadyLButtonDown(UINT, POINT) { m_controller.SetState(ControllerState::TextStart); }

void CTextTool::OnTextStartMouseMove(UINT, POINT)
{
    // The rubber rectangle belongs to the shape tool; passing TextTracking makes the following
    // release come to this tool.
    m_controller.m_pTools->shape.BeginRubberRect(ControllerState::TextTracking);
}

void CTextTool::OnTextTrackingLButtonUp(UINT nFlags, POINT point)
{
    m_controller.EndCapture();
    m_controller.DrawRubberRect(m_controller.m_gesture.m_ptLastRubber.x, m_controller.m_gesture.m_ptLastRubber.y);
    if (nFlags & MK_SHIFT)
        m_controller.ConstrainToSquare(&m_controller.m_gesture.m_ptPressDevice, &point);
    m_controller.DeviceToLogical(&point, 1);
    // Measured in logical units, and one short side is enough: a drag 200 wide and 4 high counts
    // as a click, while 5 by 5 is already a rectangle.
    const BOOL bSmall = std::abs(point.x - m_controller.m_gesture.m_ptPressLogical.x) < 5 ||
                        std::abs(point.y - m_controller.m_gesture.m_ptPressLogical.y) < 5;

    CViewportDC dc(m_controller.m_pViewport, 0);
    m_controller.m_pViewport->SetupDC(&dc, FALSE);
    CTextComponent* pText = new CTextComponent;
    // Keeps pText valid to the end of the method, even when the insertion yields no command.
    CRefPtr<CTextComponent> held(pText);
    m_controller.ApplyDefaultProperties(pText);
    // Must follow ApplyDefaultProperties, or the canvas defaults would bring frame and fill back.
    MakeTextBare(pText);
    point = SnapLogical(point);
    RECT rect;
    if (bSmall) {
        pText->Create(point.x, point.y, &dc);
        m_controller.KeepComponentInPage(pText);
        if (IsSnapOn())
            m_controller.SnapComponentToGrid(pText, 0);
        pText->GetUnrotatedRect(rect);
    } else {
        // The corner is clamped before the rectangle is built from it; a point text is instead
        // moved into the page after it is created.
        ClampLogical(&point);
        rect = m_controller.m_pTools->shape.RectFromPress(point);
        pText->CreateInRect(rect, &dc);
    }
    const CDiagramCommand* pInserted = m_controller.InsertComponent(pText, 1);
    m_controller.ReturnToSelect();
    // The editor opens only for a text that was really inserted, and after ReturnToSelect, so that
    // the tool's state is left before editing starts.
    if (pInserted)
        m_controller.BeginTextEdit(pText);
}

void CTextTool::OnTextStartLButtonUp(UINT nFlags, POINT point)
{
    // A click makes a point text: the release runs as if the mouse had moved
    // onto the press point.
    m_controller.EndCapture();
    m_controller.OnTextStartMouseMove(nFlags, point);
    m_controller.OnTextTrackingLButtonUp(nFlags, point);
}
