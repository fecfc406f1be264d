// The tools that change the view (zoom by clicks or by a rectangle, pan by
// dragging), the zoom steps the zoom commands share, and the placement of a
// symbol template by a click or in a dragged rectangle.
#include <algorithm>

#include "document/IDiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "editing/StatusReports.h"
#include "model/RefPtr.h"
#include "model/Rounding.h"
#include "model/UnitScale.h"
#include "resources/resource.h"

// ---- Zoom steps ----

int CDiagramController::GetNextZoomStep(int nIn)
{
    if (m_zoomLadder.empty())
        return 100;
    const int z = m_pViewport ? m_pViewport->GetZoom().cx : 100;
    const int n = static_cast<int>(m_zoomLadder.size());
    if (nIn) {
        for (int j = 0; j < n; ++j) {
            if (m_zoomLadder[j] >= z)
                return m_zoomLadder[std::min(j + 1, n - 1)];
        }
        return m_zoomLadder[n - 1];
    }
    for (int k = n - 1; k >= 0; --k) {
        if (m_zoomLadder[k] <= z)
            return m_zoomLadder[std::max(k - 1, 0)];
    }
    return m_zoomLadder[0];
}

void CDiagramController::SetZoomPercent(int nPercent)
{
    if (!m_pViewport)
        return;
    const POINT before = m_pViewport->GetScrollRangeOrigin();
    m_pViewport->SetZoom(nPercent, nPercent);
    if (m_selection.GetSize() == 0) {
        // The logical point at the top-left corner stays there; only a
        // moved start of the scroll range moves the view.
        const POINT after = m_pViewport->GetScrollRangeOrigin();
        m_pViewport->ScrollTo(after.x - before.x, after.y - before.y);
    } else {
        m_pViewport->ScrollToComponents(m_selection.GetList());
    }
    RefreshTextEditor();
    m_pViewport->InvalidateAll(TRUE, FALSE);
}

// ---- Zoom tool ----

void CDiagramController::ZoomStepAt(POINT point, int nIn)
{
    if (!m_pViewport)
        return;
    DeviceToLogical(&point, 1);
    const int z = GetNextZoomStep(nIn);
    m_pViewport->SetZoom(z, z);
    m_pViewport->CenterOn(point.x, point.y);
    RefreshTextEditor();
    m_pViewport->InvalidateAll(TRUE, FALSE);
}

void CDiagramController::OnZoomReadyLButtonDown(UINT, POINT point)
{
    m_ptPressDevice = point;
    SetState(ControllerState::ZoomRectStart);
}

void CDiagramController::OnZoomReadyRButtonUp(UINT, POINT point) { ZoomStepAt(point, 0); }

void CDiagramController::OnZoomRectStartMouseMove(UINT, POINT)
{
    SendStatusSelection(nullptr);
    BeginCapture();
    SetToolCursor(IDC_ZOOM_RECT);
    SetState(ControllerState::ZoomRectTracking);
    DrawRubberRect(m_ptPressDevice.x, m_ptPressDevice.y);
}

void CDiagramController::OnZoomRectTrackingMouseMove(UINT, POINT point)
{
    DrawRubberRect(m_ptLastRubber.x, m_ptLastRubber.y);
    DrawRubberRect(point.x, point.y);
}

void CDiagramController::OnZoomRectStartLButtonUp(UINT, POINT point)
{
    EndCapture();
    ZoomStepAt(point, 1);
    SetState(ControllerState::ZoomReady);
}

