// A switch under one property id (Visible, Orthogonal, Wordbreak ...). Any
// non-zero value is true; the typed setters keep the number as given.
#pragma once

#include "model/NumericProperty.h"

class CBoolProperty : public CNumericProperty {
    DECLARE_SERIAL(CBoolProperty)
public:
    explicit CBoolProperty(int nId = -1) : CNumericProperty(nId) {}
    CBoolProperty(const CBoolProperty& other) : CNumericProperty(other) {}

    CProperty* Clone() const override;
    // VT_BOOL: -1 for true, 0 for false.
    void GetVariant(VARIANT* pOut) const override;
    // Converted to VT_BOOL; stores 1 or 0.
    void SetVariant(const VARIANT* pIn) override;
    // "TRUE" or "FALSE".
    void GetText(CString* pOut) const override;
    // 1 for "TRUE" or "YES" in any letter case or exactly "1"; else 0.
    void SetText(LPCSTR pszText) override;
};
