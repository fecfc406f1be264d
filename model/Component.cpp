#include "model/Component.h"

#include <algorithm>
#include <utility>

#include "framework/Archive.h"
#include "framework/Brush.h"
#include "framework/Font.h"
#include "framework/Pen.h"
#include "model/BoolProperty.h"
#include "model/ChildBoundsTree.h"
#include "model/EditProperties.h"
#include "model/EngineGuids.h"
#include "model/IIdRegistry.h"
#include "model/ILayerTable.h"
#include "model/IntProperty.h"
#include "model/LVPropCvtException.h"
#include "model/NumberProperty.h"
#include "model/PropertyDescriptions.h"
#include "model/PropertyDescriptor.h"
#include "model/PropertyIds.h"
#include "model/ShadowProperties.h"
#include "model/StringProperty.h"
#include "resources/resource.h"

IMPLEMENT_SERIAL_NAMED(CComponent, CCmdTarget, 1 | VERSIONABLE_SCHEMA, "c22")

namespace {

// Runs a typed write; a value that does not serve the kind keeps its value.
template <class FWrite>
void IgnoringConversionError(FWrite write)
{
    try {
        write();
    } catch (CLVPropCvtException* e) {
        e->Delete();
    }
}

// Adds a new default value through the pool; the temporary is freed here.
template <class TValue>
void AddDefault(CComponent& component, TValue* pValue)
{
    std::unique_ptr<TValue> value(pValue);
    component.AddProperty(value.get());
}

} // namespace

CComponent::CComponent()
    : m_bTracking(false), m_bConstructedForLoad(CArchive::TakeConstructionForLoad(RUNTIME_CLASS(CComponent))),
      m_bRecordRead(false)
{
    if (!m_bConstructedForLoad)
        AddDefaultProperties();
    DescribeComponentProperties();
}

void CComponent::AddDefaultProperties()
{
    // Room for the eight and the Line and Fill groups most shapes add.
    m_properties.reserve(10);
    AddDefault(*this, new CEditProperties(PROPID_EDIT));
    AddDefault(*this, new CStringProperty(PROPID_TYPE));
    AddDefault(*this, new CStringProperty(PROPID_NAME));
    {
        std::unique_ptr<CStringProperty> style(new CStringProperty(PROPID_STYLE));
        CString strStyle;
        strStyle.LoadString(IDS_STYLE_BASIC);
        style->SetText(strStyle);
        AddProperty(style.get());
    }
    {
        std::unique_ptr<CBoolProperty> visible(new CBoolProperty(PROPID_VISIBLE));
        visible->SetValue(1);
        AddProperty(visible.get());
    }
    AddDefault(*this, new CShadowProperties(PROPID_SHADOW));
    AddDefault(*this, new CNumberProperty(PROPID_LAYER));
    {
        std::unique_ptr<CIntProperty> flags(new CIntProperty(PROPID_LAYER_FLAGS));
        flags->SetValue(LAYERFLAGS_DEFAULT);
        AddProperty(flags.get());
    }
}

CComponent::CComponent(const CComponent& other)
    : CCmdTarget(), CGraphicBase(), TInterfacePair<IPropertyContainer>(), m_bTracking(other.m_bTracking),
      m_bConstructedForLoad(false), m_bRecordRead(false)
{
    m_nId = other.m_nId;
    m_rcBounds = other.m_rcBounds;
    m_pParent = nullptr;
    RemoveAllChildren();
    ReleaseAllProperties();
    if (const CTransform* pTransform = other.OwnTransform())
        RareParts().pTransform.reset(new CTransform(*pTransform));
    // The very same value objects, each put at the head: the copy lists them
    // in the reverse order of the source.
    for (CProperty* pValue : other.m_properties) {
        pValue->AddRef();
        InsertAtHead(pValue);
    }
    CChildList& sourceChildren = const_cast<CChildList&>(other.m_children);
    for (int i = 0; i < sourceChildren.GetSize(); ++i) {
        CComponent* pChild = sourceChildren[i];
        if (pChild)
            AppendChild(pChild->Clone());
    }
    DescribeComponentProperties();
}

CComponent::~CComponent()
{
    ReleaseAllChildren();
    m_pRare.reset();
    ReleaseAllProperties();
    m_children.RemoveAll();
}

CComponent* CComponent::Clone() const { return new CComponent(*this); }

CComponent::SRareParts& CComponent::RareParts()
{
    if (!m_pRare)
        m_pRare.reset(new SRareParts);
    return *m_pRare;
}

