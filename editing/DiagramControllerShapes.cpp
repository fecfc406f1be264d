// The helpers of the tools that make one component from a dragged rectangle
// or a click (CShapeTool, CTextTool, CPlacementTool), the picture and snap
// point tools, and the in-place text editor that the text tool opens on its
// new text.
#include <algorithm>
#include <cstdlib>

#include "document/IDiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/DiagramViewport.h"
#include "editing/StatusReports.h"
#include "editing/ViewportDC.h"
#include "model/EditProperties.h"
#include "model/FillProperties.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
#include "model/RefPtr.h"
#include "resources/resource.h"
#include "shapes/Connector.h"
#include "shapes/EllipseComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"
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

// ---- Helpers of the drawing tools ----

BOOL CDiagramController::IsSnapOn() { return m_pViewport && m_pViewport->m_bSnapToGrid; }

void CDiagramController::ReturnToSelect()
{
    SetState(ControllerState::SelectReady);
    SetSystemCursor(IDC_ARROW);
}

// ---- In-place text editing ----

BOOL CDiagramController::BeginTextEdit(CTextComponent* pText)
{
    IDiagramModel* pDiagram = GetDiagram();
    if (!pText || !m_pViewport || !pDiagram || !pDiagram->IsEditMode() || pDiagram->IsReadOnly())
        return FALSE;
    if (pText->GetEditWindow() || IsEditReadOnly(pText))
        return FALSE;
    if (pText != m_pTextInEdit.Get())
        EndTextEdit();
    m_pTextInEdit = CRefPtr<CTextComponent>(pText);
    if (!pText->BeginEdit(m_pViewport)) {
        // No editor window: nothing is in edit.
        m_pTextInEdit = CRefPtr<CTextComponent>();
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

// ---- Picture placement ----

void CDiagramController::OnImageReadyLButtonUp(UINT, POINT point)
{
    if (m_pTemplate) {
        CRefPtr<CComponent> picture(m_pTemplate);
        SetTemplate(nullptr);
        DeviceToLogical(&point, 1);
        picture->CenterAt(point.x, point.y);
        KeepComponentInPage(picture.Get());
        if (IsSnapOn())
            SnapComponentToGrid(picture.Get(), 0);
        ApplyDefaultProperties(picture.Get());
        InsertComponent(picture.Get(), 1);
    }
    ReturnToSelect();
}

// ---- OLE object ----
// The rectangle of a new object; the object itself is made in
// DiagramControllerOle.cpp.


// ---- Snap point ----

void CDiagramController::OnSnapPointReadyMouseMove(UINT, POINT point)
{
    // The snap point tool's hover: the cursor tells whether the component
    // under the mouse can take a snap point.
    const POINT logical = ToLogical(point);
    CComponent* pComponent = m_pViewport->HitTestComponent(logical.x, logical.y);
    const BOOL bTakes = pComponent && !pComponent->IsLayerLocked() && !dynamic_cast<CConnector*>(pComponent);
    SetToolCursor(bTakes ? IDC_SNAP_POINT_OVER : IDC_SNAP_POINT_TOOL);
}

void CDiagramController::OnSnapPointReadyLButtonUp(UINT, POINT point)
{
    if (!m_pViewport)
        return;
    DeviceToLogical(&point, 1);
    CComponent* pHit = m_pViewport->HitTestComponent(point.x, point.y);
    if (!pHit || dynamic_cast<CConnector*>(pHit))
        return; // the tool stays
    CSymbolSnapPoint* pPoint = new CSymbolSnapPoint;
    CRefPtr<CSymbolSnapPoint> held(pPoint);
    pPoint->Create(point.x, point.y, 3);
    KeepComponentInPage(pPoint);
    ApplyDefaultProperties(pPoint);
    if (CSymbolComponent* pSymbol = dynamic_cast<CSymbolComponent*>(pHit))
        AddSnapPoint(pSymbol, pPoint, 1);
    else
        MakeSymbolFrom(pHit, pPoint, 1);
    ReturnToSelect();
}
