// A component's own property group of one class under one id: never one
// inherited from a parent, and null when the value under the id is of
// another class (a damaged file can put anything there).
#pragma once

#include "model/Component.h"
#include "model/Property.h"

// The value as a group of the class, or null. Asked of the run-time class:
// every component drawn asks for several groups, and a dynamic_cast
// compares the classes' names.
template <class TGroup>
TGroup* ValueOfClass(CProperty* pValue)
{
    return pValue && pValue->IsKindOf(TGroup::GetThisClass()) ? static_cast<TGroup*>(pValue) : nullptr;
}

template <class TGroup>
TGroup* OwnGroup(CComponent& component, int nId)
{
    CProperty* pValue = component.FindProperty(nId, FALSE);
    if (!pValue || pValue->GetId() != nId)
        return nullptr;
    return ValueOfClass<TGroup>(pValue);
}
