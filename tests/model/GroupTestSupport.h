// Helpers of the property-group tests: archive images as 32-bit words,
// VARIANTs, descriptor names and texts through a group's container.
#pragma once
#include <initializer_list>
#include <vector>
#include "ModelTestSupport.h"
#include "model/OleValue.h"
#include "model/Property.h"
#include "model/PropertyDescriptor.h"
#include "model/PropertyGroup.h"

// The little-endian bytes of a list of 32-bit values.
inline std::vector<BYTE> Words(std::initializer_list<LONG> words)
{
    std::vector<BYTE> bytes;
    for (LONG w : words) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>(static_cast<DWORD>(w) >> (8 * i)));
    }
    return bytes;
}

// What the group's own Serialize writes.
inline std::vector<BYTE> StoreGroup(CProperty& group)
{
    return StoreToBytes([&](CArchive& ar) { group.Serialize(ar); });
}

// Every shorter prefix of a stored group fails with the archive's exception.
inline void ExpectTruncationsFail(const std::vector<BYTE>& bytes, CProperty& target)
{
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<BYTE> prefix(bytes.begin(), bytes.begin() + n);
        EXPECT_TRUE(LoadRaisesArchiveError(prefix, [&](CArchive& ar) { target.Serialize(ar); })) << n;
    }
}

inline VARIANT MakeVariant(VARTYPE vt, LONG value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    v.lVal = value;
    return v;
}

inline LONG LongOf(CPropertyGroup& group, int nSubId)
{
    LONG value = -12345;
    EXPECT_TRUE(group.GetLongValue(nSubId, &value));
    return value;
}

inline CString NameOf(CPropertyDescriptor* pDescriptor)
{
    if (!pDescriptor)
        return CString("<none>");
    CBstrGuard name(pDescriptor->GetName());
    return BstrToThreadString(name.Get());
}

inline CString ValueText(CPropertyGroup& group, int nSubId)
{
    CBstrGuard text;
    if (!group.GetValueText(nSubId, text.Receive()))
        return CString("<none>");
    return BstrToThreadString(text.Get());
}
