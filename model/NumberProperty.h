// A plain integer under one property id (Layer, HorzAlign, pads, Tabindex ...).
#pragma once

#include "model/NumericProperty.h"

class CNumberProperty : public CNumericProperty {
    DECLARE_SERIAL(CNumberProperty)
public:
    explicit CNumberProperty(int nId = -1) : CNumericProperty(nId) {}
    CNumberProperty(const CNumberProperty& other) : CNumericProperty(other) {}

    CProperty* Clone() const override;
};
