/*
 * Builds, copies, edits and frees a style as a list of property values, holding one reference on
 * each. Values enter the list here through Append, which takes the reference, and leave through
 * RemoveAllValues, which gives it back. The name has no field of its own: GetName reads it from
 * the value with the id PROPID_STYLE, so replacing the values can rename the style as well.
 */
#include "document/Style.h"

#include "document/DocumentServices.h"
#include "document/ListOwnedCount.h"
#include "model/BoolProperty.h"
#include "model/EngineGuids.h"
#include "model/ComponentText.h"
#include "model/EditProperties.h"
#include "model/FillProperties.h"
#include "model/FontProperties.h"
#include "model/LVPropCvtException.h"
#include "model/LineProperties.h"
#include "model/NumberProperty.h"
#include "model/OrientationProperties.h"
#include "model/PropertyIds.h"
#include "model/ShadowProperties.h"
#include "model/StringProperty.h"
#include "resources/resource.h"

const GUID IID_IStyle = {0x3F8A61C4, 0x2B7D, 0x4E95, {0x9C, 0x06, 0xD1, 0x47, 0x5A, 0xE8, 0x3B, 0x12}};

namespace {

CProperty* MakeNumber(int nId, LONG value)
{
    CNumberProperty* pValue = new CNumberProperty(nId);
    pValue->SetValue(value);
    return pValue;
}

CProperty* MakeBool(int nId, LONG value)
{
    CBoolProperty* pValue = new CBoolProperty(nId);
    pValue->SetValue(value);
    return pValue;
}

} // namespace

CStyle::CStyle(LPCSTR pszName)
{
    // A null name loads the text of IDS_STYLE_BASIC, while an empty name is kept as it is.
    CString strName;
    if (pszName)
        strName = pszName;
    else
        strName.LoadString(IDS_STYLE_BASIC);
    CStringProperty* pName = new CStringProperty(PROPID_STYLE);
    pName->SetText(strName);
    Append(pName);
    Append(new CEditProperties(PROPID_EDIT));
    Append(new COrientationProperties(PROPID_ORIENTATION));
    Append(new CLineProperties(PROPID_LINE));
    Append(new CFillProperties(PROPID_FILL));
    Append(new CFontProperties(PROPID_FONT));
    Append(MakeNumber(PROPID_VERT_ALIGN, 4));
    Append(MakeNumber(PROPID_HORZ_ALIGN, 0));
    Append(MakeBool(PROPID_MULTILINE, 0));
    Append(MakeBool(PROPID_WORDBREAK, 0));
    Append(new CShadowProperties(PROPID_SHADOW));
}

CStyle::~CStyle() { RemoveAllValues(); }

void CStyle::Append(CProperty* pValue)
{
    // RemoveAllValues gives back one reference per entry, so a value listed without this AddRef
    // would be released once too often.
    pValue->AddRef();
    m_properties.Add(pValue);
}

void CStyle::RemoveAllValues()
{
    for (int i = m_properties.GetSize() - 1; i >= 0; --i)
        ReleaseHeldProperty(m_properties[i]);
    m_properties.RemoveAll();
}

// The first entry with the id wins. The caller gets the held value itself, so changing it changes
// the style.
CProperty* CStyle::FindValue(int nId) const
{
    CPropertyValueList& values = const_cast<CPropertyValueList&>(m_properties);
    for (int i = 0; i < values.GetSize(); ++i) {
        if (values[i] && values[i]->GetId() == nId)
            return values[i];
    }
    return nullptr;
}

CString CStyle::GetName() const { return GetValueText(FindValue(PROPID_STYLE)); }

CString GetStyleName(const CStyle* pStyle) { return pStyle ? pStyle->GetName() : CString(); }

BOOL CStyle::HasName(LPCSTR pszName) { return GetName() == (pszName ? pszName : ""); }

CStyle* CStyle::Clone() const
{
    // The constructor first fills in the default set, which SetProperties then replaces with
    // copies of this style's values. The new style's reference count starts at 0, whatever the
    // count is here.
    CStyle* pCopy = new CStyle(nullptr);
    pCopy->SetProperties(*this);
    return pCopy;
}

void CStyle::SetProperties(const CStyle& source)
{
    // Without this check RemoveAllValues would empty the source before it could be copied.
    if (&source == this)
        return;
    RemoveAllValues();
    CPropertyValueList& values = const_cast<CPropertyValueList&>(source.m_properties);
    for (int i = 0; i < values.GetSize(); ++i) {
        if (values[i])
            Append(values[i]->Clone());
    }
}

void CStyle::TakeFromComponent(CComponent* pComponent, int nMask)
{
    if (!pComponent)
        return;
    for (int i = 0; i < m_properties.GetSize(); ++i) {
        CProperty* pOwn = m_properties[i];
        CProperty* pTheirs = pOwn ? pComponent->FindProperty(pOwn->GetId(), FALSE) : nullptr;
        // Only a property with exactly the same id is taken, whatever else the lookup may answer.
        if (!pTheirs || pTheirs->GetId() != pOwn->GetId())
            continue;
        // The try stands inside the loop so that one value that cannot be converted does not stop
        // the values after it.
        try {
            pOwn->Assign(pTheirs, nMask);
        } catch (CLVPropCvtException* e) {
            // A value of another kind under the id keeps the style's default.
            e->Delete();
        }
    }
}

BOOL CStyle::EditProperties(CDocument* pDocument)
{
    // The editor works on the style's own list, not on a copy, so keeping the values unchanged
    // after a cancel is up to the editor.
    const StylePropertiesEditor pfnEditor = GetDocumentServices().pfnStyleEditor;
    if (!pfnEditor)
        return FALSE;
    CString strTitle;
    strTitle.LoadString(IDS_STYLE_PROPERTIES);
    return pfnEditor(pDocument, &m_properties, strTitle);
}

bool CStyle::QueryInterface(const GUID& iid, void** ppOut)
{
    // Each cast comes before the conversion to void*, which loses the type, so that the caller
    // gets the address of the interface asked for. An unknown id writes null. No reference is
    // taken here.
    void* pFound = nullptr;
    if (IsEqualGUID(iid, IID_IEngineObject) || IsEqualGUID(iid, IID_IStyle))
        pFound = static_cast<IEngineObject*>(this);
    else if (IsEqualGUID(iid, IID_IEngineObject2))
        pFound = static_cast<IRefCount*>(this);
    if (ppOut)
        *ppOut = pFound;
    return pFound != nullptr;
}

LONG CStyle::AddRef() { return ++m_nRefCount; }

LONG CStyle::Release() { return ReleaseListOwned(this, m_nRefCount); }
