/*
 * Builds property descriptors and enters them in a class's map together with their accessors. The
 * string-table form loads and widens its texts, then hands over to the form that takes wide texts.
 */
#include "model/PropertyDescriptions.h"

#include "framework/String.h"
#include "model/OleValue.h"
#include "model/PropertyDescriptor.h"
#include "model/RefPtr.h"

bool AddPropertyDescriptor(CDescriptorMap& map, int nId, UINT nNameId, UINT nDescriptionId,
                           const CPropertyAccessor* pAccessor, VARTYPE vt, int nFlags, CPropertyEnumList* pEnumList)
{
    CString name, description;
    if (!name.LoadString(nNameId) || !description.LoadString(nDescriptionId))
        return false;
    // The guards own the wide strings only until this call ends, which is enough because the
    // descriptor makes its own copies.
    const CBstrGuard wideName(AllocThreadBstr(name));
    const CBstrGuard wideDescription(AllocThreadBstr(description));
    return AddPropertyDescriptor(map, nId, wideName.Get(), wideDescription.Get(), pAccessor, vt, nFlags, pEnumList);
}

bool AddPropertyDescriptor(CDescriptorMap& map, int nId, LPCWSTR pszName, LPCWSTR pszDescription,
                           const CPropertyAccessor* pAccessor, VARTYPE vt, int nFlags, CPropertyEnumList* pEnumList)
{
    if (!pszName || !pszDescription)
        return false;
    // A new descriptor has a count of 0, so the smart pointer holds it while it is set up and
    // entered.
    const CRefPtr<CPropertyDescriptor> pDescriptor(
        new CPropertyDescriptor(nId, pszName, pszDescription, nFlags, pEnumList));
    pDescriptor->SetVarType(vt);
    map.SetAt(pDescriptor.Get(), pAccessor);
    return true;
}
