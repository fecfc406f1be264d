// The property groups a text reads for its layout and its editor: only the
// component's own, never one inherited from a parent.
#pragma once

#include "model/Component.h"

template <class TGroup>
TGroup* OwnTextGroup(CComponent& component, int nId)
{
    CProperty* pValue = component.FindProperty(nId, FALSE);
    if (!pValue || pValue->GetId() != nId)
        return nullptr;
    return dynamic_cast<TGroup*>(pValue);
}
