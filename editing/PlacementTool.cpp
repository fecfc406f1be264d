/*
 * Carries a held template from its pick-up to its insertion in the diagram. BeginPlacement hands
 * the template to the controller and sets a ready state; the button-up handlers then position it,
 * insert it and return to selecting. Drawing goes from SymbolDrawReady through SymbolDrawStart at
 * the press to SymbolDrawing at the first move. The template lives in the controller, so it must
 * be let go there on every way out.
 */
#include "editing/PlacementTool.h"

#include <algorithm>

#include "document/IDiagramModel.h"
#include "editing/ControllerTools.h"
#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "editing/StatusReports.h"
#include "model/RefPtr.h"
#include "model/Rounding.h"
#include "model/UnitScale.h"
#include "resources/resource.h"

// All conditions are tested before anything changes, so on FALSE the controller keeps its former
// template, state and cursor.
BOOL CPlacementTool::BeginPlacement(CComponent* pTemplate, ControllerState ready)
{
    IDiagramModel* pDiagram = m_controller.GetModel();
    if (!pTemplate || !pDiagram || !pDiagram->IsEditMode())
        return FALSE;
    m_controller.SetTemplate(pTemplate);
    m_controller.ApplyDefaultProperties(pTemplate);
    m_controller.SetState(ready);
    m_controller.SetToolCursor(IDC_PLACE_SYMBOL);
    return TRUE;
}

BOOL CPlacementTool::BeginInsertSymbol(CComponent* pTemplate)
{
    return BeginPlacement(pTemplate, ControllerState::SymbolInsertReady);
}

BOOL CPlacementTool::BeginDrawSymbol(CComponent* pTemplate)
{
    return BeginPlacement(pTemplate, ControllerState::SymbolDrawReady);
}

// Needs a held template, which the callers test for. Snapping comes last, so the grid has the
// final say over the position that centring and the page limit gave.
void CPlacementTool::CenterTemplateAt(POINT logical)
{
    m_controller.m_pTemplate->CenterAt(logical.x, logical.y);
    m_controller.KeepComponentInPage(m_controller.m_pTemplate.Get());
    if (IsSnapOn())
        m_controller.SnapComponentToGrid(m_controller.m_pTemplate.Get(), 0);
}

// Needs a held template that already has its final position, because the next paste point is
// worked out from its bounds.
void CPlacementTool::InsertTemplate()
{
    // This reference keeps the component alive once the controller lets go of the template, up to
    // the insertion below.
    CRefPtr<CComponent> placed(m_controller.m_pTemplate);
    m_controller.SetTemplate(nullptr);
    // The next paste lands one grid step below and right of the placed
    // symbol, where it does not cover it.
    RECT bounds;
    placed->GetLogicalBounds(&bounds);
    float fx = 0.0f, fy = 0.0f;
    if (CUnitScale* pScale = m_controller.m_pViewport ? m_controller.m_pViewport->GetUnitScale() : nullptr) {
        pScale->LengthToLogical(m_controller.m_pViewport->m_gridSpacingX, &fx, 0);
        pScale->LengthToLogical(m_controller.m_pViewport->m_gridSpacingY, &fy, 1);
    }
    // With left at 100 and a grid step of 10 logical units, the next paste starts at 110. Without
    // a viewport or unit scale both steps stay 0.
    m_controller.m_clipboard.m_ptNextPaste =
        POINT{bounds.left + TruncatePlusHalf(fx), bounds.top + TruncatePlusHalf(fy)};
    m_controller.InsertComponent(placed.Get(), 1);
}

void CPlacementTool::OnSymbolInsertReadyLButtonUp(UINT, POINT point)
{
    if (m_controller.m_pTemplate) {
        m_controller.DeviceToLogical(&point, 1);
        CenterTemplateAt(point);
        InsertTemplate();
    }
    m_controller.ReturnToSelect();
}

void CPlacementTool::OnImageReadyLButtonUp(UINT, POINT point)
{
    if (m_controller.m_pTemplate) {
        m_controller.DeviceToLogical(&point, 1);
        CenterTemplateAt(point);
        // As in InsertTemplate, a local reference outlives the controller's. The next paste point
        // is left alone here.
        CRefPtr<CComponent> picture(m_controller.m_pTemplate);
        m_controller.SetTemplate(nullptr);
        m_controller.ApplyDefaultProperties(picture.Get());
        m_controller.InsertComponent(picture.Get(), 1);
    }
    m_controller.ReturnToSelect();
}

void CPlacementTool::OnSymbolDrawReadyLButtonDown(UINT, POINT)
{
    m_controller.SetState(ControllerState::SymbolDrawStart);
}

void CPlacementTool::OnSymbolDrawStartMouseMove(UINT, POINT)
{
    m_controller.m_pTools->shape.BeginRubberRect(ControllerState::SymbolDrawing);
}

void CPlacementTool::OnSymbolDrawingMouseMove(UINT nFlags, POINT point)
{
    m_controller.OnRubberRectMouseMove(nFlags, point);
}

void CPlacementTool::OnSymbolDrawingLButtonUp(UINT nFlags, POINT point)
{
    POINT release = point;
    const RECT rect = m_controller.m_pTools->shape.EndRubberRect(nFlags, point, &release);
    if (m_controller.m_pTemplate) {
        m_controller.m_pTemplate->UpdateBounds(nullptr, FALSE);
        // A drag that is flat in either direction, say with left and right both 40, gives no area
        // to size the symbol to. It then keeps its own size and is centred on the release point,
        // like a click.
        if (rect.right == rect.left || rect.bottom == rect.top)
            CenterTemplateAt(release);
        else
            m_controller.m_pTemplate->SetBounds(rect);
        InsertTemplate();
    }
    m_controller.ReturnToSelect();
}

// Abandons the placement: the template is dropped without being inserted.
void CPlacementTool::EndSymbolPlacement(UINT, POINT)
{
    m_controller.EndCapture();
    m_controller.SetTemplate(nullptr);
    m_controller.ReturnToSelect();
}
