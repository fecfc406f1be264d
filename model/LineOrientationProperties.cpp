/*
 * Keeps three numbers as one property value that can be described, archived, copied, compared and
 * hashed. Descriptors reach the numbers through the getters and setters, while the typed long
 * access works on the members directly and covers two of the three. Archiving, copying, comparing
 * and hashing all name the fields one by one, so a new field has to join each of them.
 */
#include "model/LineOrientationProperties.h"
#include "model/PropertyDescriptions.h"
#include "model/PropertyDescriptor.h"
#include "model/ValueHash.h"
#include "resources/resource.h"

IMPLEMENT_SERIAL_NAMED(CLineOrientationProperties, CProperty, VERSIONABLE_SCHEMA | 1, "c4d")

CLineOrientationProperties::CLineOrientationProperties(int nId)
    : TPropertyGroupValue(nId), m_percentAlong(50), m_anchor(8), m_distance(0)
{}

bool CLineOrientationProperties::DescribeProperties()
{
    // The && chain stops at the first call that returns false, so the descriptors after it are not
    // added.
    return DescribePropertiesOnce(DescriptorMap(), [](CDescriptorMap& map, CPropertyEnumList*) {
        using G = CLineOrientationProperties;
        const auto percent = CPropertyAccessor::Number(PROPKIND_INT, &G::GetPercentAlong, &G::SetPercentAlong);
        const auto anchor = CPropertyAccessor::Number(PROPKIND_INT, &G::GetAnchor, &G::SetAnchor);
        const auto distance = CPropertyAccessor::Number(PROPKIND_INT, &G::GetDistance, &G::SetDistance);
        return AddPropertyDescriptor(map, SubPercentAlong, IDS_PROP_PERCENTALONG, IDS_PROP_PERCENTALONG_DESC, &percent,
                                     VT_INT, PROPFLAG_PLAIN, nullptr) &&
               AddPropertyDescriptor(map, SubAnchor, IDS_PROP_ANCHOR, IDS_PROP_ANCHOR_DESC, &anchor, VT_INT,
                                     PROPFLAG_PLAIN, nullptr) &&
               AddPropertyDescriptor(map, SubDistance, IDS_PROP_DISTANCE, IDS_PROP_DISTANCE_DESC, &distance, VT_INT,
                                     PROPFLAG_PLAIN, nullptr);
    });
}

void CLineOrientationProperties::SetAnchor(LONG value)
{
    // Both ends count: 0 and 8 are stored, while -1 or 9 leaves the old anchor in place without
    // telling the caller.
    if (value >= 0 && value <= 8) // a handle code
        m_anchor = value;
}

void CLineOrientationProperties::Serialize(CArchive& ar)
{
    CProperty::Serialize(ar);
    SerializeGroupSchema(ar, 1);
    // The same calls serve loading and storing, so a changed order would put archived values into
    // the wrong fields.
    SerializeField(ar, m_percentAlong);
    SerializeField(ar, m_anchor);
    SerializeField(ar, m_distance);
}

void CLineOrientationProperties::Assign(const CProperty* pOther, int)
{
    if (const CLineOrientationProperties* p = AsSameGroup(pOther)) {
        m_percentAlong = p->m_percentAlong;
        m_anchor = p->m_anchor;
        m_distance = p->m_distance;
    }
}

BOOL CLineOrientationProperties::IsEqual(const CProperty* pOther) const
{
    const CLineOrientationProperties* p = AsSameGroup(pOther);
    // The null test must come first. Equal numbers under different ids still compare unequal.
    return p && p->m_nId == m_nId && p->m_percentAlong == m_percentAlong && p->m_anchor == m_anchor &&
           p->m_distance == m_distance;
}

DWORD CLineOrientationProperties::HashValue() const
{
    // A field hashed here but not compared in IsEqual could give equal groups different hashes.
    return CValueHash().Add(CProperty::HashValue()).Add(m_percentAlong).Add(m_anchor).Add(m_distance).Get();
}

BOOL CLineOrientationProperties::GetLongValue(int nSubId, LONG* pOut)
{
    if (nSubId == SubPercentAlong)
        *pOut = m_percentAlong;
    else if (nSubId == SubDistance)
        *pOut = m_distance;
    else
        return RefuseTypedAccess(nSubId);
    return TRUE;
}

BOOL CLineOrientationProperties::SetLongValue(int nSubId, LONG value)
{
    if (nSubId == SubPercentAlong)
        m_percentAlong = value;
    else if (nSubId == SubDistance)
        m_distance = value;
    else
        return RefuseTypedAccess(nSubId);
    return TRUE;
}
