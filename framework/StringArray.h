// CStringArray: a growable array of strings, archived as a count and the
// strings with their length prefixes.
#pragma once

#include "framework/Array.h"
#include "framework/String.h"

class CStringArray : public CArray<CString, const CString&> {
    DECLARE_SERIAL(CStringArray)
public:
    void Serialize(CArchive& ar) override;
};
