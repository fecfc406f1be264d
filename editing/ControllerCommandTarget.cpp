/*
 * Answers whether editing commands may be enabled, from the model, the selection and the
 * components' Edit flags. GetFacts gives the coarse state, which EnableForWritableSelection uses
 * alone, while MayEdit asks the model and then the selected components; MayRotateSelection adds
 * edit mode to that. The answers are worked out afresh at each call.
 */
#include "editing/ControllerCommandTarget.h"

#include "document/DiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/EditingDialogs.h"
#include "framework/CmdUI.h"
#include "model/EditProperties.h"
#include "model/PropertyIds.h"

namespace {

// A component's own Edit group flag; a component without one allows.
LONG EditFlag(CComponent* pComponent, int nSubId, LONG fallback)
{
    const CEditProperties* pEdit = dynamic_cast<CEditProperties*>(pComponent->FindProperty(PROPID_EDIT, FALSE));
    // A property found under another id counts as no Edit group.
    return pEdit && pEdit->GetId() == PROPID_EDIT ? pEdit->GetFlag(nSubId) : fallback;
}

// Whether the component itself allows the edit: the permission set, not
// read-only and, unless bIgnoreLayer, not on a locked layer.
bool ComponentAllows(CComponent* pComponent, int nSubId, bool bIgnoreLayer)
{
    // The fallbacks 1 and 0 make a component without the group permitted and not read-only.
    if (!pComponent || !EditFlag(pComponent, nSubId, 1) || EditFlag(pComponent, CEditProperties::SubEditReadOnly, 0))
        return false;
    LONG flags = 0;
    return bIgnoreLayer || !pComponent->GetLongValue(PROPID_LAYER_FLAGS, &flags) || !(flags & LAYERFLAG_LOCK);
}

} // namespace

CControllerCommandTarget::CUpdateFacts CControllerCommandTarget::GetFacts()
{
    CUpdateFacts facts;
    if (CDiagramModel* pModel = m_controller.GetModel()) {
        facts.bEdit = pModel->IsEditMode() != FALSE;
        facts.bWritable = pModel->IsReadOnly() == FALSE;
    }
    facts.nSelected = m_controller.GetSelection()->GetSize();
    return facts;
}

// One selected component that allows the edit is enough, so true does not mean that all do. An
// empty selection or a missing model gives false.
bool CControllerCommandTarget::MayEdit(int nSubId)
{
    CDiagramModel* pModel = m_controller.GetModel();
    if (!pModel || !ComponentAllows(pModel, nSubId, true))
        return false;
    CComponentList* pSelection = m_controller.GetSelection();
    for (int i = 0; i < pSelection->GetSize(); ++i) {
        // Only the property editing permission disregards a locked layer.
        if (ComponentAllows((*pSelection)[i], nSubId, nSubId == CEditProperties::SubCanEditProps))
            return true;
    }
    return false;
}

bool CControllerCommandTarget::MayRotateSelection()
{
    CDiagramModel* pModel = m_controller.GetModel();
    return pModel && pModel->IsEditMode() && m_controller.GetSelection()->GetSize() >= 1 &&
           MayEdit(CEditProperties::SubCanRotate);
}

void CControllerCommandTarget::EnableForWritableSelection(CCmdUI* pCmdUI)
{
    const CUpdateFacts facts = GetFacts();
    pCmdUI->Enable(facts.nSelected > 0 && facts.bEdit && facts.bWritable);
}

void CControllerCommandTarget::OnUpdateDialogCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(GetEditingDialogs() != nullptr); }
