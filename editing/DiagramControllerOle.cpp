// Embedded objects of other programs: the object components that Insert
// Object and Paste Special make.
#include "editing/DiagramController.h"

#include <algorithm>
#include <cstdlib>

#include "document/DiagramClientItem.h"
#include "document/DiagramModel.h"
#include "editing/DiagramViewport.h"
#include "framework/Exception.h"
#include "framework/OleDataObject.h"
#include "framework/OleDocument.h"
#include "framework/OleInsertDialog.h"
#include "framework/CmdUI.h"
#include "framework/WaitCursor.h"
#include "framework/Wnd.h"
#include "model/RefPtr.h"
#include "shapes/ObjectPropertiesDialog.h"
#include "shapes/OleObjectComponent.h"

namespace {

// A new component with a new item of the diagram's document; the item's
// object is still to be made.
CRefPtr<COleObjectComponent> MakeEmptyOleComponent(CDiagramModel* pModel)
{
    CRefPtr<COleObjectComponent> pComponent(new COleObjectComponent);
    COleDocument* pDocument = pModel != nullptr ? dynamic_cast<COleDocument*>(pModel->GetDocument()) : nullptr;
    pComponent->AttachItem(new CDiagramClientItem(pDocument, pComponent.Get()));
    return pComponent;
}

} // namespace

CComponent* CDiagramController::CreateOleObjectComponent(COleInsertDialog* pDialog)
{
    CWaitCursor wait;
    CRefPtr<COleObjectComponent> pComponent = MakeEmptyOleComponent(GetModel());
    try {
        if (!pDialog->CreateItem(pComponent->GetItem()))
            return nullptr;
    } catch (CException* e) {
        // Whatever was made goes with the component.
        e->Delete();
        if (m_pViewport != nullptr)
            m_pViewport->InvalidateAllErase();
        return nullptr;
    }
    return pComponent.Detach(); // the caller's reference
}

CComponent* CControllerClipboard::CreateOleObjectFromData(COleDataObject* pData, BOOL bLink)
{
    CRefPtr<COleObjectComponent> pComponent = MakeEmptyOleComponent(m_controller.GetModel());
    COleObjectItem* pItem = pComponent->GetItem();
    const BOOL bMade = bLink ? pItem->CreateLinkFromData(pData) : pItem->CreateFromData(pData);
    if (!bMade)
        return nullptr;
    // As large as the object says (hundredths of a millimetre), else 100 by
    // 100 logical units.
    RECT rect = {0, 0, 100, 100};
    SIZE extent;
    if (pItem->GetExtent(&extent) && CDiagramClientItem::IsUsableExtent(extent)) {
        rect.right = std::max(1, std::abs(::MulDiv(extent.cx, 10, 254)));
        rect.bottom = std::max(1, std::abs(::MulDiv(extent.cy, 10, 254)));
    }
    if (!pComponent->Create(rect))
        return nullptr;
    pComponent->UpdateBounds(nullptr, FALSE);
    return pComponent.Detach(); // the caller's reference
}

// ---- OLE Properties ----

