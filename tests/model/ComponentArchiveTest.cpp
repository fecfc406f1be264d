// Component trees in archives: the exact block, round trips with shared
// values, and damaged or hostile archives that must end in the archive's
// exception.
#include <cstdio>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "ComponentTestSupport.h"
#include "ModelTestSupport.h"
#include "model/BoolProperty.h"
#include "model/FillPicture.h"
#include "model/GeometrySnapshot.h"
#include "model/IntProperty.h"
#include "model/Property.h"
#include "model/PropertyPool.h"
#include "model/StringProperty.h"
#include "common/TestBytes.h"

namespace {

// A component whose only value is Layer flags 3, with a fixed id, bounds and
// a moved transform.
CComponent* NewPlainComponent()
{
    CComponent* pComponent = NewHeld<CComponent>();
    while (pComponent->GetPropertyValueCount() > 0)
        pComponent->RemoveProperty(pComponent->GetPropertyValueAt(0)->GetId());
    CIntProperty flags(PROPID_LAYER_FLAGS);
    flags.SetValue(3);
    pComponent->AddProperty(&flags);
    pComponent->SetId(0x11223344);
    POINT previousPosition;
    SIZE previousSize;
    pComponent->GetBoundsInterface()->SetPosition(&previousPosition, 1, 2);
    pComponent->GetBoundsInterface()->SetSize(&previousSize, 10, 20);
    CTransform* pTransform = new CTransform;
    pTransform->dx = 5.0f;
    pComponent->SetTransform(pTransform);
    return pComponent;
}

// Root with two children, the first of which has a child of its own: three
// levels, default values shared between all four.
CComponent* NewTree()
{
    CComponent* pRoot = NewHeld<CComponent>();
    pRoot->SetName("Root");
    CComponent* pFirst = new CComponent;
    CComponent* pSecond = new CComponent;
    CComponent* pLeaf = new CComponent;
    pRoot->AppendChild(pFirst);
    pRoot->AppendChild(pSecond);
    pFirst->AppendChild(pLeaf);
    pFirst->SetName("First");
    pLeaf->SetName("Leaf");
    pLeaf->SetId(77);
    pSecond->SetLayer(4);
    CTransform* pTransform = new CTransform;
    pTransform->Translate(30, -40);
    pSecond->SetTransform(pTransform);
    return pRoot;
}

std::vector<BYTE> StoreComponent(CComponent* pComponent)
{
    return StoreToBytes([&](CArchive& ar) { ar.WriteObject(pComponent); });
}

CComponent* LoadComponent(const std::vector<BYTE>& bytes)
{
    return LoadCounted<CComponent>(bytes, RUNTIME_CLASS(CComponent));
}

bool LoadFails(const std::vector<BYTE>& bytes)
{
    return LoadRaisesArchiveError(bytes, [](CArchive& ar) {
        CObject* pObject = ar.ReadObject(RUNTIME_CLASS(CComponent));
        static_cast<CComponent*>(pObject)->AddRef();
        static_cast<CComponent*>(pObject)->Release();
    });
}


// Writes the start of a component record by hand, up to and including the
// transform, so that tests can put what they like after it.
void BeginHandMadeComponent(CArchive& ar)
{
    ar.WriteClass(RUNTIME_CLASS(CComponent));
    static CTransform standIn; // takes the index of the object being written
    ar.MapObject(&standIn);
    ar << DWORD(1) << LONG(0) << LONG(0) << LONG(0) << LONG(0) << LONG(0);
    ar.WriteObject(nullptr); // no transform
}

} // namespace

// A picture counted by the fills that share it: such an object lives by its
// count and may never be owned outright by a component.
class CCountedPictureStandIn : public CObject, public IFillPicture {
    DECLARE_SERIAL(CCountedPictureStandIn)
public:
    // The stand-in lives on the test's stack; nothing counts it here.
    LONG AddRef() override { return 1; }
    LONG Release() override { return 1; }
    CBitmap* CreateFillBitmap(CDC*) override { return nullptr; }
    void Serialize(CArchive&) override {}
};
IMPLEMENT_SERIAL_NAMED(CCountedPictureStandIn, CObject, 1, "tcountedpicture")