void CComponent::SetOwnedObject(CObject* pObject)
{
    if (pObject || m_pRare)
        RareParts().pOwned.reset(pObject);
}

// ---- Interfaces and counting ----

bool CComponent::QueryInterface(const GUID& iid, void** ppOut)
{
    if (IsEqualGUID(iid, IID_IPropertyContainer) || IsEqualGUID(iid, IID_IPropertyContainer2)) {
        if (ppOut)
            *ppOut = static_cast<IPropertyContainer*>(this);
        return true;
    }
    return CGraphicBase::QueryInterface(iid, ppOut);
}

LONG CComponent::AddRef() { return ++m_nRefCount; }

LONG CComponent::Release()
{
    const LONG nCount = --m_nRefCount;
    if (nCount == 0)
        delete this;
    return nCount;
}

// ---- Fixed answers ----

BOOL CComponent::IsClosedShape() { return FALSE; }
int CComponent::Reserved1() { return 0; }
int CComponent::CanMoveIntoContainer(void*) { return 1; }
int CComponent::Reserved3(void*) { return 0; }
int CComponent::Reserved4(void*) { return 0; }
BOOL CComponent::IsLayerUnlocked() { return FALSE; }
BOOL CComponent::HasVertices() { return FALSE; }
BOOL CComponent::CanDeleteVertex() { return FALSE; }
BOOL CComponent::SetFocus() { return FALSE; }
void CComponent::OnAttach(CComponent*) {}
void CComponent::OnDetach(CComponent*) {}
BOOL CComponent::FollowLink() { return FALSE; }
void CComponent::AcceptsChild(CComponent*) {}
void CComponent::OnUngroup(CComponent*) {}

// ---- The diagram's services, reached through the parents ----

IIdRegistry* CComponent::GetModel() { return m_pParent ? m_pParent->GetModel() : nullptr; }
CSpatialIndex* CComponent::GetChildSpatialIndex() { return nullptr; }
CSpatialIndex* CComponent::GetSpatialIndex() { return m_pParent ? m_pParent->GetChildSpatialIndex() : nullptr; }
ILayerTable* CComponent::GetLayerTable() { return m_pParent ? m_pParent->GetLayerTable() : nullptr; }

int CComponent::AddToIdMap(IIdRegistry* pRegistry)
{
    if (!pRegistry)
        return 0;
    for (int i = 0; i < m_children.GetSize(); ++i) {
        if (m_children[i])
            m_children[i]->AddToIdMap(pRegistry);
    }
    int nId = m_nId;
    if (nId != 0) {
        CComponent* pHolder = pRegistry->Find(nId);
        if (pHolder == this)
            return nId;
        if (pHolder)
            nId = pRegistry->NewId();
    } else {
        nId = pRegistry->NewId();
    }
    pRegistry->Add(nId, this);
    return nId;
}

void CComponent::RemoveFromIdMap(IIdRegistry* pRegistry)
{
    if (!pRegistry)
        return;
    for (int i = 0; i < m_children.GetSize(); ++i) {
        if (m_children[i])
            m_children[i]->RemoveFromIdMap(pRegistry);
    }
    pRegistry->Remove(this);
}

void CComponent::OnChildAdded(CComponent* pChild)
{
    if (pChild)
        pChild->AddToIdMap(GetModel());
}

void CComponent::OnChildRemoved(CComponent* pChild)
{
    if (pChild)
        pChild->RemoveFromIdMap(GetModel());
}

// ---- Tree ----

CComponentList* CComponent::GetChildArray() { return &m_children.List(); }
int CComponent::GetChildCount() { return m_children.GetSize(); }
CComponent* CComponent::GetParent() { return m_pParent; }
int CComponent::IndexOfChild(CComponent* pChild)
{
    // A child's own index field answers at once while it is right, also for
    // the child being attached, which the list holds at that index before
    // its parent is set; the scan covers anything else (indexes not yet
    // renumbered, a list with holes).
    // An index that misses while some are out of date is written first, as
    // are all of them, so that asking for each child in turn stays linear.
    const auto ownIndex = [this, pChild]() {
        const int nIndex = pChild->m_nIndex;
        return nIndex >= 0 && nIndex < m_children.GetSize() && m_children[nIndex] == pChild ? nIndex : -1;
    };
    if (pChild) {
        int nIndex = ownIndex();
        if (nIndex < 0 && m_children.StaleFrom() != INT_MAX) {
            nIndex = CurrentIndexOf(pChild);
            if (nIndex < 0 || nIndex >= m_children.GetSize() || m_children[nIndex] != pChild)
                nIndex = -1;
        }
        if (nIndex >= 0)
            return nIndex;
    }
    return m_children.IndexOf(pChild);
}

