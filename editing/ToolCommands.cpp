/*
 * Maps tool commands to controller states and keeps their buttons up to date. Most tools are rows
 * of one table, which gives the state and cursor to set and the state numbers in which the button
 * is checked. The connector tools are not in the table: they build a prototype connector and pass
 * it to BeginLink, and the connector tool's m_nLinkKind records which of them is active. Ids found
 * in neither group do nothing as commands and are routed on as updates.
 */
#include "editing/ToolCommands.h"

#include "document/DiagramModel.h"
#include "editing/ControllerTools.h"
#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "framework/CmdUI.h"
#include "model/RefPtr.h"
#include "resources/res_app.h"
#include "resources/res_dialogs_small.h"
#include "resources/res_editing.h"
#include "framework/FrameworkIds.h"
#include "resources/res_painteditor.h"
#include "resources/res_toolbars.h"
#include "shapes/Connector.h"
#include "shapes/CurveConnectorLine.h"

// OnToolCommand needs the command id, which ON_COMMAND_RANGE passes and ON_COMMAND does not; that
// is why single commands such as ID_TOOL_TEXT appear as a range of one.
BEGIN_MESSAGE_MAP(CToolCommands, CControllerCommandTarget)
// clang-format off
ON_COMMAND_RANGE(ID_TOOL_POINTER, ID_TOOL_ROTATE, &ThisClass::OnToolCommand)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_POINTER, ID_TOOL_ROTATE, &ThisClass::OnUpdateToolCommand)
ON_COMMAND_RANGE(ID_TOOL_TEXT, ID_TOOL_TEXT, &ThisClass::OnToolCommand)
ON_UPDATE_COMMAND_UI(ID_TOOL_TEXT, &ThisClass::OnUpdateToolCommand)
ON_COMMAND_RANGE(ID_TOOL_LINE_CONNECTOR, ID_TOOL_CLOSED_CURVE, &ThisClass::OnToolCommand)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_LINE_CONNECTOR, ID_TOOL_CLOSED_CURVE, &ThisClass::OnUpdateToolCommand)
ON_COMMAND_RANGE(ID_TOOL_ZOOM, ID_TOOL_PAN, &ThisClass::OnToolCommand)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_ZOOM, ID_TOOL_PAN, &ThisClass::OnUpdateToolCommand)
ON_COMMAND_RANGE(ID_TOOL_DYNAMIC_CONNECTOR, ID_TOOL_CURVE_CONNECTOR, &ThisClass::OnToolCommand)
ON_COMMAND_RANGE(ID_INSERT_OBJECT, ID_INSERT_OBJECT, &ThisClass::OnToolCommand)
ON_UPDATE_COMMAND_UI(ID_INSERT_OBJECT, &ThisClass::OnUpdateToolCommand)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_DYNAMIC_CONNECTOR, ID_TOOL_CURVE_CONNECTOR, &ThisClass::OnUpdateToolCommand)
ON_COMMAND(ID_TOOL_CONTROL_POINTS, &ThisClass::OnToolControlPoints)
ON_UPDATE_COMMAND_UI(ID_TOOL_CONTROL_POINTS, &ThisClass::OnUpdateToolControlPoints)
// clang-format on
END_MESSAGE_MAP()

namespace {

// The drawing tools: command, state, cursor and the states in which the
// tool's button shows checked (the first and last of a range; a third state
// for the tools that skip their Start state).
struct ToolEntry {
    UINT nId;
    ControllerState state;
    // 0 selects the system arrow instead of a cursor resource.
    UINT nCursor;
    // Plain numbers of ControllerState values, compared with the current state; both ends are
    // included.
    int nCheckedFirst;
    int nCheckedLast;
    // When set, the state after nCheckedFirst leaves the button unchecked.
    bool bSkipStart;
};

// The checked ranges are written out by hand, so renumbering ControllerState means changing them
// too. A new row also needs its id covered by the message map above, or its command never gets
// here.
constexpr ToolEntry g_tools[] = {
    {ID_TOOL_POINTER, ControllerState::SelectReady, 0, 0, 2, false},
    {ID_TOOL_ROTATE, ControllerState::RotateReady, IDC_ROTATE_TOOL, 3, 5, false},
    {ID_TOOL_LINE, ControllerState::LineReady, IDC_LINE_TOOL, 18, 20, false},
    {ID_TOOL_POLYLINE, ControllerState::PolylineReady, IDC_POLYLINE_TOOL, 21, 23, true},
    {ID_TOOL_CURVE, ControllerState::PolycurveReady, IDC_CURVE_TOOL, 27, 29, false},
    {ID_TOOL_RECTANGLE, ControllerState::RectangleReady, IDC_RECTANGLE_TOOL, 12, 14, false},
    {ID_TOOL_ELLIPSE, ControllerState::EllipseReady, IDC_ELLIPSE_TOOL, 33, 35, false},
    {ID_TOOL_POLYGON, ControllerState::PolygonReady, IDC_POLYGON_TOOL, 24, 26, true},
    {ID_TOOL_CLOSED_CURVE, ControllerState::ClosedCurveReady, IDC_CLOSED_CURVE_TOOL, 30, 32, false},
    {ID_TOOL_TEXT, ControllerState::TextReady, IDC_TEXT_TOOL, 15, 15, false},
    {ID_TOOL_SNAP_POINT, ControllerState::SnapPointReady, IDC_SNAP_POINT_TOOL, 40, 40, false},
    {ID_INSERT_OBJECT, ControllerState::OleObjectReady, IDC_OLE_OBJECT_TOOL, 37, 39, false},
    {ID_TOOL_ZOOM, ControllerState::ZoomReady, IDC_ZOOM_TOOL, 52, 54, false},
    {ID_TOOL_PAN, ControllerState::PanReady, IDC_PAN, 55, 57, false},
};

const ToolEntry* FindTool(UINT nId)
{
    for (const ToolEntry& tool : g_tools) {
        if (tool.nId == nId)
            return &tool;
    }
    return nullptr;
}

// The line connector shares 0 with the default, so the result means something only for the three
// connector ids; both callers make sure of that first.
int LinkKindOf(UINT nId)
{
    switch (nId) {
    case ID_TOOL_DYNAMIC_CONNECTOR:
        return 1;
    case ID_TOOL_CURVE_CONNECTOR:
        return 2;
    default:
        return 0;
    }
}

} // namespace