void CDiagramController::OnZoomRectTrackingLButtonUp(UINT, POINT point)
{
    EndCapture();
    // The rectangle goes before the zoom changes the mapping it was drawn
    // with; the repaint after the zoom would not take it away at once.
    DrawRubberRect(m_ptLastRubber.x, m_ptLastRubber.y);
    POINT corners[2] = {m_ptPressDevice, point};
    DeviceToLogical(corners, 2);
    const RECT rect = {std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                       std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
    if (m_pViewport && rect.right - rect.left >= 5 && rect.bottom - rect.top >= 5) {
        m_pViewport->ZoomToRect(&rect);
        RefreshTextEditor();
        m_pViewport->InvalidateAll(TRUE, FALSE);
    }
    SetToolCursor(IDC_ZOOM_TOOL);
    SetState(ControllerState::ZoomReady);
}

// ---- Pan tool ----

void CDiagramController::OnPanReadyLButtonDown(UINT, POINT point)
{
    SetState(ControllerState::PanStart);
    SetToolCursor(IDC_PAN_DOWN);
    m_ptPanLast = point;
    BeginCapture();
}

void CDiagramController::OnPanningMouseMove(UINT, POINT point)
{
    if (!m_pViewport)
        return;
    POINT points[2] = {m_ptPanLast, point};
    DeviceToLogical(points, 2);
    SetState(ControllerState::Panning);
    m_pViewport->ScrollTo(points[0].x - points[1].x, points[0].y - points[1].y);
    m_pViewport->InvalidateAll(FALSE, TRUE);
    m_ptPanLast = point;
}

void CDiagramController::OnPanningLButtonUp(UINT, POINT)
{
    EndCapture();
    SetState(ControllerState::PanReady);
    SetToolCursor(IDC_PAN);
}

// ---- Symbol placement ----

void CDiagramController::SetTemplate(CComponent* pTemplate) { m_pTemplate = CRefPtr<CComponent>(pTemplate); }

BOOL CDiagramController::BeginPlacement(CComponent* pTemplate, ControllerState ready)
{
    IDiagramModel* pDiagram = GetDiagram();
    if (!pTemplate || !pDiagram || !pDiagram->IsEditMode())
        return FALSE;
    SetTemplate(pTemplate);
    ApplyDefaultProperties(pTemplate);
    SetState(ready);
    SetToolCursor(IDC_PLACE_SYMBOL);
    return TRUE;
}

BOOL CDiagramController::BeginInsertSymbol(CComponent* pTemplate)
{
    return BeginPlacement(pTemplate, ControllerState::SymbolInsertReady);
}

BOOL CDiagramController::BeginDrawSymbol(CComponent* pTemplate)
{
    return BeginPlacement(pTemplate, ControllerState::SymbolDrawReady);
}

void CDiagramController::CenterTemplateAt(POINT logical)
{
    m_pTemplate->CenterAt(logical.x, logical.y);
    KeepComponentInPage(m_pTemplate.Get());
    if (IsSnapOn())
        SnapComponentToGrid(m_pTemplate.Get(), 0);
}

void CDiagramController::InsertTemplate()
{
    CRefPtr<CComponent> placed(m_pTemplate);
    SetTemplate(nullptr);
    // The next paste lands one grid step below and right of the placed
    // symbol, where it does not cover it.
    RECT bounds;
    placed->GetLogicalBounds(&bounds);
    float fx = 0.0f, fy = 0.0f;
    if (CUnitScale* pScale = m_pViewport ? m_pViewport->GetUnitScale() : nullptr) {
        pScale->LengthToLogical(m_pViewport->m_gridSpacingX, &fx, 0);
        pScale->LengthToLogical(m_pViewport->m_gridSpacingY, &fy, 1);
    }
    m_ptNextPaste = POINT{bounds.left + TruncatePlusHalf(fx), bounds.top + TruncatePlusHalf(fy)};
    InsertComponent(placed.Get(), 1);
}

void CDiagramController::OnSymbolInsertReadyLButtonUp(UINT, POINT point)
{
    if (m_pTemplate) {
        DeviceToLogical(&point, 1);
        CenterTemplateAt(point);
        InsertTemplate();
    }
    ReturnToSelect();
}

void CDiagramController::OnSymbolDrawReadyLButtonDown(UINT, POINT) { SetState(ControllerState::SymbolDrawStart); }

void CDiagramController::OnSymbolDrawStartMouseMove(UINT, POINT) { BeginRubberRect(ControllerState::SymbolDrawing); }

void CDiagramController::OnSymbolDrawingMouseMove(UINT nFlags, POINT point) { OnRubberRectMouseMove(nFlags, point); }

void CDiagramController::OnSymbolDrawingLButtonUp(UINT nFlags, POINT point)
{
    POINT release = point;
    const RECT rect = EndRubberRect(nFlags, point, &release);
    if (m_pTemplate) {
        m_pTemplate->UpdateBounds(nullptr, FALSE);
        if (rect.right == rect.left || rect.bottom == rect.top)
            CenterTemplateAt(release);
        else
            m_pTemplate->SetBounds(rect);
        InsertTemplate();
    }
    ReturnToSelect();
}

void CDiagramController::EndSymbolPlacement(UINT, POINT)
{
    EndCapture();
    SetTemplate(nullptr);
    ReturnToSelect();
}
