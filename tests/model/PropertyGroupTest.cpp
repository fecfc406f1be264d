/*
 * Exercises property groups through two small groups that register their members in a static
 * descriptor map per class. A read or write by sub-id finds the member's descriptor, and its
 * accessor calls the group's getter or setter and carries the value in a VARIANT; text edits are
 * converted to such a VARIANT first. Other tests check the descriptor map, the enum list and the
 * text conversion on their own. The map outlives each test, so the test that empties it has to
 * leave it filled again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ModelTestSupport.h"
#include "model/DescriptorMap.h"
#include "model/EngineGuids.h"
#include "model/OleValue.h"
#include "model/Property.h"
#include "model/PropertyDescriptions.h"
#include "model/PropertyDescriptor.h"
#include "model/PropertyGroup.h"
#include "model/PropertyText.h"
#include "resources/resource.h"

namespace {

// A group with one member of each accessor shape the real groups use.
class CTestGroup : public CProperty, public CPropertyGroup {
public:
    // Has to equal the number of descriptors that Describe registers. The base takes it as the
    // member count, and the typed-access test uses kMembers + 1 as the first sub-id out of range.
    enum { kMembers = 8 };
    explicit CTestGroup(int nId = 600, BOOL bFull = FALSE) : CProperty(nId), CPropertyGroup(kMembers, bFull)
    {
        // Runs in each construction, but registers only while the class's map is not yet
        // described. A failed attempt is therefore repeated by the next construction.
        Describe();
    }
    // Copying needs no Describe call: the descriptors belong to the class, and the source was
    // constructed through a describing constructor.
    CTestGroup(const CTestGroup& other) = default;

    static bool Describe();
    static CDescriptorMap& Map()
    {
        // A local static is built on first use, so the map exists however early the first group is
        // constructed, and all instances share it.
        static CDescriptorMap map;
        return map;
    }
    // Read while the registration runs, not when a text is looked up. While it is true, the last
    // registration asks for string 64999 and the whole description fails, so a test that sets it
    // must reset it.
    static bool s_bMissingString;

    CDescriptorMap* GetDescriptorMap() override { return &Map(); }
    CProperty* Clone() const override { return new CTestGroup(*this); }
    // The range is inclusive at both ends: with id 600 the group owns 600, its own id, and 601 to
    // 608 for its members.
    BOOL OwnsId(int nId) const override { return nId >= m_nId && nId <= m_nId + kMembers; }

    int GetWidth() const { return m_nWidth; }
    void SetWidth(int n) { m_nWidth = n; }
    DWORD GetColor() const { return m_dwColor; }
    void SetColor(DWORD dw) { m_dwColor = dw; }
    double GetRatio() const { return m_dRatio; }
    void SetRatio(double d) { m_dRatio = d; }
    short GetSmall() const { return m_nSmall; }
    void SetSmall(short n) { m_nSmall = n; }
    CString GetFace() const { return m_strFace; }
    void SetFace(const CString& s) { m_strFace = s; }
    // The pointer refers to m_strLabel's own buffer, so it holds only until the label is next
    // changed.
    LPCSTR GetLabel() const { return m_bNullLabel ? nullptr : m_strLabel.GetString(); }
    // A CString cannot tell null from empty, so the flag records a null and the text is emptied.
    // GetLabel can then return null again instead of an empty string.
    BOOL SetLabel(LPCSTR psz)
    {
        m_bNullLabel = psz == nullptr;
        m_strLabel = psz ? psz : "";
        return TRUE;
    }

    // The group serves colour members through the colour kind.
    BOOL GetColorValue(int nSubId, DWORD* pOut) override
    {
        // Any other sub-id takes the default path: 1 is a member of the wrong kind and raises,
        // while 0 and 9 lie outside the group and return FALSE.
        if (nSubId != 2)
            return RefuseTypedAccess(nSubId);
        *pOut = m_dwColor;
        return TRUE;
    }

    // The tests compare against these starting values, for example "3" for the width and
    // "0x00FF8040" for the colour, so a change here has to be carried into them.
    int m_nWidth = 3;
    DWORD m_dwColor = 0x00FF8040;
    int m_nEnabled = 1;
    int m_nTransparent = 0;
    double m_dRatio = 1.5;
    // Negative, so that a conversion that lost the sign would show: the expected text is "-2".
    short m_nSmall = -2;
    CString m_strFace = "Arial";
    CString m_strLabel = "label";
    bool m_bNullLabel = false;

    int GetEnabled() const { return m_nEnabled; }
    void SetEnabled(int n) { m_nEnabled = n; }
    int GetTransparent() const { return m_nTransparent; }
    void SetTransparent(int n) { m_nTransparent = n; }
};

bool CTestGroup::s_bMissingString = false;

bool CTestGroup::Describe()
{
    // The chain of && stops at the first descriptor that cannot be added, and the result tells
    // DescribePropertiesOnce whether the map counts as described. The lambda captures nothing; map
    // and boolean list come in as arguments.
    return DescribePropertiesOnce(Map(), [](CDescriptorMap& map, CPropertyEnumList* pBooleans) {
        const auto width = CPropertyAccessor::Number(PROPKIND_INT, &CTestGroup::GetWidth, &CTestGroup::SetWidth);
        const auto color = CPropertyAccessor::Number(PROPKIND_ULONG, &CTestGroup::GetColor, &CTestGroup::SetColor);
        const auto enabled = CPropertyAccessor::Number(PROPKIND_INT, &CTestGroup::GetEnabled, &CTestGroup::SetEnabled);
        const auto transparent =
            CPropertyAccessor::Number(PROPKIND_LONG, &CTestGroup::GetTransparent, &CTestGroup::SetTransparent);
        const auto face = CPropertyAccessor::String(&CTestGroup::GetFace, &CTestGroup::SetFace);
        const auto ratio = CPropertyAccessor::Number(PROPKIND_DOUBLE, &CTestGroup::GetRatio, &CTestGroup::SetRatio);
        const auto small = CPropertyAccessor::Number(PROPKIND_SHORT, &CTestGroup::GetSmall, &CTestGroup::SetSmall);
        const auto label = CPropertyAccessor::Text(&CTestGroup::GetLabel, &CTestGroup::SetLabel);
        // Registered out of id order on purpose.
        return AddPropertyDescriptor(map, 8, L"Label", L"A label", &label, VT_BSTR, PROPFLAG_PLAIN, nullptr) &&
               AddPropertyDescriptor(map, 1, L"Width", L"The width", &width, VT_INT, PROPFLAG_PLAIN, nullptr) &&
               AddPropertyDescriptor(map, 2, L"Color", L"The colour", &color, VT_UI4, PROPFLAG_COLOR, nullptr) &&
               AddPropertyDescriptor(map, 3, L"Enabled", L"On or off", &enabled, VT_BOOL, PROPFLAG_CHOICE, pBooleans) &&
               AddPropertyDescriptor(map, 4, L"Transparent", L"No list", &transparent, VT_I4, PROPFLAG_CHOICE,
                                     nullptr) &&
               AddPropertyDescriptor(map, 5, L"Face", L"Font face", &face, VT_BSTR, PROPFLAG_PLAIN, nullptr) &&
               AddPropertyDescriptor(map, 6, L"Ratio", L"A ratio", &ratio, VT_R8, PROPFLAG_PLAIN, nullptr) &&
               AddPropertyDescriptor(map, 7, IDS_PROP_TRUE, s_bMissingString ? 64999 : IDS_PROP_FALSE, &small, VT_I4,
                                     PROPFLAG_PLAIN, nullptr);
    });
}

CString Text(CPropertyGroup& group, int nSubId, BOOL* pAnswer = nullptr)
{
    CBstrGuard text;
    const BOOL bAnswer = group.GetValueText(nSubId, text.Receive());
    if (pAnswer)
        *pAnswer = bAnswer;
    return bAnswer ? BstrToThreadString(text.Get()) : CString("<none>");
}

TEST(PropertyGroup, QueryAndSharedCount)
{
    // Allocated on the heap because the final Release deletes it. The count starts at 0, so the
    // first AddRef below returns 1.
    CTestGroup* pGroup = new CTestGroup;
    CProperty* pValue = pGroup;
    IPropertyContainer* pContainer = pGroup->GetPropertyContainer();
    void* pOut = nullptr;
    // The value and the container both answer the two container ids.
    for (const GUID* iid : {&IID_IPropertyContainer, &IID_IPropertyContainer2}) {
        // A query hands out the pointer without adding a reference. After all the successful
        // queries in this test the first AddRef still returns 1, so nothing obtained here may be
        // released.
        EXPECT_TRUE(pValue->QueryInterface(*iid, &pOut));
        EXPECT_EQ(pContainer, pOut);
        EXPECT_TRUE(pContainer->QueryInterface(*iid, &pOut));
        EXPECT_EQ(pContainer, pOut);
    }
    // Other ids go to the value's query.
    EXPECT_TRUE(pContainer->QueryInterface(IID_IEngineObject2, &pOut));
    // With several base classes the same object has different addresses, so the cast picks the
    // base whose address the query is expected to return.
    EXPECT_EQ(static_cast<IRefCount*>(pValue), pOut);
    EXPECT_FALSE(pContainer->QueryInterface(IID_IGraphic, &pOut));
    // pOut still held the previous query's pointer, so null here shows that a refused query clears
    // the output.
    EXPECT_EQ(nullptr, pOut);

    // One count, whichever pairing is used; the last release destroys.
    EXPECT_EQ(1, AddRefInterface(pContainer));
    EXPECT_EQ(2, pValue->AddRef());
    EXPECT_EQ(1, ReleaseInterface(pContainer));
    EXPECT_EQ(0, pValue->Release());
}

TEST(PropertyGroup, DescriptorsInIdOrder)
{
    CTestGroup group;
    ASSERT_EQ(8, group.GetPropertyCount());
    // Id 8 was registered first, yet index 0 gives id 1 and index 7 gives id 8: positions follow
    // the ids, not the order of registration.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(i + 1, group.GetDescriptorAt(i)->GetId());
    EXPECT_EQ(nullptr, group.GetDescriptorAt(8));
    EXPECT_EQ(nullptr, group.GetDescriptorAt(-1));

    CPropertyDescriptor* pWidth = group.FindDescriptor(1);
    ASSERT_NE(nullptr, pWidth);
    EXPECT_EQ(VT_INT, pWidth->GetVarType());
    EXPECT_EQ(PROPFLAG_PLAIN, pWidth->GetFlags());
    EXPECT_EQ(-1, pWidth->GetTag());
    EXPECT_EQ(nullptr, pWidth->GetEnumList());
    // GetName and GetDescription return strings the caller has to free, which the guards do.
    // PeekName returns the descriptor's own string, which must not be freed.
    CBstrGuard name(pWidth->GetName());
    CBstrGuard description(pWidth->GetDescription());
    EXPECT_STREQ(L"Width", name.Get());
    EXPECT_STREQ(L"The width", description.Get());
    EXPECT_NE(pWidth->PeekName(), name.Get()); // a copy

    // The string-table form takes both texts from the table.
    CBstrGuard smallName(group.FindDescriptor(7)->GetName());
    CBstrGuard smallDescription(group.FindDescriptor(7)->GetDescription());
    EXPECT_STREQ(L"TRUE", smallName.Get());
    EXPECT_STREQ(L"FALSE", smallDescription.Get());

    EXPECT_EQ(group.FindDescriptor(5), group.FindDescriptorByName(L"Face"));
    EXPECT_EQ(nullptr, group.FindDescriptorByName(L"face")); // case-sensitive
    EXPECT_EQ(nullptr, group.FindDescriptorByName(nullptr));
    EXPECT_EQ(nullptr, group.FindDescriptor(9));

    // GetEnumList adds a reference for the caller, hence the Release below. PeekEnumList, used
    // further down, adds none.
    CPropertyEnumList* pList = group.FindDescriptor(3)->GetEnumList();
    ASSERT_NE(nullptr, pList);
    EXPECT_EQ(2, pList->GetCount());
    pList->Release();

    void* pOut = nullptr;
    EXPECT_TRUE(pWidth->QueryInterface(IID_IPropertyDescriptor, &pOut));
    EXPECT_EQ(static_cast<IEngineObject*>(pWidth), pOut);
    EXPECT_TRUE(pWidth->QueryInterface(IID_IEngineObject2, &pOut));
    EXPECT_EQ(static_cast<IRefCount*>(pWidth), pOut);
    EXPECT_FALSE(pWidth->QueryInterface(IID_IPropertyEnumList, &pOut));
}

TEST(PropertyGroup, VariantsThroughAccessors)
{
    CTestGroup basic;
    CTestGroup full(600, TRUE);
    // Expected VARIANT types under the two conversion sets. The basic set has no unsigned long, so
    // the colour travels as VT_I4, and no CString, so the face reads as VT_EMPTY although GetValue
    // still returns TRUE.
    const struct {
        int nSubId;
        VARTYPE basicType, fullType;
    } types[] = {
        {1, VT_I4, VT_I4}, {2, VT_I4, VT_UI4}, {5, VT_EMPTY, VT_BSTR},
        {6, VT_R8, VT_R8}, {7, VT_I2, VT_I2},  {8, VT_BSTR, VT_BSTR},
    };
    for (const auto& t : types) {
        CVariantGuard a, b;
        EXPECT_TRUE(basic.GetValue(t.nSubId, a.Ptr()));
        EXPECT_TRUE(full.GetValue(t.nSubId, b.Ptr()));
        EXPECT_EQ(t.basicType, a.Get().vt) << t.nSubId;
        EXPECT_EQ(t.fullType, b.Get().vt) << t.nSubId;
    }
    CVariantGuard value;
    // Member ids run from 1 to 8, so both neighbours of that range are refused.
    EXPECT_FALSE(basic.GetValue(9, value.Ptr()));
    EXPECT_FALSE(basic.GetValue(0, value.Ptr()));

    // Only the exact type is taken, but the answer is TRUE either way.
    CVariantGuard i2, i4;
    i2.Get().vt = VT_I2;
    i2.Get().iVal = 9;
    i4.Get().vt = VT_I4;
    i4.Get().lVal = 9;
    // The VT_I2 value is ignored by the int member, which stays at 3, so TRUE only means that the
    // id was found. The same VARIANT is taken further down by the short member.
    EXPECT_TRUE(basic.SetValue(1, i2.Ptr()));
    EXPECT_EQ(3, basic.m_nWidth);
    EXPECT_TRUE(basic.SetValue(1, i4.Ptr()));
    EXPECT_EQ(9, basic.m_nWidth);
    EXPECT_TRUE(basic.SetValue(7, i2.Ptr()));
    EXPECT_EQ(9, basic.m_nSmall);
    EXPECT_FALSE(basic.SetValue(42, i4.Ptr()));

    CVariantGuard face;
    face.Get().vt = VT_BSTR;
    face.Get().bstrVal = SysAllocString(L"Tahoma");
    EXPECT_TRUE(basic.SetValue(5, face.Ptr())); // no CString type under the basic conversions
    EXPECT_STREQ("Arial", basic.m_strFace);
    EXPECT_TRUE(full.SetValue(5, face.Ptr()));
    EXPECT_STREQ("Tahoma", full.m_strFace);

    // A null narrow text comes out as a null string and goes back as null.
    basic.m_bNullLabel = true;
    CVariantGuard label;
    EXPECT_TRUE(basic.GetValue(8, label.Ptr()));
    EXPECT_EQ(VT_BSTR, label.Get().vt);
    EXPECT_EQ(nullptr, label.Get().bstrVal);
    // Cleared first, so that the flag can only be set again by SetValue passing the null string on
    // to SetLabel.
    basic.m_bNullLabel = false;
    EXPECT_TRUE(basic.SetValue(8, label.Ptr()));
    EXPECT_TRUE(basic.m_bNullLabel);
}

// A group with the narrow, float and wide-string fields the real groups do
// not happen to use.
class CKindsGroup : public CProperty, public CPropertyGroup {
public:
    // The count of 4 has to match the four descriptors registered in Describe; bFull selects the
    // conversion set.
    explicit CKindsGroup(BOOL bFull) : CProperty(700), CPropertyGroup(4, bFull) { Describe(); }

    static CDescriptorMap& Map()
    {
        static CDescriptorMap map;
        return map;
    }
    CDescriptorMap* GetDescriptorMap() override { return &Map(); }

    char GetTiny() const { return m_cTiny; }
    void SetTiny(char c) { m_cTiny = c; }
    WORD GetWide() const { return m_wWide; }
    void SetWide(WORD w) { m_wWide = w; }
    float GetScale() const { return m_fScale; }
    void SetScale(float f) { m_fScale = f; }
    // Allocates a new string on each call, and the receiver has to free it.
    void GetTitle(BSTR* pOut) const { *pOut = SysAllocString(m_strTitle.c_str()); }
    // A null BSTR is a valid way to write an empty string, and assigning null to a std::wstring
    // would be undefined.
    void SetTitle(BSTR bstr) { m_strTitle = bstr ? bstr : L""; }

    // All bits set makes the two readings differ most: the byte is -1 signed and 255 unsigned, the
    // word below 65535 unsigned and -1 signed.
    char m_cTiny = -1;
    WORD m_wWide = 0xFFFF;
    float m_fScale = 0.5f;
    // Holds a character outside ASCII, so a detour through narrow text could show up as a changed
    // title.
    std::wstring m_strTitle = L"T\u00EEtle";

private:
    static void Describe()
    {
        // The list parameter stays unnamed because no member here is a choice.
        DescribePropertiesOnce(Map(), [](CDescriptorMap& map, CPropertyEnumList*) {
            const auto tiny = CPropertyAccessor::Number(PROPKIND_CHAR, &CKindsGroup::GetTiny, &CKindsGroup::SetTiny);
            const auto wide = CPropertyAccessor::Number(PROPKIND_WORD, &CKindsGroup::GetWide, &CKindsGroup::SetWide);
            const auto scale =
                CPropertyAccessor::Number(PROPKIND_FLOAT, &CKindsGroup::GetScale, &CKindsGroup::SetScale);
            const auto title = CPropertyAccessor::WideText(&CKindsGroup::GetTitle, &CKindsGroup::SetTitle);
            return AddPropertyDescriptor(map, 1, L"Tiny", L"", &tiny, VT_I4, PROPFLAG_PLAIN, nullptr) &&
                   AddPropertyDescriptor(map, 2, L"Wide", L"", &wide, VT_I4, PROPFLAG_PLAIN, nullptr) &&
                   AddPropertyDescriptor(map, 3, L"Scale", L"", &scale, VT_R4, PROPFLAG_PLAIN, nullptr) &&
                   AddPropertyDescriptor(map, 4, L"Title", L"", &title, VT_BSTR, PROPFLAG_PLAIN, nullptr);
        });
    }
};

// Bytes and 16-bit values travel in the kind's VARIANT type (the basic
// conversions have no signed byte and no unsigned 16-bit type) and come back
// sign- or zero-extended by the field's own kind.
TEST(PropertyGroup, NarrowFloatAndWideStringFields)
{
    for (const BOOL bFull : {FALSE, TRUE}) {
        CKindsGroup group(bFull);
        CVariantGuard tiny, wide, scale, title;
        ASSERT_TRUE(group.GetValue(1, tiny.Ptr()));
        ASSERT_TRUE(group.GetValue(2, wide.Ptr()));
        ASSERT_TRUE(group.GetValue(3, scale.Ptr()));
        ASSERT_TRUE(group.GetValue(4, title.Ptr()));
        EXPECT_EQ(bFull ? VT_I1 : VT_UI1, tiny.Get().vt);
        // The union member read has to match the type just checked: the same byte 0xFF is -1
        // through cVal and 255 through bVal.
        EXPECT_EQ(bFull ? -1 : 255, bFull ? tiny.Get().cVal : tiny.Get().bVal);
        EXPECT_EQ(bFull ? VT_UI2 : VT_I2, wide.Get().vt);
        EXPECT_EQ(bFull ? 65535 : -1, bFull ? wide.Get().uiVal : wide.Get().iVal);
        EXPECT_EQ(VT_R4, scale.Get().vt);
        EXPECT_EQ(0.5f, scale.Get().fltVal);
        EXPECT_EQ(VT_BSTR, title.Get().vt);
        EXPECT_STREQ(L"T\u00EEtle", title.Get().bstrVal);

        CVariantGuard byte, word, real, text;
        byte.Get().vt = bFull ? VT_I1 : VT_UI1;
        // 200 is 0xC8 and arrives in the signed field as 200 - 256 = -56. Writing bVal also serves
        // VT_I1, since both union members share the byte.
        byte.Get().bVal = 200;
        word.Get().vt = bFull ? VT_UI2 : VT_I2;
        // 40000 does not fit a signed 16-bit value, so under VT_I2 its bits read as -25536. The
        // WORD field turns them back into 40000.
        word.Get().uiVal = 40000;
        real.Get().vt = VT_R4;
        real.Get().fltVal = 2.75f;
        text.Get().vt = VT_BSTR;
        text.Get().bstrVal = SysAllocString(L"New");
        EXPECT_TRUE(group.SetValue(1, byte.Ptr()));
        EXPECT_TRUE(group.SetValue(2, word.Ptr()));
        EXPECT_TRUE(group.SetValue(3, real.Ptr()));
        EXPECT_TRUE(group.SetValue(4, text.Ptr()));
        EXPECT_EQ(-56, group.m_cTiny);
        EXPECT_EQ(40000, group.m_wWide);
        EXPECT_EQ(2.75f, group.m_fScale);
        EXPECT_EQ(L"New", group.m_strTitle);

        // Text edits reach the narrow fields through the VARIANT type of the
        // field's kind: an unsigned byte under the basic conversions.
        EXPECT_TRUE(group.SetValueText(1, bFull ? L"-7" : L"249"));
        EXPECT_EQ(-7, group.m_cTiny);
        EXPECT_TRUE(group.SetValueText(3, L"1.25"));
        EXPECT_EQ(1.25f, group.m_fScale);
    }
}

TEST(PropertyGroup, ValueTexts)
{
    CTestGroup group;
    BOOL bAnswer = FALSE;
    EXPECT_STREQ("3", Text(group, 1, &bAnswer));
    EXPECT_TRUE(bAnswer);
    EXPECT_STREQ("0x00FF8040", Text(group, 2));
    // Under the basic conversions this colour travels as a VT_I4 of -1. The text must still be
    // eight hex digits, not a negative number.
    group.m_dwColor = 0xFFFFFFFF;
    EXPECT_STREQ("0xFFFFFFFF", Text(group, 2));
    // A boolean choice over an int field: 1 becomes VT_BOOL true first.
    EXPECT_STREQ("True", Text(group, 3));
    group.m_nEnabled = 0;
    EXPECT_STREQ("False", Text(group, 3));
    // A choice without a list has no text.
    Text(group, 4, &bAnswer);
    EXPECT_FALSE(bAnswer);
    EXPECT_STREQ("-2", Text(group, 7));
    Text(group, 12, &bAnswer);
    EXPECT_FALSE(bAnswer);
    // The face needs the full conversions, because under the basic ones a CString member reads as
    // VT_EMPTY.
    CTestGroup full(600, TRUE);
    EXPECT_STREQ("Arial", Text(full, 5));
}

TEST(PropertyGroup, SetValueTextConvertsToTheFieldType)
{
    CTestGroup group;
    // A VT_INT descriptor over an int field: the edit applies.
    EXPECT_TRUE(group.SetValueText(1, L"25"));
    EXPECT_EQ(25, group.m_nWidth);
    EXPECT_TRUE(group.SetValueText(7, L"-12"));
    EXPECT_EQ(-12, group.m_nSmall);
    EXPECT_TRUE(group.SetValueText(6, L"2.25"));
    EXPECT_DOUBLE_EQ(2.25, group.m_dRatio);
    EXPECT_TRUE(group.SetValueText(8, L"Caption"));
    EXPECT_STREQ("Caption", group.m_strLabel);
    // A text that is no number is refused and changes nothing.
    EXPECT_FALSE(group.SetValueText(1, L"wide"));
    EXPECT_EQ(25, group.m_nWidth);
    // Colour and choice members do not take text; they answer the read.
    EXPECT_TRUE(group.SetValueText(2, L"0"));
    EXPECT_EQ(0x00FF8040u, group.m_dwColor);
    EXPECT_TRUE(group.SetValueText(3, L"False"));
    EXPECT_EQ(1, group.m_nEnabled);
    EXPECT_FALSE(group.SetValueText(99, L"1"));
    // A number the descriptor's type takes but the 16-bit field cannot hold
    // is refused, not reported as set.
    EXPECT_FALSE(group.SetValueText(7, L"70000"));
    EXPECT_EQ(-12, group.m_nSmall);
}

TEST(PropertyGroup, TypedDefaultsRaiseInsideAndRefuseOutside)
{
    CTestGroup group;
    IPropertyContainer* c = group.GetPropertyContainer();
    LONG l;
    DWORD dw;
    CString s;
    // Each entry wraps one typed call with only the sub-id left open, so a single loop can check
    // them all. The lambdas hold references to c and the locals above, which must outlive the
    // vector; a failure prints the entry's index.
    const std::vector<std::function<BOOL(int)>> ops = {
        [&](int n) { return c->GetReservedValue(n, &l); }, [&](int n) { return c->GetScalarValue(n, &l); },
        [&](int n) { return c->GetLongValue(n, &l); },     [&](int n) { return c->GetStringValue(n, &s); },
        [&](int n) { return c->SetReservedValue(n, 1); },  [&](int n) { return c->SetColorValue(n, 1); },
        [&](int n) { return c->SetScalarValue(n, 1); },    [&](int n) { return c->SetLongValue(n, 1); },
        [&](int n) { return c->SetStringValue(n, "x"); },  [&](int n) { return c->GetColorValue(n, &dw); },
    };
    for (size_t i = 0; i < ops.size(); ++i) {
        // Ids 0 and 9 lie outside the group and get a quiet FALSE. Id 1 is a real member that has
        // no such typed access, which is treated as a misuse and raises.
        EXPECT_FALSE(ops[i](0)) << i;
        EXPECT_FALSE(ops[i](CTestGroup::kMembers + 1)) << i;
        EXPECT_TRUE(RaisesPropCvt([&] { ops[i](1); })) << i;
    }
    // Id 2 is the one member that the override serves, so dw is written here before it is read.
    EXPECT_TRUE(group.GetColorValue(2, &dw));
    EXPECT_EQ(0x00FF8040u, dw);
    EXPECT_FALSE(group.ReservedQuery(1, nullptr));
    // A non-null marker that is never dereferenced; it lets the check below prove that the call
    // clears the output even when it refuses.
    IPropertyContainer* pNested = reinterpret_cast<IPropertyContainer*>(1);
    EXPECT_FALSE(group.GetGroupInterface(1, &pNested));
    EXPECT_EQ(nullptr, pNested);
}

TEST(PropertyDescriptions, MissingStringRegistersNothingAndRetries)
{
    CDescriptorMap& map = CTestGroup::Map();
    // Earlier constructions may already have filled the shared map. Unless it is emptied, building
    // the next group would skip the registration and the missing string would never be asked for.
    map.RemoveAll();
    CTestGroup::s_bMissingString = true;
    // Seven descriptors come before the failing one in the chain, and none of them may remain: a
    // half-described class would answer for some members only.
    CTestGroup broken;
    EXPECT_EQ(0, broken.GetPropertyCount());
    EXPECT_FALSE(map.IsDescribed());
    // The flag is static and outlives the test, so later groups depend on this reset.
    CTestGroup::s_bMissingString = false;
    CTestGroup fixed; // the next construction tries again
    EXPECT_EQ(8, fixed.GetPropertyCount());
    EXPECT_TRUE(map.IsDescribed());
    EXPECT_EQ(8, broken.GetPropertyCount()); // the map is the class's

    // Once registered, later constructions leave the descriptors alone.
    CPropertyDescriptor* pWidth = fixed.FindDescriptor(1);
    CTestGroup later;
    EXPECT_EQ(pWidth, later.FindDescriptor(1));
}

TEST(DescriptorMap, ReplaceCopyAndReferences)
{
    // The list starts without references. The AddRef makes the test an owner, so pList stays valid
    // until it is released near the end, whatever the descriptors do with it.
    CPropertyEnumList* pList = CreateBooleanEnumList();
    pList->AddRef();
    CDescriptorMap base;
    EXPECT_TRUE(AddPropertyDescriptor(base, 410, L"Visible", L"Shown", nullptr, VT_BOOL, PROPFLAG_CHOICE, pList));
    EXPECT_TRUE(AddPropertyDescriptor(base, 10, L"Shadow", L"Group", nullptr, VT_EMPTY, PROPFLAG_GROUP, nullptr));
    // String 64998 is not in the table, so nothing is registered and the count stays at 2.
    EXPECT_FALSE(AddPropertyDescriptor(base, 11, 64998, IDS_PROP_TRUE, nullptr, VT_I4, 1, nullptr));
    EXPECT_EQ(2, base.GetCount());
    EXPECT_EQ(nullptr, base.Lookup(410)->GetAccessor());

    CPropertyDescriptor* pVisible = base.FindDescriptor(410);
    // Reads the count by adding a reference and returning what Release reports. It needs a
    // descriptor that already has an owner, since otherwise this Release would destroy it.
    const auto countOf = [](CPropertyDescriptor* p) {
        p->AddRef();
        return p->Release();
    };
    EXPECT_EQ(1, countOf(pVisible));  // the map's reference
    // This reference keeps pVisible usable after a map has let go of it.
    EXPECT_EQ(2, pVisible->AddRef()); // and ours

    CDescriptorMap derived;
    // Copies pointers, not descriptors: both maps hold the same object, and each has its own
    // reference. The count is now 3: base, derived and the test.
    derived.CopyFrom(base);
    EXPECT_EQ(base.FindDescriptor(10), derived.FindDescriptor(10));
    EXPECT_EQ(3, countOf(pVisible)); // now also the derived map's

    // Setting the entry that is there keeps the descriptor alive; replacing
    // it releases the old one.
    derived.SetAt(pVisible, nullptr);
    EXPECT_EQ(pVisible, derived.FindDescriptor(410));
    EXPECT_EQ(3, countOf(pVisible));
    EXPECT_TRUE(AddPropertyDescriptor(derived, 410, L"Shown", L"Again", nullptr, VT_BOOL, 1, nullptr));
    EXPECT_NE(pVisible, derived.FindDescriptor(410));
    // Only derived let go of the old descriptor, so 3 becomes 2. Releasing the test's own
    // reference then leaves 1, the one held by base.
    EXPECT_EQ(2, countOf(pVisible));
    EXPECT_EQ(1, pVisible->Release());
    // Drops only derived's references; base still finds its descriptor afterwards.
    derived.RemoveAll();
    EXPECT_EQ(0, derived.GetCount());
    pList->Release(); // the descriptor in base keeps the list
    EXPECT_EQ(2, base.FindDescriptor(410)->PeekEnumList()->GetCount());
}

TEST(PropertyEnumList, Entries)
{
    CPropertyEnumList* pList = CreateBooleanEnumList();
    pList->AddRef();
    CVariantGuard value;
    pList->GetValue(0, value.Ptr());
    EXPECT_EQ(VT_BOOL, value.Get().vt);
    EXPECT_EQ(VARIANT_TRUE, value.Get().boolVal);
    pList->GetValue(1, value.Ptr());
    EXPECT_EQ(VARIANT_FALSE, value.Get().boolVal);
    // An index out of range reports no error, so a caller has to check GetCount instead of relying
    // on the output.
    pList->GetValue(2, value.Ptr()); // past the end: unchanged
    EXPECT_EQ(VT_BOOL, value.Get().vt);
    EXPECT_EQ(VARIANT_FALSE, value.Get().boolVal);

    CBstrGuard text;
    pList->GetText(0, text.Receive());
    EXPECT_STREQ(L"True", text.Get());
    // The guard held "True" from the call before, so null shows that no old text is left for an
    // index out of range.
    pList->GetText(5, text.Receive());
    EXPECT_EQ(nullptr, text.Get());

    CVariantGuard three;
    three.Get().vt = VT_I4;
    three.Get().lVal = 3;
    // Appends after True and False, so the new entry has index 2. SetText and SetValue then
    // replace its halves separately, and the count stays at 3.
    pList->Add(three.Ptr(), L"Three");
    pList->SetText(2, L"Drei");
    pList->GetText(2, text.Receive());
    EXPECT_STREQ(L"Drei", text.Get());
    three.Get().lVal = 4;
    pList->SetValue(2, three.Ptr());
    pList->GetValue(2, value.Ptr());
    EXPECT_EQ(4, value.Get().lVal);
    EXPECT_EQ(3, pList->GetCount());

    void* pOut = nullptr;
    EXPECT_TRUE(pList->QueryInterface(IID_IPropertyEnumList, &pOut));
    EXPECT_TRUE(pList->QueryInterface(IID_IEngineObject, &pOut));
    EXPECT_EQ(static_cast<IEngineObject*>(pList), pOut);
    EXPECT_TRUE(pList->QueryInterface(IID_IEngineObject2, &pOut));
    EXPECT_EQ(static_cast<IRefCount*>(pList), pOut);
    EXPECT_FALSE(pList->QueryInterface(IID_IPropertyDescriptor, &pOut));
    // Reaching 0 with a single Release shows that the successful queries above added no
    // references.
    EXPECT_EQ(0, pList->Release());
}

TEST(PropertyText, ConversionsUnderTheThreadLocale)
{
    CVariantGuard value;
    EXPECT_TRUE(TextToVariant(L"17", VT_I4, value.Ptr()));
    EXPECT_EQ(17, value.Get().lVal);
    EXPECT_FALSE(TextToVariant(L"seventeen", VT_I4, value.Ptr()));
    // A null text is accepted as an empty string. SysStringLen returns 0 for a null BSTR as well,
    // so the check allows either form.
    EXPECT_TRUE(TextToVariant(nullptr, VT_BSTR, value.Ptr()));
    EXPECT_EQ(0u, SysStringLen(value.Get().bstrVal));
}

} // namespace
