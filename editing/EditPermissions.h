// The edit permissions of a component (its Edit group, property 50) as the
// editing controller tests them; the diagram root answers the same way.
#pragma once

#include "model/Component.h"
#include "model/PropertyIds.h"

namespace EditRules {

// One flag of the Edit group, 0 when the component has none.
inline BOOL Flag(CComponent* pComponent, int nPropId)
{
    LONG value = 0;
    return pComponent && pComponent->GetLongValue(nPropId, &value) && value != 0;
}

// The permission is granted and the component is not read-only.
inline BOOL Allows(CComponent* pComponent, int nPropId)
{
    return Flag(pComponent, nPropId) && !Flag(pComponent, PROPID_EDIT_READONLY);
}

inline BOOL VerticesEditable(CComponent* pComponent)
{
    return Flag(pComponent, PROPID_CAN_EDIT_VERTICES) && Allows(pComponent, PROPID_CAN_MOVE);
}

} // namespace EditRules
