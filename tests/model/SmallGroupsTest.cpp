/*
 * Checks four small property groups: shadow, orientation, line orientation and edit flags. A group
 * keeps its fields together and reaches them by sub-index through the same typed slots as a single
 * value, or through named accessors. The tests pin the stored words, the defaults, and which
 * sub-indexes return FALSE and which raise. The last one passes groups through the archive's
 * object format, where the loaded objects must be held before the archive closes.
 */
#include <gtest/gtest.h>
#include "GroupTestSupport.h"
#include "model/EditProperties.h"
#include "model/LineOrientationProperties.h"
#include "model/OrientationProperties.h"
#include "model/ShadowProperties.h"

TEST(SmallGroups, ArchiveLayoutsFieldByField)
{
    CShadowProperties shadow;
    shadow.SetShadowColor(0x112233);
    shadow.SetXOffset(-3);
    shadow.SetYOffset(7);
    // The first three words are the value schema, the id and the group schema; the fields follow
    // in a fixed order, here the colour and the two offsets.
    EXPECT_EQ(Words({1, 10, 1, 0x112233, -3, 7}), StoreGroup(shadow));

    COrientationProperties orientation;
    orientation.SetControlPoint(2);
    orientation.SetHorzSpacing(5);
    orientation.SetVertSpacing(-6);
    EXPECT_EQ(Words({1, 70, 1, 2, 5, -6}), StoreGroup(orientation));

    CLineOrientationProperties along;
    // Nothing was set, so 50, 8 and 0 are the defaults of a new group.
    EXPECT_EQ(Words({1, 260, 1, 50, 8, 0}), StoreGroup(along));

    CEditProperties edit(60);
    edit.SetFlag(CEditProperties::SubCanContain, 1);
    // Nine flags follow the three leading words. The eighth is 0 by default and reads 1 here
    // because of the SetFlag call.
    EXPECT_EQ(Words({1, 60, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1}), StoreGroup(edit));

    // Loading takes the stored id and fields whatever the group schema says.
    CShadowProperties loaded(99);
    // The stored 12 replaces the id 99 given at construction, and a group schema of 7 is accepted
    // although storing writes 1.
    LoadFromBytes(Words({1, 12, 7, 0xABCDEF, 4, 5}), [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(12, loaded.GetId());
    EXPECT_EQ(0xABCDEFu, loaded.GetShadowColor());
    EXPECT_EQ(4, loaded.GetXOffset());
    EXPECT_EQ(5, loaded.GetYOffset());

    ExpectTruncationsFail(StoreGroup(edit), edit);
    ExpectTruncationsFail(StoreGroup(shadow), shadow);
}

// Shadowed has no field of its own: it reads as 1 when an offset is non-zero, and setting it
// writes the offsets.
TEST(SmallGroups, ShadowedIsReadFromTheOffsets)
{
    CShadowProperties shadow;
    EXPECT_EQ(0, LongOf(shadow, CShadowProperties::SubShadowed));
    shadow.SetLongValue(CShadowProperties::SubShadowed, 1);
    EXPECT_EQ(10, shadow.GetXOffset());
    EXPECT_EQ(10, shadow.GetYOffset());
    VARIANT off = MakeVariant(VT_I4, 0);
    EXPECT_TRUE(shadow.SetValue(CShadowProperties::SubShadowed, &off));
    EXPECT_EQ(0, shadow.GetXOffset());
    // One offset is enough: with x at 0 and y at 3 the group counts as shadowed.
    shadow.SetYOffset(3);
    EXPECT_EQ(1, LongOf(shadow, CShadowProperties::SubShadowed));

    DWORD color = 0;
    // Wrong requests end in two ways. Shadowed asked for as a colour and the unknown index 5
    // return FALSE, while an offset asked for as a colour, or the colour as a long, raises.
    EXPECT_FALSE(shadow.GetColorValue(CShadowProperties::SubShadowed, &color));
    EXPECT_TRUE(RaisesPropCvt([&] { shadow.GetColorValue(CShadowProperties::SubXOffset, &color); }));
    EXPECT_TRUE(RaisesPropCvt([&] { shadow.GetLongValue(CShadowProperties::SubColor, nullptr); }));
    EXPECT_FALSE(shadow.GetColorValue(5, &color));
    EXPECT_TRUE(shadow.GetColorValue(CShadowProperties::SubColor, &color));
    EXPECT_EQ(0xC0C0C0u, color);
    EXPECT_STREQ("0x00C0C0C0", ValueText(shadow, CShadowProperties::SubColor));

    // The colour is described with the Line group's texts.
    EXPECT_STREQ("LineColor", NameOf(shadow.FindDescriptor(CShadowProperties::SubColor)));
    EXPECT_EQ(shadow.FindDescriptor(CShadowProperties::SubColor), shadow.FindDescriptorByName(L"LineColor"));
    EXPECT_EQ(nullptr, shadow.FindDescriptorByName(L"ShadowColor"));
    // Four properties against three stored fields, since the derived shadowed flag counts too.
    EXPECT_EQ(4, shadow.GetPropertyCount());
}

TEST(SmallGroups, PositionNumbersOnlyThroughTheirAccessors)
{
    COrientationProperties orientation;
    VARIANT nine = MakeVariant(VT_I4, 9);
    VARIANT three = MakeVariant(VT_I4, 3);
    // TRUE does not mean that the number was taken: the control point reads 8 afterwards, not 9.
    EXPECT_TRUE(orientation.SetValue(COrientationProperties::SubControlPoint, &nine));
    EXPECT_EQ(8, orientation.GetControlPoint());
    EXPECT_TRUE(orientation.SetValue(COrientationProperties::SubControlPoint, &three));
    EXPECT_EQ(3, orientation.GetControlPoint());
    // SetLongValue raises for the control point even with a number in range, yet works for the
    // spacing below.
    EXPECT_TRUE(RaisesPropCvt([&] { orientation.SetLongValue(COrientationProperties::SubControlPoint, 1); }));
    EXPECT_TRUE(orientation.SetLongValue(COrientationProperties::SubVertSpacing, 4));
    EXPECT_EQ(4, orientation.GetVertSpacing());
    EXPECT_FALSE(orientation.SetLongValue(4, 1));
    DWORD color;
    EXPECT_TRUE(RaisesPropCvt([&] { orientation.GetColorValue(COrientationProperties::SubHorzSpacing, &color); }));

    CLineOrientationProperties along, other;
    other.SetPercentAlong(20);
    other.SetAnchor(1);
    other.SetDistance(9);
    along.Assign(&other, 0x1); // the mask is ignored: all three fields
    EXPECT_TRUE(along.IsEqual(&other));
    EXPECT_TRUE(RaisesPropCvt([&] { along.GetLongValue(CLineOrientationProperties::SubAnchor, nullptr); }));
    // The anchor keeps its 1, so a number out of range is ignored and not limited to the highest
    // one.
    EXPECT_TRUE(along.SetValue(CLineOrientationProperties::SubAnchor, &nine));
    EXPECT_EQ(1, along.GetAnchor());
}

TEST(SmallGroups, EditFlagsValueOperations)
{
    CEditProperties edit;
    // Sub-indexes start at 1, hence the sub - 1 when reading this table.
    const LONG defaults[9] = {0, 1, 1, 1, 1, 1, 1, 0, 1};
    for (int sub = 1; sub <= 9; ++sub)
        EXPECT_EQ(defaults[sub - 1], LongOf(edit, sub)) << sub;
    EXPECT_STREQ("True", ValueText(edit, CEditProperties::SubCanMove));
    EXPECT_STREQ("False", ValueText(edit, CEditProperties::SubEditReadOnly));
    EXPECT_STREQ("CanEditVertices", NameOf(edit.FindDescriptor(CEditProperties::SubCanEditVertices)));

    // The group owns its own id and one for each flag: 50 + 9 = 59 is the last.
    EXPECT_TRUE(edit.OwnsId(50) && edit.OwnsId(59));
    EXPECT_FALSE(edit.OwnsId(49) || edit.OwnsId(60));
    DWORD color;
    EXPECT_TRUE(RaisesPropCvt([&] { edit.GetColorValue(3, &color); }));
    EXPECT_FALSE(edit.GetLongValue(10, nullptr));

    // Assign copies the flags whose mask bits are set, never the id.
    CEditProperties locked(60);
    for (int sub = 1; sub <= 9; ++sub)
        locked.SetFlag(sub, sub == CEditProperties::SubEditReadOnly);
    // Read-only goes from 0 to 1 and moving from 1 to 0, both taken from locked. Selecting lies
    // outside the mask and keeps its 1, although locked has 0.
    edit.Assign(&locked, 0x1 | 0x4);
    EXPECT_EQ(50, edit.GetId());
    EXPECT_EQ(1, edit.GetFlag(CEditProperties::SubEditReadOnly));
    EXPECT_EQ(0, edit.GetFlag(CEditProperties::SubCanMove));
    EXPECT_EQ(1, edit.GetFlag(CEditProperties::SubCanSelect));

    // Equality needs the same id; a clone is equal and unshared.
    CEditProperties same(60);
    same.CopyFrom(locked);
    EXPECT_TRUE(same.IsEqual(&locked));
    // The id is 60 as well, so only the class can make the two unequal.
    CShadowProperties shadow(60);
    EXPECT_FALSE(same.IsEqual(&shadow));
    same.Assign(&shadow, 0xFFFF); // another class: nothing to take
    EXPECT_TRUE(same.IsEqual(&locked));
    CProperty* pClone = locked.Clone();
    EXPECT_TRUE(pClone->IsEqual(&locked));
    EXPECT_EQ(0, pClone->GetRefCount());
    delete pClone;
}

TEST(SmallGroups, ReadBackThroughTheObjectFormat)
{
    CShadowProperties shadow;
    shadow.SetXOffset(4);
    CEditProperties edit;
    // WriteObject adds the class record that lets the reader create the right group without being
    // told its type.
    const std::vector<BYTE> bytes = StoreToBytes([&](CArchive& ar) {
        ar.WriteObject(&shadow);
        ar.WriteObject(&edit);
    });
    CProperty* pShadow = nullptr;
    CProperty* pEdit = nullptr;
    LoadFromBytes(bytes, [&](CArchive& ar) {
        ArchiveReadProperty(ar, pShadow);
        ArchiveReadProperty(ar, pEdit);
        // The reference has to be taken before the archive closes, because it frees loaded values
        // that nobody holds. Without it both pointers would dangle after this call.
        pShadow->AddRef();
        pEdit->AddRef();
    });
    EXPECT_NE(nullptr, dynamic_cast<CShadowProperties*>(pShadow));
    EXPECT_TRUE(pShadow->IsEqual(&shadow));
    EXPECT_NE(nullptr, dynamic_cast<CEditProperties*>(pEdit));
    EXPECT_TRUE(pEdit->IsEqual(&edit));
    // Gives back the only reference, which destroys the loaded group.
    pShadow->Release();
    pEdit->Release();
}