CComponent* CComponent::GetChild(int nIndex)
{
    // Outside the contract; answered with null rather than a stray read.
    if (nIndex < 0 || nIndex >= m_children.GetSize())
        return nullptr;
    return m_children[nIndex];
}

void CComponent::SetParent(CComponent* pParent, BOOL bNoInherit)
{
    m_pParent = pParent;
    if (!bNoInherit)
        InheritLayer();
}

void CComponent::InheritLayer()
{
    // Removing a child runs this, destructors included, so it must not raise:
    // a value of another class under either id (a damaged file) is read as
    // the default and keeps its own value.
    const LONG nLayer = m_pParent ? m_pParent->ReadLongOr(PROPID_LAYER, 0) : 0;
    const DWORD dwDefaultFlags = LAYERFLAGS_DEFAULT;
    const DWORD dwFlags = m_pParent ? m_pParent->ReadColorOr(PROPID_LAYER_FLAGS, dwDefaultFlags) : dwDefaultFlags;
    IgnoringConversionError([&] { SetLongValue(PROPID_LAYER, nLayer); });
    IgnoringConversionError([&] { SetColorValue(PROPID_LAYER_FLAGS, dwFlags); });
    for (int i = 0; i < m_children.GetSize(); ++i) {
        if (m_children[i])
            m_children[i]->InheritLayer();
    }
}

BOOL CComponent::AppendChild(CComponent* pChild)
{
    if (!pChild)
        return FALSE;
    AttachChild(pChild, m_children.Add(pChild));
    return TRUE;
}

void CComponent::AttachChild(CComponent* pChild, int nIndex)
{
    pChild->AddRef();
    pChild->m_nIndex = nIndex;
    pChild->OnAttach(this);
    pChild->SetParent(this, FALSE);
    MakeChildUnselectable(pChild);
    OnChildAdded(pChild);
    TrackAttachedChild(pChild, nIndex);
}

BOOL CComponent::AppendChildren(CComponentList* pList)
{
    if (!pList)
        return TRUE;
    BOOL bAll = TRUE;
    for (int i = 0; i < pList->GetSize(); ++i) {
        if (!AppendChild((*pList)[i]))
            bAll = FALSE;
    }
    return bAll;
}

BOOL CComponent::InsertChild(CComponent* pChild, int nIndex)
{
    if (!pChild || nIndex < 0 || nIndex > m_children.GetSize())
        return FALSE;
    CObjectListPosition position(nIndex);
    m_children.InsertAt(&position, pChild);
    AttachChild(pChild, nIndex);
    RenumberChildren(nIndex);
    return TRUE;
}

BOOL CComponent::RemoveChildAt(int nIndex) { return TakeOutChildAt(nIndex, FALSE); }

BOOL CComponent::TakeOutChildAt(int nIndex, BOOL bEnding, BOOL bLeaveHole)
{
    // An index past the end is outside the contract; it removes nothing.
    if (nIndex < 0 || nIndex >= m_children.GetSize())
        return FALSE;
    CComponent* pChild = m_children[nIndex];
    if (!pChild)
        return TRUE;
    OnChildRemoved(pChild);
    // The child leaves with the index it had, whether or not the others
    // were numbered since the list last changed.
    pChild->m_nIndex = nIndex;
    pChild->SetParent(nullptr, bEnding && pChild->GetRefCount() == 1);
    // The children after it are marked as moved before anything hears of
    // the removal, so that an index read meanwhile is already right.
    if (bLeaveHole) {
        m_children[nIndex] = nullptr;
    } else {
        m_children.RemoveAt(nIndex, 1);
        if (nIndex < m_children.GetSize())
            m_children.MarkRemovedAt(nIndex);
    }
    ForgetChildBounds();
    pChild->OnDetach(this);
    pChild->Release();
    return TRUE;
}

BOOL CComponent::HoldsChild(CComponent* pChild)
{
    if (!pChild)
        return FALSE;
    if (pChild->GetParent() == this)
        return IndexOfChild(pChild) >= 0;
    const int nOwn = pChild->m_nIndex;
    return nOwn >= 0 && nOwn < m_children.GetSize() && m_children[nOwn] == pChild;
}

BOOL CComponent::RemoveChild(CComponent* pChild)
{
    const int nIndex = IndexOfChild(pChild);
    if (nIndex < 0)
        return FALSE;
    return RemoveChildAt(nIndex);
}

