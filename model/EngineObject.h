// The base of every engine interface: a query by GUID that answers a boolean
// and never touches the reference count.
#pragma once

#include <windows.h>

class IEngineObject {
public:
    // True and *ppOut set to the part that answers the GUID; false and null
    // otherwise.
    virtual bool QueryInterface(const GUID& iid, void** ppOut) = 0;

protected:
    ~IEngineObject() = default;
};

// A query that may be asked of a null object: false and null.
inline bool QueryEngineObject(IEngineObject* pObject, const GUID& iid, void** ppOut)
{
    if (!pObject) {
        if (ppOut)
            *ppOut = nullptr;
        return false;
    }
    return pObject->QueryInterface(iid, ppOut);
}
