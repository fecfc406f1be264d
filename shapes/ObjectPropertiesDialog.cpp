/*
 * Turns the scale chosen in the dialog into new bounds for the component that owns the item;
 * without such an owner it answers TRUE and changes nothing.
 */
#include "shapes/ObjectPropertiesDialog.h"

#include "shapes/OleObjectComponent.h"
#include "shapes/OleObjectItem.h"

BOOL CObjectPropertiesDialog::OnApplyScale(COleClientItem* pItem, int nCurrentScale, BOOL bRelativeToOrig)
{
    if (nCurrentScale == -1)
        return TRUE;
    auto* pObjectItem = dynamic_cast<COleObjectItem*>(pItem);
    if (pObjectItem != nullptr && bRelativeToOrig)
        pObjectItem->Refresh();
    COleObjectComponent* pOwner = pObjectItem != nullptr ? pObjectItem->GetOwner() : nullptr;
    if (pOwner == nullptr)
        return TRUE;
    const RECT rc = pOwner->GetBoundsRect();
    // MulDiv rounds to nearest: a width of 75 at 50 percent gives 38.
    const LONG cx = ::MulDiv(rc.right - rc.left, nCurrentScale, 100);
    const LONG cy = ::MulDiv(rc.bottom - rc.top, nCurrentScale, 100);
    pOwner->SetBounds(RECT{rc.left, rc.top, rc.left + cx, rc.top + cy});
    return TRUE;
}
