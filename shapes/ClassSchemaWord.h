// The 32-bit schema word with which each class level of a component starts
// its part of the archive. It is written as the class's schema and read
// without a check: any stored value is accepted.
#pragma once

#include "framework/Archive.h"

inline void SerializeClassSchemaWord(CArchive& ar, DWORD nSchema)
{
    if (ar.IsStoring()) {
        ar << nSchema;
    } else {
        DWORD nStored;
        ar >> nStored;
    }
}
