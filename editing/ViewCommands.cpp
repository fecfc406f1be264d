/*
 * Carries out the view commands on the controller's viewport: zooming, rulers, display and snap
 * settings, refresh and the switch between edit and view mode. Page, fit and selection zooms
 * follow one pattern: set the zoom in the viewport, refresh the text editor, then repaint. The
 * step and custom zooms go through the controller's SetZoomPercent and take their limits from its
 * zoom ladder. Handlers return quietly when the viewport, model or dialogs they need are absent,
 * and the update handlers read the same state to enable and check the menu items.
 */
#include "editing/ViewCommands.h"

#include "document/DiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "editing/EditingDialogs.h"
#include "editing/RulerViewportLayer.h"
#include "editing/ToolCommands.h"
#include "framework/CmdUI.h"
#include "resources/res_app.h"
#include "resources/res_editing.h"
#include "resources/res_toolbars.h"
#include "shapes/RulerComponent.h"

// Fit and selection zoom each exist under two ids that share their handlers. The toggles are
// single-id ranges because OnViewToggle must be told which setting to flip.
BEGIN_MESSAGE_MAP(CViewCommands, CControllerCommandTarget)
// clang-format off
ON_COMMAND_RANGE(ID_VIEW_ZOOM_OUT, ID_VIEW_ZOOM_NORMAL, &ThisClass::OnViewZoomStep)
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_ZOOM_OUT, ID_VIEW_ZOOM_NORMAL, &ThisClass::OnUpdateViewZoomStep)
ON_COMMAND_RANGE(ID_VIEW_ZOOM_WHOLE_PAGE, ID_VIEW_ZOOM_PAGE_WIDTH, &ThisClass::OnViewZoomPage)
ON_COMMAND(ID_VIEW_ZOOM_FIT, &ThisClass::OnViewZoomFit)
ON_COMMAND(ID_VIEW_ZOOM_FIT2, &ThisClass::OnViewZoomFit)
ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOM_FIT, &ThisClass::OnUpdateViewZoomFit)
ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOM_FIT2, &ThisClass::OnUpdateViewZoomFit)
ON_COMMAND(ID_VIEW_ZOOM_SELECTION, &ThisClass::OnViewZoomSelection)
ON_COMMAND(ID_VIEW_ZOOM_SELECTION2, &ThisClass::OnViewZoomSelection)
ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOM_SELECTION, &ThisClass::OnUpdateViewZoomSelection)
ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOM_SELECTION2, &ThisClass::OnUpdateViewZoomSelection)
ON_COMMAND(ID_VIEW_RULERS, &ThisClass::OnViewRulers)
ON_UPDATE_COMMAND_UI(ID_VIEW_RULERS, &ThisClass::OnUpdateViewRulers)
ON_COMMAND_RANGE(ID_VIEW_GRID, ID_VIEW_GRID, &ThisClass::OnViewToggle)
ON_COMMAND_RANGE(ID_VIEW_PAGE_BREAKS, ID_VIEW_PAGE_BREAKS, &ThisClass::OnViewToggle)
ON_COMMAND_RANGE(ID_VIEW_SNAP_POINTS, ID_VIEW_SNAP_POINTS, &ThisClass::OnViewToggle)
ON_COMMAND_RANGE(ID_LAYOUT_SNAP_TO_GRID, ID_LAYOUT_SNAP_TO_GRID, &ThisClass::OnViewToggle)
ON_COMMAND_RANGE(ID_LAYOUT_ANGLE_SNAP, ID_LAYOUT_ANGLE_SNAP, &ThisClass::OnViewToggle)
ON_UPDATE_COMMAND_UI(ID_VIEW_GRID, &ThisClass::OnUpdateViewToggle)
ON_UPDATE_COMMAND_UI(ID_VIEW_PAGE_BREAKS, &ThisClass::OnUpdateViewToggle)
ON_UPDATE_COMMAND_UI(ID_VIEW_SNAP_POINTS, &ThisClass::OnUpdateViewToggle)
ON_UPDATE_COMMAND_UI(ID_LAYOUT_SNAP_TO_GRID, &ThisClass::OnUpdateViewToggle)
ON_UPDATE_COMMAND_UI(ID_LAYOUT_ANGLE_SNAP, &ThisClass::OnUpdateViewToggle)
ON_COMMAND(ID_VIEW_REFRESH, &ThisClass::OnViewRefresh)
ON_COMMAND(ID_VIEW_EDIT_MODE, &ThisClass::OnViewEditMode)
ON_UPDATE_COMMAND_UI(ID_VIEW_EDIT_MODE, &ThisClass::OnUpdateViewEditMode)
ON_COMMAND(ID_VIEW_ZOOM_CUSTOM, &ThisClass::OnViewZoomCustom)
ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOM_CUSTOM, &ThisClass::OnUpdateDialogCommand)
// clang-format on
END_MESSAGE_MAP()

