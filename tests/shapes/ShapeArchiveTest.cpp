// The shape's layer of the archive: its exact bytes ahead of the component
// block, round trips with control points, and damaged or hostile archives.
#include <cstring>

#include <gtest/gtest.h>

#include "ShapeTestSupport.h"
#include "model/IntProperty.h"
#include "model/ModelTestSupport.h"
#include "common/TestBytes.h"

namespace {

// Two vertices, one control point at (0, 0) (only a subclass or an archive
// gives it a place), id 42, and a single value: Layer flags 3.
CShapeComponent* NewStoredShape()
{
    CShapeComponent* pShape = NewShape({{10, 20}, {-3, 30}});
    while (pShape->GetPropertyValueCount() > 0)
        pShape->RemoveProperty(pShape->GetPropertyValueAt(0)->GetId());
    CIntProperty flags(PROPID_LAYER_FLAGS);
    flags.SetValue(3);
    pShape->AddProperty(&flags);
    pShape->SetId(42);
    pShape->SetControlPointCount(1);
    return pShape;
}

std::vector<BYTE> StoreShape(CComponent* pComponent)
{
    return StoreToBytes([&](CArchive& ar) { ar.WriteObject(pComponent); });
}

CShapeComponent* LoadShape(const std::vector<BYTE>& bytes)
{
    return LoadCounted<CShapeComponent>(bytes, RUNTIME_CLASS(CComponent));
}

bool LoadFails(const std::vector<BYTE>& bytes)
{
    return LoadRaisesArchiveError(bytes, [](CArchive& ar) {
        CComponent* pComponent = static_cast<CComponent*>(ar.ReadObject(RUNTIME_CLASS(CComponent)));
        pComponent->AddRef();
        pComponent->Release();
    });
}


const std::vector<BYTE> kStoredShape = {
    0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'c',  '3',  '2', // new class c32, schema 1
    0x01, 0x00, 0x00, 0x00,                              // shape schema word
    0x02, 0x00, 0x00, 0x00,                              // two vertices
    0x0A, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00,      // (10, 20)
    0xFD, 0xFF, 0xFF, 0xFF, 0x1E, 0x00, 0x00, 0x00,      // (-3, 30)
    0x01, 0x00, 0x00, 0x00,                              // one control point
    0x07, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00,      // (7, 8)
    0x01, 0x00, 0x00, 0x00,                              // component schema word
    0x2A, 0x00, 0x00, 0x00,                              // id 42
    0xFD, 0xFF, 0xFF, 0xFF, 0x14, 0x00, 0x00, 0x00,      // bounds left -3, top 20
    0x0A, 0x00, 0x00, 0x00, 0x1E, 0x00, 0x00, 0x00,      // right 10, bottom 30
    0x00, 0x00,                                          // no transform
    0x01, 0x00, 0x00, 0x00,                              // one value
    0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'c',  '4',  '7', // new class c47, schema 1
    0x01, 0x00, 0x00, 0x00, 0x7C, 0x01, 0x00, 0x00,      // value schema, id 380
    0x03, 0x00, 0x00, 0x00,                              // 3
    0x00, 0x00, 0x00, 0x00,                              // no children
    0x00, 0x00,                                          // no owned object
};
const size_t kVertexCountOffset = 13;
const size_t kControlCountOffset = 33;
const size_t kSchemaOffset = 9;

} // namespace

TEST(ShapeArchive, TheShapeLayerComesFirstByteForByte)
{
    // The control point is read back from the bytes: the shape keeps it and
    // its working copy, and stores the same bytes again.
    CShapeComponent* pLoaded = LoadShape(kStoredShape);
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(kStoredShape, StoreShape(pLoaded));
    EXPECT_EQ((std::vector<POINT>{{10, 20}, {-3, 30}}), VerticesOf(*pLoaded));
    ASSERT_EQ(1, pLoaded->GetControlPointCount());
    EXPECT_EQ((POINT{7, 8}), pLoaded->GetControlPoints()[0]);
    EXPECT_EQ((POINT{7, 8}), pLoaded->GetControlPointCopy()[0]);
    EXPECT_EQ(42, pLoaded->GetId());
    EXPECT_EQ(1, pLoaded->GetPropertyValueCount());

    // A clone keeps the vertices and both control-point arrays.
    CShapeComponent* pClone = static_cast<CShapeComponent*>(pLoaded->Clone());
    pClone->AddRef();
    EXPECT_EQ(RUNTIME_CLASS(CShapeComponent), pClone->GetRuntimeClass());
    EXPECT_EQ(kStoredShape, StoreShape(pClone));
    EXPECT_EQ((POINT{7, 8}), pClone->GetControlPointCopy()[0]);
    pClone->Release();
    pLoaded->Release();

    // A shape built in memory stores exactly these bytes, bounds included.
    CShapeComponent* pShape = NewStoredShape();
    CShapeComponent* pWithControl = LoadShape(kStoredShape);
    EXPECT_EQ(pWithControl->GetBoundsRect(), pShape->GetBoundsRect());
    std::vector<BYTE> bytes = StoreShape(pShape);
    ASSERT_EQ(kStoredShape.size(), bytes.size());
    // Only the control point differs.
    std::vector<BYTE> expected = kStoredShape;
    PutDword(expected, kControlCountOffset + 4, 0);
    PutDword(expected, kControlCountOffset + 8, 0);
    EXPECT_EQ(expected, bytes);
    pWithControl->Release();
    pShape->Release();
}

TEST(ShapeArchive, AnySchemaWordOfTheShapeLayerIsAccepted)
{
    std::vector<BYTE> bytes = kStoredShape;
    PutDword(bytes, kSchemaOffset, 7);
    CShapeComponent* pLoaded = LoadShape(bytes);
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(2, pLoaded->GetVertexCount());
    // It is written back as 1.
    EXPECT_EQ(kStoredShape, StoreShape(pLoaded));
    pLoaded->Release();
}

TEST(ShapeArchive, ATruncatedShapeEndsInTheArchiveException)
{
    for (size_t length = 0; length < kStoredShape.size(); ++length) {
        const std::vector<BYTE> cut(kStoredShape.begin(), kStoredShape.begin() + static_cast<long>(length));
        EXPECT_TRUE(LoadFails(cut)) << "cut at " << length;
    }
}

TEST(ShapeArchive, HostilePointCountsAreRefusedBeforeAnyRoomIsMade)
{
    // Counts that the archive cannot hold, up to the ones that would
    // overflow a size or turn negative as a signed count.
    const DWORD counts[] = {3, 0x00100000, 0x1FFFFFFF, 0x20000000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    for (size_t offset : {kVertexCountOffset, kControlCountOffset}) {
        for (DWORD nCount : counts) {
            std::vector<BYTE> bytes = kStoredShape;
            PutDword(bytes, offset, nCount);
            EXPECT_TRUE(LoadFails(bytes)) << "count " << nCount << " at " << offset;
        }
    }
    // No vertices and no control points is a sound (if empty) shape.
    std::vector<BYTE> empty(kStoredShape.begin(), kStoredShape.begin() + kVertexCountOffset);
    const BYTE zeros[8] = {};
    empty.insert(empty.end(), zeros, zeros + 8);
    empty.insert(empty.end(), kStoredShape.begin() + kControlCountOffset + 12, kStoredShape.end());
    CShapeComponent* pEmpty = LoadShape(empty);
    ASSERT_NE(nullptr, pEmpty);
    EXPECT_EQ(0, pEmpty->GetVertexCount());
    EXPECT_EQ(0, pEmpty->GetControlPointCount());
    pEmpty->Release();
}
