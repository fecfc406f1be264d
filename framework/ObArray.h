// CObArray: a growable array of object pointers, archived as a count and the
// objects in the framework's object format. It does not delete the objects.
#pragma once

#include "framework/Array.h"

class CObArray : public CArray<CObject*, CObject*> {
    DECLARE_SERIAL(CObArray)
public:
    void Serialize(CArchive& ar) override;
};
