// The inverse of a command names its components in reverse order, so that an
// undo meets them last first.
#pragma once

#include "document/DiagramCommand.h"

inline void AddComponentsInReverse(CDiagramCommand* pTarget, CComponentList* pSource)
{
    for (int i = pSource->GetSize() - 1; i >= 0; --i)
        pTarget->AddComponent((*pSource)[i]);
}

// The same straight into a new command's own list, with a reference each:
// a command's list holds each component once already, and looking each one
// up again would cost a move of thousands of components more than the move.
inline void AppendComponentsInReverse(CComponentList* pTarget, CComponentList* pSource)
{
    pTarget->EnsureCapacity(pTarget->GetSize() + pSource->GetSize());
    for (int i = pSource->GetSize() - 1; i >= 0; --i) {
        pTarget->Add((*pSource)[i]);
        (*pSource)[i]->AddRef();
    }
}
