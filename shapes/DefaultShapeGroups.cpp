/*
 * Gives a component its starting property groups, building each as a local object and handing it
 * to PutProperty.
 */
#include "shapes/DefaultShapeGroups.h"

#include "model/Component.h"
#include "model/EditProperties.h"
#include "model/FillProperties.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"

void PutDefaultLineAndFill(CComponent& component)
{
    const CLineProperties line(PROPID_LINE);
    component.PutProperty(&line);
    const CFillProperties fill(PROPID_FILL);
    component.PutProperty(&fill);
}

void PutUnrotatableEditGroup(CComponent& component)
{
    CEditProperties edit(PROPID_EDIT);
    // The flag is cleared before the group is put, so the component receives it complete, with the
    // other permissions at their defaults.
    edit.SetFlag(CEditProperties::SubCanRotate, 0);
    component.PutProperty(&edit);
}
