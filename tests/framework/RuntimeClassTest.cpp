// Run-time classes: kinds, dynamic creation and lookup by archive name.
#include "ArchiveObjects.h"
#include "framework/CmdTarget.h"
#include "framework/Exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

// Checks the class records behind run-time typing: the chain of bases, the schema, and the way
// from an archive name to a record and on to a new object. Lookup and creation both answer null
// when a class does not support them.
TEST(RuntimeClass, KindsFollowTheBaseChain)
{
    CGoldB b;
    EXPECT_TRUE(b.IsKindOf(RUNTIME_CLASS(CGoldB)));
    EXPECT_TRUE(b.IsKindOf(RUNTIME_CLASS(CGoldA)));
    EXPECT_TRUE(b.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(b.IsKindOf(RUNTIME_CLASS(COtherThing)));
    EXPECT_FALSE(RUNTIME_CLASS(CGoldA)->IsDerivedFrom(RUNTIME_CLASS(CGoldB)));
    EXPECT_TRUE(RUNTIME_CLASS(CCmdTarget)->IsDerivedFrom(RUNTIME_CLASS(CObject)));
    EXPECT_EQ(RUNTIME_CLASS(CGoldB)->m_pBaseClass, RUNTIME_CLASS(CGoldA));
    EXPECT_EQ(RUNTIME_CLASS(CGoldA)->m_nObjectSize, static_cast<int>(sizeof(CGoldA)));
    // The schema word holds the version number 2 with the versionable flag set in the same value.
    EXPECT_EQ(RUNTIME_CLASS(CGoldB)->m_wSchema, VERSIONABLE_SCHEMA | 2);
    EXPECT_TRUE(b.IsSerializable());
    CPlainThing plain;
    EXPECT_FALSE(plain.IsSerializable());
}

TEST(RuntimeClass, CreationAndLookupByArchiveName)
{
    EXPECT_STREQ(RUNTIME_CLASS(CGoldA)->m_lpszClassName, "ga");
    EXPECT_STREQ(RUNTIME_CLASS(CTreeNode)->m_lpszClassName, "CTreeNode");
    EXPECT_EQ(CRuntimeClass::FromName("ga"), RUNTIME_CLASS(CGoldA));
    EXPECT_EQ(CRuntimeClass::FromName("gb"), RUNTIME_CLASS(CGoldB));
    // The class is registered under its archive name "ga", so its C++ name finds nothing.
    EXPECT_EQ(CRuntimeClass::FromName("CGoldA"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CMadeThing"), nullptr); // only serialisable classes
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);

    // CreateObject hands over a new object that the caller must delete.
    std::unique_ptr<CObject> made(CRuntimeClass::FromName("gb")->CreateObject());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(CGoldB));
    std::unique_ptr<CObject> dyn(RUNTIME_CLASS(CMadeThing)->CreateObject());
    ASSERT_TRUE(dyn);
    EXPECT_TRUE(dyn->IsKindOf(RUNTIME_CLASS(CMadeThing)));
    // These classes have a record but cannot be created through it.
    EXPECT_EQ(RUNTIME_CLASS(CPlainThing)->CreateObject(), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CException)->CreateObject(), nullptr);
}
