// What every property group shares: a value (CProperty) that is also a
// property container (CPropertyGroup) over Members sub-properties with ids
// id + 1 .. id + Members, its class-wide descriptor map, registered on the
// first construction, and cloning through the group's copy constructor.
#pragma once
#include "framework/Archive.h"
#include "model/DescriptorMap.h"
#include "model/Property.h"
#include "model/PropertyGroup.h"

template <class TGroup, int Members, BOOL bFullConversions = FALSE>
class TPropertyGroupValue : public CProperty, public CPropertyGroup {
public:
    // Both bases name their typed operations alike (the value's own, and the
    // container's by sub-id): make both callable on a group.
    using CProperty::AddRef;
    using CProperty::GetColorValue;
    using CProperty::GetLongValue;
    using CProperty::GetReservedValue;
    using CProperty::GetScalarValue;
    using CProperty::QueryInterface;
    using CProperty::Release;
    using CProperty::SetColorValue;
    using CProperty::SetLongValue;
    using CProperty::SetReservedValue;
    using CProperty::SetScalarValue;
    using CPropertyGroup::GetColorValue;
    using CPropertyGroup::GetLongValue;
    using CPropertyGroup::GetReservedValue;
    using CPropertyGroup::GetScalarValue;
    using CPropertyGroup::SetColorValue;
    using CPropertyGroup::SetLongValue;
    using CPropertyGroup::SetReservedValue;
    using CPropertyGroup::SetScalarValue;

    CPropertyGroup* AsPropertyGroup() override { return this; }
    CProperty* GetGroupProperty() override { return this; }
    BOOL OwnsId(int nId) const override { return nId >= m_nId && nId <= m_nId + Members; }
    CProperty* Clone() const override { return new TGroup(static_cast<const TGroup&>(*this)); }
    CDescriptorMap* GetDescriptorMap() override { return &DescriptorMap(); }

    static CDescriptorMap& DescriptorMap()
    {
        static CDescriptorMap map;
        return map;
    }

protected:
    explicit TPropertyGroupValue(int nId) : CProperty(nId), CPropertyGroup(Members, bFullConversions)
    {
        TGroup::DescribeProperties();
    }
    TPropertyGroupValue(const TPropertyGroupValue& other) : CProperty(other), CPropertyGroup(other) {}

    // The other value when it is a group of this class, else null.
    const TGroup* AsSameGroup(const CProperty* pOther) const
    {
        return IsSameClass(pOther) ? static_cast<const TGroup*>(pOther) : nullptr;
    }

    // The group's own schema word after the value's: written as given, read
    // and answered.
    static LONG SerializeGroupSchema(CArchive& ar, LONG nSchema)
    {
        if (ar.IsStoring()) {
            ar << nSchema;
            return nSchema;
        }
        LONG nStored = 0;
        ar >> nStored;
        return nStored;
    }
};

// Reads or writes one 32-bit field.
template <class T>
inline void SerializeField(CArchive& ar, T& field)
{
    static_assert(sizeof(T) == 4, "group fields are 32 bits");
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(field);
    } else {
        LONG value = 0;
        ar >> value;
        field = static_cast<T>(value);
    }
}
