// A text under one property id (Type, Name, Style, control captions), narrow
// in the ANSI code page.
#pragma once

#include "model/Property.h"

class CStringProperty : public CProperty {
    DECLARE_SERIAL(CStringProperty)
public:
    explicit CStringProperty(int nId = -1) : CProperty(nId) {}
    CStringProperty(const CStringProperty& other) : CProperty(other), m_strText(other.m_strText) {}

    const CString& GetValue() const { return m_strText; }

    CProperty* Clone() const override;
    void Serialize(CArchive& ar) override;
    // Takes the other's text; the id stays.
    void Assign(const CProperty* pOther, int nMask) override;
    // Same id and the same bytes (letter case counts).
    BOOL IsEqual(const CProperty* pOther) const override;
    DWORD HashValue() const override;
    // VT_BSTR into an empty VARIANT; one that holds something is left as is.
    void GetVariant(VARIANT* pOut) const override;
    void SetVariant(const VARIANT* pIn) override;
    void GetText(CString* pOut) const override;
    void SetText(LPCSTR pszText) override;

private:
    CString m_strText;
};