TEST(ComponentArchive, OneBlockByteForByte)
{
    CComponent* pComponent = NewPlainComponent();
    const std::vector<BYTE> bytes = StoreComponent(pComponent);
    const std::vector<BYTE> expected = {
        0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'c',  '2',  '2', // new class c22, schema 1
        0x01, 0x00, 0x00, 0x00,                              // schema word
        0x44, 0x33, 0x22, 0x11,                              // id
        0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,      // left, top
        0x0B, 0x00, 0x00, 0x00, 0x16, 0x00, 0x00, 0x00,      // right, bottom
        0xFF, 0xFF, 0x00, 0x00, 0x03, 0x00, 'c',  '4',  '1', // new class c41, schema 0
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00,      // m11 1, m12 0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F,      // m21 0, m22 1
        0x00, 0x00, 0xA0, 0x40, 0x00, 0x00, 0x00, 0x00,      // dx 5, dy 0
        0x01, 0x00, 0x00, 0x00,                              // one value
        0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'c',  '4',  '7', // new class c47, schema 1
        0x01, 0x00, 0x00, 0x00, 0x7C, 0x01, 0x00, 0x00,      // value schema, id 380
        0x03, 0x00, 0x00, 0x00,                              // 3
        0x00, 0x00, 0x00, 0x00,                              // no children
        0x00, 0x00,                                          // no owned object
    };
    EXPECT_EQ(expected, bytes);

    CComponent* pLoaded = LoadComponent(bytes);
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(0x11223344, pLoaded->GetId());
    EXPECT_EQ(1, pLoaded->GetPropertyValueCount()); // the defaults are gone
    EXPECT_EQ(3u, ColorOf(*pLoaded, PROPID_LAYER_FLAGS));
    ASSERT_NE(nullptr, pLoaded->GetTransform());
    EXPECT_EQ(5.0f, pLoaded->GetTransform()->dx);
    EXPECT_EQ(11, pLoaded->GetBoundsRect().right);
    pLoaded->Release();

    // Without a transform the field is the null object.
    pComponent->SetTransform(nullptr);
    CComponent* pPlain = LoadComponent(StoreComponent(pComponent));
    EXPECT_EQ(nullptr, pPlain->GetTransform());
    pPlain->Release();
    pComponent->Release();
}

TEST(ComponentArchive, ATreeOfThreeLevelsComesBackAndStoresTheSameBytes)
{
    CComponent* pTree = NewTree();
    const std::vector<BYTE> first = StoreComponent(pTree);
    CComponent* pLoaded = LoadComponent(first);
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(first, StoreComponent(pLoaded));

    ASSERT_EQ(2, pLoaded->GetChildCount());
    CComponent* pFirst = pLoaded->GetChild(0);
    CComponent* pSecond = pLoaded->GetChild(1);
    ASSERT_EQ(1, pFirst->GetChildCount());
    CComponent* pLeaf = pFirst->GetChild(0);
    EXPECT_EQ(pLoaded, pFirst->GetParent());
    EXPECT_EQ(pLoaded, pSecond->GetParent());
    EXPECT_EQ(pFirst, pLeaf->GetParent());
    EXPECT_EQ(0, pFirst->GetIndex());
    EXPECT_EQ(1, pSecond->GetIndex());
    EXPECT_EQ(0, pLeaf->GetIndex());
    EXPECT_EQ(77, pLeaf->GetId());
    EXPECT_EQ(4, LongOf(*pSecond, PROPID_LAYER));
    EXPECT_EQ(-40.0f, pSecond->GetTransform()->dy);
    // Children keep the values they were stored with: no re-inheritance.
    EXPECT_EQ(0, LongOf(*pFirst, PROPID_LAYER));

    // The order of each list is kept.
    for (int i = 0; i < pTree->GetPropertyValueCount(); ++i)
        EXPECT_EQ(pTree->GetPropertyValueAt(i)->GetId(), pLoaded->GetPropertyValueAt(i)->GetId());

    // A value the original components shared is stored once and comes back
    // as one object, referenced once by each list that holds it.
    CProperty* pVisible = pLoaded->FindProperty(PROPID_VISIBLE, FALSE);
    EXPECT_EQ(pVisible, pLeaf->FindProperty(PROPID_VISIBLE, FALSE));
    EXPECT_EQ(pVisible, pSecond->FindProperty(PROPID_VISIBLE, FALSE));
    EXPECT_EQ(4, pVisible->GetRefCount());
    CProperty* pLeafName = pLeaf->FindProperty(PROPID_NAME, FALSE);
    EXPECT_EQ(1, pLeafName->GetRefCount());

    // Loaded values are not the pool's until the tree is re-interned.
    CProperty* pPooledVisible = GetPropertyPool()->Intern(pVisible);
    EXPECT_NE(pVisible, pPooledVisible);
    pLoaded->ReinternProperties();
    EXPECT_EQ(pPooledVisible, pLoaded->FindProperty(PROPID_VISIBLE, FALSE));
    EXPECT_EQ(pPooledVisible, pLeaf->FindProperty(PROPID_VISIBLE, FALSE));
    pPooledVisible->Release();
    pLoaded->Release();
    pTree->Release();
}