namespace {

// The viewport setting that a toggle command flips.
int* ToggledSetting(CDiagramViewport* pViewport, UINT nID)
{
    switch (nID) {
    case ID_VIEW_GRID:
        return &pViewport->m_bGridVisible;
    case ID_VIEW_PAGE_BREAKS:
        return &pViewport->m_bShowPageBreaks;
    case ID_VIEW_SNAP_POINTS:
        return &pViewport->m_bShowSnapPoints;
    case ID_LAYOUT_SNAP_TO_GRID:
        return &pViewport->m_bSnapToGrid;
    case ID_LAYOUT_ANGLE_SNAP:
        return &pViewport->m_bAngleSnap;
    default:
        // Null means that the id toggles nothing; both callers test for it.
        return nullptr;
    }
}

} // namespace

void CViewCommands::OnViewZoomStep(UINT nID)
{
    switch (nID) {
    case ID_VIEW_ZOOM_OUT:
        // 0 asks for the next step down and 1 for the next step up.
        m_controller.SetZoomPercent(m_controller.GetNextZoomStep(0));
        break;
    case ID_VIEW_ZOOM_IN:
        m_controller.SetZoomPercent(m_controller.GetNextZoomStep(1));
        break;
    case ID_VIEW_ZOOM_NORMAL:
        m_controller.SetZoomPercent(100);
        break;
    default:
        break;
    }
}

void CViewCommands::OnUpdateViewZoomStep(CCmdUI* pCmdUI)
{
    if (!m_controller.m_pViewport) {
        pCmdUI->Enable(FALSE);
        return;
    }
    const SIZE zoom = m_controller.m_pViewport->GetZoom();
    // With fewer than two steps there is no ladder to climb and 100 stands in for both limits: at
    // 150 only zooming out is enabled, at 50 only zooming in.
    const bool bLadder = m_controller.m_zoomLadder.size() >= 2;
    switch (pCmdUI->m_nID) {
    case ID_VIEW_ZOOM_OUT:
        pCmdUI->Enable(zoom.cx > (bLadder ? m_controller.m_zoomLadder.front() : 100));
        break;
    case ID_VIEW_ZOOM_IN:
        pCmdUI->Enable(zoom.cx < (bLadder ? m_controller.m_zoomLadder.back() : 100));
        break;
    case ID_VIEW_ZOOM_NORMAL:
        // Both axes are checked, so a zoom of 100 by 90 can still be reset to normal.
        pCmdUI->Enable(zoom.cx != 100 || zoom.cy != 100);
        break;
    default:
        break;
    }
}

