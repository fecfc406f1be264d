/*
 * Opens the properties dialog for an OLE object that is selected alone. One lookup serves both the
 * command's enabled state and its execution, and the handler tests the model again before it shows
 * the dialog. The diagram counts as changed only when the dialog ends with OK and the object's
 * bounds differ.
 */
#include "editing/OleCommands.h"

#include "document/DiagramClientItem.h"
#include "document/DiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "framework/CmdUI.h"
#include "resources/resource.h"
#include "shapes/ObjectPropertiesDialog.h"
#include "shapes/OleObjectComponent.h"

BEGIN_MESSAGE_MAP(COleCommands, CControllerCommandTarget)
// clang-format off
ON_COMMAND(ID_OLE_EDIT_PROPERTIES, &ThisClass::OnOleEditProperties)
ON_UPDATE_COMMAND_UI(ID_OLE_EDIT_PROPERTIES, &ThisClass::OnUpdateOleEditProperties)
// clang-format on
END_MESSAGE_MAP()

COleObjectComponent* COleCommands::GetFirstSelectedOleObject()
{
    CComponentList* pSelection = m_controller.GetSelection();
    // The size test also guards the index below: an empty selection has no element 0, and two
    // objects give null.
    if (pSelection == nullptr || pSelection->GetSize() != 1)
        return nullptr;
    auto* pObject = dynamic_cast<COleObjectComponent*>((*pSelection)[0]);
    // An object without an item counts as none, since the dialog is built on the item.
    return pObject != nullptr && pObject->GetItem() != nullptr ? pObject : nullptr;
}

void COleCommands::OnUpdateOleEditProperties(CCmdUI* pCmdUI)
{
    CDiagramModel* pModel = m_controller.GetModel();
    pCmdUI->Enable(pModel != nullptr && pModel->IsEditMode() && !pModel->IsReadOnly() &&
                   GetFirstSelectedOleObject() != nullptr);
}

void COleCommands::OnOleEditProperties()
{
    COleObjectComponent* pObject = GetFirstSelectedOleObject();
    CDiagramModel* pModel = m_controller.GetModel();
    if (pObject == nullptr || pModel == nullptr || !pModel->IsEditMode() || pModel->IsReadOnly())
        return;
    // A copy, so that it keeps the old bounds while the dialog changes the object.
    const RECT before = pObject->GetBoundsRect();
    CObjectPropertiesDialog dlg(pObject->GetItem(), 10, 500, m_controller.GetHostWnd());
    if (dlg.DoModal() != IDOK)
        return;
    // A new size is a change of the diagram, to be saved and drawn.
    if (!::EqualRect(&before, &pObject->GetBoundsRect())) {
        pModel->SetChangedFlag(1);
        if (m_controller.m_pViewport != nullptr)
            m_controller.m_pViewport->InvalidateAllErase();
    }
}
