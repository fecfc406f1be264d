/*
 * Converts property values between VARIANT and text. DescriptorValueToText takes the descriptor's
 * flags and hands the value to one of three helpers, while TextToVariant goes the other way for a
 * type the caller names. Results are new BSTRs that the caller frees.
 */
#include "model/PropertyText.h"

#include <cstdio>

#include "model/OleValue.h"
#include "model/PropertyDescriptor.h"
#include "model/PropertyEnumList.h"

namespace {

BOOL PlainText(VARIANT* pValue, BSTR* pOut)
{
    CVariantGuard text;
    if (FAILED(VariantChangeTypeEx(text.Ptr(), pValue, GetThreadLocale(), 0, VT_BSTR)))
        return FALSE;
    const BSTR bstr = text.Get().bstrVal;
    *pOut = SysAllocStringLen(bstr, SysStringLen(bstr));
    return TRUE;
}

BOOL ColorText(VARIANT* pValue, BSTR* pOut)
{
    DWORD value;
    switch (pValue->vt) {
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
        value = pValue->ulVal;
        break;
    default: {
        CVariantGuard converted;
        // The signed attempt serves negative numbers, which the unsigned conversion rejects: a
        // double of -1 ends as 0xFFFFFFFF.
        if (FAILED(VariantChangeType(converted.Ptr(), pValue, 0, VT_UI4)) &&
            FAILED(VariantChangeType(converted.Ptr(), pValue, 0, VT_I4)))
            return FALSE;
        value = converted.Get().ulVal;
        break;
    }
    }
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08lX", static_cast<unsigned long>(value));
    *pOut = AllocThreadBstr(text);
    return TRUE;
}

BOOL ChoiceText(const CPropertyEnumList* pList, VARIANT* pValue, BSTR* pOut)
{
    if (!pList)
        return FALSE;
    for (int i = 0; i < pList->GetCount(); ++i) {
        VARIANT* pEntry = const_cast<VARIANT*>(pList->PeekValue(i));
        // Converts the caller's value itself, so later entries of the same type compare without
        // converting again. A failed conversion ends the whole search.
        if (pValue->vt != pEntry->vt && FAILED(VariantChangeType(pValue, pValue, 0, pEntry->vt)))
            return FALSE;
        // VARCMP_EQ is 1, not S_OK, and "less" and "greater" are success codes too, so SUCCEEDED
        // would match wrongly.
        if (VarCmp(pValue, pEntry, LOCALE_USER_DEFAULT, 0) == static_cast<HRESULT>(VARCMP_EQ)) {
            pList->GetText(i, pOut);
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace

BOOL DescriptorValueToText(const CPropertyDescriptor* pDescriptor, VARIANT* pValue, BSTR* pOut)
{
    if (!pDescriptor || !pValue || !pOut)
        return FALSE;
    switch (pDescriptor->GetFlags()) {
    case PROPFLAG_PLAIN:
        return PlainText(pValue, pOut);
    case PROPFLAG_COLOR:
        return ColorText(pValue, pOut);
    case PROPFLAG_CHOICE:
        return ChoiceText(pDescriptor->PeekEnumList(), pValue, pOut);
    default:
        return FALSE;
    }
}

BOOL TextToVariant(LPCWSTR pszText, VARTYPE vt, VARIANT* pOut)
{
    CVariantGuard text;
    text.Get().vt = VT_BSTR;
    text.Get().bstrVal = SysAllocString(pszText ? pszText : L"");
    // Clearing requires an initialised pOut. The text is already copied, so pszText may point into
    // the old value.
    VariantClear(pOut);
    return SUCCEEDED(VariantChangeTypeEx(pOut, text.Ptr(), GetThreadLocale(), 0, vt));
}
