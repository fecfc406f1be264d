// The block the component base writes for every component: schema word, id,
// bounds, transform, property values, children and the owned object. Derived
// classes write their own block first and then call this one.
#include "model/Component.h"

#include <algorithm>
#include <optional>

#include "framework/Archive.h"
#include "model/CoordinateRange.h"
#include "model/FillPicture.h"
#include "model/Property.h"
#include "model/RefPtr.h"

namespace {

const DWORD kComponentSchema = 1;
// Every object in an archive takes at least its two-byte tag.
const ULONGLONG kMinObjectSize = 2;
// A parent with this many children is a big drawing being opened: the
// memory its components will take is touched ahead by the component heap's
// worker (model/ComponentMemory.h) while they are read. Starting a thread
// takes milliseconds: a drawing of a thousand boxes loads faster without.
const DWORD kPrefaultChildren = 5000;
// The most children a list makes room for ahead of reading them.
const DWORD kMaxReservedChildren = 1u << 20;

// Whether the object lives by its count: such an object takes a reference
// from the archive that read it (a component, a value, a connection), which
// the probe gives straight back; the archive still holds its own.
bool IsCountedObject(CObject* pObject)
{
    if (!pObject->AddArchiveRef())
        return false;
    pObject->ReleaseArchiveRef();
    return true;
}

} // namespace

DWORD CComponent::ReadObjectCount(CArchive& ar)
{
    DWORD nCount;
    ar >> nCount;
    if (nCount > 0x7FFFFFFF)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    ar.CheckCount(nCount, kMinObjectSize);
    return nCount;
}

void CComponent::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kComponentSchema;
        ar << static_cast<LONG>(m_nId);
        ar << static_cast<LONG>(m_rcBounds.left) << static_cast<LONG>(m_rcBounds.top)
           << static_cast<LONG>(m_rcBounds.right) << static_cast<LONG>(m_rcBounds.bottom);
        ar.WriteObject(OwnTransform());
        ar << static_cast<DWORD>(m_properties.size());
        for (CProperty* pValue : m_properties) {
            const CRefPtr<CProperty> held(pValue);
            ar.WriteObject(pValue);
        }
        ar << static_cast<DWORD>(m_children.GetSize());
        for (int i = 0; i < m_children.GetSize(); ++i)
            ar.WriteObject(GetChild(i));
        ar.WriteObject(GetOwnedObject());
        return;
    }

    DWORD nSchema;
    ar >> nSchema; // any schema is accepted
    ReleaseAllProperties();
    LONG nId, left, top, right, bottom;
    ar >> nId >> left >> top >> right >> bottom;
    m_nId = nId;
    m_rcBounds = ClampRect(RECT{left, top, right, bottom});

    CTransform* pTransform = static_cast<CTransform*>(ar.ReadNewObject(RUNTIME_CLASS(CTransform), TRUE));
    if (pTransform || m_pRare)
        RareParts().pTransform.reset(pTransform);

    const DWORD nValues = ReadObjectCount(ar);
    // The list takes its storage once; the count is only trusted as far as
    // a component's values usually go.
    m_properties.reserve(std::min<DWORD>(nValues, 64));
    for (DWORD i = 0; i < nValues; ++i) {
        // Values are shared: a value stored before comes back as the same
        // object, with one more reference.
        CObject* pObject = ar.ReadObject(RUNTIME_CLASS(CProperty));
        if (!pObject)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        CProperty* pValue = static_cast<CProperty*>(pObject);
        m_properties.push_back(pValue);
        pValue->AddRef();
    }
    NoteValueChanged(nullptr);

    const DWORD nChildren = ReadObjectCount(ar);
    RemoveAllChildren();
    // The count is bounded by the bytes left, so the list takes its room
    // once rather than growing step by step through a big drawing; from a
    // file that cannot tell its length no more than kMaxReservedChildren.
    if (nChildren > 0)
        m_children.List().EnsureCapacity(static_cast<int>(std::min(nChildren, kMaxReservedChildren)));
    std::optional<CComponentMemoryPrefault> prefault;
    if (nChildren >= kPrefaultChildren)
        prefault.emplace();
    for (DWORD i = 0; i < nChildren; ++i) {
        // A child is a new object, or one read completely before that has no
        // parent yet: a symbol stores its labels ahead of them, and the
        // parent's list names them again. Any other object read before would
        // have two parents, or be its own ancestor (still being read).
        CComponent* pChild = static_cast<CComponent*>(ar.ReadObject(RUNTIME_CLASS(CComponent)));
        if (!pChild || pChild == this || pChild->m_pParent || !pChild->m_bConstructedForLoad || !pChild->m_bRecordRead)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        const int nIndex = m_children.Add(pChild);
        pChild->AddRef();
        pChild->SetParent(this, TRUE);
        OnChildAdded(pChild);
        pChild->m_nIndex = nIndex;
    }

    // The owned object is deleted with the component; an object that lives
    // by its count (a value, a component, a fill picture) is never owned that
    // way, since a later field may refer back to it and hold it. Such an
    // object is left to the archive, which holds it and frees it on closing.
    CObject* pOwned = ar.ReadNewObject(RUNTIME_CLASS(CObject), TRUE);
    if (pOwned && (IsCountedObject(pOwned) || dynamic_cast<IRefCount*>(pOwned) || dynamic_cast<IFillPicture*>(pOwned)))
        AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
    SetOwnedObject(pOwned);
    m_bRecordRead = true;
}
