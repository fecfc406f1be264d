// The part shared by the three scalar values that hold one 32-bit number
// (CBoolProperty, CIntProperty, CNumberProperty): the field, its archive
// form, comparison, and the scalar and long kinds.
#pragma once

#include "model/Property.h"

class CNumericProperty : public CProperty {
public:
    LONG GetValue() const { return m_nValue; }
    // Stores the 32-bit value unchanged.
    void SetValue(LONG value) { m_nValue = value; }

    void Serialize(CArchive& ar) override;
    // Takes the other's value through its long kind; the id stays.
    void Assign(const CProperty* pOther, int nMask) override;
    BOOL IsEqual(const CProperty* pOther) const override;
    DWORD HashValue() const override;
    // VT_I4 into an empty VARIANT; a VARIANT that holds something raises.
    void GetVariant(VARIANT* pOut) const override;
    void SetVariant(const VARIANT* pIn) override;
    void GetScalarValue(LONG* pOut) const override;
    void GetLongValue(LONG* pOut) const override;
    void GetText(CString* pOut) const override;
    void SetScalarValue(LONG value) override;
    void SetLongValue(LONG value) override;
    // Leading blanks, a sign and digits; 0 when there are no digits.
    void SetText(LPCSTR pszText) override;

protected:
    explicit CNumericProperty(int nId) : CProperty(nId), m_nValue(0) {}
    CNumericProperty(const CNumericProperty& other) : CProperty(other), m_nValue(other.m_nValue) {}

    LONG m_nValue;
};

// A copy of pIn converted to vt (unchanged when it already has that type).
// Any failure of the copy, the conversion or the clean-up raises
// CLVPropCvtException; pOut is then empty.
void CopyVariantAs(const VARIANT* pIn, VARTYPE vt, VARIANT* pOut);
