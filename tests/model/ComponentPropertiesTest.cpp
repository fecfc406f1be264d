// A component's properties by id: typed, as VARIANTs and as text, through
// the pool, and the descriptors every component lists.
#include <gtest/gtest.h>

#include "ComponentTestSupport.h"
#include "ModelTestSupport.h"
#include "model/LineProperties.h"
#include "model/OleValue.h"
#include "model/PropertyDescriptor.h"
#include "model/PropertyPool.h"
#include "resources/resource.h"

namespace {

// A component with a Line group, as shapes have.
CComponent* NewLinedComponent()
{
    // The caller gets one reference and has to release it. The Line group may end with this
    // function, because the component keeps its value and not the stack object.
    CComponent* pComponent = NewHeld<CComponent>();
    CLineProperties line;
    EXPECT_TRUE(pComponent->AddProperty(&line));
    return pComponent;
}

std::wstring TextOf(CComponent& component, int nId)
{
    CBstrGuard text;
    if (!component.GetValueText(nId, text.Receive()))
        return L"<none>";
    return text.Get() ? std::wstring(text.Get()) : std::wstring();
}

} // namespace

TEST(ComponentProperties, TypedAccessRoutesGroupMembersAndRaisesForTheWrongKind)
{
    CComponent* pComponent = NewLinedComponent();
    // Kept for its address alone: comparing it later tells whether the list entry was exchanged.
    CProperty* pBefore = pComponent->FindProperty(PROPID_LINE, FALSE);

    // Colours are their own kind: the long setter raises and changes nothing.
    EXPECT_TRUE(RaisesPropCvt([&] { pComponent->SetLongValue(PROPID_LINE_COLOR, 255); }));
    EXPECT_EQ(pBefore, pComponent->FindProperty(PROPID_LINE, FALSE));

    // The stored group is shared through the pool, so the new colour is not written into it: the
    // entry is exchanged for another object.
    EXPECT_TRUE(pComponent->SetColorValue(PROPID_LINE_COLOR, 0x0000FF));
    CProperty* pAfter = pComponent->FindProperty(PROPID_LINE, FALSE);
    EXPECT_NE(pBefore, pAfter);
    EXPECT_EQ(0x0000FFu, ColorOf(*pComponent, PROPID_LINE_COLOR));
    // The stored value is the pool's: interning an equal value finds it.
    CProperty* pPooled = GetPropertyPool()->Intern(pAfter);
    EXPECT_EQ(pAfter, pPooled);
    // Intern returned a counted reference, which is given back here.
    pPooled->Release();

    // Scalars: the kinds they do not serve raise; ids nobody owns answer false.
    EXPECT_TRUE(RaisesPropCvt([&] { pComponent->SetColorValue(PROPID_LAYER, 1); }));
    DWORD dw = 0;
    EXPECT_FALSE(pComponent->GetColorValue(999, &dw));
    EXPECT_FALSE(pComponent->SetLongValue(999, 1));
    // Text is converted to the stored kind, "12" to the long 12. LongOf starts from -12345, so a
    // failed read cannot pass for a right one.
    EXPECT_TRUE(pComponent->SetStringValue(PROPID_LAYER, "12"));
    EXPECT_EQ(12, LongOf(*pComponent, PROPID_LAYER));
    pComponent->Release();
}

