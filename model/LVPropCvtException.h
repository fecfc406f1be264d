// Raised when a property value cannot be converted to or from the asked kind,
// or a sub-id is not supported.
#pragma once

#include "model/LVException.h"

class CLVPropCvtException : public CLVException {
public:
    CLVPropCvtException() = default;
    ~CLVPropCvtException() override;

    UINT GetMessageId() const override;
};

// Throws a new conversion error by pointer.
[[noreturn]] void ThrowPropCvtException();
