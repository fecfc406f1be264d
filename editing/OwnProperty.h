// The value of a property that a component carries itself, not one it
// inherits from a parent or a style; null when it carries none.
#pragma once

#include "model/Component.h"
#include "model/Property.h"

inline CProperty* OwnValue(CComponent* pComponent, int nId)
{
    CProperty* pValue = pComponent->FindProperty(nId, FALSE);
    return pValue && pValue->GetId() == nId ? pValue : nullptr;
}
