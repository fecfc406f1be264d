// The four scalar value classes live in one unit so that linking any of them
// registers all their archive classes.
#include "framework/Archive.h"
#include "model/BoolProperty.h"
#include "model/IntProperty.h"
#include "model/LVPropCvtException.h"
#include "model/NumberProperty.h"
#include "model/OleValue.h"
#include "model/StringProperty.h"
#include "model/ValueHash.h"
#include "resources/resource.h"

IMPLEMENT_SERIAL_NAMED(CBoolProperty, CProperty, VERSIONABLE_SCHEMA | 1, "c46")
IMPLEMENT_SERIAL_NAMED(CIntProperty, CProperty, VERSIONABLE_SCHEMA | 1, "c47")
IMPLEMENT_SERIAL_NAMED(CNumberProperty, CProperty, VERSIONABLE_SCHEMA | 1, "c4c")
IMPLEMENT_SERIAL_NAMED(CStringProperty, CProperty, VERSIONABLE_SCHEMA | 1, "c51")

// CBoolProperty

CProperty* CBoolProperty::Clone() const { return new CBoolProperty(*this); }

// The caller must pass an initialised, empty VARIANT; null or an already filled one raises, so no
// earlier content is overwritten and leaked.
void CBoolProperty::GetVariant(VARIANT* pOut) const
{
    if (!pOut || pOut->vt != VT_EMPTY)
        ThrowPropCvtException();
    pOut->vt = VT_BOOL;
    pOut->boolVal = m_nValue ? VARIANT_TRUE : VARIANT_FALSE;
}

void CBoolProperty::SetVariant(const VARIANT* pIn)
{
    VARIANT converted;
    CopyVariantAs(pIn, VT_BOOL, &converted);
    // VARIANT_TRUE is -1, so the flag is reduced to 1 or 0 instead of being copied.
    const LONG value = converted.boolVal ? 1 : 0;
    if (FAILED(VariantClear(&converted)))
        ThrowPropCvtException();
    // Stored last: when the conversion or the clearing raises, the old value stays.
    m_nValue = value;
}

void CBoolProperty::GetText(CString* pOut) const { pOut->LoadString(m_nValue ? IDS_PROP_TRUE : IDS_PROP_FALSE); }

// Null or unrecognised text means false and raises nothing. The text GetText gives for true is
// accepted back, since both load IDS_PROP_TRUE.
void CBoolProperty::SetText(LPCSTR pszText)
{
    m_nValue = 0;
    if (!pszText)
        return;
    CString yes, one, truth;
    // A string counts only if its resource loaded; otherwise a missing resource would leave it
    // empty and empty text would read as true.
    const bool bTrue = truth.LoadString(IDS_PROP_TRUE) && truth.CompareNoCase(pszText) == 0;
    const bool bYes = yes.LoadString(IDS_PROP_YES) && yes.CompareNoCase(pszText) == 0;
    const bool bOne = one.LoadString(IDS_PROP_ONE) && one.Compare(pszText) == 0;
    if (bTrue || bYes || bOne)
        m_nValue = 1;
}

// CIntProperty

CProperty* CIntProperty::Clone() const { return new CIntProperty(*this); }

void CIntProperty::GetColorValue(DWORD* pOut) const { *pOut = static_cast<DWORD>(m_nValue); }
// The colour's 32 bits are kept as they are: 0xFFFFFFFF is stored as -1 and GetColorValue turns it
// back.
void CIntProperty::SetColorValue(DWORD value) { m_nValue = static_cast<LONG>(value); }

// CNumberProperty

CProperty* CNumberProperty::Clone() const { return new CNumberProperty(*this); }

// CStringProperty

CProperty* CStringProperty::Clone() const { return new CStringProperty(*this); }

void CStringProperty::Serialize(CArchive& ar)
{
    CProperty::Serialize(ar);
    if (ar.IsStoring())
        ar << m_strText;
    else
        ar >> m_strText;
}

// Copies through the text form, so the source may be of another class: a true CBoolProperty gives
// its IDS_PROP_TRUE text. The mask is ignored, and null changes nothing.
void CStringProperty::Assign(const CProperty* pOther, int)
{
    if (!pOther)
        return;
    CString text;
    pOther->GetText(&text);
    SetText(text);
}

BOOL CStringProperty::IsEqual(const CProperty* pOther) const
{
    // The class check must come before the cast, which is valid only for another CStringProperty.
    return CProperty::IsEqual(pOther) && IsSameClass(pOther) &&
           static_cast<const CStringProperty*>(pOther)->m_strText == m_strText;
}

// Covers the text that IsEqual compares. CPropertyPool compares hashes before calling IsEqual, so
// equal values must hash alike or they would be pooled twice.
DWORD CStringProperty::HashValue() const { return CValueHash().Add(CProperty::HashValue()).AddText(m_strText).Get(); }

// Unlike CBoolProperty, a null or filled pOut is left untouched without an error. The caller owns
// the new BSTR.
void CStringProperty::GetVariant(VARIANT* pOut) const
{
    if (!pOut || pOut->vt != VT_EMPTY)
        return;
    pOut->vt = VT_BSTR;
    pOut->bstrVal = AllocThreadBstr(m_strText);
}

void CStringProperty::SetVariant(const VARIANT* pIn)
{
    VARIANT converted;
    CopyVariantAs(pIn, VT_BSTR, &converted);
    // The text is copied out before VariantClear frees the BSTR it comes from.
    const CString text = BstrToThreadString(converted.bstrVal);
    if (FAILED(VariantClear(&converted)))
        ThrowPropCvtException();
    m_strText = text;
}

void CStringProperty::GetText(CString* pOut) const { *pOut = m_strText; }

void CStringProperty::SetText(LPCSTR pszText) { m_strText = pszText ? pszText : ""; }
