// CDWordArray: a growable array of 32-bit values, archived as a count and
// the values.
#pragma once

#include "framework/Array.h"

class CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_SERIAL(CDWordArray)
public:
    void Serialize(CArchive& ar) override;
};
