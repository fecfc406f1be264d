// Groups and transformed groups: drawing the members with their shadows
// under all of them, moving, scaling and turning the members as one, the
// transformed group's bounds and extra fields, and their archive layers.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "ComponentArchiveSupport.h"
#include "CurvedShapeTestSupport.h"
#include "ShapeTestSupport.h"
#include "model/DibCanvas.h"
#include "model/FakeEngineOptions.h"
#include "model/IntProperty.h"
#include "model/PropertyIds.h"
#include "model/ShadowProperties.h"
#include "shapes/RectangleComponent.h"
#include "shapes/TransformedGroup.h"
#include "common/TestColors.h"
#include "common/TestBytes.h"

namespace {


// A solid rectangle that the caller's group takes over.
CRectangleComponent* NewMember(const RECT& rc, COLORREF color)
{
    CRectangleComponent* pRect = new CRectangleComponent;
    pRect->CreatePlain(rc.left, rc.top, rc.right, rc.bottom);
    PaintSolid(*pRect, color, true);
    pRect->UpdateBounds(nullptr, FALSE);
    return pRect;
}

void AddShadow(CComponent* pComponent, int dx, int dy)
{
    CShadowProperties shadow(PROPID_SHADOW);
    shadow.SetXOffset(dx);
    shadow.SetYOffset(dy);
    shadow.SetShadowColor(kGrey);
    pComponent->PutProperty(&shadow);
}

// A group of the class holding a red (10, 10)-(40, 30) and a blue
// (50, 10)-(70, 30) rectangle.
template <class T = CGroupComponent>
T* NewGroupOfTwo()
{
    T* pGroup = NewHeld<T>();
    pGroup->AppendChild(NewMember(RECT{10, 10, 40, 30}, kRed));
    pGroup->AppendChild(NewMember(RECT{50, 10, 70, 30}, kBlue));
    pGroup->UpdateBounds(nullptr, FALSE);
    return pGroup;
}

POINT WorldCorner(CComponent* pChild, int nVertex)
{
    POINT world;
    dynamic_cast<CShapeComponent*>(pChild)->GetVertexWorld(&world, nVertex);
    return world;
}

// The bytes of a component without values: its class record, then the
// levels the caller appends.
std::vector<BYTE> ClassRecord(const char* pszName)
{
    return std::vector<BYTE>{0xFF,
                             0xFF,
                             0x01,
                             0x00,
                             0x03,
                             0x00,
                             static_cast<BYTE>(pszName[0]),
                             static_cast<BYTE>(pszName[1]),
                             static_cast<BYTE>(pszName[2])};
}


} // namespace

TEST(Group, AllShadowsAreDrawnUnderAllMembers)
{
    // The second member's shadow falls on the first member: in a group the
    // first member covers it, where a member-by-member pass would not.
    CGroupComponent* pGroup = NewHeld<CGroupComponent>();
    CRectangleComponent* pFirst = NewMember(RECT{40, 40, 80, 80}, kRed);
    CRectangleComponent* pSecond = NewMember(RECT{0, 0, 45, 45}, kBlue);
    AddShadow(pFirst, 10, 10);
    AddShadow(pSecond, 15, 15);
    pGroup->AppendChild(pFirst);
    pGroup->AppendChild(pSecond);
    pGroup->UpdateBounds(nullptr, FALSE);

    CDibCanvas canvas(100, 100);
    pGroup->GetGraphicInterface()->Draw(canvas.DC());
    EXPECT_EQ(kRed, canvas.Pixel(55, 55));  // under the second's shadow
    EXPECT_EQ(kBlue, canvas.Pixel(42, 42)); // the second member over the first
    EXPECT_EQ(kGrey, canvas.Pixel(85, 85)); // the first's shadow
    EXPECT_EQ(kGrey, canvas.Pixel(20, 55)); // the second's shadow
    EXPECT_EQ(1, canvas.DC()->SaveDC());
    canvas.DC()->RestoreDC(-1);

    // Invisible, or on a hidden layer: nothing, not even the members.
    for (int nCase = 0; nCase < 2; ++nCase) {
        CGroupComponent* pHidden = static_cast<CGroupComponent*>(pGroup->Clone());
        pHidden->AddRef();
        if (nCase == 0)
            pHidden->SetLongValue(PROPID_VISIBLE, 0);
        else
            pHidden->SetColorValue(PROPID_LAYER_FLAGS, 0);
        canvas.Fill(kWhite);
        pHidden->GetGraphicInterface()->Draw(canvas.DC());
        EXPECT_EQ(std::vector<DWORD>(100 * 100, 0x00FFFFFF), canvas.Pixels()) << nCase;
        pHidden->Release();
    }
    pGroup->Release();
}

