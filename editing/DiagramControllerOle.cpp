// Embedded objects of other programs: the Insert Object tool's end, and the
// object components that Insert Object and Paste Special make.
#include "editing/DiagramController.h"

#include <cstdlib>

#include "document/DiagramClientItem.h"
#include "document/DiagramModel.h"
#include "editing/DiagramViewport.h"
#include "framework/Exception.h"
#include "framework/OleDataObject.h"
#include "framework/OleDocument.h"
#include "framework/OleInsertDialog.h"
#include "framework/WaitCursor.h"
#include "framework/Wnd.h"
#include "model/RefPtr.h"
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

// The component with one reference of the caller's.
CComponent* HandOver(CRefPtr<COleObjectComponent>& pComponent)
{
    CComponent* pResult = pComponent.Get();
    pResult->AddRef();
    return pResult;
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
    return HandOver(pComponent);
}

void CDiagramController::InsertOleObjectAt(const RECT& rect)
{
    COleInsertDialog dlg(IOF_SELECTCREATENEW, GetHostWnd());
    if (dlg.DoModal() != IDOK)
        return;
    CRefPtr<CComponent> pMade = CRefPtr<CComponent>::Adopt(CreateOleObjectComponent(&dlg));
    auto* pComponent = static_cast<COleObjectComponent*>(pMade.Get());
    if (pComponent == nullptr || !pComponent->Create(rect))
        return;
    ApplyDefaultProperties(pComponent);
    InsertComponent(pComponent, 1);
    if (COleObjectItem* pItem = pComponent->GetItem()) {
        CWnd* pHost = GetHostWnd();
        pItem->DoVerb(OLEIVERB_SHOW, pHost != nullptr ? pHost->m_hWnd : nullptr);
    }
}

CComponent* CDiagramController::CreateOleObjectFromData(COleDataObject* pData, BOOL bLink)
{
    CRefPtr<COleObjectComponent> pComponent = MakeEmptyOleComponent(GetModel());
    COleObjectItem* pItem = pComponent->GetItem();
    const BOOL bMade = bLink ? pItem->CreateLinkFromData(pData) : pItem->CreateFromData(pData);
    if (!bMade)
        return nullptr;
    // As large as the object says (hundredths of a millimetre), else 100 by
    // 100 logical units.
    RECT rect = {0, 0, 100, 100};
    SIZE extent;
    if (pItem->GetExtent(&extent) && extent.cx != 0 && extent.cy != 0) {
        rect.right = std::abs(::MulDiv(extent.cx, 10, 254));
        rect.bottom = std::abs(::MulDiv(extent.cy, 10, 254));
    }
    if (!pComponent->Create(rect))
        return nullptr;
    pComponent->UpdateBounds(nullptr, FALSE);
    return HandOver(pComponent);
}
