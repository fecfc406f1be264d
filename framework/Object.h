// CObject: the root of the framework's classes. It knows its run-time class
// (for IsKindOf and dynamic creation) and can serialise itself to an archive.
#pragma once

#include "framework/RuntimeClass.h"

class CObject {
public:
    static CRuntimeClass classCObject;
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    // Reads or writes the object's own data; the root has none.
    virtual void Serialize(CArchive& ar);

    BOOL IsSerializable() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

protected:
    CObject() = default;

private:
    // Objects of the framework are not copied member by member; classes that need
    // a copy write their own.
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};