TEST(Group, MembersMoveScaleAndTurnWithTheGroup)
{
    for (bool bTransformed : {false, true}) {
        SCOPED_TRACE(bTransformed ? "transformed group" : "group");
        CGroupComponent* pGroup = bTransformed ? NewGroupOfTwo<CTransformedGroup>() : NewGroupOfTwo();
        EXPECT_EQ(RECT({10, 10, 70, 30}), pGroup->GetBoundsRect());
        EXPECT_TRUE(pGroup->IsClosedShape());

        // Moved: every member's vertices move, the group's bounds with them.
        POINT corner;
        pGroup->GetBoundsInterface()->Offset(&corner, 5, 7);
        EXPECT_EQ((POINT{15, 17}), WorldCorner(pGroup->GetChild(0), 0));
        EXPECT_EQ((POINT{75, 37}), WorldCorner(pGroup->GetChild(1), 2));
        EXPECT_EQ(RECT({15, 17, 75, 37}), pGroup->GetBoundsRect());

        // Scaled about its corner: the members double through the group.
        pGroup->Scale(2.0f, 2.0f, 15.0f, 17.0f);
        pGroup->UpdateBounds(nullptr, FALSE);
        EXPECT_EQ((POINT{15, 17}), WorldCorner(pGroup->GetChild(0), 0));
        EXPECT_EQ((POINT{135, 57}), WorldCorner(pGroup->GetChild(1), 2));
        EXPECT_EQ(RECT({15, 17, 135, 57}), pGroup->GetBoundsRect());

        // Turned a quarter about that corner: (x, y) -> (15 - (y - 17), 17 + (x - 15)).
        pGroup->Rotate(900, 15.0f, 17.0f, 0, 0);
        pGroup->UpdateBounds(nullptr, FALSE);
        EXPECT_EQ((POINT{-25, 137}), WorldCorner(pGroup->GetChild(1), 2));
        EXPECT_EQ(RECT({-25, 17, 15, 137}), pGroup->GetBoundsRect());

        // Drawn where the members now lie.
        CTransform* pShift = new CTransform(*pGroup->GetTransform());
        pShift->Translate(40, 0);
        pGroup->SetTransform(pShift);
        pGroup->UpdateBounds(nullptr, FALSE);
        CDibCanvas canvas(60, 160);
        pGroup->GetGraphicInterface()->Draw(canvas.DC());
        EXPECT_EQ(kRed, canvas.Pixel(40, 50));
        EXPECT_EQ(kBlue, canvas.Pixel(40, 120));
        EXPECT_EQ(kWhite, canvas.Pixel(40, 90));
        pGroup->Release();
    }
}