void CToolCommands::OnToolCommand(UINT nID)
{
    if (const ToolEntry* pTool = FindTool(nID)) {
        m_controller.SetState(pTool->state);
        if (pTool->nCursor)
            m_controller.SetToolCursor(pTool->nCursor);
        else
            m_controller.SetSystemCursor(IDC_ARROW);
        return;
    }
    if (nID != ID_TOOL_LINE_CONNECTOR && nID != ID_TOOL_DYNAMIC_CONNECTOR && nID != ID_TOOL_CURVE_CONNECTOR)
        return;
    // The prototype is held here until the method returns, which covers the whole BeginLink call.
    CRefPtr<CConnector> pPrototype(new CConnector);
    if (nID == ID_TOOL_DYNAMIC_CONNECTOR)
        pPrototype->CreateDynamic(nullptr, nullptr);
    else
        pPrototype->CreatePath(nullptr, 0, nullptr, nullptr);
    // The curve tool starts with the same empty path as the line tool and then has it replaced by
    // a curve line with four vertices.
    if (nID == ID_TOOL_CURVE_CONNECTOR) {
        CRefPtr<CCurveConnectorLine> pCurve(new CCurveConnectorLine);
        const POINT points[4] = {{0, 0}, {5, 5}, {10, 10}, {20, 20}};
        pCurve->SetVertexPoints(points, 4);
        pPrototype->SetPath(pCurve.Get());
    }
    // Defaults go to the line that draws the path, so this has to wait until the curve is in
    // place; without a path line there is nothing to give them to.
    if (CLineComponent* pLine = pPrototype->GetPathLine())
        m_controller.ApplyDefaultProperties(pLine);
    // The three connector tools share the LinkReady and LinkDrawing states, so only this number
    // tells the update handler which button to check.
    m_controller.m_pTools->connector.m_nLinkKind = LinkKindOf(nID);
    m_controller.BeginLink(pPrototype.Get());
}

void CToolCommands::OnUpdateToolCommand(CCmdUI* pCmdUI)
{
    const CUpdateFacts facts = GetFacts();
    const int nState = static_cast<int>(m_controller.m_state);
    const UINT nID = pCmdUI->m_nID;
    if (const ToolEntry* pTool = FindTool(nID)) {
        // The line tool is checked in states 18 to 20. Polyline has the range 21 to 23 but skips
        // its Start state, so 21 and 23 check it and 22 does not.
        bool bChecked = nState >= pTool->nCheckedFirst && nState <= pTool->nCheckedLast;
        if (pTool->bSkipStart && nState == pTool->nCheckedFirst + 1)
            bChecked = false;
        pCmdUI->SetCheck(bChecked ? 1 : 0);
        switch (nID) {
        // Selecting needs edit mode but no writable document, unlike the drawing tools in the
        // default case.
        case ID_TOOL_POINTER:
            pCmdUI->Enable(facts.bEdit);
            break;
        case ID_TOOL_ROTATE:
            pCmdUI->Enable(MayRotateSelection());
            break;
        case ID_TOOL_ZOOM:
        case ID_TOOL_PAN:
            // Zoom and pan change only the view, so they stay enabled outside edit mode as well.
            pCmdUI->Enable(TRUE);
            break;
        default:
            pCmdUI->Enable(facts.bEdit && facts.bWritable);
            break;
        }
        return;
    }
    if (nID == ID_TOOL_LINE_CONNECTOR || nID == ID_TOOL_DYNAMIC_CONNECTOR || nID == ID_TOOL_CURVE_CONNECTOR) {
        const bool bLink = m_controller.m_state == ControllerState::LinkReady || m_controller.m_state == ControllerState::LinkDrawing;
        pCmdUI->SetCheck(bLink && m_controller.m_pTools->connector.m_nLinkKind == LinkKindOf(nID) ? 1 : 0);
        pCmdUI->Enable(facts.bEdit && facts.bWritable);
        return;
    }
    // Ids inside the tool ranges that are no tool of the editor.
    pCmdUI->ContinueRouting();
}

void CToolCommands::OnToolControlPoints()
{
    m_controller.SetControlPointsMode(!m_controller.m_bControlPointsMode);
    // The mode decides which handles the selected line shows, so the selection is repainted after
    // the switch.
    if (m_controller.m_pViewport)
        m_controller.m_pViewport->InvalidateSelectionChange(m_controller.m_selection.GetList());
}

void CToolCommands::OnUpdateToolControlPoints(CCmdUI* pCmdUI)
{
    const CUpdateFacts facts = GetFacts();
    pCmdUI->SetCheck(m_controller.m_bControlPointsMode ? 1 : 0);
    // The count is tested before the selection is indexed, so an empty selection never reaches
    // element 0.
    pCmdUI->Enable(facts.bEdit && facts.nSelected == 1 && m_controller.CanEditControlPoints(m_controller.m_selection[0]));
}
