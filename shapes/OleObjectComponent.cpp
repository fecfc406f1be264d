/*
 * Places an embedded OLE object in a diagram, with the component owning a COleObjectItem that does
 * the drawing, verbs and copying. The two point at each other: AttachItem sets both pointers and
 * deletes a replaced item, while DetachItem only forgets the item. m_rect is the object's
 * rectangle before the transform; the outlines are made from it, and drawing uses the bounds. The
 * item may be null throughout, and the component then draws nothing except its tracking frame.
 */
#include "shapes/OleObjectComponent.h"

#include <cctype>

#include "framework/Archive.h"
#include "framework/DC.h"
#include "framework/OleDocument.h"
#include "framework/WaitCursor.h"
#include "model/BoolProperty.h"
#include "model/CoordinateRange.h"
#include "model/LineProperties.h"
#include "model/NumberProperty.h"
#include "model/PropertyDescriptions.h"
#include "model/PropertyDescriptor.h"
#include "model/PropertyIds.h"
#include "model/TransformStack.h"
#include "resources/resource.h"
#include "shapes/ClassSchemaWord.h"
#include "shapes/CornerOutline.h"
#include "shapes/DefaultShapeGroups.h"
#include "shapes/OleObjectItem.h"

namespace {

const DWORD kOleObjectSchema = 1;

bool DescribeOleObjectProperties(CDescriptorMap& map, CPropertyEnumList* pBooleans)
{
    return AddPropertyDescriptor(map, PROPID_LINE, IDS_PROP_LINE, IDS_PROP_LINE_DESC, nullptr, VT_EMPTY, PROPFLAG_GROUP,
                                 nullptr) &&
           AddPropertyDescriptor(map, PROPID_TABSTOP, IDS_PROP_TABSTOP, IDS_PROP_TABSTOP_DESC, nullptr, VT_BOOL,
                                 PROPFLAG_CHOICE, pBooleans) &&
           AddPropertyDescriptor(map, PROPID_TABINDEX, IDS_PROP_TABINDEX, IDS_PROP_TABINDEX_DESC, nullptr, VT_I4,
                                 PROPFLAG_PLAIN, nullptr);
}

} // namespace

IMPLEMENT_SERIAL_NAMED(COleObjectComponent, CComponent, 1 | VERSIONABLE_SCHEMA, "c94")
IMPLEMENT_COMPONENT_DESCRIPTORS(COleObjectComponent, CComponent::GetComponentDescriptorMap(),
                                DescribeOleObjectProperties)

COleObjectComponent::COleObjectComponent() : m_sink(this)
{
    // A component made for loading starts without these defaults; a new one gets a Line group,
    // TabStop 1 and TabIndex -1.
    if (!IsConstructedForLoad()) {
        CLineProperties line(PROPID_LINE);
        AddProperty(&line);
        CBoolProperty tabstop(PROPID_TABSTOP);
        tabstop.SetValue(1);
        AddProperty(&tabstop);
        CNumberProperty tabindex(PROPID_TABINDEX);
        tabindex.SetValue(-1);
        AddProperty(&tabindex);
    }
    DescribeClassProperties();
}

// Takes the rectangle but not the item, which has one owner only; Clone makes a second item. The
// sink is bound to the new component, not to the source.
COleObjectComponent::COleObjectComponent(const COleObjectComponent& other)
    : CComponent(other), m_sink(this), m_rect(other.m_rect)
{
    DescribeClassProperties();
}

COleObjectComponent::~COleObjectComponent()
{
    COleObjectItem* pItem = m_pItem;
    // Both pointers are cut before the delete, so the item cannot reach a half-destroyed component
    // while it goes away.
    m_pItem = nullptr;
    if (pItem != nullptr) {
        pItem->SetOwner(nullptr);
        delete pItem;
    }
}

void COleObjectComponent::AttachItem(COleObjectItem* pItem)
{
    // Attaching the held item again must stop here, or the code below would delete it and then
    // store the dead pointer.
    if (m_pItem == pItem)
        return;
    if (m_pItem != nullptr) {
        m_pItem->SetOwner(nullptr);
        delete m_pItem;
    }
    m_pItem = pItem;
    if (m_pItem != nullptr)
        m_pItem->SetOwner(this);
}

void COleObjectComponent::DetachItem(COleObjectItem* pItem)
{
    // An item that has already been replaced must not clear the pointer to its successor. Nothing
    // is deleted here.
    if (m_pItem == pItem)
        m_pItem = nullptr;
}

CComponent* COleObjectComponent::Clone() const
{
    auto* pCopy = new COleObjectComponent(*this);
    if (m_pItem == nullptr)
        return pCopy;
    // The runtime class makes an item of the same class as the source's. If that fails, the copy
    // is returned without an object.
    auto* pItem = static_cast<COleObjectItem*>(m_pItem->GetRuntimeClass()->CreateObject());
    if (pItem == nullptr)
        return pCopy;
    pItem->SetDocument(m_pItem->GetDocument());
    // The copy needs a number of its own within the shared document, and gets it before any
    // content is copied.
    if (pItem->GetDocument() != nullptr)
        pItem->m_dwItemNumber = pItem->GetDocument()->GetNewItemNumber();
    pCopy->AttachItem(pItem);
    // The source hears nothing of its own object while it is copied.
    m_pItem->SetCopying(TRUE);
    // If copying fails, the clone is still returned with its new item attached, only without the
    // refresh.
    const BOOL bCopied = pItem->CopyFrom(m_pItem);
    m_pItem->SetCopying(FALSE);
    if (bCopied)
        pItem->Refresh();
    return pCopy;
}