void CViewCommands::OnViewZoomPage(UINT nID)
{
    CDiagramModel* pModel = m_controller.GetModel();
    if (!m_controller.m_pViewport || !pModel)
        return;
    const SIZE page = pModel->GetPageSize();
    // Only one page dimension is passed on, as a strip 1 unit thick. For the whole page the longer
    // side is used: 600 by 800 gives a strip 1 wide and 800 high, 800 by 600 one 800 wide and 1
    // high. Page width uses the first form whatever the page's shape.
    RECT rect = {0, 0, page.cx, 1};
    if (nID == ID_VIEW_ZOOM_WHOLE_PAGE && page.cx <= page.cy)
        rect = {0, 0, 1, page.cy};
    m_controller.m_pViewport->ZoomToRect(&rect);
    m_controller.RefreshTextEditor();
    m_controller.m_pViewport->InvalidateAll(TRUE, FALSE);
}

void CViewCommands::OnViewZoomFit()
{
    CDiagramModel* pModel = m_controller.GetModel();
    if (!m_controller.m_pViewport || !pModel)
        return;
    // Fits the model's direct children, whether selected or not; the list serves only this call.
    CComponentList all;
    for (int i = 0; i < pModel->GetChildCount(); ++i)
        all.Add(pModel->GetChild(i));
    m_controller.m_pViewport->ZoomToComponents(&all);
    m_controller.RefreshTextEditor();
    m_controller.m_pViewport->InvalidateAll(TRUE, FALSE);
}

void CViewCommands::OnUpdateViewZoomFit(CCmdUI* pCmdUI)
{
    CDiagramModel* pModel = m_controller.GetModel();
    // An empty page offers nothing to fit, so the command is disabled there, as it is outside edit
    // mode.
    pCmdUI->Enable(pModel && pModel->IsEditMode() && pModel->GetChildCount() > 0);
}

void CViewCommands::OnViewZoomSelection()
{
    if (!m_controller.m_pViewport)
        return;
    m_controller.m_pViewport->ZoomToComponents(m_controller.m_selection.GetList());
    m_controller.RefreshTextEditor();
    m_controller.m_pViewport->InvalidateAll(TRUE, FALSE);
}

void CViewCommands::OnUpdateViewZoomSelection(CCmdUI* pCmdUI) { EnableForWritableSelection(pCmdUI); }

void CViewCommands::OnViewRulers()
{
    CRulerViewportLayer* pRulers = dynamic_cast<CRulerViewportLayer*>(m_controller.m_pViewport);
    if (!pRulers)
        return;
    for (int nWhich : {RULER_WHICH_HORIZONTAL, RULER_WHICH_VERTICAL}) {
        CRulerComponent* pRuler = pRulers->GetRuler(nWhich);
        // Each ruler is flipped by itself, so when just one is visible the two change places. A
        // ruler that does not exist yet counts as hidden and is asked to show.
        pRulers->ShowRuler(nWhich, !(pRuler && pRuler->IsVisible()));
    }
    pRulers->InvalidateAll(TRUE, FALSE);
}

void CViewCommands::OnUpdateViewRulers(CCmdUI* pCmdUI)
{
    CRulerViewportLayer* pRulers = dynamic_cast<CRulerViewportLayer*>(m_controller.m_pViewport);
    bool bShown = false;
    if (pRulers) {
        for (int nWhich : {RULER_WHICH_HORIZONTAL, RULER_WHICH_VERTICAL}) {
            CRulerComponent* pRuler = pRulers->GetRuler(nWhich);
            // One visible ruler is enough to check the menu item.
            bShown = bShown || (pRuler && pRuler->IsVisible());
        }
    }
    pCmdUI->SetCheck(bShown ? 1 : 0);
}

void CViewCommands::OnViewToggle(UINT nID)
{
    int* pSetting = m_controller.m_pViewport ? ToggledSetting(m_controller.m_pViewport, nID) : nullptr;
    if (!pSetting)
        return;
    // Any nonzero setting counts as on, and the new value is exactly TRUE or FALSE.
    const BOOL bOn = *pSetting ? FALSE : TRUE;
    // The snap points need this call as well as the flag; the other settings are only flags that
    // are read elsewhere.
    if (nID == ID_VIEW_SNAP_POINTS)
        m_controller.m_pViewport->ShowSnapPoints(bOn);
    *pSetting = bOn;
    // Snapping changes nothing on the screen.
    if (nID != ID_LAYOUT_SNAP_TO_GRID && nID != ID_LAYOUT_ANGLE_SNAP)
        m_controller.m_pViewport->InvalidateAll(TRUE, FALSE);
}