TEST(ComponentProperties, VariantsReachGroupMembersAndScalars)
{
    CComponent* pComponent = NewLinedComponent();
    CVariantGuard colour;
    colour.Get().vt = VT_I4; // the Line group takes its colour as VT_I4
    colour.Get().lVal = 255;
    EXPECT_TRUE(pComponent->SetValue(PROPID_LINE_COLOR, colour.Ptr()));
    EXPECT_EQ(255u, ColorOf(*pComponent, PROPID_LINE_COLOR));
    // Members have no descriptor of the component's: the group gives the text.
    EXPECT_EQ(L"0x000000FF", TextOf(*pComponent, PROPID_LINE_COLOR));

    CVariantGuard number;
    number.Get().vt = VT_BSTR;
    number.Get().bstrVal = SysAllocString(L"6");
    EXPECT_TRUE(pComponent->SetValue(PROPID_LAYER, number.Ptr()));
    EXPECT_EQ(6, LongOf(*pComponent, PROPID_LAYER));

    CVariantGuard read;
    EXPECT_TRUE(pComponent->GetValue(PROPID_VISIBLE, read.Ptr()));
    // Read as a long, Visible is 1; as a VARIANT it has the VT_BOOL its descriptor states, where
    // true is VARIANT_TRUE (-1).
    EXPECT_EQ(VT_BOOL, read.Get().vt);
    EXPECT_EQ(VARIANT_TRUE, read.Get().boolVal);

    IPropertyContainer* pGroup = nullptr;
    EXPECT_TRUE(pComponent->GetGroupInterface(PROPID_LINE, &pGroup));
    EXPECT_NE(nullptr, pGroup);
    // A member's id does not stand for its group here, though FindProperty accepts it; a scalar
    // has no group to hand out.
    EXPECT_FALSE(pComponent->GetGroupInterface(PROPID_LINE_COLOR, &pGroup));
    EXPECT_FALSE(pComponent->GetGroupInterface(PROPID_VISIBLE, &pGroup));
    pComponent->Release();
}

TEST(ComponentProperties, TextFollowsTheDescriptors)
{
    CComponent* pComponent = NewHeld<CComponent>();
    EXPECT_EQ(L"True", TextOf(*pComponent, PROPID_VISIBLE));
    // Flags are written in decimal, unlike the Line colour, whose text is hexadecimal.
    EXPECT_EQ(L"3", TextOf(*pComponent, PROPID_LAYER_FLAGS));
    EXPECT_EQ(L"Basic Style", TextOf(*pComponent, PROPID_STYLE));
    EXPECT_EQ(L"<none>", TextOf(*pComponent, 999));

    EXPECT_TRUE(pComponent->SetValueText(PROPID_LAYER_FLAGS, L"7"));
    EXPECT_EQ(7u, ColorOf(*pComponent, PROPID_LAYER_FLAGS));
    // Text that is no number is refused and the 7 set above remains.
    EXPECT_FALSE(pComponent->SetValueText(PROPID_LAYER_FLAGS, L"seven"));
    EXPECT_EQ(7u, ColorOf(*pComponent, PROPID_LAYER_FLAGS));
    // A choice takes no text: the answer is that of the read.
    EXPECT_TRUE(pComponent->SetValueText(PROPID_VISIBLE, L"False"));
    // The TRUE above reports only that the value could be read; the long is still 1, and it takes
    // SetLongValue below to turn the text to "False".
    EXPECT_EQ(1, LongOf(*pComponent, PROPID_VISIBLE));
    EXPECT_TRUE(pComponent->SetValueText(PROPID_NAME, L"Pump"));
    CString strName;
    pComponent->GetStringValue(PROPID_NAME, &strName);
    EXPECT_STREQ("Pump", strName);
    EXPECT_FALSE(pComponent->SetValueText(999, L"1"));

    pComponent->SetLongValue(PROPID_VISIBLE, 0);
    EXPECT_EQ(L"False", TextOf(*pComponent, PROPID_VISIBLE));
    pComponent->Release();
}

TEST(ComponentProperties, AddPutSetAndRemove)
{
    CComponent* pComponent = NewLinedComponent();
    CLineProperties second;
    // Addressed directly, the group uses its own numbering: its member 1 is the colour that the
    // component reaches as PROPID_LINE_COLOR.
    second.SetColorValue(1, 0x123456);
    // AddProperty refuses an id already listed, so the colour stays 0; PutProperty replaces the
    // entry and brings in 0x123456.
    EXPECT_FALSE(pComponent->AddProperty(&second));
    EXPECT_EQ(0u, ColorOf(*pComponent, PROPID_LINE_COLOR));
    pComponent->PutProperty(&second);
    EXPECT_EQ(0x123456u, ColorOf(*pComponent, PROPID_LINE_COLOR));
    // The value passed in never enters the list or the pool.
    EXPECT_NE(static_cast<CProperty*>(&second), pComponent->FindProperty(PROPID_LINE, FALSE));
    EXPECT_EQ(0, second.GetRefCount());

    // SetProperty replaces only an entry of exactly that id.
    CLineProperties member(PROPID_LINE_COLOR);
    EXPECT_FALSE(pComponent->SetProperty(&member, 0xFFFF));
    EXPECT_TRUE(pComponent->RemoveProperty(PROPID_LINE));
    EXPECT_FALSE(pComponent->RemoveProperty(PROPID_LINE));
    EXPECT_EQ(nullptr, pComponent->FindProperty(PROPID_LINE_COLOR, FALSE));

    // Parents are searched only when asked.
    CComponent* pChild = new CComponent;
    pComponent->PutProperty(&second);
    pComponent->AppendChild(pChild);
    EXPECT_EQ(nullptr, pChild->FindProperty(PROPID_LINE_COLOR, FALSE));
    // The parent's own Line object comes back, not a copy, although the child asks by a member's
    // id.
    EXPECT_EQ(pComponent->FindProperty(PROPID_LINE, FALSE), pChild->FindProperty(PROPID_LINE_COLOR, TRUE));
    pComponent->Release();
}

