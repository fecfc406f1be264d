// Component classes: creation by archive name, and the class-wide descriptor
// maps filled from the base class's map once per run.
#include <gtest/gtest.h>

#include "ShapeTestSupport.h"
#include "model/PropertyDescriptor.h"
#include "model/PropertyIds.h"
#include "resources/resource.h"

namespace {

// A class with a descriptor of its own on top of the shape's, and a class
// below it without any: as a link symbol stands below a symbol.
class CDescribedTestShape : public CShapeComponent {
    DECLARE_COMPONENT_DESCRIPTORS(CDescribedTestShape)
public:
    CDescribedTestShape() { DescribeClassProperties(); }
};
IMPLEMENT_COMPONENT_DESCRIPTORS(CDescribedTestShape, CShapeComponent::GetClassDescriptorMap(),
                                [](CDescriptorMap& map, CPropertyEnumList*) {
                                    return AddPropertyDescriptor(map, PROPID_LINE, IDS_PROP_LINE, IDS_PROP_LINE_DESC,
                                                                 nullptr, VT_EMPTY, PROPFLAG_GROUP, nullptr);
                                })

class CDerivedTestShape : public CDescribedTestShape {
    DECLARE_COMPONENT_DESCRIPTORS(CDerivedTestShape)
public:
    CDerivedTestShape() { DescribeClassProperties(); }
};
IMPLEMENT_COMPONENT_DESCRIPTORS(CDerivedTestShape, CDescribedTestShape::GetClassDescriptorMap(), NoOwnDescriptors)

// Its own registration fails as long as the test says so, as when a string
// of the table is missing.
bool g_bFailRegistration = true;
class CFailingTestShape : public CShapeComponent {
    DECLARE_COMPONENT_DESCRIPTORS(CFailingTestShape)
public:
    CFailingTestShape() { DescribeClassProperties(); }
};
IMPLEMENT_COMPONENT_DESCRIPTORS(CFailingTestShape, CShapeComponent::GetClassDescriptorMap(),
                                [](CDescriptorMap& map, CPropertyEnumList* pBooleans) {
                                    return AddPropertyDescriptor(map, PROPID_FILL, IDS_PROP_FILL, IDS_PROP_FILL_DESC,
                                                                 nullptr, VT_EMPTY, PROPFLAG_GROUP, nullptr) &&
                                           AddPropertyDescriptor(map, 900, g_bFailRegistration ? 1u : IDS_PROP_VISIBLE,
                                                                 IDS_PROP_VISIBLE_DESC, nullptr, VT_BOOL,
                                                                 PROPFLAG_CHOICE, pBooleans);
                                })

std::vector<int> DescriptorIds(CComponent& component)
{
    std::vector<int> ids;
    for (int i = 0; i < component.GetPropertyCount(); ++i)
        ids.push_back(component.GetDescriptorAt(i)->GetId());
    return ids;
}

const std::vector<int> kComponentIds = {10, 50, 340, 350, 360, 370, 380, 410};

} // namespace

TEST(ComponentRegistration, TheShapeIsCreatedByItsArchiveName)
{
    CRuntimeClass* pClass = CRuntimeClass::FromName("c32");
    ASSERT_EQ(RUNTIME_CLASS(CShapeComponent), pClass);
    EXPECT_EQ(0x80000001u, pClass->m_wSchema);
    EXPECT_EQ(RUNTIME_CLASS(CComponent), pClass->m_pBaseClass);
    CObject* pObject = pClass->CreateObject();
    CShapeComponent* pShape = dynamic_cast<CShapeComponent*>(pObject);
    ASSERT_NE(nullptr, pShape);
    pShape->AddRef();
    // A new shape: no vertices, no control points, the component's defaults.
    EXPECT_EQ(0, pShape->GetVertexCount());
    EXPECT_EQ(0, pShape->GetControlPointCount());
    EXPECT_EQ(8, pShape->GetPropertyValueCount());
    pShape->Release();
}

TEST(ComponentRegistration, EachClassSeesItsBaseEntriesAndItsOwn)
{
    // The derived class is built first: its base constructors fill the maps
    // above it before it copies its base's.
    CDerivedTestShape* pDerived = NewHeld<CDerivedTestShape>();
    std::vector<int> withLine = kComponentIds;
    withLine.insert(withLine.begin() + 1, PROPID_LINE);
    EXPECT_EQ(withLine, DescriptorIds(*pDerived));
    EXPECT_EQ(&CDerivedTestShape::GetClassDescriptorMap(), pDerived->GetDescriptorMap());

    CShapeComponent* pShape = NewHeld<CShapeComponent>();
    EXPECT_EQ(kComponentIds, DescriptorIds(*pShape));
    EXPECT_EQ(&CShapeComponent::GetClassDescriptorMap(), pShape->GetDescriptorMap());
    // The shape's entries are the component's very descriptors.
    EXPECT_EQ(CComponent::GetComponentDescriptorMap().FindDescriptor(PROPID_NAME), pShape->FindDescriptor(PROPID_NAME));
    EXPECT_EQ(9, static_cast<int>(CDescribedTestShape::GetClassDescriptorMap().GetCount()));
    pShape->Release();
    pDerived->Release();
}

TEST(ComponentRegistration, AFailedRegistrationIsTriedAgainByTheNextConstruction)
{
    g_bFailRegistration = true;
    CFailingTestShape* pFirst = NewHeld<CFailingTestShape>();
    EXPECT_EQ(0, pFirst->GetPropertyCount());
    EXPECT_FALSE(CFailingTestShape::GetClassDescriptorMap().IsDescribed());

    g_bFailRegistration = false;
    CFailingTestShape* pSecond = NewHeld<CFailingTestShape>();
    std::vector<int> expected = kComponentIds;
    expected.insert(expected.begin() + 1, PROPID_FILL);
    expected.push_back(900);
    EXPECT_EQ(expected, DescriptorIds(*pSecond));
    EXPECT_EQ(expected, DescriptorIds(*pFirst)); // one map for the class
    pSecond->Release();
    pFirst->Release();
}
