/*
 * Opens the Format sheets and decides when their commands are enabled. Each command ends in one of
 * two runners: one shows a copy of a controller's selection, the other the viewport's canvas
 * defaults. Both return FALSE before showing anything when the dialogs, the model or the viewport
 * is missing, and both drop the format cache once the sheet has returned. For the shape, text and
 * label pages the update handler searches the selected components and what lies below them, and
 * enables the page only when one of them can use it.
 */
#include "editing/FormatSheetCommands.h"

#include "document/DiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/FormatApplier.h"
#include "editing/DiagramViewport.h"
#include "editing/FormatDialogs.h"
#include "framework/CmdUI.h"
#include "model/EditProperties.h"
#include "model/PropertyIds.h"
#include "resources/res_app.h"
#include "resources/res_dialogs_format.h"
#include "resources/res_editing.h"
#include "shapes/SymbolComponent.h"

BEGIN_MESSAGE_MAP(CFormatSheetCommands, CControllerCommandTarget)
// clang-format off
ON_COMMAND(ID_VIEW_PROPERTIES, &ThisClass::OnViewProperties)
ON_UPDATE_COMMAND_UI(ID_VIEW_PROPERTIES, &ThisClass::OnUpdateViewProperties)
ON_COMMAND_RANGE(ID_FORMAT_GENERAL, ID_FORMAT_LABEL, &ThisClass::OnFormatPage)
ON_UPDATE_COMMAND_UI_RANGE(ID_FORMAT_GENERAL, ID_FORMAT_LABEL, &ThisClass::OnUpdateFormatPage)
ON_COMMAND(ID_FORMAT_CANVAS_DEFAULTS, &ThisClass::OnFormatCanvasDefaults)
ON_COMMAND_RANGE(ID_FORMAT_FONT, ID_FORMAT_FONT_SIZE, &ThisClass::OnFormatFontBox)
// clang-format on
END_MESSAGE_MAP()

namespace {

// A component whose own Edit group forbids property changes (or makes it
// read-only) is closed to the sheet, with everything below it.
bool OpenToFormat(CComponent* pComponent)
{
    const CEditProperties* pEdit = dynamic_cast<CEditProperties*>(pComponent->FindProperty(PROPID_EDIT, FALSE));
    // A missing group, or an answer with another id, counts as no restriction, so the component
    // stays open.
    if (!pEdit || pEdit->GetId() != PROPID_EDIT)
        return true;
    return pEdit->GetFlag(CEditProperties::SubCanEditProps) && !pEdit->GetFlag(CEditProperties::SubEditReadOnly);
}

bool CarriesGroup(CComponent* pComponent, const int* pIds, int nIds)
{
    for (int i = 0; i < nIds; ++i) {
        // An answer counts only when its id is the one asked for; otherwise the next id is tried.
        CProperty* pValue = pComponent->FindProperty(pIds[i], FALSE);
        if (pValue && pValue->GetId() == pIds[i])
            return true;
    }
    return false;
}

// Whether the component, one of its descendants or a label of a symbol
// among them carries one of the groups, every component on the way open.
bool ReachesGroup(CComponent* pComponent, const int* pIds, int nIds)
{
    // The test for a closed component comes before the search for groups, so a closed parent hides
    // an open child that carries the group. A null component answers false, which spares the
    // callers a check.
    if (!pComponent || !OpenToFormat(pComponent))
        return false;
    if (CarriesGroup(pComponent, pIds, nIds))
        return true;
    for (int i = 0; i < pComponent->GetChildCount(); ++i) {
        if (ReachesGroup(pComponent->GetChild(i), pIds, nIds))
            return true;
    }
    // Labels are searched apart from the children and pass the same tests. A symbol with no font
    // group of its own still answers true for PROPID_FONT when one open label carries it.
    if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pComponent)) {
        for (int i = 0; i < pSymbol->GetLabelCount(); ++i) {
            if (ReachesGroup(pSymbol->GetLabel(i), pIds, nIds))
                return true;
        }
    }
    return false;
}

// An open symbol with at least one label, the component itself or nested.
bool ReachesLabelledSymbol(CComponent* pComponent)
{
    if (!pComponent || !OpenToFormat(pComponent))
        return false;
    CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pComponent);
    if (pSymbol && pSymbol->GetLabelCount() > 0)
        return true;
    // Only symbols are searched further down; a component of another type ends this branch even
    // when it has children.
    if (!pSymbol)
        return false;
    for (int i = 0; i < pComponent->GetChildCount(); ++i) {
        if (ReachesLabelledSymbol(pComponent->GetChild(i)))
            return true;
    }
    return false;
}

// Each command is matched to its page by name, so the command ids and the page numbers need not
// run in the same order. An id without a case starts at the first page.
int StartPageOf(UINT nID)
{
    switch (nID) {
    case ID_FORMAT_GENERAL:
        return FORMAT_PAGE_GENERAL;
    case ID_FORMAT_SHAPE:
        return FORMAT_PAGE_SHAPE;
    case ID_FORMAT_TEXT:
        return FORMAT_PAGE_TEXT;
    case ID_FORMAT_LABEL:
        return FORMAT_PAGE_LABEL;
    default:
        return FORMAT_PAGE_FIRST;
    }
}

} // namespace

