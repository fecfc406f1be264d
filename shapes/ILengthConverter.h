// The view's conversion of a length into its logical units. The viewport's
// mapping provides it; pictures that know their size in millimetres or
// inches ask it how large they are on the page.
#pragma once

#include "model/UnitValue.h"

class ILengthConverter {
public:
    // The length in the view's logical units.
    virtual float ToLogical(const CUnitValue& length) = 0;

protected:
    ~ILengthConverter() = default;
};