TEST(ComponentProperties, DescriptorsInIdOrderAndNothingPastTheEnd)
{
    CComponent* pComponent = NewHeld<CComponent>();
    // Asserted, as the loop below dereferences every descriptor and a missing one would crash it.
    ASSERT_EQ(8, pComponent->GetPropertyCount());
    // Ascending ids, whereas the values themselves are listed newest first, beginning with 380.
    const int ids[] = {10, 50, 340, 350, 360, 370, 380, 410};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ids[i], pComponent->GetPropertyDescriptor(i)->GetId()) << i;
    EXPECT_EQ(nullptr, pComponent->GetPropertyDescriptor(8));
    EXPECT_EQ(nullptr, pComponent->GetPropertyDescriptor(-1));
    EXPECT_EQ(nullptr, pComponent->GetDescriptorAt(8));
    CPropertyDescriptor* pVisible = pComponent->FindDescriptorByName(L"Visible");
    ASSERT_NE(nullptr, pVisible);
    EXPECT_EQ(PROPID_VISIBLE, pVisible->GetId());
    EXPECT_EQ(VT_BOOL, pVisible->GetVarType());
    EXPECT_EQ(nullptr, pComponent->FindDescriptorByName(L"visible"));
    EXPECT_EQ(nullptr, pComponent->FindDescriptor(PROPID_EDIT_MODE));
    pComponent->Release();
}

namespace {

// A class that describes its Line and Fill groups besides the base's.
class CDescribedShape : public CTestShape {
public:
    CDescribedShape() { Describe(); }
    static CDescriptorMap& Map()
    {
        // One map, made on the first call, serves all instances of the class.
        static CDescriptorMap map;
        return map;
    }
    static bool Describe()
    {
        // The base's entries come from its map and the callback adds the class's own; its result
        // is false as soon as one of the two additions fails.
        return DescribeDerivedProperties(
            Map(), GetComponentDescriptorMap(), [](CDescriptorMap& map, CPropertyEnumList*) {
                return AddPropertyDescriptor(map, PROPID_LINE, IDS_PROP_LINE, IDS_PROP_LINE_DESC, nullptr, VT_EMPTY,
                                             PROPFLAG_GROUP, nullptr) &&
                       AddPropertyDescriptor(map, PROPID_FILL, IDS_PROP_FILL, IDS_PROP_FILL_DESC, nullptr, VT_EMPTY,
                                             PROPFLAG_GROUP, nullptr);
            });
    }
    // Without this override the count and the lookups would use the base's map and miss Line and
    // Fill.
    CDescriptorMap* GetDescriptorMap() override { return &Map(); }
};

} // namespace

TEST(ComponentProperties, ADerivedClassDescribesTheBaseEntriesAndItsOwn)
{
    CDescribedShape* pShape = NewHeld<CDescribedShape>();
    ASSERT_EQ(10, pShape->GetPropertyCount());
    // The two added groups, 20 and 30, are sorted in between 10 and 50 rather than put at the end.
    const int ids[] = {10, 20, 30, 50, 340, 350, 360, 370, 380, 410};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ids[i], pShape->GetDescriptorAt(i)->GetId()) << i;
    // Describing the derived class must leave the base's map as it was, since plain components use
    // it too.
    EXPECT_EQ(8, CComponent::GetComponentDescriptorMap().GetCount());
    pShape->Release();
}
