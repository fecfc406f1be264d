/*
 * Holds nine flags in one array, where sub-id n lives at index n - 1; reading, writing, archiving,
 * comparing and hashing all go through that array. A new group allows everything except that it is
 * not read-only and cannot contain. The descriptors registered by DescribeProperties reach the
 * same flags through accessors made for each sub-id.
 */
#include "model/EditProperties.h"
#include "model/PropertyDescriptions.h"
#include "model/PropertyDescriptor.h"
#include "model/ValueHash.h"
#include "resources/resource.h"

IMPLEMENT_SERIAL_NAMED(CEditProperties, CProperty, VERSIONABLE_SCHEMA | 1, "c48")

CEditProperties::CEditProperties(int nId) : TPropertyGroupValue(nId), m_flags{0, 1, 1, 1, 1, 1, 1, 0, 1} {}

namespace {

template <int SubId>
bool AddFlag(CDescriptorMap& map, CPropertyEnumList* pBooleans)
{
    // The accessor takes member functions that have no sub-id argument, so each flag needs its own
    // instantiation.
    const auto accessor =
        CPropertyAccessor::Number(PROPKIND_INT, &CEditProperties::GetFlagOf<SubId>, &CEditProperties::SetFlagOf<SubId>);
    // Names and descriptions are pairs from IDS_PROP_EDITREADONLY on.
    const UINT nName = IDS_PROP_EDITREADONLY + 2 * (SubId - 1);
    // Sub-id 3, for example, takes its name from the first id + 4 and its description from + 5.
    return AddPropertyDescriptor(map, SubId, nName, nName + 1, &accessor, VT_BOOL, PROPFLAG_CHOICE, pBooleans);
}

} // namespace

bool CEditProperties::DescribeProperties()
{
    return DescribePropertiesOnce(DescriptorMap(), [](CDescriptorMap& map, CPropertyEnumList* pBooleans) {
        return AddFlag<SubEditReadOnly>(map, pBooleans) && AddFlag<SubCanSelect>(map, pBooleans) &&
               AddFlag<SubCanMove>(map, pBooleans) && AddFlag<SubCanRotate>(map, pBooleans) &&
               AddFlag<SubCanScale>(map, pBooleans) && AddFlag<SubCanStretch>(map, pBooleans) &&
               AddFlag<SubCanEditProps>(map, pBooleans) && AddFlag<SubCanContain>(map, pBooleans) &&
               AddFlag<SubCanEditVertices>(map, pBooleans);
    });
}

LONG CEditProperties::GetFlag(int nSubId) const { return nSubId >= 1 && nSubId <= FlagCount ? m_flags[nSubId - 1] : 0; }

void CEditProperties::SetFlag(int nSubId, LONG value)
{
    // An unknown sub-id is ignored silently here, while SetLongValue reports it with FALSE.
    if (nSubId >= 1 && nSubId <= FlagCount)
        m_flags[nSubId - 1] = value;
}

void CEditProperties::Serialize(CArchive& ar)
{
    CProperty::Serialize(ar);
    SerializeGroupSchema(ar, 1);
    // The array order is the archive's order, so reordering the sub-ids would change the format.
    for (LONG& flag : m_flags)
        SerializeField(ar, flag);
}

void CEditProperties::Assign(const CProperty* pOther, int nMask)
{
    // Another kind of group leaves this one as it was. The id is not copied, unlike in CopyFrom.
    const CEditProperties* p = AsSameGroup(pOther);
    if (!p)
        return;
    for (int i = 0; i < FlagCount; ++i) {
        if (nMask & (1 << i))
            m_flags[i] = p->m_flags[i];
    }
}

BOOL CEditProperties::IsEqual(const CProperty* pOther) const
{
    const CEditProperties* p = AsSameGroup(pOther);
    // Groups with equal flags but different ids are not equal.
    if (!p || p->m_nId != m_nId)
        return FALSE;
    for (int i = 0; i < FlagCount; ++i) {
        if (p->m_flags[i] != m_flags[i])
            return FALSE;
    }
    return TRUE;
}

DWORD CEditProperties::HashValue() const
{
    CValueHash hash;
    hash.Add(CProperty::HashValue());
    for (int i = 0; i < FlagCount; ++i)
        hash.Add(m_flags[i]);
    return hash.Get();
}

void CEditProperties::CopyFrom(const CEditProperties& other)
{
    m_nId = other.m_nId;
    for (int i = 0; i < FlagCount; ++i)
        m_flags[i] = other.m_flags[i];
}

BOOL CEditProperties::GetLongValue(int nSubId, LONG* pOut)
{
    // On refusal *pOut is left unwritten.
    if (!IsSubIdInRange(nSubId))
        return FALSE;
    *pOut = m_flags[nSubId - 1];
    return TRUE;
}

BOOL CEditProperties::SetLongValue(int nSubId, LONG value)
{
    if (!IsSubIdInRange(nSubId))
        return FALSE;
    m_flags[nSubId - 1] = value;
    return TRUE;
}
