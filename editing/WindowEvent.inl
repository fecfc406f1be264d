// The query shared by the message events (included by WindowEvent.h).
#pragma once

#include "editing/EditingGuids.h"

template <class TInterface>
bool CWindowEventT<TInterface>::QueryMessageInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IWindowEvent || iid == IID_IWindowMessageEvent) {
        *ppOut = static_cast<IWindowMessageEvent*>(this);
        return true;
    }
    *ppOut = nullptr;
    return false;
}
