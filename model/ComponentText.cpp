#include "model/ComponentText.h"

#include "model/Component.h"
#include "model/LVPropCvtException.h"
#include "model/Property.h"
#include "model/PropertyIds.h"

CString GetValueText(CProperty* pValue)
{
    CString strText;
    if (!pValue)
        return strText;
    try {
        pValue->GetText(&strText);
    } catch (CLVPropCvtException* e) {
        e->Delete();
        strText.Empty();
    }
    return strText;
}

CString GetOwnPropertyText(CComponent* pComponent, int nId)
{
    CProperty* pValue = pComponent ? pComponent->FindProperty(nId, FALSE) : nullptr;
    // Only a value stored under exactly that id counts: a group that owns
    // the id as a member has no text of its own.
    return pValue && pValue->GetId() == nId ? GetValueText(pValue) : CString();
}

CString GetComponentNameText(CComponent* pComponent) { return GetOwnPropertyText(pComponent, PROPID_NAME); }
CString GetComponentTypeText(CComponent* pComponent) { return GetOwnPropertyText(pComponent, PROPID_TYPE); }
CString GetStyleName(CComponent* pComponent) { return GetOwnPropertyText(pComponent, PROPID_STYLE); }
