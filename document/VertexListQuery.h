// The vertex interface of a component, or null for one without vertices. A
// connector answers for its path line and keeps its ends on the path. The
// component's own count covers the answer: no reference is taken.
#pragma once

#include "model/Component.h"
#include "model/EngineGuids.h"
#include "model/IVertexList.h"

inline IVertexList* QueryVertexList(CComponent* pComponent)
{
    void* pAnswer = nullptr;
    if (!pComponent || !pComponent->QueryInterface(IID_IVertexList, &pAnswer))
        return nullptr;
    return static_cast<IVertexList*>(pAnswer);
}
