// Reading a component's properties in tests.
#pragma once

#include "framework/String.h"
#include "model/Component.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"

// The text of a string-valued property.
inline CString StringOf(CComponent& component, int nId)
{
    CString text;
    component.GetStringValue(nId, &text);
    return text;
}

// The component's own line group, or NULL.
inline CLineProperties* LineOf(CComponent* p)
{
    return dynamic_cast<CLineProperties*>(p->FindProperty(PROPID_LINE, FALSE));
}
