#include "editing/DiagramController.h"

#include "document/DiagramModel.h"
#include "editing/DiagramViewport.h"
#include "editing/RulerViewportLayer.h"
#include "editing/ViewportDC.h"
#include "framework/MessageBox.h"
#include "framework/CmdUI.h"
#include "model/ComponentSizing.h"
#include "model/EditProperties.h"
#include "model/LineProperties.h"
#include "model/FillProperties.h"
#include "model/Outline.h"
#include "model/PropertyIds.h"
#include "resources/res_app.h"
#include "resources/res_dialogs_small.h"
#include "resources/res_framework_wnd.h"
#include "resources/res_framework_frames.h"
#include "resources/res_dialogs_options.h"
#include "resources/res_editing.h"
#include "resources/res_shapes.h"
#include "resources/res_painteditor.h"
#include "resources/res_toolbars.h"
#include "shapes/Connector.h"
#include "shapes/CurveConnectorLine.h"
#include "shapes/LabelComponent.h"
#include "shapes/RulerComponent.h"
#include "editing/ViewportOptions.h"
#include "shapes/SymbolComponent.h"
#include "shapes/TextComponent.h"
#include "shapes/TextEditWnd.h"

namespace {

// The editor's notification for Enter on a single-line text.
constexpr UINT TEN_ENTER = 100;

// The drawing tools: command, state, cursor and the states in which the
// tool's button shows checked (the first and last of a range; a third state
// for the tools that skip their Start state).
struct ToolEntry {
    UINT nId;
    ControllerState state;
    UINT nCursor;
    int nCheckedFirst;
    int nCheckedLast;
    bool bSkipStart;
};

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

// A component's own Edit group flag; a component without one allows.
LONG EditFlag(CComponent* pComponent, int nSubId, LONG fallback)
{
    const CEditProperties* pEdit = dynamic_cast<CEditProperties*>(pComponent->FindProperty(PROPID_EDIT, FALSE));
    return pEdit && pEdit->GetId() == PROPID_EDIT ? pEdit->GetFlag(nSubId) : fallback;
}

// Whether the component itself allows the edit: the permission set, not
// read-only and, unless bIgnoreLayer, not on a locked layer.
bool ComponentAllows(CComponent* pComponent, int nSubId, bool bIgnoreLayer)
{
    if (!pComponent || !EditFlag(pComponent, nSubId, 1) || EditFlag(pComponent, CEditProperties::SubEditReadOnly, 0))
        return false;
    LONG flags = 0;
    return bIgnoreLayer || !pComponent->GetLongValue(PROPID_LAYER_FLAGS, &flags) || !(flags & LAYERFLAG_LOCK);
}

} // namespace

int CDiagramController::GetNudgeStep() { return GetViewportOptions().GetNudgeStep(); }

