/*
 * Stores, compares, describes and archives a handle code with a horizontal and a vertical spacing.
 * The same three fields run through serialization, equality and hashing, so a new field has to be
 * added to each. Outside code reaches them through the descriptors registered in
 * DescribeProperties, through the typed accessors by sub id, or through the plain getters and
 * setters.
 */
#include "model/OrientationProperties.h"
#include "model/CoordinateRange.h"
#include "model/PropertyDescriptions.h"
#include "model/PropertyDescriptor.h"
#include "model/ValueHash.h"
#include "resources/resource.h"

IMPLEMENT_SERIAL_NAMED(COrientationProperties, CProperty, VERSIONABLE_SCHEMA | 1, "c4f")

COrientationProperties::COrientationProperties(int nId)
    : TPropertyGroupValue(nId), m_controlPoint(8), m_horzSpacing(0), m_vertSpacing(0)
{}

bool COrientationProperties::DescribeProperties()
{
    // Each accessor pairs a getter with its setter, so a control point written through its
    // descriptor's setter still meets the range check in SetControlPoint.
    return DescribePropertiesOnce(DescriptorMap(), [](CDescriptorMap& map, CPropertyEnumList*) {
        using G = COrientationProperties;
        const auto point = CPropertyAccessor::Number(PROPKIND_INT, &G::GetControlPoint, &G::SetControlPoint);
        const auto horz = CPropertyAccessor::Number(PROPKIND_INT, &G::GetHorzSpacing, &G::SetHorzSpacing);
        const auto vert = CPropertyAccessor::Number(PROPKIND_INT, &G::GetVertSpacing, &G::SetVertSpacing);
        // The && chain stops at the first descriptor that cannot be added, and the result is then
        // false.
        return AddPropertyDescriptor(map, SubControlPoint, IDS_PROP_CONTROLPOINT, IDS_PROP_CONTROLPOINT_DESC, &point,
                                     VT_INT, PROPFLAG_CHOICE, nullptr) &&
               AddPropertyDescriptor(map, SubHorzSpacing, IDS_PROP_HORZSPACING, IDS_PROP_HORZSPACING_DESC, &horz,
                                     VT_INT, PROPFLAG_PLAIN, nullptr) &&
               AddPropertyDescriptor(map, SubVertSpacing, IDS_PROP_VERTSPACING, IDS_PROP_VERTSPACING_DESC, &vert,
                                     VT_INT, PROPFLAG_PLAIN, nullptr);
    });
}

void COrientationProperties::SetControlPoint(LONG value)
{
    if (value >= 0 && value <= 8) // a handle code
        m_controlPoint = value;
}

void COrientationProperties::Serialize(CArchive& ar)
{
    CProperty::Serialize(ar);
    // The schema comes before the fields, and the fields carry no names in these calls: their
    // order is the format, and loading must follow the order of storing.
    SerializeGroupSchema(ar, 1);
    SerializeField(ar, m_controlPoint);
    SerializeField(ar, m_horzSpacing);
    SerializeField(ar, m_vertSpacing);
    if (ar.IsLoading()) {
        // The spacings are added to a label's position.
        m_horzSpacing = ClampCoordinate(m_horzSpacing);
        m_vertSpacing = ClampCoordinate(m_vertSpacing);
    }
}

void COrientationProperties::Assign(const CProperty* pOther, int nMask)
{
    const COrientationProperties* p = AsSameGroup(pOther);
    if (!p)
        return;
    // Each mask bit copies its own part: 0x1 takes the handle code, 0x2 both spacings, 0x3
    // everything. The id is not copied.
    if (nMask & MaskControlPoint)
        m_controlPoint = p->m_controlPoint;
    if (nMask & MaskSpacings) {
        m_horzSpacing = p->m_horzSpacing;
        m_vertSpacing = p->m_vertSpacing;
    }
}

BOOL COrientationProperties::IsEqual(const CProperty* pOther) const
{
    const COrientationProperties* p = AsSameGroup(pOther);
    // The id counts here although Assign leaves it alone, so two groups with different ids stay
    // unequal even after a full Assign.
    return p && p->m_nId == m_nId && p->m_controlPoint == m_controlPoint && p->m_horzSpacing == m_horzSpacing &&
           p->m_vertSpacing == m_vertSpacing;
}

DWORD COrientationProperties::HashValue() const
{
    // Uses the same three fields as IsEqual, so that equal groups do not differ in hash through
    // them.
    return CValueHash().Add(CProperty::HashValue()).Add(m_controlPoint).Add(m_horzSpacing).Add(m_vertSpacing).Get();
}

BOOL COrientationProperties::GetLongValue(int nSubId, LONG* pOut)
{
    // Only the spacings can be read this way; any other sub id, SubControlPoint included, goes to
    // RefuseTypedAccess and leaves *pOut unwritten.
    if (nSubId == SubHorzSpacing)
        *pOut = m_horzSpacing;
    else if (nSubId == SubVertSpacing)
        *pOut = m_vertSpacing;
    else
        return RefuseTypedAccess(nSubId);
    return TRUE;
}

BOOL COrientationProperties::SetLongValue(int nSubId, LONG value)
{
    // Accepts the same two sub ids as GetLongValue; a refused one changes no field here.
    if (nSubId == SubHorzSpacing)
        m_horzSpacing = value;
    else if (nSubId == SubVertSpacing)
        m_vertSpacing = value;
    else
        return RefuseTypedAccess(nSubId);
    return TRUE;
}