void CComponent::RemoveAllChildren()
{
    for (int i = m_children.GetSize() - 1; i >= 0; --i)
        RemoveChildAt(i);
}

void CComponent::ReleaseAllChildren()
{
    const int nCount = m_children.GetSize();
    for (int i = 0; i < nCount; ++i)
        TakeOutChildAt(i, TRUE, TRUE);
    m_children.RemoveAll();
}

void CComponent::RemoveChildList(CComponentList* pList)
{
    if (m_children.IsList(pList)) {
        RemoveAllChildren();
        return;
    }
    if (!pList)
        return;
    for (int i = 0; i < pList->GetSize(); ++i)
        RemoveChild((*pList)[i]);
}

BOOL CComponent::ContainsDescendant(CComponent* pComponent)
{
    for (int i = 0; i < m_children.GetSize(); ++i) {
        CComponent* pChild = m_children[i];
        if (pChild && (pChild == pComponent || pChild->ContainsDescendant(pComponent)))
            return TRUE;
    }
    return FALSE;
}

void CComponent::MakeChildUnselectable(CComponent* pChild)
{
    if (!pChild)
        return;
    // Only an Edit group has CanSelect; another value stored under its id (a
    // damaged file) is left alone rather than stop the append half-way.
    const CEditProperties* pEdit = dynamic_cast<CEditProperties*>(pChild->FindProperty(PROPID_EDIT, FALSE));
    if (!pEdit || pEdit->GetId() != PROPID_EDIT)
        return;
    std::unique_ptr<CProperty> copy(pEdit->Clone());
    static_cast<CEditProperties*>(copy.get())->SetLongValue(PROPID_CAN_SELECT - PROPID_EDIT, 0);
    pChild->PutProperty(copy.get());
}

void CComponent::RenumberChildren(int nFrom)
{
    // The order of the list may have changed (the document moves children
    // in the list itself): the tree, whose leaves follow that order, is
    // made again when next needed.
    ForgetChildBounds();
    m_children.MarkStaleFrom(nFrom);
}

int CComponent::CurrentIndexOf(const CComponent* pChild)
{
    const int nFrom = m_children.StaleFrom(), nShift = m_children.StaleShift();
    const int nOwn = pChild->m_nIndex;
    if (nOwn >= 0 && nOwn < nFrom && nOwn < m_children.GetSize() && m_children[nOwn] == pChild)
        return nOwn;
    const int nShifted = nOwn - nShift;
    if (nShift > 0 && nShifted >= nFrom && nShifted < m_children.GetSize() && m_children[nShifted] == pChild)
        return nShifted;
    NumberStaleChildren();
    return pChild->m_nIndex;
}

void CComponent::NumberStaleChildren()
{
    for (int i = m_children.StaleFrom(); i < m_children.GetSize(); ++i) {
        if (m_children[i])
            m_children[i]->m_nIndex = i;
    }
    m_children.ClearStale();
}

namespace {

// Partition sort with the first element of a range as the pivot; the right
// side is sorted by the loop, the left one by recursion.
void SortRangeByIndex(CComponent** pItems, int nFirst, int nLast)
{
    while (nFirst < nLast) {
        const int nPivot = pItems[nFirst]->GetIndex();
        int nStore = nFirst;
        for (int i = nFirst + 1; i <= nLast; ++i) {
            if (pItems[i]->GetIndex() < nPivot)
                std::swap(pItems[++nStore], pItems[i]);
        }
        std::swap(pItems[nFirst], pItems[nStore]);
        SortRangeByIndex(pItems, nFirst, nStore - 1);
        nFirst = nStore + 1;
    }
}

} // namespace

void CComponent::SortByIndex(CComponentList* pList)
{
    if (!pList || pList->GetSize() < 2)
        return;
    for (int i = 0; i < pList->GetSize(); ++i) {
        if (!(*pList)[i])
            return; // a list with holes is not the diagram's; leave it
    }
    // The partition sort leaves a list in ascending order as it is and, on
    // distinct indices, gives what any sort gives; it is only needed for
    // equal indices out of order, where its own order of them counts. On a
    // list already in order it would take quadratic time.
    CComponent** pItems = pList->GetData();
    const int nSize = pList->GetSize();
    std::vector<std::pair<int, CComponent*>> keyed;
    keyed.reserve(static_cast<size_t>(nSize));
    bool bAscending = true;
    for (int i = 0; i < nSize; ++i) {
        keyed.emplace_back(pItems[i]->GetIndex(), pItems[i]);
        bAscending = bAscending && (i == 0 || keyed[i - 1].first <= keyed[i].first);
    }
    if (bAscending)
        return;
    std::sort(keyed.begin(), keyed.end(),
              [](const std::pair<int, CComponent*>& a, const std::pair<int, CComponent*>& b) {
                  return a.first < b.first;
              });
    for (int i = 1; i < nSize; ++i) {
        if (keyed[i - 1].first == keyed[i].first) {
            SortRangeByIndex(pItems, 0, nSize - 1);
            return;
        }
    }
    for (int i = 0; i < nSize; ++i)
        pItems[i] = keyed[i].second;
}

