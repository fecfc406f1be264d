// CPtrArray: a growable array of untyped pointers; it owns none of them.
#pragma once

#include "framework/Array.h"

class CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
};