// A stored class whose constructor records how it was made and builds a
// component of its own on the way.
class CMadeProbe : public CComponent {
    DECLARE_SERIAL(CMadeProbe)
public:
    CMadeProbe() : m_bForLoad(IsConstructedForLoad()), m_pInner(NewHeld<CComponent>()) {}
    ~CMadeProbe() override { m_pInner->Release(); }
    bool m_bForLoad;
    CComponent* m_pInner;
};

IMPLEMENT_SERIAL_NAMED(CMadeProbe, CComponent, 1 | VERSIONABLE_SCHEMA, "LorvaneTestProbe")

TEST(ComponentArchive, LoadingBuildsNoDefaultsItWouldReplace)
{
    // Made by new or by class: the eight defaults.
    CComponent* pNew = NewHeld<CComponent>();
    EXPECT_FALSE(pNew->IsConstructedForLoad());
    EXPECT_EQ(8, pNew->GetPropertyValueCount());
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CComponent)->CreateObject());
    EXPECT_EQ(8, static_cast<CComponent*>(made.get())->GetPropertyValueCount());

    // Made by loading: exactly what was stored, the defaults never built;
    // a component its constructor makes is an ordinary one.
    CMadeProbe* pProbe = NewHeld<CMadeProbe>();
    EXPECT_FALSE(pProbe->m_bForLoad);
    while (pProbe->GetPropertyValueCount() > 1)
        pProbe->RemoveProperty(pProbe->GetPropertyValueAt(0)->GetId());
    pProbe->AppendChild(new CComponent);
    CComponent* pLoaded = LoadComponent(StoreComponent(pProbe));
    CMadeProbe* pLoadedProbe = dynamic_cast<CMadeProbe*>(pLoaded);
    ASSERT_NE(nullptr, pLoadedProbe);
    EXPECT_TRUE(pLoadedProbe->m_bForLoad);
    EXPECT_TRUE(pLoadedProbe->IsConstructedForLoad());
    EXPECT_EQ(1, pLoadedProbe->GetPropertyValueCount());
    EXPECT_EQ(8, pLoadedProbe->m_pInner->GetPropertyValueCount());
    ASSERT_EQ(1, pLoadedProbe->GetChildCount());
    EXPECT_TRUE(pLoadedProbe->GetChild(0)->IsConstructedForLoad());
    EXPECT_EQ(8, pLoadedProbe->GetChild(0)->GetPropertyValueCount());
    EXPECT_FALSE(CArchive::TakeConstructionForLoad(RUNTIME_CLASS(CComponent)))
        << "nothing left over for the next constructor";
    pLoaded->Release();
    pProbe->Release();
    pNew->Release();
}

TEST(ComponentArchive, EveryTruncationEndsInTheArchiveException)
{
    CComponent* pTree = NewTree();
    const std::vector<BYTE> bytes = StoreComponent(pTree);
    pTree->Release();
    for (size_t nLength = 0; nLength < bytes.size(); ++nLength) {
        const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<long>(nLength));
        EXPECT_TRUE(LoadFails(cut)) << nLength;
    }
}

