// The in-place text editor that the text tool and a double click open, the
// ellipse the ellipse tool makes, and the select state where the drawing
// tools end.
#include "document/IDiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "model/EditProperties.h"
#include "model/PropertyIds.h"
#include "model/RefPtr.h"
#include "shapes/EllipseComponent.h"
#include "shapes/TextComponent.h"

namespace {

// The Edit group's read-only flag; a component without the group is
// writable.
BOOL IsEditReadOnly(CComponent* pComponent)
{
    CEditProperties edit;
    if (!pComponent || !pComponent->GetPropertyInto(PROPID_EDIT, &edit))
        return FALSE;
    return edit.GetFlag(CEditProperties::SubEditReadOnly) != 0;
}

} // namespace

void CDiagramController::ReturnToSelect()
{
    SetState(ControllerState::SelectReady);
    SetSystemCursor(IDC_ARROW);
}

// ---- In-place text editing ----

BOOL CDiagramController::BeginTextEdit(CTextComponent* pText)
{
    IDiagramModel* pDiagram = GetModel();
    if (!pText || !m_pViewport || !pDiagram || !pDiagram->IsEditMode() || pDiagram->IsReadOnly())
        return FALSE;
    if (pText->GetEditWindow() || IsEditReadOnly(pText))
        return FALSE;
    if (pText != m_pTextInEdit.Get()) {
        EndTextEdit();
        m_pFrameBeforeEdit.reset(pText->SaveGeometry());
    }
    m_pTextInEdit = CRefPtr<CTextComponent>(pText);
    if (!pText->BeginEdit(m_pViewport)) {
        // No editor window: nothing is in edit.
        m_pTextInEdit = CRefPtr<CTextComponent>();
        m_pFrameBeforeEdit.reset();
        return FALSE;
    }
    m_pViewport->InvalidateAll(FALSE, TRUE);
    return TRUE;
}

void CDiagramController::EndTextEdit()
{
    if (!m_pTextInEdit)
        return;
    const CRefPtr<CTextComponent> text = std::move(m_pTextInEdit);
    CComponentList list;
    list.Add(text.Get());
    if (m_pViewport)
        m_pViewport->InvalidateComponents(&list);
    const CString edited = text->GetEditText();
    text->EndEdit();
    if (const std::unique_ptr<CGeometrySnapshot> frame = std::move(m_pFrameBeforeEdit)) {
        text->RestoreGeometry(frame.get());
        text->UpdateBounds(nullptr, TRUE);
    }
    // An unchanged text makes no command: closing the editor is no edit.
    if (edited != text->GetText())
        SetComponentText(&list, edited);
    ReturnToSelect();
}

void CDiagramController::RefreshTextEditor()
{
    if (m_pTextInEdit && m_pViewport)
        m_pTextInEdit->RefreshEditor(m_pViewport);
}

// ---- Ellipse ----

CComponent* CDiagramController::CreateEllipse(const RECT& rect)
{
    CRefPtr<CEllipseComponent> pEllipse(new CEllipseComponent);
    pEllipse->Create(rect);
    return pEllipse.Detach();
}