BOOL CFormatSheetCommands::RunFormatSheet(CDiagramController& controller, int nStartPage)
{
    IFormatDialogs* pDialogs = GetFormatDialogs();
    IDiagramModel* pDiagram = controller.GetModel();
    if (!pDialogs || !pDiagram || !controller.m_pViewport || controller.m_selection.GetSize() == 0)
        return FALSE;
    // Comes after the checks, so a call that returns FALSE leaves a running text edit alone, and
    // before the selection is copied, so the sheet starts with the edit closed.
    controller.EndTextEdit();
    CString strTitle;
    // A diagram whose properties are not editable still gets its sheet, under the read-only title.
    strTitle.LoadString(pDiagram->ArePropertiesEditable() ? IDS_FMT_OBJECT_PROPERTIES : IDS_FMT_OBJECT_PROPERTIES_RO);
    // The sheet works on a list of its own: the selection may change while
    // the sheet's commands run.
    CComponentList selection;
    for (int i = 0; i < controller.m_selection.GetSize(); ++i)
        selection.Add(controller.m_selection[i]);
    pDialogs->RunFormatSheet(&selection, controller.m_pViewport, strTitle, nStartPage);
    // The sheet's outcome is not looked at, so the repaint and the cache reset follow every run.
    // TRUE means that the sheet ran, not that something changed.
    controller.m_pViewport->InvalidateAll(TRUE, FALSE);
    controller.FormatApplier().InvalidateFormatCache();
    return TRUE;
}

// Unlike RunFormatSheet this needs no selection, leaves a text edit running and does not repaint.
// The sheet gets the viewport's own defaults by address, not a copy. A caller that wants the
// diagram redrawn must do it after TRUE.
BOOL CFormatSheetCommands::RunCanvasDefaultsSheet(int nStartPage)
{
    IFormatDialogs* pDialogs = GetFormatDialogs();
    IDiagramModel* pDiagram = m_controller.GetModel();
    if (!pDialogs || !pDiagram || !m_controller.m_pViewport)
        return FALSE;
    CString strTitle;
    strTitle.LoadString(pDiagram->ArePropertiesEditable() ? IDS_FMT_DEFAULT_PROPERTIES : IDS_FMT_DEFAULT_PROPERTIES_RO);
    pDialogs->RunPropertyListSheet(&m_controller.m_pViewport->GetCanvasDefaults(), m_controller.m_pViewport, strTitle,
                                   nStartPage);
    m_controller.FormatApplier().InvalidateFormatCache();
    return TRUE;
}

void CFormatSheetCommands::OnViewProperties() { RunFormatSheet(m_controller, FORMAT_PAGE_FIRST); }

void CFormatSheetCommands::OnUpdateViewProperties(CCmdUI* pCmdUI)
{
    IDiagramModel* pDiagram = m_controller.GetModel();
    // Edit mode is asked for here and not in RunFormatSheet, so a direct call to that method runs
    // the sheet outside edit mode too.
    pCmdUI->Enable(pDiagram && pDiagram->IsEditMode() && m_controller.m_selection.GetSize() > 0 && GetFormatDialogs());
}

void CFormatSheetCommands::OnFormatPage(UINT nID) { RunFormatSheet(m_controller, StartPageOf(nID)); }

void CFormatSheetCommands::OnUpdateFormatPage(CCmdUI* pCmdUI)
{
    IDiagramModel* pDiagram = m_controller.GetModel();
    bool bEnable = pDiagram && pDiagram->IsEditMode() && m_controller.m_selection.GetSize() > 0 && GetFormatDialogs();
    // The general page needs no particular group, so the common conditions are enough for it.
    if (bEnable && pCmdUI->m_nID != ID_FORMAT_GENERAL) {
        // The counts 3 and 1 passed in the loop are the lengths of these arrays and must change
        // with them.
        static const int shapeGroups[] = {PROPID_LINE, PROPID_FILL, PROPID_SHADOW};
        static const int fontGroup[] = {PROPID_FONT};
        bool bFound = false;
        // One match is enough. With three components selected and a fill on the second, the Shape
        // page is enabled and the third is not searched.
        for (int i = 0; i < m_controller.m_selection.GetSize() && !bFound; ++i) {
            CComponent* pComponent = m_controller.m_selection[i];
            if (pCmdUI->m_nID == ID_FORMAT_SHAPE)
                bFound = ReachesGroup(pComponent, shapeGroups, 3);
            else if (pCmdUI->m_nID == ID_FORMAT_TEXT)
                bFound = ReachesGroup(pComponent, fontGroup, 1);
            else
                bFound = ReachesLabelledSymbol(pComponent);
        }
        bEnable = bFound;
    }
    pCmdUI->Enable(bEnable);
}

void CFormatSheetCommands::OnFormatCanvasDefaults() { RunCanvasDefaultsSheet(FORMAT_PAGE_FIRST); }

void CFormatSheetCommands::OnFormatFontBox(UINT)
{
    // Every font box id leads to the text page. RunFormatSheet repaints by itself; the canvas
    // defaults sheet does not, so that branch repaints here once the sheet has run.
    if (m_controller.m_selection.GetSize() > 0)
        RunFormatSheet(m_controller, FORMAT_PAGE_TEXT);
    else if (RunCanvasDefaultsSheet(FORMAT_PAGE_TEXT) && m_controller.m_pViewport)
        m_controller.m_pViewport->InvalidateAll(TRUE, FALSE);
}
