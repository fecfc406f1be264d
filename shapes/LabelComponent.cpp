/*
 * Keeps a text placed beside the symbol that owns it. A recalculation of the bounds measures the
 * text where its current transform puts it, asks the owner for the wanted corner, shifts the
 * transform by the difference and then lets the text layer compute the final bounds. New
 * orientation groups and spacing shifts end in a bounds update, after which the owner refreshes
 * its index entry. The owner is a plain pointer copied with the label; attaching to a parent
 * confirms or clears it, and without it placement and refresh do nothing.
 */
#include "shapes/LabelComponent.h"

#include "framework/Archive.h"
#include "framework/DC.h"
#include "model/BoolProperty.h"
#include "model/FillProperties.h"
#include "model/LineProperties.h"
#include "model/OrientationProperties.h"
#include "model/PropertyDescriptions.h"
#include "model/PropertyDescriptor.h"
#include "model/PropertyIds.h"
#include "model/Transform.h"
#include "resources/resource.h"
#include "shapes/ClassSchemaWord.h"
#include "shapes/SymbolComponent.h"

namespace {

const DWORD kLabelSchema = 1;

bool DescribeLabelProperties(CDescriptorMap& map, CPropertyEnumList* pBooleans)
{
    // The Orientation group's name and description are plain texts, not
    // entries of the string table.
    return AddPropertyDescriptor(map, PROPID_ORIENTATION, L"Orientation",
                                 L"Returns/sets values that determine the orientation properties of a component.",
                                 nullptr, VT_EMPTY, PROPFLAG_GROUP, nullptr) &&
           AddPropertyDescriptor(map, PROPID_ENABLE_TEXT_ORIENTATION, IDS_PROP_ENABLETEXTORIENTATION,
                                 IDS_PROP_ENABLETEXTORIENTATION_DESC, nullptr, VT_BOOL, PROPFLAG_CHOICE, pBooleans);
}

} // namespace

IMPLEMENT_SERIAL_NAMED(CLabelComponent, CTextComponent, 1 | VERSIONABLE_SCHEMA, "c2c")
IMPLEMENT_COMPONENT_DESCRIPTORS(CLabelComponent, CTextComponent::GetClassDescriptorMap(), DescribeLabelProperties)

CLabelComponent::CLabelComponent()
{
    if (!IsConstructedForLoad()) {
        CBoolProperty enabled(PROPID_ENABLE_TEXT_ORIENTATION);
        enabled.SetValue(0);
        AddProperty(&enabled);
    }
    DescribeClassProperties();
}

// The delegated constructor adds the switch as 0 first, and the body then turns it on. No owner is
// set yet, so the property writes made here place nothing.
CLabelComponent::CLabelComponent(LONG nControlPoint) : CLabelComponent()
{
    SetTextOrientationEnabled(TRUE);
    SetOrientation(nControlPoint);
}

// The copy points at the same owner but is not in the owner's list; OnAttach decides whether it
// joins or drops the pointer.
CLabelComponent::CLabelComponent(const CLabelComponent& other) : CTextComponent(other), m_pOwner(other.m_pOwner)
{
    DescribeClassProperties();
}

CLabelComponent::~CLabelComponent() = default;

CComponent* CLabelComponent::Clone() const { return new CLabelComponent(*this); }

void CLabelComponent::Serialize(CArchive& ar)
{
    SerializeClassSchemaWord(ar, kLabelSchema);
    CTextComponent::Serialize(ar);
}

int CLabelComponent::CanMoveIntoContainer(void*) { return 0; }

BOOL CLabelComponent::Create(CDC* pDC)
{
    // Declared outside the branch so that the memory DC lives until the text has been created with
    // it.
    CDC screen;
    if (!pDC) {
        if (!screen.CreateCompatibleDC(nullptr))
            return FALSE;
        pDC = &screen;
    }
    return CTextComponent::Create(0, 0, pDC) && SetTypeNameFromResource(IDS_TYPE_LABEL);
}

void CLabelComponent::SetTextOrientationEnabled(BOOL bEnabled)
{
    SetLongValue(PROPID_ENABLE_TEXT_ORIENTATION, bEnabled ? 1 : 0);
}

// Hands back the stored number as it is. Callers compare it with 1, so a value such as 2 does not
// switch placement on.
LONG CLabelComponent::IsTextOrientationEnabled()
{
    LONG value = 0;
    if (!GetLongValue(PROPID_ENABLE_TEXT_ORIENTATION, &value))
        return 0;
    return value;
}

void CLabelComponent::SetOrientation(LONG nControlPoint)
{
    COrientationProperties orientation(PROPID_ORIENTATION);
    orientation.SetControlPoint(nControlPoint);
    orientation.SetHorzSpacing(0);
    orientation.SetVertSpacing(0);
    PutProperty(&orientation);
}

// ---- Placement ----

int CLabelComponent::UpdatePosition()
{
    if (!m_pOwner)
        return 0;
    const LONG nEnabled = IsTextOrientationEnabled();
    if (nEnabled != 1)
        return nEnabled;
    POINT at = {0, 0};
    m_pOwner->GetLabelPosition(&at, this);
    // Shifted in place: every move of a symbol places its labels again.
    CTransform* pTransform = GetTransform();
    // A label without a transform gets a default one, and the pointer is fetched again because the
    // earlier one was null.
    if (!pTransform) {
        AssignTransform(CTransform());
        pTransform = GetTransform();
    }
    // Relative to m_rcBounds, which must match the current transform. With bounds at (100, 50) and
    // a wanted corner of (120, 40), the shift is (20, -10).
    pTransform->Translate(at.x - m_rcBounds.left, at.y - m_rcBounds.top);
    return 1;
}