// The commands live in a table of their own, searched before the message
// map of the controller's window messages.
const AFX_MSGMAP* PASCAL CDiagramController::GetCommandMap()
{
    typedef CDiagramController ThisClass;
    static const AFX_MSGMAP_ENTRY entries[] =
        {// clang-format off
        ON_COMMAND(ID_EDIT_UNDO, &ThisClass::OnEditUndo)
        ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, &ThisClass::OnUpdateEditUndo)
        ON_COMMAND(ID_EDIT_REDO, &ThisClass::OnEditRedo)
        ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, &ThisClass::OnUpdateEditRedo)
        ON_COMMAND(ID_EDIT_CLEAR, &ThisClass::OnEditDelete)
        ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, &ThisClass::OnUpdateEditDelete)
        ON_COMMAND(ID_EDIT_SELECT_ALL, &ThisClass::OnEditSelectAll)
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
        ON_COMMAND_RANGE(ID_LAYOUT_ALIGN_LEFT, ID_LAYOUT_ALIGN_BOTTOM, &ThisClass::OnLayoutAlign)
        ON_UPDATE_COMMAND_UI_RANGE(ID_LAYOUT_ALIGN_LEFT, ID_LAYOUT_ALIGN_BOTTOM, &ThisClass::OnUpdateLayoutMove)
        ON_COMMAND_RANGE(ID_LAYOUT_SPACE_ACROSS, ID_LAYOUT_SPACE_DOWN, &ThisClass::OnLayoutSpace)
        ON_UPDATE_COMMAND_UI_RANGE(ID_LAYOUT_SPACE_ACROSS, ID_LAYOUT_SPACE_DOWN, &ThisClass::OnUpdateLayoutMove)
        ON_COMMAND_RANGE(ID_LAYOUT_SAME_WIDTH, ID_LAYOUT_SAME_WIDTH, &ThisClass::OnLayoutSameSize)
        ON_COMMAND_RANGE(ID_LAYOUT_SAME_HEIGHT, ID_LAYOUT_SAME_HEIGHT, &ThisClass::OnLayoutSameSize)
        ON_COMMAND_RANGE(ID_LAYOUT_SAME_SIZE, ID_LAYOUT_SAME_SIZE, &ThisClass::OnLayoutSameSize)
        ON_UPDATE_COMMAND_UI(ID_LAYOUT_SAME_WIDTH, &ThisClass::OnUpdateLayoutMove)
        ON_UPDATE_COMMAND_UI_RANGE(ID_LAYOUT_SAME_HEIGHT, ID_LAYOUT_SAME_SIZE, &ThisClass::OnUpdateLayoutMove)
        ON_COMMAND_RANGE(ID_LAYOUT_FLIP_HORZ, ID_LAYOUT_ROTATE_LEFT, &ThisClass::OnLayoutFlipRotate)
        ON_UPDATE_COMMAND_UI_RANGE(ID_LAYOUT_FLIP_HORZ, ID_LAYOUT_ROTATE_LEFT, &ThisClass::OnUpdateLayoutFlipRotate)
        ON_COMMAND_RANGE(ID_LAYOUT_BRING_TO_FRONT, ID_LAYOUT_SEND_BACKWARD, &ThisClass::OnLayoutOrder)
        ON_UPDATE_COMMAND_UI_RANGE(ID_LAYOUT_BRING_TO_FRONT, ID_LAYOUT_SEND_BACKWARD,
                                   &ThisClass::OnUpdateSelectionWritable)
        ON_COMMAND(ID_LAYOUT_SET_BACKGROUND, &ThisClass::OnLayoutSetBackground)
        ON_UPDATE_COMMAND_UI(ID_LAYOUT_SET_BACKGROUND, &ThisClass::OnUpdateLayoutSetBackground)
        ON_COMMAND(ID_LAYOUT_CLEAR_BACKGROUND, &ThisClass::OnLayoutClearBackground)
        ON_UPDATE_COMMAND_UI(ID_LAYOUT_CLEAR_BACKGROUND, &ThisClass::OnUpdateLayoutClearBackground)
        ON_COMMAND_RANGE(ID_LAYOUT_NUDGE_UP, ID_LAYOUT_NUDGE_RIGHT, &ThisClass::OnLayoutNudge)
        ON_UPDATE_COMMAND_UI_RANGE(ID_LAYOUT_NUDGE_UP, ID_LAYOUT_NUDGE_RIGHT, &ThisClass::OnUpdateLayoutNudge)
        ON_COMMAND(ID_LAYOUT_GROUP, &ThisClass::OnLayoutGroup)
        ON_UPDATE_COMMAND_UI(ID_LAYOUT_GROUP, &ThisClass::OnUpdateLayoutGroup)
        ON_COMMAND(ID_LAYOUT_UNGROUP, &ThisClass::OnLayoutUngroup)
        ON_UPDATE_COMMAND_UI(ID_LAYOUT_UNGROUP, &ThisClass::OnUpdateLayoutUngroup)
        ON_COMMAND(ID_INSERT_MAKE_SYMBOL, &ThisClass::OnInsertMakeSymbol)
        ON_UPDATE_COMMAND_UI(ID_INSERT_MAKE_SYMBOL, &ThisClass::OnUpdateInsertMakeSymbol)
        ON_COMMAND(ID_INSERT_LABEL, &ThisClass::OnInsertLabel)
        ON_UPDATE_COMMAND_UI(ID_INSERT_LABEL, &ThisClass::OnUpdateInsertLabel)
        ON_COMMAND(ID_INSERT_PICTURE_NEW, &ThisClass::OnInsertPictureNew)
        ON_UPDATE_COMMAND_UI(ID_INSERT_PICTURE_NEW, &ThisClass::OnUpdateInsertPicture)
        ON_COMMAND(ID_INSERT_PICTURE_FILE, &ThisClass::OnInsertPictureFile)
        ON_UPDATE_COMMAND_UI(ID_INSERT_PICTURE_FILE, &ThisClass::OnUpdateInsertPicture)
        ON_COMMAND(ID_PICTURE_FROM_SCANNER, &ThisClass::OnPictureFromScanner)
        ON_UPDATE_COMMAND_UI(ID_PICTURE_FROM_SCANNER, &ThisClass::OnUpdateInsertPicture)
        ON_COMMAND(ID_EDIT_PICTURE, &ThisClass::OnEditPicture)
        ON_UPDATE_COMMAND_UI(ID_EDIT_PICTURE, &ThisClass::OnUpdateEditPicture)
        ON_COMMAND(ID_OLE_EDIT_PROPERTIES, &ThisClass::OnOleEditProperties)
        ON_UPDATE_COMMAND_UI(ID_OLE_EDIT_PROPERTIES, &ThisClass::OnUpdateOleEditProperties)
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
        ON_COMMAND(ID_NEXT_TAB_STOP, &ThisClass::OnNextTabStop)
        ON_COMMAND(ID_PREVIOUS_TAB_STOP, &ThisClass::OnPreviousTabStop)
        // The small dialogs (DiagramControllerExport.cpp).
        ON_COMMAND(ID_FILE_EXPORT, &ThisClass::OnFileExport)
        ON_UPDATE_COMMAND_UI(ID_FILE_EXPORT, &ThisClass::OnUpdateDialogCommand)
        ON_COMMAND_RANGE(ID_EDIT_FIND, ID_EDIT_FIND, &ThisClass::OnEditFindReplace)
        ON_COMMAND_RANGE(ID_EDIT_REPLACE, ID_EDIT_REPLACE, &ThisClass::OnEditFindReplace)
        ON_UPDATE_COMMAND_UI(ID_EDIT_FIND, &ThisClass::OnUpdateDialogCommand)
        ON_UPDATE_COMMAND_UI(ID_EDIT_REPLACE, &ThisClass::OnUpdateDialogCommand)
        ON_COMMAND(ID_VIEW_ZOOM_CUSTOM, &ThisClass::OnViewZoomCustom)
        ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOM_CUSTOM, &ThisClass::OnUpdateDialogCommand)
        ON_COMMAND(ID_FILE_PAGE_SETUP, &ThisClass::OnFilePageSetup)
        ON_UPDATE_COMMAND_UI(ID_FILE_PAGE_SETUP, &ThisClass::OnUpdateFilePageSetup)
        ON_UPDATE_COMMAND_UI(ID_FORMAT_FONT, &ThisClass::OnUpdateFontCommand)
        ON_UPDATE_COMMAND_UI(ID_FORMAT_FONT_SIZE, &ThisClass::OnUpdateFontCommand)
        // The Format sheets (DiagramControllerDialogs.cpp).
        ON_COMMAND(ID_VIEW_PROPERTIES, &ThisClass::OnViewProperties)
        ON_UPDATE_COMMAND_UI(ID_VIEW_PROPERTIES, &ThisClass::OnUpdateViewProperties)
        ON_COMMAND_RANGE(ID_FORMAT_GENERAL, ID_FORMAT_LABEL, &ThisClass::OnFormatPage)
        ON_UPDATE_COMMAND_UI_RANGE(ID_FORMAT_GENERAL, ID_FORMAT_LABEL, &ThisClass::OnUpdateFormatPage)
        ON_COMMAND(ID_FORMAT_CANVAS_DEFAULTS, &ThisClass::OnFormatCanvasDefaults)
        ON_COMMAND_RANGE(ID_FORMAT_STYLESHEET, ID_FORMAT_STYLESHEET, &ThisClass::OnStylesheet)
        ON_COMMAND_RANGE(ID_FORMAT_STYLE, ID_FORMAT_STYLE, &ThisClass::OnStylesheet)
        ON_COMMAND_RANGE(ID_FORMAT_LAYERSHEET, ID_FORMAT_LAYERSHEET, &ThisClass::OnLayersheet)
        ON_COMMAND_RANGE(ID_FORMAT_LAYER, ID_FORMAT_LAYER, &ThisClass::OnLayersheet)
        ON_COMMAND_RANGE(ID_FORMAT_FONT, ID_FORMAT_FONT_SIZE, &ThisClass::OnFormatFontBox)
        ON_EN_CHANGE(IDC_TEXT_EDITOR, &ThisClass::OnTextEditorChange)
        ON_NOTIFY(TEN_ENTER, IDC_TEXT_EDITOR, &ThisClass::OnTextEditorEnter)
        // The format protocol and the format toolbar (DiagramControllerFormat.cpp).
        ON_NOTIFY_RANGE(FCN_RETURNFOCUS, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
        ON_NOTIFY_RANGE(FCN_SETTEXTFORMAT, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
        ON_NOTIFY_RANGE(FCN_GETTEXTFORMAT, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
        ON_NOTIFY_RANGE(FCN_SETSHAPEFORMAT, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
        ON_NOTIFY_RANGE(FCN_GETSHAPEFORMAT, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
        ON_NOTIFY_RANGE(FCN_SETZOOM, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
        ON_NOTIFY_RANGE(FCN_GETZOOM, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
        ON_NOTIFY_RANGE(FCN_GETZOOMLEVELS, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
        ON_NOTIFY_RANGE(FCN_GETTOOLSTATE, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
        ON_NOTIFY_RANGE(FCN_GETSELECTIONRECT, FCN_FIRST_CONTROL, FCN_LAST_CONTROL, &ThisClass::OnFormatNotify)
        ON_COMMAND_RANGE(ID_FORMAT_BOLD, ID_FORMAT_TEXT_COLOR, &ThisClass::OnFormatText)
        ON_UPDATE_COMMAND_UI_RANGE(ID_FORMAT_BOLD, ID_FORMAT_TEXT_COLOR, &ThisClass::OnUpdateFormatText)
        ON_COMMAND_RANGE(ID_FORMAT_LINE_COLOR, ID_FORMAT_FILL_COLOR, &ThisClass::OnFormatShapeColor)
        ON_UPDATE_COMMAND_UI_RANGE(ID_FORMAT_LINE_COLOR, ID_FORMAT_FILL_COLOR, &ThisClass::OnUpdateFormatShapeColor)
        ON_COMMAND(ID_FORMAT_SHADOW, &ThisClass::OnFormatShadow)
        ON_UPDATE_COMMAND_UI(ID_FORMAT_SHADOW, &ThisClass::OnUpdateFormatShadow)
         // clang-format on
         {0, 0, 0, 0, nullptr, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

BOOL CDiagramController::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (!IsHooked())
        return FALSE;
    // The clipboard's commands have handlers of their own.
    if (nCode == CN_COMMAND) {
        if (pHandlerInfo) {
            CTestCmdUI probe;
            probe.m_nID = nID;
            if (OnUpdateClipboardCommand(&probe)) {
                pHandlerInfo->pTarget = this;
                pHandlerInfo->pEntry = nullptr;
                return TRUE;
            }
        } else if (OnClipboardCommand(nID)) {
            return TRUE;
        }
    } else if (static_cast<UINT>(nCode) == CN_UPDATE_COMMAND_UI && pExtra &&
               OnUpdateClipboardCommand(static_cast<CCmdUI*>(pExtra))) {
        return TRUE;
    }
    if (DispatchCmdMsg(GetCommandMap(), nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CViewportController::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- predicates of the update rules ----------------------------------------

namespace {

struct CUpdateFacts {
    bool bEdit = false;
    bool bWritable = false;
    int nSelected = 0;
};

} // namespace

static CUpdateFacts GetFacts(CDiagramController* pController, CDiagramModel* pModel)
{
    CUpdateFacts facts;
    if (pModel) {
        facts.bEdit = pModel->IsEditMode() != FALSE;
        facts.bWritable = pModel->IsReadOnly() == FALSE;
    }
    facts.nSelected = pController->GetSelection()->GetSize();
    return facts;
}

// "May move" and "may rotate": the diagram allows it and at least one
// selected component does.
static bool MayEdit(CDiagramModel* pModel, CComponentList* pSelection, int nSubId)
{
    if (!pModel || !ComponentAllows(pModel, nSubId, true))
        return false;
    for (int i = 0; i < pSelection->GetSize(); ++i) {
        if (ComponentAllows((*pSelection)[i], nSubId, nSubId == CEditProperties::SubCanEditProps))
            return true;
    }
    return false;
}

// ---- Edit menu -------------------------------------------------------------

void CDiagramController::OnEditUndo()
{
    if (m_pTextInEdit) {
        if (CTextEditWnd* pEditor = m_pTextInEdit->GetEditWindow()) {
            if (pEditor->m_hWnd) {
                if (::SendMessageA(pEditor->m_hWnd, EM_CANUNDO, 0, 0))
                    ::SendMessageA(pEditor->m_hWnd, EM_UNDO, 0, 0);
                return;
            }
        }
        // Marked as being edited without an editor: that editing ends
        // before the history moves.
        EndTextEdit();
    }
    CDiagramModel* pModel = GetModel();
    if (!pModel)
        return;
    CDiagramCommand* pCommand = nullptr;
    {
        CInvalidationBatch batch(m_pViewport);
        pCommand = pModel->Undo();
    }
    if (pCommand) {
        // The formats kept for the toolbars are those of before the step.
        InvalidateFormatCache();
        OnCommandUndone(pCommand);
    } else if (pModel->CanUndo()) {
        // The step is still there to undo: its undo was refused.
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
    }
}

void CDiagramController::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    CDiagramModel* pModel = GetModel();
    pCmdUI->Enable(pModel && pModel->IsEditMode() && pModel->CanUndo());
}

void CDiagramController::OnEditRedo()
{
    CDiagramModel* pModel = GetModel();
    if (!pModel)
        return;
    CDiagramCommand* pCommand = nullptr;
    {
        CInvalidationBatch batch(m_pViewport);
        pCommand = pModel->Redo();
    }
    if (pCommand) {
        InvalidateFormatCache();
        OnCommandDone(pCommand);
    } else if (pModel->CanRedo()) {
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
    }
}

void CDiagramController::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    CDiagramModel* pModel = GetModel();
    pCmdUI->Enable(pModel && pModel->IsEditMode() && pModel->CanRedo());
}

void CDiagramController::OnEditDelete()
{
    if (m_pTextInEdit) {
        CTextEditWnd* pEditor = m_pTextInEdit->GetEditWindow();
        if (pEditor && pEditor->m_hWnd) {
            ::SendMessageA(pEditor->m_hWnd, WM_CLEAR, 0, 0);
            return;
        }
    }
    DeleteComponents(m_selection.GetList());
}

void CDiagramController::OnUpdateEditDelete(CCmdUI* pCmdUI)
{
    const CUpdateFacts facts = GetFacts(this, GetModel());
    pCmdUI->Enable(facts.nSelected > 0 && facts.bEdit && facts.bWritable);
}

void CDiagramController::OnEditSelectAll()
{
    CDiagramModel* pModel = GetModel();
    if (!pModel)
        return;
    CComponentList all;
    for (int i = 0; i < pModel->GetChildCount(); ++i)
        all.Add(pModel->GetChild(i));
    SelectComponents(&all);
}

// ---- View menu -------------------------------------------------------------

void CDiagramController::OnViewZoomStep(UINT nID)
{
    switch (nID) {
    case ID_VIEW_ZOOM_OUT:
        SetZoomPercent(GetNextZoomStep(0));
        break;
    case ID_VIEW_ZOOM_IN:
        SetZoomPercent(GetNextZoomStep(1));
        break;
    case ID_VIEW_ZOOM_NORMAL:
        SetZoomPercent(100);
        break;
    default:
        break;
    }
}

void CDiagramController::OnUpdateViewZoomStep(CCmdUI* pCmdUI)
{
    if (!m_pViewport) {
        pCmdUI->Enable(FALSE);
        return;
    }
    const SIZE zoom = m_pViewport->GetZoom();
    const bool bLadder = m_zoomLadder.size() >= 2;
    switch (pCmdUI->m_nID) {
    case ID_VIEW_ZOOM_OUT:
        pCmdUI->Enable(zoom.cx > (bLadder ? m_zoomLadder.front() : 100));
        break;
    case ID_VIEW_ZOOM_IN:
        pCmdUI->Enable(zoom.cx < (bLadder ? m_zoomLadder.back() : 100));
        break;
    case ID_VIEW_ZOOM_NORMAL:
        pCmdUI->Enable(zoom.cx != 100 || zoom.cy != 100);
        break;
    default:
        break;
    }
}

void CDiagramController::OnViewZoomPage(UINT nID)
{
    CDiagramModel* pModel = GetModel();
    if (!m_pViewport || !pModel)
        return;
    const SIZE page = pModel->GetPageSize();
    RECT rect = {0, 0, page.cx, 1};
    if (nID == ID_VIEW_ZOOM_WHOLE_PAGE && page.cx <= page.cy)
        rect = {0, 0, 1, page.cy};
    m_pViewport->ZoomToRect(&rect);
    RefreshTextEditor();
    m_pViewport->InvalidateAll(TRUE, FALSE);
}

void CDiagramController::OnViewZoomFit()
{
    CDiagramModel* pModel = GetModel();
    if (!m_pViewport || !pModel)
        return;
    CComponentList all;
    for (int i = 0; i < pModel->GetChildCount(); ++i)
        all.Add(pModel->GetChild(i));
    m_pViewport->ZoomToComponents(&all);
    RefreshTextEditor();
    m_pViewport->InvalidateAll(TRUE, FALSE);
}

void CDiagramController::OnUpdateViewZoomFit(CCmdUI* pCmdUI)
{
    CDiagramModel* pModel = GetModel();
    pCmdUI->Enable(pModel && pModel->IsEditMode() && pModel->GetChildCount() > 0);
}

void CDiagramController::OnViewZoomSelection()
{
    if (!m_pViewport)
        return;
    m_pViewport->ZoomToComponents(m_selection.GetList());
    RefreshTextEditor();
    m_pViewport->InvalidateAll(TRUE, FALSE);
}

void CDiagramController::OnUpdateViewZoomSelection(CCmdUI* pCmdUI) { OnUpdateEditDelete(pCmdUI); }

void CDiagramController::OnViewRulers()
{
    CRulerViewportLayer* pRulers = dynamic_cast<CRulerViewportLayer*>(m_pViewport);
    if (!pRulers)
        return;
    for (int nWhich : {RULER_WHICH_HORIZONTAL, RULER_WHICH_VERTICAL}) {
        CRulerComponent* pRuler = pRulers->GetRuler(nWhich);
        pRulers->ShowRuler(nWhich, !(pRuler && pRuler->IsVisible()));
    }
    pRulers->InvalidateAll(TRUE, FALSE);
}

void CDiagramController::OnUpdateViewRulers(CCmdUI* pCmdUI)
{
    CRulerViewportLayer* pRulers = dynamic_cast<CRulerViewportLayer*>(m_pViewport);
    bool bShown = false;
    if (pRulers) {
        for (int nWhich : {RULER_WHICH_HORIZONTAL, RULER_WHICH_VERTICAL}) {
            CRulerComponent* pRuler = pRulers->GetRuler(nWhich);
            bShown = bShown || (pRuler && pRuler->IsVisible());
        }
    }
    pCmdUI->SetCheck(bShown ? 1 : 0);
}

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
        return nullptr;
    }
}

} // namespace

void CDiagramController::OnViewToggle(UINT nID)
{
    int* pSetting = m_pViewport ? ToggledSetting(m_pViewport, nID) : nullptr;
    if (!pSetting)
        return;
    const BOOL bOn = *pSetting ? FALSE : TRUE;
    if (nID == ID_VIEW_SNAP_POINTS)
        m_pViewport->ShowSnapPoints(bOn);
    *pSetting = bOn;
    // Snapping changes nothing on the screen.
    if (nID != ID_LAYOUT_SNAP_TO_GRID && nID != ID_LAYOUT_ANGLE_SNAP)
        m_pViewport->InvalidateAll(TRUE, FALSE);
}

void CDiagramController::OnUpdateViewToggle(CCmdUI* pCmdUI)
{
    int* pSetting = m_pViewport ? ToggledSetting(m_pViewport, pCmdUI->m_nID) : nullptr;
    const CUpdateFacts facts = GetFacts(this, GetModel());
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
    pCmdUI->SetCheck(pSetting && *pSetting ? 1 : 0);
}

void CDiagramController::OnViewRefresh()
{
    if (m_pViewport)
        m_pViewport->InvalidateAll(TRUE, FALSE);
}

void CDiagramController::OnViewEditMode()
{
    CDiagramModel* pModel = GetModel();
    if (!pModel)
        return;
    const BOOL bEdit = pModel->IsEditMode();
    if (bEdit) {
        ClearSelection();
        if (m_pViewport && m_pViewport->m_bGridVisible)
            OnViewToggle(ID_VIEW_GRID);
        OnToolCommand(ID_TOOL_ZOOM);
        if (m_pViewport)
            m_pViewport->InvalidateAll(TRUE, FALSE);
    } else {
        OnToolCommand(ID_TOOL_POINTER);
    }
    pModel->SetEditMode(!bEdit);
}

void CDiagramController::OnUpdateViewEditMode(CCmdUI* pCmdUI)
{
    CDiagramModel* pModel = GetModel();
    pCmdUI->SetCheck(pModel && pModel->IsEditMode() ? 1 : 0);
}

// ---- Layout menu -----------------------------------------------------------

void CDiagramController::OnLayoutAlign(UINT nID)
{
    const bool bDown = !m_pViewport || m_pViewport->GetYDirection() != -1;
    int nMode = -1;
    switch (nID) {
    case ID_LAYOUT_ALIGN_LEFT:
        nMode = 3;
        break;
    case ID_LAYOUT_ALIGN_HORZ_CENTER:
        nMode = 1;
        break;
    case ID_LAYOUT_ALIGN_RIGHT:
        nMode = 5;
        break;
    case ID_LAYOUT_ALIGN_TOP:
        nMode = bDown ? 0 : 2;
        break;
    case ID_LAYOUT_ALIGN_VERT_CENTER:
        nMode = 4;
        break;
    case ID_LAYOUT_ALIGN_BOTTOM:
        nMode = bDown ? 2 : 0;
        break;
    default:
        return;
    }
    CollectMovable(m_selection.GetList(), &m_workList);
    AlignComponents(&m_workList, nMode);
    m_workList.RemoveAll();
}

void CDiagramController::OnLayoutSpace(UINT nID)
{
    CollectMovable(m_selection.GetList(), &m_workList);
    if (nID == ID_LAYOUT_SPACE_ACROSS)
        SpaceAcross(&m_workList);
    else
        SpaceDown(&m_workList);
    m_workList.RemoveAll();
}

void CDiagramController::OnLayoutSameSize(UINT nID)
{
    CComponent* pDominant = GetLastSelected();
    if (!pDominant)
        return;
    RECT bounds;
    pDominant->GetLogicalBounds(&bounds);
    // Without a frame of its own (all zeros; a flat line's frame is a frame
    // all the same) the component is measured as the resizing measures the
    // others: a symbol by its parts and ports; a group, which answers no
    // outline there, by its bounds rectangle, which covers its members.
    const RECT none = {0, 0, 0, 0};
    if (::EqualRect(&bounds, &none))
        bounds = GetSizingRect(pDominant);
    const SIZE size = {bounds.right - bounds.left, bounds.bottom - bounds.top};
    CollectMovable(m_selection.GetList(), &m_workList);
    if (nID == ID_LAYOUT_SAME_WIDTH)
        SameWidth(&m_workList, size.cx);
    else if (nID == ID_LAYOUT_SAME_HEIGHT)
        SameHeight(&m_workList, size.cy);
    else
        SameSize(&m_workList, size);
    m_workList.RemoveAll();
}

void CDiagramController::OnUpdateLayoutMove(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_selection.GetSize() >= 2 &&
                   MayEdit(GetModel(), m_selection.GetList(), CEditProperties::SubCanMove));
}

void CDiagramController::OnLayoutFlipRotate(UINT nID)
{
    const int nDirection = m_pViewport ? m_pViewport->GetYDirection() : 1;
    CollectRotatable(m_selection.GetList(), &m_workList);
    switch (nID) {
    case ID_LAYOUT_FLIP_HORZ:
        ScaleComponents(&m_workList, -1.0f, 1.0f, 8);
        break;
    case ID_LAYOUT_FLIP_VERT:
        ScaleComponents(&m_workList, 1.0f, -1.0f, 8);
        break;
    case ID_LAYOUT_ROTATE_LEFT:
        RotateComponents(&m_workList, -900 * nDirection);
        break;
    case ID_LAYOUT_ROTATE_RIGHT:
        RotateComponents(&m_workList, 900 * nDirection);
        break;
    default:
        break;
    }
    m_workList.RemoveAll();
}

void CDiagramController::OnUpdateLayoutFlipRotate(CCmdUI* pCmdUI)
{
    CDiagramModel* pModel = GetModel();
    pCmdUI->Enable(pModel && pModel->IsEditMode() && m_selection.GetSize() >= 1 &&
                   MayEdit(pModel, m_selection.GetList(), CEditProperties::SubCanRotate));
}

void CDiagramController::OnLayoutOrder(UINT nID)
{
    int nKind = 0;
    switch (nID) {
    case ID_LAYOUT_BRING_FORWARD:
        nKind = 2;
        break;
    case ID_LAYOUT_SEND_TO_BACK:
        nKind = 1;
        break;
    case ID_LAYOUT_SEND_BACKWARD:
        nKind = 3;
        break;
    default:
        break;
    }
    ChangeOrder(m_selection.GetList(), nKind);
}

void CDiagramController::OnUpdateSelectionWritable(CCmdUI* pCmdUI) { OnUpdateEditDelete(pCmdUI); }

void CDiagramController::OnLayoutSetBackground() { InsertAnchoredGroupAt(m_selection.GetList()); }

void CDiagramController::OnUpdateLayoutSetBackground(CCmdUI* pCmdUI)
{
    const CUpdateFacts facts = GetFacts(this, GetModel());
    pCmdUI->Enable(facts.bEdit && facts.nSelected >= 1);
}

void CDiagramController::OnLayoutClearBackground() { ClearBackground(); }

void CDiagramController::OnUpdateLayoutClearBackground(CCmdUI* pCmdUI)
{
    CDiagramModel* pModel = GetModel();
    pCmdUI->Enable(pModel && pModel->GetBackground() != nullptr);
}

void CDiagramController::OnLayoutNudge(UINT nID)
{
    const int nStep = ::GetKeyState(VK_SHIFT) < 0 ? 5 : GetNudgeStep();
    const int nDirection = m_pViewport ? m_pViewport->GetYDirection() : 1;
    int dx = 0;
    int dy = 0;
    switch (nID) {
    case ID_LAYOUT_NUDGE_UP:
        dy = -nStep * nDirection;
        break;
    case ID_LAYOUT_NUDGE_DOWN:
        dy = nStep * nDirection;
        break;
    case ID_LAYOUT_NUDGE_LEFT:
        dx = -nStep;
        break;
    case ID_LAYOUT_NUDGE_RIGHT:
        dx = nStep;
        break;
    default:
        return;
    }
    CollectMovable(m_selection.GetList(), &m_workList);
    MoveComponents(&m_workList, dx, dy);
    m_workList.RemoveAll();
}

void CDiagramController::OnUpdateLayoutNudge(CCmdUI* pCmdUI)
{
    CDiagramModel* pModel = GetModel();
    if (pModel && pModel->IsEditMode())
        pCmdUI->Enable(m_selection.GetSize() >= 1);
    else
        pCmdUI->Enable(MayEdit(pModel, m_selection.GetList(), CEditProperties::SubCanMove));
}

void CDiagramController::OnLayoutGroup() { AddToGroup(m_selection.GetList()); }

void CDiagramController::OnUpdateLayoutGroup(CCmdUI* pCmdUI)
{
    const CUpdateFacts facts = GetFacts(this, GetModel());
    pCmdUI->Enable(facts.nSelected >= 2 && facts.bEdit && facts.bWritable);
}

void CDiagramController::OnLayoutUngroup() { GroupComponents(m_selection.GetList()); }

void CDiagramController::OnUpdateLayoutUngroup(CCmdUI* pCmdUI)
{
    const CUpdateFacts facts = GetFacts(this, GetModel());
    bool bGroup = false;
    if (facts.bEdit && facts.bWritable) {
        CString strGroup;
        strGroup.LoadString(IDS_TYPE_GROUP);
        for (int i = 0; i < m_selection.GetSize() && !bGroup; ++i) {
            CComponent* pComponent = m_selection[i];
            CString strType;
            bGroup = pComponent && pComponent->GetStringValue(PROPID_TYPE, &strType) && strType == strGroup &&
                     pComponent->GetChildCount() > 0;
        }
    }
    pCmdUI->Enable(bGroup);
}

// ---- Format and Insert menus -----------------------------------------------

void CDiagramController::OnInsertMakeSymbol() { MakeSymbol(m_selection.GetList()); }

void CDiagramController::OnUpdateInsertMakeSymbol(CCmdUI* pCmdUI)
{
    const CUpdateFacts facts = GetFacts(this, GetModel());
    bool bAlready = false;
    if (facts.nSelected == 1) {
        CComponent* pOnly = m_selection[0];
        bAlready = dynamic_cast<CSymbolComponent*>(pOnly) || dynamic_cast<CLabelComponent*>(pOnly);
    }
    pCmdUI->Enable(facts.bEdit && facts.nSelected >= 1 && !bAlready);
}

void CDiagramController::OnInsertLabel()
{
    CSymbolComponent* pSymbol = m_selection.GetSize() > 0 ? dynamic_cast<CSymbolComponent*>(m_selection[0]) : nullptr;
    if (!pSymbol || !m_pViewport)
        return;
    CRefPtr<CLabelComponent> pLabel;
    {
        CViewportDC dc(m_pViewport, 1);
        pLabel = CRefPtr<CLabelComponent>(pSymbol->CreateLabel("Label", 8, &dc));
    }
    if (!pLabel)
        return;
    ApplyDefaultProperties(pLabel.Get());
    // Labels are drawn without a frame and without a background unless the
    // user gives them one.
    if (CLineProperties* pLine = dynamic_cast<CLineProperties*>(pLabel->FindProperty(PROPID_LINE, FALSE))) {
        CLineProperties copy(*pLine);
        copy.SetTransparent(1);
        pLabel->PutProperty(&copy);
    }
    if (CFillProperties* pFill = dynamic_cast<CFillProperties*>(pLabel->FindProperty(PROPID_FILL, FALSE))) {
        CFillProperties copy(*pFill);
        copy.SetTransparentFill(1);
        copy.SetBackgroundMode(CFillProperties::ModeTransparent);
        pLabel->PutProperty(&copy);
    }
    InsertComponent(pLabel.Get(), 0);
}

void CDiagramController::OnUpdateInsertLabel(CCmdUI* pCmdUI)
{
    const CUpdateFacts facts = GetFacts(this, GetModel());
    pCmdUI->Enable(facts.bEdit && facts.bWritable && facts.nSelected == 1 &&
                   dynamic_cast<CSymbolComponent*>(m_selection[0]) != nullptr);
}

// ---- Tools -----------------------------------------------------------------

void CDiagramController::OnToolCommand(UINT nID)
{
    if (const ToolEntry* pTool = FindTool(nID)) {
        SetState(pTool->state);
        if (pTool->nCursor)
            SetToolCursor(pTool->nCursor);
        else
            SetSystemCursor(IDC_ARROW);
        return;
    }
    if (nID != ID_TOOL_LINE_CONNECTOR && nID != ID_TOOL_DYNAMIC_CONNECTOR && nID != ID_TOOL_CURVE_CONNECTOR)
        return;
    CRefPtr<CConnector> pPrototype(new CConnector);
    if (nID == ID_TOOL_DYNAMIC_CONNECTOR)
        pPrototype->CreateDynamic(nullptr, nullptr);
    else
        pPrototype->CreatePath(nullptr, 0, nullptr, nullptr);
    if (nID == ID_TOOL_CURVE_CONNECTOR) {
        CRefPtr<CCurveConnectorLine> pCurve(new CCurveConnectorLine);
        const POINT points[4] = {{0, 0}, {5, 5}, {10, 10}, {20, 20}};
        pCurve->SetVertexPoints(points, 4);
        pPrototype->SetPath(pCurve.Get());
    }
    if (CLineComponent* pLine = pPrototype->GetPathLine())
        ApplyDefaultProperties(pLine);
    m_nLinkKind = LinkKindOf(nID);
    BeginLink(pPrototype.Get());
}

void CDiagramController::OnUpdateToolCommand(CCmdUI* pCmdUI)
{
    const CUpdateFacts facts = GetFacts(this, GetModel());
    const int nState = static_cast<int>(m_state);
    const UINT nID = pCmdUI->m_nID;
    if (const ToolEntry* pTool = FindTool(nID)) {
        bool bChecked = nState >= pTool->nCheckedFirst && nState <= pTool->nCheckedLast;
        if (pTool->bSkipStart && nState == pTool->nCheckedFirst + 1)
            bChecked = false;
        pCmdUI->SetCheck(bChecked ? 1 : 0);
        switch (nID) {
        case ID_TOOL_POINTER:
            pCmdUI->Enable(facts.bEdit);
            break;
        case ID_TOOL_ROTATE:
            OnUpdateLayoutFlipRotate(pCmdUI);
            break;
        case ID_TOOL_ZOOM:
        case ID_TOOL_PAN:
            pCmdUI->Enable(TRUE);
            break;
        default:
            pCmdUI->Enable(facts.bEdit && facts.bWritable);
            break;
        }
        return;
    }
    if (nID == ID_TOOL_LINE_CONNECTOR || nID == ID_TOOL_DYNAMIC_CONNECTOR || nID == ID_TOOL_CURVE_CONNECTOR) {
        const bool bLink = m_state == ControllerState::LinkReady || m_state == ControllerState::LinkDrawing;
        pCmdUI->SetCheck(bLink && m_nLinkKind == LinkKindOf(nID) ? 1 : 0);
        pCmdUI->Enable(facts.bEdit && facts.bWritable);
        return;
    }
    // Ids inside the tool ranges that are no tool of the editor.
    pCmdUI->ContinueRouting();
}

void CDiagramController::OnToolControlPoints()
{
    SetControlPointsMode(!m_bControlPointsMode);
    if (m_pViewport)
        m_pViewport->InvalidateSelectionChange(m_selection.GetList());
}

void CDiagramController::OnUpdateToolControlPoints(CCmdUI* pCmdUI)
{
    const CUpdateFacts facts = GetFacts(this, GetModel());
    pCmdUI->SetCheck(m_bControlPointsMode ? 1 : 0);
    pCmdUI->Enable(facts.bEdit && facts.nSelected == 1 && CanEditControlPoints(m_selection[0]));
}

void CDiagramController::OnNextTabStop() { FocusNextTabStop(); }

void CDiagramController::OnPreviousTabStop() { FocusPreviousTabStop(); }

void CDiagramController::OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

// ---- the in-place text editor ----------------------------------------------

void CDiagramController::OnTextEditorChange()
{
    if (!m_pTextInEdit || !m_pViewport)
        return;
    {
        CViewportDC dc(m_pViewport, 1);
        m_pTextInEdit->GrowToText(TEXTSIZE_KEEP_CENTER, &dc);
    }
    CComponentList changed;
    changed.Add(m_pTextInEdit.Get());
    // A label's owner draws the link to it.
    if (CLabelComponent* pLabel = dynamic_cast<CLabelComponent*>(m_pTextInEdit.Get())) {
        if (pLabel->GetOwner())
            changed.Add(pLabel->GetOwner());
    }
    m_pViewport->InvalidateComponents(&changed);
}

void CDiagramController::OnTextEditorEnter(NMHDR*, LRESULT*) { EndTextEdit(); }