TEST(ComponentArchive, HostileCountsAndObjectsAreRefused)
{
    CComponent* pComponent = NewPlainComponent();
    const std::vector<BYTE> good = StoreComponent(pComponent);
    pComponent->Release();
    const size_t nValueCount = 9 + 4 + 4 + 16 + 9 + 24;
    const size_t nChildCount = nValueCount + 4 + 9 + 12;
    // The last count passes the check against the bytes left, so the child
    // list makes room for it before the children turn out to be missing.
    const DWORD nWithinLength = static_cast<DWORD>((good.size() - nChildCount) / 2);
    for (DWORD count : {DWORD(2), DWORD(0x7FFFFFFF), DWORD(0x80000000), DWORD(0xFFFFFFFF), nWithinLength}) {
        std::vector<BYTE> values = good;
        PutDword(values, nValueCount, count);
        EXPECT_TRUE(LoadFails(values)) << count;
        std::vector<BYTE> children = good;
        PutDword(children, nChildCount, count);
        EXPECT_TRUE(LoadFails(children)) << count;
    }

    struct Case {
        const char* pszName;
        std::function<void(CArchive&)> write;
    };
    CIntProperty value(PROPID_LAYER);
    CTransform transform;
    CCountedPictureStandIn picture;
    // A damaged child count leaves the next child where the owned object
    // belongs: the archive holds that component until it closes, so owning
    // it outright would free it twice.
    CComponent* pStray = NewHeld<CComponent>();
    const Case cases[] = {
        {"a component as the owned object",
         [&](CArchive& ar) {
             BeginHandMadeComponent(ar);
             ar << DWORD(0) << DWORD(0);
             ar.WriteObject(pStray);
         }},
        {"value where the transform belongs",
         [&](CArchive& ar) {
             ar.WriteClass(RUNTIME_CLASS(CComponent));
             ar.MapObject(&transform);
             ar << DWORD(1) << LONG(0) << LONG(0) << LONG(0) << LONG(0) << LONG(0);
             ar.WriteObject(&value);
         }},
        {"transform where a value belongs",
         [&](CArchive& ar) {
             BeginHandMadeComponent(ar);
             ar << DWORD(1);
             ar.WriteObject(&transform);
         }},
        {"null value",
         [&](CArchive& ar) {
             BeginHandMadeComponent(ar);
             ar << DWORD(1);
             ar.WriteObject(nullptr);
         }},
        {"value where a child belongs",
         [&](CArchive& ar) {
             BeginHandMadeComponent(ar);
             ar << DWORD(0) << DWORD(1);
             ar.WriteObject(&value);
         }},
        {"the component as its own child",
         [&](CArchive& ar) {
             BeginHandMadeComponent(ar);
             ar << DWORD(0) << DWORD(1) << WORD(2);
         }},
        {"a value as the owned object",
         [&](CArchive& ar) {
             BeginHandMadeComponent(ar);
             ar << DWORD(0) << DWORD(0);
             ar.WriteObject(&value);
         }},
        {"a counted picture as the owned object",
         [&](CArchive& ar) {
             BeginHandMadeComponent(ar);
             ar << DWORD(0) << DWORD(0);
             ar.WriteObject(&picture);
         }},
        {"a value read before as the owned object",
         [&](CArchive& ar) {
             BeginHandMadeComponent(ar);
             ar << DWORD(1);
             ar.WriteObject(&value);
             ar << DWORD(0);
             ar.WriteObject(&value);
         }},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(LoadFails(StoreToBytes(c.write))) << c.pszName;
    pStray->Release();
}

TEST(ComponentArchive, LayerValuesOfAnotherClassDoNotStopARemoval)
{
    // A damaged file may store Layer as a text and Layer flags as a boolean.
    // Removing such a child (as every destructor does) keeps those values and
    // completes instead of raising.
    CComponent* pRoot = NewHeld<CComponent>();
    CComponent* pChild = new CComponent;
    pRoot->AppendChild(pChild);
    pChild->RemoveProperty(PROPID_LAYER);
    pChild->RemoveProperty(PROPID_LAYER_FLAGS);
    CStringProperty layer(PROPID_LAYER);
    layer.SetText("top");
    pChild->AddProperty(&layer);
    CBoolProperty flags(PROPID_LAYER_FLAGS);
    pChild->AddProperty(&flags);
    const std::vector<BYTE> bytes = StoreComponent(pRoot);
    pRoot->Release();

    CComponent* pLoaded = LoadComponent(bytes);
    ASSERT_NE(nullptr, pLoaded);
    CComponent* pLoadedChild = pLoaded->GetChild(0);
    ASSERT_NE(nullptr, pLoadedChild);
    pLoadedChild->AddRef();
    EXPECT_TRUE(pLoaded->RemoveChild(pLoadedChild));
    EXPECT_EQ(nullptr, pLoadedChild->GetParent());
    CString strLayer;
    EXPECT_TRUE(pLoadedChild->GetStringValue(PROPID_LAYER, &strLayer));
    EXPECT_STREQ("top", strLayer);
    // Appended again and released with its parent: no conversion escapes.
    EXPECT_TRUE(pLoaded->AppendChild(pLoadedChild));
    pLoadedChild->Release();
    EXPECT_EQ(0, pLoaded->Release());
}

TEST(ComponentArchive, NestingBeyondAnyDrawingIsRefused)
{
    // Each level a component with one child: a reasonable depth loads, a
    // file that nests without end ends in the archive exception instead of
    // exhausting the stack.
    auto chain = [](int nDepth) {
        CComponent* pRoot = NewHeld<CComponent>();
        CComponent* pLevel = pRoot;
        for (int i = 1; i < nDepth; ++i) {
            CComponent* pChild = new CComponent;
            pLevel->AppendChild(pChild);
            pLevel = pChild;
        }
        const std::vector<BYTE> bytes = StoreComponent(pRoot);
        pRoot->Release();
        return bytes;
    };
    CComponent* pLoaded = LoadComponent(chain(100));
    ASSERT_NE(nullptr, pLoaded);
    pLoaded->Release();
    EXPECT_TRUE(LoadFails(chain(400)));
}

TEST(ComponentArchive, ASnapshotBlockByteForByte)
{
    // The transform object first, then the frame, the count and the points.
    CGeometrySnapshot snapshot;
    snapshot.SetRect(RECT{1, 2, 3, 4});
    const POINT point = {-1, 5};
    snapshot.SetPoints(&point, 1);
    const std::vector<BYTE> expected = {
        0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'c',  '2',  '3', // new class c23, schema 1
        0x00, 0x00,                                          // no transform
        0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,      // left, top
        0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00,      // right, bottom
        0x01, 0x00, 0x00, 0x00,                              // one point
        0xFF, 0xFF, 0xFF, 0xFF, 0x05, 0x00, 0x00, 0x00,      // x, y
    };
    EXPECT_EQ(expected, StoreToBytes([&](CArchive& ar) { ar.WriteObject(&snapshot); }));
}

TEST(ComponentArchive, SnapshotsRoundTripAndRefuseHostileCounts)
{
    CGeometrySnapshot snapshot;
    snapshot.SetRect(RECT{1, 2, 3, 4});
    CTransform transform;
    transform.Rotate(900);
    snapshot.SetTransform(&transform);
    const POINT points[3] = {{10, 20}, {-30, 40}, {50, -60}};
    snapshot.SetPoints(points, 3);
    const std::vector<BYTE> bytes = StoreToBytes([&](CArchive& ar) { ar.WriteObject(&snapshot); });

    std::unique_ptr<CObject> loaded;
    LoadFromBytes(bytes, [&](CArchive& ar) { loaded.reset(ar.ReadObject(RUNTIME_CLASS(CGeometrySnapshot))); });
    CGeometrySnapshot* pLoaded = static_cast<CGeometrySnapshot*>(loaded.get());
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(4, pLoaded->GetRect().bottom);
    ASSERT_NE(nullptr, pLoaded->GetTransform());
    EXPECT_EQ(1.0f, pLoaded->GetTransform()->m12);
    ASSERT_EQ(3, pLoaded->GetPointCount());
    EXPECT_EQ(-60, pLoaded->GetPoints()[2].y);

    // The count stands after the class record (9 bytes), the transform
    // (9 + 24) and the rectangle (16).
    const size_t nCountOffset = 9 + 33 + 16;
    for (DWORD count : {DWORD(4), DWORD(0x10000000), DWORD(0xFFFFFFFF)}) {
        std::vector<BYTE> hostile = bytes;
        PutDword(hostile, nCountOffset, count);
        EXPECT_TRUE(LoadRaisesArchiveError(hostile, [](CArchive& ar) {
            delete ar.ReadObject(RUNTIME_CLASS(CGeometrySnapshot));
        })) << count;
    }
    for (size_t nLength = 0; nLength < bytes.size(); ++nLength) {
        const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<long>(nLength));
        EXPECT_TRUE(LoadRaisesArchiveError(cut, [](CArchive& ar) {
            delete ar.ReadObject(RUNTIME_CLASS(CGeometrySnapshot));
        })) << nLength;
    }
}

// Leaves a tree for the Linux-side reader of the archive format, which
// checks the fields named here.
TEST(ComponentArchive, WritesATreeForTheOutsideReader)
{
    CComponent* pTree = NewTree();
    const std::vector<BYTE> bytes = StoreComponent(pTree);
    pTree->Release();
    FILE* pFile = std::fopen("component_tree.bin", "wb");
    ASSERT_NE(nullptr, pFile);
    EXPECT_EQ(bytes.size(), std::fwrite(bytes.data(), 1, bytes.size(), pFile));
    std::fclose(pFile);
}
