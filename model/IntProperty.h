// A 32-bit value that is also read and written as a colour or flag word
// (Layer flags, TransparencyColor).
#pragma once

#include "model/NumericProperty.h"

class CIntProperty : public CNumericProperty {
    DECLARE_SERIAL(CIntProperty)
public:
    explicit CIntProperty(int nId = -1) : CNumericProperty(nId) {}
    CIntProperty(const CIntProperty& other) : CNumericProperty(other) {}

    CProperty* Clone() const override;
    void GetColorValue(DWORD* pOut) const override;
    void SetColorValue(DWORD value) override;
};