BOOL COleObjectComponent::IsClosedShape() { return TRUE; }

bool COleObjectComponent::QueryInterface(const GUID& iid, void** ppOut)
{
    if (IsEqualGUID(iid, IID_IPropertyNotifySink)) {
        // A null ppOut is allowed and merely asks whether the interface is there.
        if (ppOut)
            *ppOut = static_cast<IPropertyNotifySink*>(&m_sink);
        return true;
    }
    return CComponent::QueryInterface(iid, ppOut);
}

void COleObjectComponent::OnPropertyChanged(int) {}

void COleObjectComponent::Serialize(CArchive& ar)
{
    CComponent::Serialize(ar);
    SerializeClassSchemaWord(ar, kOleObjectSchema);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_rect.left) << static_cast<LONG>(m_rect.top) << static_cast<LONG>(m_rect.right)
           << static_cast<LONG>(m_rect.bottom);
        ar.WriteObject(m_pItem);
        return;
    }
    LONG left, top, right, bottom;
    ar >> left >> top >> right >> bottom;
    // The four numbers come from the archive, so they are clamped on loading; storing writes
    // m_rect as it is.
    m_rect = ClampRect(RECT{left, top, right, bottom});
    AttachItem(ReadClientItem(ar));
}

// ---- Creation ----

CString COleObjectComponent::MakeTypeWord(LPCSTR pszUserType)
{
    CString strWord;
    if (pszUserType == nullptr)
        return strWord;
    // Reading stops at the first dot or space, and a digit in the very first place is dropped:
    // "3D-Chart Sheet" gives "DChart". A null name, or one that starts with a space, gives an
    // empty word.
    for (const char* p = pszUserType; *p != '\0' && *p != '.' && *p != ' '; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const bool bLetter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool bDigit = c >= '0' && c <= '9';
        if (bLetter || (bDigit && p != pszUserType))
            strWord += static_cast<char>(c);
    }
    return strWord;
}

BOOL COleObjectComponent::Create(const RECT& rect)
{
    m_rect = rect;
    const BOOL bResult = InitTypeName(IDS_TYPE_OLE_OBJECT);
    CString strType;
    // The general name set above stays when there is no item or it has no short user type. The
    // result reports only that first step.
    if (m_pItem != nullptr && m_pItem->GetUserType(USERCLASSTYPE_SHORT, strType))
        SetTypeName(MakeTypeWord(strType));
    return bResult;
}

// ---- Properties ----

void COleObjectComponent::SetProperties(CPropertyValueList* pValues)
{
    CComponent::SetProperties(pValues);
    // Embedded objects are never turned.
    PutUnrotatableEditGroup(*this);
}

// ---- Drawing and following ----

void COleObjectComponent::DrawShape(CDC* pDC)
{
    RECT r = m_rcBounds;
    if (m_bTracking) {
        pDC->Rectangle(&r);
        return;
    }
    // While the object is active in place its program shows it.
    if (m_pItem != nullptr && !m_pItem->IsInPlaceUIActive())
        m_pItem->Draw(pDC, &r);
}

BOOL COleObjectComponent::FollowLink()
{
    if (m_pItem == nullptr)
        return TRUE;
    CWaitCursor wait;
    // The high bit of GetKeyState is set while the key is down, so holding Ctrl opens the object
    // in its own window and otherwise its primary verb runs.
    const LONG nVerb = (::GetKeyState(VK_CONTROL) & 0x8000) != 0 ? OLEIVERB_OPEN : OLEIVERB_PRIMARY;
    m_pItem->DoVerb(nVerb, m_pItem->GetVerbWindow());
    return TRUE;
}

// ---- Geometry ----

void COleObjectComponent::SetBounds(const RECT& rect)
{
    // The base class scales from the present bounds, which cannot work while they are empty. So a
    // first rectangle of (10, 10, 110, 60) over bounds of (0, 0, 0, 0) is stored directly, whereas
    // an empty new rectangle goes to the base class in either case.
    if (::IsRectEmpty(&rect) || !::IsRectEmpty(&m_rcBounds)) {
        CComponent::SetBounds(rect);
        return;
    }
    // Nothing to scale from: the rectangle becomes the object's own.
    m_rect = rect;
    // An old transform would move the new rectangle, so it is cleared before the bounds are worked
    // out.
    SetTransform(nullptr);
    UpdateBounds(nullptr, FALSE);
    OnBoundsChanged();
}

COutline* COleObjectComponent::GetBounds(COutline* pOut)
{
    SetCornerOutline(*pOut, m_rect, GetTransform());
    return pOut;
}

void COleObjectComponent::BuildOutline(COutline* pOutline)
{
    if (!pOutline)
        return;
    CTransform top;
    // Unlike GetBounds, which applies the component's own transform, this uses the top of the
    // current stack, so the caller must have the stack set up for this component.
    CTransformStack::Current().Top(&top);
    SetCornerOutline(*pOutline, m_rect, &top);
}
