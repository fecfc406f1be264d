#include "shapes/DefaultShapeGroups.h"

#include "model/Component.h"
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