void CViewCommands::OnUpdateViewToggle(CCmdUI* pCmdUI)
{
    int* pSetting = m_controller.m_pViewport ? ToggledSetting(m_controller.m_pViewport, pCmdUI->m_nID) : nullptr;
    const CUpdateFacts facts = GetFacts();
    // Page breaks and snap points fall to the default case, which leaves their enabled state
    // alone; only their check mark is set here.
    switch (pCmdUI->m_nID) {
    case ID_VIEW_GRID:
        pCmdUI->Enable(facts.bEdit);
        break;
    case ID_LAYOUT_SNAP_TO_GRID:
    case ID_LAYOUT_ANGLE_SNAP:
        pCmdUI->Enable(facts.bEdit && facts.bWritable);
        break;
    default:
        break;
    }
    // Without a viewport there is no setting to read, and the item shows unchecked.
    pCmdUI->SetCheck(pSetting && *pSetting ? 1 : 0);
}

void CViewCommands::OnViewRefresh()
{
    if (m_controller.m_pViewport)
        m_controller.m_pViewport->InvalidateAll(TRUE, FALSE);
}

void CViewCommands::OnViewEditMode()
{
    CDiagramModel* pModel = m_controller.GetModel();
    if (!pModel)
        return;
    // Read once before anything changes; it chooses the branch and, negated, becomes the new mode
    // at the end.
    const BOOL bEdit = pModel->IsEditMode();
    if (bEdit) {
        m_controller.ClearSelection();
        // Goes through the toggle, so it must run only while the grid is visible; otherwise it
        // would turn the grid on. Returning to edit mode does not bring the grid back.
        if (m_controller.m_pViewport && m_controller.m_pViewport->m_bGridVisible)
            OnViewToggle(ID_VIEW_GRID);
        // A temporary command object on the same controller picks the tool, so state and cursor
        // are set just as they are from the tool's own button. Zoom is one of the tools that stay
        // enabled outside edit mode.
        CToolCommands(m_controller).OnToolCommand(ID_TOOL_ZOOM);
        if (m_controller.m_pViewport)
            m_controller.m_pViewport->InvalidateAll(TRUE, FALSE);
    } else {
        CToolCommands(m_controller).OnToolCommand(ID_TOOL_POINTER);
    }
    // The mode changes last, so clearing the selection and switching the tool still happen under
    // the old one.
    pModel->SetEditMode(!bEdit);
}

void CViewCommands::OnUpdateViewEditMode(CCmdUI* pCmdUI)
{
    CDiagramModel* pModel = m_controller.GetModel();
    pCmdUI->SetCheck(pModel && pModel->IsEditMode() ? 1 : 0);
}

void CViewCommands::OnViewZoomCustom()
{
    IEditingDialogs* pDialogs = GetEditingDialogs();
    if (!pDialogs || !m_controller.m_pViewport)
        return;
    // The dialog starts from the horizontal zoom; a differing vertical zoom is not shown to it.
    int nPercent = m_controller.m_pViewport->GetZoom().cx;
    // Without a ladder the dialog is given the range 10 to 750; otherwise the first and last steps
    // are the limits, which relies on the ladder being in ascending order.
    const int nMin = m_controller.m_zoomLadder.empty() ? 10 : m_controller.m_zoomLadder.front();
    const int nMax = m_controller.m_zoomLadder.empty() ? 750 : m_controller.m_zoomLadder.back();
    // A cancelled dialog leaves the zoom untouched.
    if (pDialogs->RunCustomZoom(&m_controller, nPercent, nMin, nMax))
        m_controller.SetZoomPercent(nPercent);
}
