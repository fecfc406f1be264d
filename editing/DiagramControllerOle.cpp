// Embedded objects of other programs: the Insert Object tool's end, and the
// object components that Insert Object and Paste Special make.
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

// The Insert Object dialog and the component made as it chose; null after
// Cancel or when nothing was made.
CRefPtr<CComponent> AskForOleObject(CDiagramController& controller)
{
    COleInsertDialog dlg(IOF_SELECTCREATENEW, controller.GetHostWnd());
    if (dlg.DoModal() != IDOK)
        return CRefPtr<CComponent>();
    return CRefPtr<CComponent>::Adopt(controller.CreateOleObjectComponent(&dlg));
}

// Canvas defaults, inserted with selection, the object shown.
void ShowNewOleObject(CDiagramController& controller, COleObjectComponent* pComponent)
{
    controller.ApplyDefaultProperties(pComponent);
    controller.InsertComponent(pComponent, 1);
    if (COleObjectItem* pItem = pComponent->GetItem()) {
        CWnd* pHost = controller.GetHostWnd();
        pItem->DoVerb(OLEIVERB_SHOW, pHost != nullptr ? pHost->m_hWnd : nullptr);
    }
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

void CDiagramController::InsertOleObjectAt(const RECT& rect)
{
    CRefPtr<CComponent> pMade = AskForOleObject(*this);
    auto* pComponent = static_cast<COleObjectComponent*>(pMade.Get());
    if (pComponent == nullptr || !pComponent->Create(rect))
        return;
    // A rectangle without area (a drag along one axis) leaves the size to
    // the object.
    if (::IsRectEmpty(&rect)) {
        auto* pItem = dynamic_cast<CDiagramClientItem*>(pComponent->GetItem());
        if (pItem == nullptr || !pItem->SizeOwnerFromExtent())
            pComponent->SetBounds(RECT{rect.left, rect.top, rect.left + CDiagramClientItem::DefaultSize,
                                       rect.top + CDiagramClientItem::DefaultSize});
    }
    ShowNewOleObject(*this, pComponent);
}

void CDiagramController::InsertOleObjectAt(UINT, int x, int y)
{
    CRefPtr<CComponent> pMade = AskForOleObject(*this);
    auto* pComponent = static_cast<COleObjectComponent*>(pMade.Get());
    // As large as the object asks to be; 20 by 20 without an item.
    const int kNoItemSize = 20;
    if (pComponent != nullptr && pComponent->Create(RECT{x, y, x + kNoItemSize, y + kNoItemSize})) {
        if (auto* pItem = dynamic_cast<CDiagramClientItem*>(pComponent->GetItem())) {
            pComponent->SetBounds(RECT{x, y, x, y});
            if (!pItem->SizeOwnerFromExtent())
                pComponent->SetBounds(RECT{x, y, x + CDiagramClientItem::DefaultSize, y + CDiagramClientItem::DefaultSize});
        }
        pComponent->CenterAt(x, y);
        KeepComponentInPage(pComponent);
        if (IsSnapOn())
            SnapComponentToGrid(pComponent, 0);
        ShowNewOleObject(*this, pComponent);
    }
    ReturnToSelect();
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

