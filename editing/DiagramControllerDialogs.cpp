// The commands that open the Format sheets: Properties, the four pages, the
// canvas defaults and the font boxes used as commands. The sheets belong to
// the dialogs; the controller reaches them through IFormatDialogs.
#include "editing/DiagramController.h"

#include "document/DiagramModel.h"
#include "editing/DiagramViewport.h"
#include "editing/DiagramView.h"
#include "editing/FormatDialogs.h"
#include "editing/OptionsSheetRunner.h"
#include "framework/CmdUI.h"
#include "model/EditProperties.h"
#include "model/PropertyIds.h"
#include "resources/res_app.h"
#include "resources/res_dialogs_format.h"
#include "resources/res_editing.h"
#include "shapes/SymbolComponent.h"

namespace {

IFormatDialogs* g_pFormatDialogs = nullptr;

// A component whose own Edit group forbids property changes (or makes it
// read-only) is closed to the sheet, with everything below it.
bool OpenToFormat(CComponent* pComponent)
{
    const CEditProperties* pEdit = dynamic_cast<CEditProperties*>(pComponent->FindProperty(PROPID_EDIT, FALSE));
    if (!pEdit || pEdit->GetId() != PROPID_EDIT)
        return true;
    return pEdit->GetFlag(CEditProperties::SubCanEditProps) && !pEdit->GetFlag(CEditProperties::SubEditReadOnly);
}

bool CarriesGroup(CComponent* pComponent, const int* pIds, int nIds)
{
    for (int i = 0; i < nIds; ++i) {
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
    if (!pComponent || !OpenToFormat(pComponent))
        return false;
    if (CarriesGroup(pComponent, pIds, nIds))
        return true;
    for (int i = 0; i < pComponent->GetChildCount(); ++i) {
        if (ReachesGroup(pComponent->GetChild(i), pIds, nIds))
            return true;
    }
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
    if (!pSymbol)
        return false;
    for (int i = 0; i < pComponent->GetChildCount(); ++i) {
        if (ReachesLabelledSymbol(pComponent->GetChild(i)))
            return true;
    }
    return false;
}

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

IFormatDialogs* SetFormatDialogs(IFormatDialogs* pDialogs)
{
    IFormatDialogs* pPrevious = g_pFormatDialogs;
    g_pFormatDialogs = pDialogs;
    return pPrevious;
}

IFormatDialogs* GetFormatDialogs() { return g_pFormatDialogs; }

BOOL CDiagramController::RunFormatSheet(int nStartPage)
{
    IFormatDialogs* pDialogs = GetFormatDialogs();
    IDiagramModel* pDiagram = GetDiagram();
    if (!pDialogs || !pDiagram || !m_pViewport || m_selection.GetSize() == 0)
        return FALSE;
    EndTextEdit();
    CString strTitle;
    strTitle.LoadString(pDiagram->ArePropertiesEditable() ? IDS_FMT_OBJECT_PROPERTIES : IDS_FMT_OBJECT_PROPERTIES_RO);
    // The sheet works on a list of its own: the selection may change while
    // the sheet's commands run.
    CComponentList selection;
    for (int i = 0; i < m_selection.GetSize(); ++i)
        selection.Add(m_selection[i]);
    pDialogs->RunFormatSheet(&selection, m_pViewport, strTitle, nStartPage);
    m_pViewport->InvalidateAll(TRUE, FALSE);
    InvalidateFormatCache();
    return TRUE;
}

BOOL CDiagramController::RunCanvasDefaultsSheet(int nStartPage)
{
    IFormatDialogs* pDialogs = GetFormatDialogs();
    IDiagramModel* pDiagram = GetDiagram();
    if (!pDialogs || !pDiagram || !m_pViewport)
        return FALSE;
    CString strTitle;
    strTitle.LoadString(pDiagram->ArePropertiesEditable() ? IDS_FMT_DEFAULT_PROPERTIES
                                                          : IDS_FMT_DEFAULT_PROPERTIES_RO);
    pDialogs->RunPropertyListSheet(&m_pViewport->GetCanvasDefaults(), m_pViewport, strTitle, nStartPage);
    InvalidateFormatCache();
    return TRUE;
}

void CDiagramController::OnViewProperties() { RunFormatSheet(FORMAT_PAGE_FIRST); }

void CDiagramController::OnUpdateViewProperties(CCmdUI* pCmdUI)
{
    IDiagramModel* pDiagram = GetDiagram();
    pCmdUI->Enable(pDiagram && pDiagram->IsEditMode() && m_selection.GetSize() > 0 && GetFormatDialogs());
}

void CDiagramController::OnFormatPage(UINT nID) { RunFormatSheet(StartPageOf(nID)); }

void CDiagramController::OnUpdateFormatPage(CCmdUI* pCmdUI)
{
    IDiagramModel* pDiagram = GetDiagram();
    bool bEnable = pDiagram && pDiagram->IsEditMode() && m_selection.GetSize() > 0 && GetFormatDialogs();
    if (bEnable && pCmdUI->m_nID != ID_FORMAT_GENERAL) {
        static const int shapeGroups[] = {PROPID_LINE, PROPID_FILL, PROPID_SHADOW};
        static const int fontGroup[] = {PROPID_FONT};
        bool bFound = false;
        for (int i = 0; i < m_selection.GetSize() && !bFound; ++i) {
            CComponent* pComponent = m_selection[i];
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

void CDiagramController::OnFormatCanvasDefaults() { RunCanvasDefaultsSheet(FORMAT_PAGE_FIRST); }

void CDiagramController::OnFormatFontBox(UINT)
{
    if (m_selection.GetSize() > 0)
        RunFormatSheet(FORMAT_PAGE_TEXT);
    else if (RunCanvasDefaultsSheet(FORMAT_PAGE_TEXT) && m_pViewport)
        m_pViewport->InvalidateAll(TRUE, FALSE);
}

namespace {
OptionsSheetRunner g_pfnOptionsSheet = nullptr;
} // namespace

OptionsSheetRunner SetOptionsSheetRunner(OptionsSheetRunner pfnRunner)
{
    OptionsSheetRunner pfnPrevious = g_pfnOptionsSheet;
    g_pfnOptionsSheet = pfnRunner;
    return pfnPrevious;
}

OptionsSheetRunner GetOptionsSheetRunner() { return g_pfnOptionsSheet; }

void CDiagramController::RunOptionsSheet(int nStartPage)
{
    CDiagramViewBase* pView =
        m_pViewport ? dynamic_cast<CDiagramViewBase*>(m_pViewport->GetHostWnd()) : nullptr;
    OptionsSheetRunner pfnRun = GetOptionsSheetRunner();
    if (!pView || !pfnRun)
        return;
    EndTextEdit();
    pfnRun(pView, pView, nStartPage);
    // The sheet may have changed the styles and layers the toolbars show.
    InvalidateFormatCache();
}

void CDiagramController::OnStylesheet(UINT) { RunOptionsSheet(OPTIONS_PAGE_STYLESHEET); }

void CDiagramController::OnLayersheet(UINT) { RunOptionsSheet(OPTIONS_PAGE_LAYERSHEET); }