void CComponent::SetTrackingFlag(BOOL bOn)
{
    for (int i = 0; i < m_children.GetSize(); ++i) {
        if (m_children[i])
            m_children[i]->SetTrackingFlag(bOn);
    }
    m_bTracking = bOn != FALSE;
}

// ---- Names, types and layers ----

void CComponent::SetName(LPCSTR pszName) { SetStringValue(PROPID_NAME, pszName); }
void CComponent::SetTypeName(LPCSTR pszType) { SetStringValue(PROPID_TYPE, pszType); }

BOOL CComponent::SetTypeNameFromResource(UINT nStringId)
{
    CString strName;
    if (!strName.LoadString(nStringId))
        return FALSE;
    SetStringValue(PROPID_TYPE, strName);
    SetStringValue(PROPID_NAME, strName);
    return TRUE;
}

BOOL CComponent::InitTypeName(UINT nStringId)
{
    UpdateBounds(nullptr, FALSE);
    return SetTypeNameFromResource(nStringId);
}

void CComponent::SetLayer(int nLayer)
{
    SetLongValue(PROPID_LAYER, nLayer);
    ILayerTable* pTable = GetLayerTable();
    ILayer* pLayer = pTable ? pTable->FindLayer(nLayer) : nullptr;
    if (pLayer)
        SetColorValue(PROPID_LAYER_FLAGS, pLayer->GetLayerAttributes());
}

BOOL CComponent::IsLayerLocked() { return (ReadColorOr(PROPID_LAYER_FLAGS, 0) & LAYERFLAG_LOCK) != 0; }

// ---- Descriptors ----

CDescriptorMap& CComponent::GetComponentDescriptorMap()
{
    static CDescriptorMap map;
    return map;
}

bool CComponent::DescribeComponentProperties()
{
    return DescribePropertiesOnce(GetComponentDescriptorMap(), [](CDescriptorMap& map, CPropertyEnumList* pBooleans) {
        return AddPropertyDescriptor(map, PROPID_EDIT, IDS_PROP_EDIT, IDS_PROP_EDIT_DESC, nullptr, VT_EMPTY,
                                     PROPFLAG_GROUP, nullptr) &&
               AddPropertyDescriptor(map, PROPID_TYPE, IDS_PROP_TYPE, IDS_PROP_TYPE_DESC, nullptr, VT_BSTR,
                                     PROPFLAG_PLAIN, nullptr) &&
               AddPropertyDescriptor(map, PROPID_NAME, IDS_PROP_NAME, IDS_PROP_NAME_DESC, nullptr, VT_BSTR,
                                     PROPFLAG_PLAIN, nullptr) &&
               AddPropertyDescriptor(map, PROPID_STYLE, IDS_PROP_STYLE, IDS_PROP_STYLE_DESC, nullptr, VT_BSTR,
                                     PROPFLAG_PLAIN, nullptr) &&
               AddPropertyDescriptor(map, PROPID_SHADOW, IDS_PROP_SHADOW, IDS_PROP_SHADOW_DESC, nullptr, VT_EMPTY,
                                     PROPFLAG_GROUP, nullptr) &&
               AddPropertyDescriptor(map, PROPID_LAYER, IDS_PROP_LAYER, IDS_PROP_LAYER_DESC, nullptr, VT_I4,
                                     PROPFLAG_PLAIN, nullptr) &&
               AddPropertyDescriptor(map, PROPID_LAYER_FLAGS, IDS_PROP_LAYERFLAGS, IDS_PROP_LAYERFLAGS_DESC, nullptr,
                                     VT_I4, PROPFLAG_PLAIN, nullptr) &&
               AddPropertyDescriptor(map, PROPID_VISIBLE, IDS_PROP_VISIBLE, IDS_PROP_VISIBLE_DESC, nullptr, VT_BOOL,
                                     PROPFLAG_CHOICE, pBooleans);
    });
}

CDescriptorMap* CComponent::GetDescriptorMap() { return &GetComponentDescriptorMap(); }