COutline* CLabelComponent::RecalcBounds()
{
    // Saved on entry because the measuring below overwrites m_rcBounds before the label moves.
    const RECT rcBefore = m_rcBounds;
    // Placed from the bounds the current transform gives. The own outline
    // serves to find them, storage and all: it is built anew below.
    PushTransform();
    BuildOutline(&m_outline);
    PopTransform();
    // Stored before UpdatePosition, which computes its shift from these bounds.
    m_rcBounds = m_outline.GetBounds();
    UpdatePosition();
    COutline* pOutline = CTextComponent::RecalcBounds();
    // Invalidation covers the old place.
    m_rcPrevious = rcBefore;
    return pOutline;
}

COutline* CLabelComponent::UpdateBounds(COutline* pOut, BOOL bNotifyParent)
{
    COutline* pResult = CTextComponent::UpdateBounds(pOut, bNotifyParent);
    // Comes after the text's own update, so the owner takes in the new bounds and not the old
    // ones.
    RefreshOwner();
    return pResult;
}

void CLabelComponent::OnBoundsChanged()
{
    // The update refreshes the owner.
    UpdateBounds(nullptr, FALSE);
    // The update above was told not to notify the parent, so the parent is told here, once the
    // bounds are settled.
    if (m_pParent)
        m_pParent->OnChildBoundsChanged(this);
}

void CLabelComponent::RefreshOwner()
{
    if (m_pOwner)
        m_pOwner->RefreshIndexEntry(this);
}

void CLabelComponent::OffsetSpacing(int dx, int dy)
{
    // A spacing that cannot be read counts as 0. From (10, 0), an offset of (5, -3) stores (15,
    // -3).
    LONG horz = 0, vert = 0;
    GetLongValue(PROPID_HORZ_SPACING, &horz);
    GetLongValue(PROPID_VERT_SPACING, &vert);
    SetLongValue(PROPID_HORZ_SPACING, horz + dx);
    SetLongValue(PROPID_VERT_SPACING, vert + dy);
    // Both values are written before the label is placed, so it moves once to the combined offset.
    OnBoundsChanged();
}

// ---- Properties ----

void CLabelComponent::OnPlacementChanged(int nId)
{
    // Other properties leave the label where it is, as does a missing owner or a switch that is
    // not 1.
    if ((nId != PROPID_ORIENTATION && nId != PROPID_LINE_ORIENTATION) || !m_pOwner || IsTextOrientationEnabled() != 1)
        return;
    UpdateBounds(nullptr, TRUE);
    RefreshOwner();
}

void CLabelComponent::PutProperty(const CProperty* pValue)
{
    CTextComponent::PutProperty(pValue);
    if (pValue)
        OnPlacementChanged(pValue->GetId());
}

BOOL CLabelComponent::SetProperty(const CProperty* pValue, int nMask)
{
    const BOOL bSet = CTextComponent::SetProperty(pValue, nMask);
    // A refused value places nothing.
    if (bSet)
        OnPlacementChanged(pValue->GetId());
    return bSet;
}

// ---- Parents ----

void CLabelComponent::OnAttach(CComponent* pNewParent)
{
    CTextComponent::OnAttach(pNewParent);
    if (!m_pOwner)
        return;
    // A copy that lands where its owner is not (the copy of a whole tree
    // brings the symbol's own copies of its labels) stands alone; listing it
    // would put it into the owner's parent as well, under the copy's feet.
    if (!pNewParent || !pNewParent->HoldsChild(m_pOwner)) {
        // With the pointer cleared, a later detach or bounds update no longer reaches the former
        // owner.
        m_pOwner = nullptr;
        return;
    }
    m_pOwner->AttachLabel(this);
    RefreshOwner();
}

void CLabelComponent::OnDetach(CComponent* pOldParent)
{
    CTextComponent::OnDetach(pOldParent);
    if (!m_pOwner)
        return;
    // The pointer is not cleared here, so a label attached again under its owner's parent can be
    // listed again.
    m_pOwner->DetachLabel(this);
    RefreshOwner();
}

void MakeLabelFrameless(CComponent* pLabel)
{
    // Each group is changed in a copy and put back, since a stored value may be shared with other
    // components. A group that is absent or of another class is skipped.
    if (CLineProperties* pLine = dynamic_cast<CLineProperties*>(pLabel->FindProperty(PROPID_LINE, FALSE))) {
        CLineProperties copy(*pLine);
        copy.SetTransparent(1);
        pLabel->PutProperty(&copy);
    }
    if (CFillProperties* pFill = dynamic_cast<CFillProperties*>(pLabel->FindProperty(PROPID_FILL, FALSE))) {
        CFillProperties copy(*pFill);
        copy.SetTransparentFill(1);
        copy.SetBackgroundMode(CFillProperties::ModeTransparent);
        pLabel->PutProperty(&copy);
    }
}