TEST(Group, AClonedGroupHoldsCopiesOfItsMembers)
{
    CTransformedGroup* pGroup = NewGroupOfTwo<CTransformedGroup>();
    pGroup->SetReferencePoint(POINT{3, 4});
    CTransform* pExtra = new CTransform;
    pExtra->Translate(3, 4);
    pGroup->SetExtraTransform(pExtra);

    CComponent* pPlain = NewGroupOfTwo()->Clone();
    pPlain->AddRef();
    EXPECT_EQ(RUNTIME_CLASS(CGroupComponent), pPlain->GetRuntimeClass());

    CTransformedGroup* pClone = static_cast<CTransformedGroup*>(pGroup->Clone());
    pClone->AddRef();
    EXPECT_EQ(RUNTIME_CLASS(CTransformedGroup), pClone->GetRuntimeClass());
    ASSERT_EQ(2, pClone->GetChildCount());
    EXPECT_NE(pGroup->GetChild(0), pClone->GetChild(0));
    EXPECT_EQ(pClone, pClone->GetChild(1)->GetParent());
    EXPECT_EQ((POINT{70, 30}), WorldCorner(pClone->GetChild(1), 2));
    // The clone starts without the extra transform and point.
    EXPECT_EQ(nullptr, pClone->GetExtraTransform());
    EXPECT_EQ((POINT{0, 0}), pClone->GetReferencePoint());
    pClone->Release();
    pPlain->Release();
    pGroup->Release();
}

TEST(Group, ATransformedGroupIsBoundedByItsOwnOutline)
{
    // Its bounds were set over the diagram: its extent is its outline.
    CTransformedGroup* pGroup = NewGroupOfTwo<CTransformedGroup>();
    pGroup->SetBounds(RECT{0, 0, 299, 199});
    pGroup->UpdateBounds(nullptr, FALSE);
    COutline extent;
    pGroup->GetBounds(&extent);
    EXPECT_EQ(RECT({0, 0, 299, 199}), extent.GetBounds());
    EXPECT_EQ(pGroup->GetFrameOutline()->GetBounds(), extent.GetBounds());

    // A plain group's extent is its members' (none here).
    CGroupComponent* pPlain = NewGroupOfTwo();
    COutline plain;
    pPlain->GetBounds(&plain);
    EXPECT_EQ(0, plain.GetPolygonCount());
    pPlain->Release();
    pGroup->Release();
}

TEST(Group, ExactBytesOfAGroupAndATransformedGroup)
{
    CGroupComponent* pGroup = NewHeld<CGroupComponent>();
    RemoveAllPropertyValues(*pGroup);
    pGroup->SetId(7);
    std::vector<BYTE> group = ClassRecord("c60");
    AppendDword(group, 1); // group schema word
    AppendBareComponentBlock(group, 7, pGroup->GetBoundsRect());
    EXPECT_EQ(group, StoreComponent(pGroup));
    pGroup->Release();

    // Made by the system: a null transform, then the point.
    CTransformedGroup* pTransformed = NewHeld<CTransformedGroup>();
    RemoveAllPropertyValues(*pTransformed);
    pTransformed->SetReferencePoint(POINT{-12, 345});
    std::vector<BYTE> transformed = ClassRecord("c84");
    AppendDword(transformed, 1); // transformed group schema word
    transformed.insert(transformed.end(), {0x00, 0x00});
    AppendDword(transformed, static_cast<DWORD>(-12));
    AppendDword(transformed, 345);
    AppendDword(transformed, 1); // group schema word
    AppendBareComponentBlock(transformed, 0, pTransformed->GetBoundsRect());
    EXPECT_EQ(transformed, StoreComponent(pTransformed));

    CTransformedGroup* pLoaded = dynamic_cast<CTransformedGroup*>(LoadComponent(transformed));
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ((POINT{-12, 345}), pLoaded->GetReferencePoint());
    EXPECT_EQ(nullptr, pLoaded->GetExtraTransform());
    pLoaded->Release();

    // With an extra transform: the transform's class record and six floats.
    CTransform* pExtra = new CTransform;
    pExtra->Translate(-12, 345);
    pTransformed->SetExtraTransform(pExtra);
    std::vector<BYTE> withTransform(transformed.begin(), transformed.begin() + 13);
    withTransform.insert(withTransform.end(), {0xFF, 0xFF, 0x00, 0x00, 0x03, 0x00, 'c', '4', '1'});
    for (float f : {1.0f, 0.0f, 0.0f, 1.0f, -12.0f, 345.0f}) {
        DWORD bits;
        std::memcpy(&bits, &f, 4);
        AppendDword(withTransform, bits);
    }
    withTransform.insert(withTransform.end(), transformed.begin() + 15, transformed.end());
    EXPECT_EQ(withTransform, StoreComponent(pTransformed));
    pTransformed->Release();
}

