// The blocks that components live in (model/ComponentMemory.h): every
// object its own storage, whatever its size, and blocks that empty go back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "model/ComponentMemory.h"
#include "model/Component.h"

TEST(ComponentMemory, EveryObjectHasStorageOfItsOwn)
{
    // Sizes below a slot, a component's, the largest slot and beyond it.
    for (size_t nSize : {size_t(1), size_t(24), size_t(448), size_t(1024), size_t(1025), size_t(5000)}) {
        SCOPED_TRACE(nSize);
        std::vector<unsigned char*> objects;
        std::set<unsigned char*> distinct;
        for (int i = 0; i < 700; ++i) {
            unsigned char* p = static_cast<unsigned char*>(AllocateComponentMemory(nSize));
            EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(p) % 8);
            std::memset(p, i & 0xFF, nSize);
            objects.push_back(p);
            distinct.insert(p);
        }
        EXPECT_EQ(objects.size(), distinct.size());
        // No object wrote over another.
        for (size_t i = 0; i < objects.size(); ++i) {
            const unsigned char* p = objects[i];
            EXPECT_TRUE(p[0] == (i & 0xFF) && p[nSize - 1] == (i & 0xFF)) << "object " << i;
        }
        // Every other one first, so that blocks are emptied out of order.
        for (size_t i = 0; i < objects.size(); i += 2)
            FreeComponentMemory(objects[i]);
        for (size_t i = 1; i < objects.size(); i += 2)
            FreeComponentMemory(objects[i]);
    }
    FreeComponentMemory(nullptr);
}

TEST(ComponentMemory, EmptiedBlocksGoBackButOne)
{
    // A size that no component class has.
    const size_t nSize = 1000;
    const size_t nBefore = GetComponentMemoryBlockBytes();
    void* pFirst = AllocateComponentMemory(nSize);
    const size_t nOneBlock = GetComponentMemoryBlockBytes() - nBefore;
    ASSERT_GT(nOneBlock, nSize);
    std::vector<void*> objects{pFirst};
    for (size_t i = 0; i < 10 * nOneBlock / nSize; ++i)
        objects.push_back(AllocateComponentMemory(nSize));
    EXPECT_GE(GetComponentMemoryBlockBytes(), nBefore + 9 * nOneBlock);
    for (size_t i = 1; i < objects.size(); i += 2)
        FreeComponentMemory(objects[i]);
    for (size_t i = 0; i < objects.size(); i += 2)
        FreeComponentMemory(objects[i]);
    EXPECT_EQ(nBefore + nOneBlock, GetComponentMemoryBlockBytes());
    // The block kept serves the next object of that size.
    void* pAgain = AllocateComponentMemory(nSize);
    EXPECT_EQ(nBefore + nOneBlock, GetComponentMemoryBlockBytes());
    FreeComponentMemory(pAgain);
}

namespace {

// A component class larger than the base, as every shape is.
class CWideComponent : public CComponent {
    char m_extra[200] = {};
};

} // namespace

TEST(ComponentMemory, ComponentsLiveInTheBlocks)
{
    // Made and destroyed through their base, as loading and closing do.
    const size_t nBefore = GetComponentMemoryBlockBytes();
    std::vector<CComponent*> made;
    for (int i = 0; i < 2000; ++i) {
        CComponent* p = i % 2 ? new CWideComponent : new CComponent;
        p->AddRef();
        made.push_back(p);
    }
    const size_t nPeak = GetComponentMemoryBlockBytes();
    EXPECT_GT(nPeak, nBefore);
    for (CComponent* p : made)
        p->Release();
    EXPECT_LT(GetComponentMemoryBlockBytes(), nPeak);
}
