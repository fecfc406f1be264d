/*
 * Keeps one 32-bit number and moves it between archive, VARIANT, text and other properties. Copies
 * between properties go through the virtual long accessors, and incoming VARIANTs go through
 * CopyVariantAs, which delivers the requested type or throws.
 */
#include "model/NumericProperty.h"

#include <cstdlib>

#include "framework/Archive.h"
#include "model/LVPropCvtException.h"
#include "model/ValueHash.h"

void CopyVariantAs(const VARIANT* pIn, VARTYPE vt, VARIANT* pOut)
{
    // VariantCopy clears its target first, so an uninitialised pOut has to be made empty before
    // it.
    VariantInit(pOut);
    if (!pIn)
        ThrowPropCvtException();
    if (FAILED(VariantCopy(pOut, const_cast<VARIANT*>(pIn))))
        ThrowPropCvtException();
    // The conversion works in place; when it fails, pOut still holds the copy, which must be
    // released before the throw.
    if (pOut->vt != vt && FAILED(VariantChangeType(pOut, pOut, 0, vt))) {
        VariantClear(pOut);
        ThrowPropCvtException();
    }
}

void CNumericProperty::Serialize(CArchive& ar)
{
    CProperty::Serialize(ar);
    if (ar.IsStoring())
        ar << m_nValue;
    else
        ar >> m_nValue;
}

void CNumericProperty::Assign(const CProperty* pOther, int)
{
    if (!pOther)
        return;
    LONG value;
    pOther->GetLongValue(&value);
    SetLongValue(value);
}

BOOL CNumericProperty::IsEqual(const CProperty* pOther) const
{
    // The class test has to come before the cast, which checks nothing itself.
    return CProperty::IsEqual(pOther) && IsSameClass(pOther) &&
           static_cast<const CNumericProperty*>(pOther)->m_nValue == m_nValue;
}

DWORD CNumericProperty::HashValue() const { return CValueHash().Add(CProperty::HashValue()).Add(m_nValue).Get(); }

void CNumericProperty::GetVariant(VARIANT* pOut) const
{
    if (!pOut || pOut->vt != VT_EMPTY)
        ThrowPropCvtException();
    pOut->vt = VT_I4;
    pOut->lVal = m_nValue;
}

void CNumericProperty::SetVariant(const VARIANT* pIn)
{
    VARIANT converted;
    CopyVariantAs(pIn, VT_I4, &converted);
    // Read before VariantClear empties the VARIANT. The member is written last, so a throw leaves
    // the old number in place.
    const LONG value = converted.lVal;
    if (FAILED(VariantClear(&converted)))
        ThrowPropCvtException();
    m_nValue = value;
}

void CNumericProperty::GetScalarValue(LONG* pOut) const { *pOut = m_nValue; }
void CNumericProperty::GetLongValue(LONG* pOut) const { *pOut = m_nValue; }
void CNumericProperty::SetScalarValue(LONG value) { m_nValue = value; }
void CNumericProperty::SetLongValue(LONG value) { m_nValue = value; }

void CNumericProperty::GetText(CString* pOut) const { pOut->Format("%d", static_cast<int>(m_nValue)); }

// Parsing stops at the first non-digit, so "12ab" gives 12; a number too large for a long becomes
// LONG_MAX.
void CNumericProperty::SetText(LPCSTR pszText) { m_nValue = pszText ? std::strtol(pszText, nullptr, 10) : 0; }
