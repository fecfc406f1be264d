// The inverse of a command names its components in reverse order, so that an
// undo meets them last first.
#pragma once

#include "document/DiagramCommand.h"

inline void AddComponentsInReverse(CDiagramCommand* pTarget, CComponentList* pSource)
{
    for (int i = pSource->GetSize() - 1; i >= 0; --i)
        pTarget->AddComponent((*pSource)[i]);
}
