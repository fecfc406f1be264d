/*
 * Implements a property group that holds a shadow's colour and its two offsets. It shows four
 * members, because the shadowed flag has no field of its own: setting it rewrites both offsets.
 * Accessors registered in the class-wide descriptor map and the typed operations by sub-id both
 * work on these fields. Serialize, Assign, IsEqual and HashValue each handle the same three
 * fields, so a new field has to be added to all of them.
 */
#include "model/ShadowProperties.h"
#include "model/CoordinateRange.h"
#include "model/PropertyDescriptions.h"
#include "model/PropertyDescriptor.h"
#include "model/ValueHash.h"
#include "resources/resource.h"

IMPLEMENT_SERIAL_NAMED(CShadowProperties, CProperty, VERSIONABLE_SCHEMA | 1, "c66")

CShadowProperties::CShadowProperties(int nId)
    : TPropertyGroupValue(nId), m_shadowColor(0xC0C0C0), m_xOffset(0), m_yOffset(0)
{}

// Called by the base constructor for each new group built from an id, before this class's fields
// are set, so it must not depend on an instance. The chain of && stops at the first descriptor
// that cannot be added.
bool CShadowProperties::DescribeProperties()
{
    return DescribePropertiesOnce(DescriptorMap(), [](CDescriptorMap& map, CPropertyEnumList*) {
        using G = CShadowProperties;
        const auto shadowed = CPropertyAccessor::Number(PROPKIND_INT, &G::GetShadowed, &G::SetShadowed);
        const auto color = CPropertyAccessor::Number(PROPKIND_ULONG, &G::GetShadowColor, &G::SetShadowColor);
        const auto x = CPropertyAccessor::Number(PROPKIND_INT, &G::GetXOffset, &G::SetXOffset);
        const auto y = CPropertyAccessor::Number(PROPKIND_INT, &G::GetYOffset, &G::SetYOffset);
        // The colour is described with the Line group's colour texts.
        return AddPropertyDescriptor(map, SubShadowed, IDS_PROP_SHADOWED, IDS_PROP_SHADOWED_DESC, &shadowed, VT_INT,
                                     PROPFLAG_PLAIN, nullptr) &&
               AddPropertyDescriptor(map, SubColor, IDS_PROP_LINECOLOR, IDS_PROP_LINECOLOR_DESC, &color, VT_UI4,
                                     PROPFLAG_COLOR, nullptr) &&
               AddPropertyDescriptor(map, SubXOffset, IDS_PROP_SHADOWXOFFSET, IDS_PROP_SHADOWXOFFSET_DESC, &x, VT_INT,
                                     PROPFLAG_PLAIN, nullptr) &&
               AddPropertyDescriptor(map, SubYOffset, IDS_PROP_SHADOWYOFFSET, IDS_PROP_SHADOWYOFFSET_DESC, &y, VT_INT,
                                     PROPFLAG_PLAIN, nullptr);
    });
}

// Replaces whatever offsets were there: with 3 and 7, a value of 1 gives 10 and 10, and 0 gives 0
// and 0.
void CShadowProperties::SetShadowed(LONG value) { m_xOffset = m_yOffset = value != 0 ? 10 : 0; }

void CShadowProperties::Serialize(CArchive& ar)
{
    CProperty::Serialize(ar);
    // The answer is not used, so loading reads the same layout whatever schema is stored. The call
    // must stay, as it moves the archive past that word to the colour.
    SerializeGroupSchema(ar, 1);
    SerializeField(ar, m_shadowColor);
    SerializeField(ar, m_xOffset);
    SerializeField(ar, m_yOffset);
    if (ar.IsLoading()) {
        // The offsets move every point of the shadow: they keep to the
        // coordinate range, as the points do.
        m_xOffset = ClampCoordinate(m_xOffset);
        m_yOffset = ClampCoordinate(m_yOffset);
    }
}

// Copies only the parts named in nMask; a null value or one of another class changes nothing.
// MaskOffsets takes both offsets together, the later masks one field each, and overlapping bits
// merely copy the same value again.
void CShadowProperties::Assign(const CProperty* pOther, int nMask)
{
    const CShadowProperties* p = AsSameGroup(pOther);
    if (!p)
        return;
    if (nMask & MaskOffsets) {
        m_xOffset = p->m_xOffset;
        m_yOffset = p->m_yOffset;
    }
    if (nMask & MaskColor)
        m_shadowColor = p->m_shadowColor;
    if (nMask & MaskXOffset)
        m_xOffset = p->m_xOffset;
    if (nMask & MaskYOffset)
        m_yOffset = p->m_yOffset;
}

BOOL CShadowProperties::IsEqual(const CProperty* pOther) const
{
    const CShadowProperties* p = AsSameGroup(pOther);
    return p && p->m_nId == m_nId && p->m_shadowColor == m_shadowColor && p->m_xOffset == m_xOffset &&
           p->m_yOffset == m_yOffset;
}

DWORD CShadowProperties::HashValue() const
{
    // Takes in the fields IsEqual compares, so equal groups share a hash, as the lookup in
    // CPropertyPool needs.
    return CValueHash().Add(CProperty::HashValue()).Add(m_shadowColor).Add(m_xOffset).Add(m_yOffset).Get();
}

BOOL CShadowProperties::GetColorValue(int nSubId, DWORD* pOut)
{
    if (nSubId == SubShadowed)
        return FALSE; // the computed flag is no colour, nor an error
    if (nSubId != SubColor)
        return RefuseTypedAccess(nSubId);
    *pOut = m_shadowColor;
    return TRUE;
}

BOOL CShadowProperties::SetColorValue(int nSubId, DWORD value)
{
    if (nSubId == SubShadowed)
        return FALSE;
    if (nSubId != SubColor)
        return RefuseTypedAccess(nSubId);
    m_shadowColor = value;
    return TRUE;
}

BOOL CShadowProperties::GetLongValue(int nSubId, LONG* pOut)
{
    switch (nSubId) {
    case SubShadowed:
        *pOut = GetShadowed();
        return TRUE;
    case SubXOffset:
        *pOut = m_xOffset;
        return TRUE;
    case SubYOffset:
        *pOut = m_yOffset;
        return TRUE;
    default:
        return RefuseTypedAccess(nSubId);
    }
}

BOOL CShadowProperties::SetLongValue(int nSubId, LONG value)
{
    switch (nSubId) {
    case SubShadowed:
        // Changes what both offset members answer next: setting the flag to 1 and then the x
        // offset to 4 leaves 4 and 10.
        SetShadowed(value);
        return TRUE;
    case SubXOffset:
        m_xOffset = value;
        return TRUE;
    case SubYOffset:
        m_yOffset = value;
        return TRUE;
    default:
        // The colour is refused here although it is also 32 bits wide; it is set through
        // SetColorValue.
        return RefuseTypedAccess(nSubId);
    }
}