TEST(Group, StoredGroupsReadBackByteForByteAndRefuseDamage)
{
    // Nested: a transformed group with an extra transform holding a group.
    // (Lines without a point width would read back one point wide on NT.)
    CFakeEngineOptions options(FALSE);
    CTransformedGroup* pOuter = NewHeld<CTransformedGroup>();
    CGroupComponent* pInner = NewGroupOfTwo();
    pInner->Scale(1.5f, 1.0f, 0.0f, 0.0f);
    pOuter->AppendChild(pInner);
    pInner->Release();
    CTransform* pExtra = new CTransform;
    pExtra->Rotate(300);
    pOuter->SetExtraTransform(pExtra);
    pOuter->SetReferencePoint(POINT{10, 10});
    RemoveAllPropertyValues(*pOuter); // the child count follows the value count
    pOuter->UpdateBounds(nullptr, FALSE);
    const std::vector<BYTE> bytes = StoreComponent(pOuter);

    CTransformedGroup* pLoaded = dynamic_cast<CTransformedGroup*>(LoadComponent(bytes));
    ASSERT_NE(nullptr, pLoaded);
    ASSERT_EQ(1, pLoaded->GetChildCount());
    CComponent* pLoadedInner = pLoaded->GetChild(0);
    EXPECT_EQ(RUNTIME_CLASS(CGroupComponent), pLoadedInner->GetRuntimeClass());
    EXPECT_EQ(2, pLoadedInner->GetChildCount());
    ASSERT_NE(nullptr, pLoaded->GetExtraTransform());
    EXPECT_EQ(pExtra->m12, pLoaded->GetExtraTransform()->m12);
    EXPECT_EQ(bytes, StoreComponent(pLoaded));
    pLoaded->Release();

    EXPECT_EQ(bytes.size(), FirstCutThatLoads(bytes));

    // Any schema word is accepted and written back as 1.
    std::vector<BYTE> schema = bytes;
    PutDword(schema, 9, 5);
    CComponent* pAnySchema = LoadComponent(schema);
    ASSERT_NE(nullptr, pAnySchema);
    EXPECT_EQ(bytes, StoreComponent(pAnySchema));
    pAnySchema->Release();

    // Where the extra transform stands, an object of another class, or one
    // read before, is refused.
    const std::vector<BYTE> header(bytes.begin(), bytes.begin() + 13);
    const size_t nTransformEnd = 13 + 9 + 24;
    const std::vector<BYTE> rest(bytes.begin() + static_cast<long>(nTransformEnd), bytes.end());
    CIntProperty value(PROPID_LAYER_FLAGS);
    std::vector<BYTE> wrongClass = header;
    const std::vector<BYTE> valueBytes = StoreToBytes([&](CArchive& ar) { ar.WriteObject(&value); });
    wrongClass.insert(wrongClass.end(), valueBytes.begin(), valueBytes.end());
    wrongClass.insert(wrongClass.end(), rest.begin(), rest.end());
    EXPECT_TRUE(LoadComponentFails(wrongClass));
    std::vector<BYTE> backReference = header;
    backReference.insert(backReference.end(), {0x02, 0x00}); // the group itself
    backReference.insert(backReference.end(), rest.begin(), rest.end());
    EXPECT_TRUE(LoadComponentFails(backReference));

    // Hostile value and child counts of the group's component block.
    const size_t nBlock = nTransformEnd + 8 + 4; // point, then group schema word
    for (size_t at : {nBlock + 4 + 4 + 16 + 2, nBlock + 4 + 4 + 16 + 2 + 4}) {
        for (DWORD nCount : {0x10000u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
            std::vector<BYTE> hostile = bytes;
            PutDword(hostile, at, nCount);
            EXPECT_TRUE(LoadComponentFails(hostile)) << nCount << " at " << at;
        }
    }
    pOuter->Release();
}
