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

    // An archive that reads an object keeps it in its map until it closes, as
    // later data may refer back to it. An object that lives by a reference
    // count takes one more reference for the map and answers TRUE, so that
    // its reader may let go of it meanwhile; ReleaseArchiveRef gives that
    // reference back when the archive closes. Other objects answer FALSE and
    // belong to whoever read them.
    virtual BOOL AddArchiveRef() { return FALSE; }
    virtual void ReleaseArchiveRef() {}

protected:
    CObject() = default;

private:
    // Objects of the framework are not copied member by member; classes that need
    // a copy write their own.
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};
