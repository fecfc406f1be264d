// The blocks that components live in (model/ComponentMemory.h): every
// object its own storage, whatever its size, and blocks that empty go back.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "ModelTestSupport.h"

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

double CommittedBytes()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters));
    return double(counters.PagefileUsage);
}

} // namespace

TEST(ComponentMemory, EmptyMemoryBeyondWhatIsKeptGoesBackOnlyWhenTrimmed)
{
    const double kMiB = 1048576.0;
    TrimComponentMemory();
    // A size that no component class has; each object written, as memory
    // counts once it is.
    const size_t nSize = 1000;
    auto make = [&](size_t nMegabytes) {
        std::vector<void*> objects;
        for (size_t i = 0; i < (nMegabytes << 20) / nSize; ++i) {
            objects.push_back(AllocateComponentMemory(nSize));
            *static_cast<char*>(objects.back()) = 1;
        }
        return objects;
    };
    auto release = [](const std::vector<void*>& objects) {
        for (void* p : objects)
            FreeComponentMemory(p);
    };
    // A drawing of 192 MB stays open: as much empty memory as it holds is
    // kept, so that what it frees serves what it makes next.
    const std::vector<void*> drawing = make(192);
    release(make(160));
    EXPECT_EQ(0u, TrimComponentMemory());
    const double peak = CommittedBytes();
    // Freeing gives nothing back to the system...
    release(drawing);
    EXPECT_GT(CommittedBytes(), peak - 16 * kMiB);
    // ...the trim gives back what lies beyond the 128 MB kept, once.
    const size_t nTrimmed = TrimComponentMemory();
    EXPECT_GE(nTrimmed, size_t(192) << 20);
    EXPECT_LE(nTrimmed, size_t(240) << 20);
    EXPECT_LT(CommittedBytes(), peak - (nTrimmed - (size_t(16) << 20)));
    EXPECT_EQ(0u, TrimComponentMemory());
    // The memory kept serves the next objects.
    void* pAgain = AllocateComponentMemory(nSize);
    std::memset(pAgain, 1, nSize);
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

namespace {

// The worker touches ahead only where it can run beside the reader.
bool RunsOnOneProcessorOnly()
{
    DWORD_PTR nProcess = 0, nSystem = 0;
    return ::GetProcessAffinityMask(::GetCurrentProcess(), &nProcess, &nSystem) && (nProcess & (nProcess - 1)) == 0;
}

// Waits (a few seconds at most) until the worker has touched nCount blocks
// more than before.
bool WaitForTouched(size_t nBefore, size_t nCount)
{
    for (int i = 0; i < 500; ++i) {
        if (GetComponentPrefaultCounts().nTouched >= nBefore + nCount)
            return true;
        ::Sleep(10);
    }
    return false;
}

} // namespace

TEST(ComponentMemory, BlocksMadeAheadServeLaterObjectsUntouchedByTheWorker)
{
    if (RunsOnOneProcessorOnly())
        GTEST_SKIP() << "one processor: nothing is touched ahead";
    // A size that no component class has: each block holds about a hundred.
    const size_t nSize = 976;
    const size_t nBefore = GetComponentMemoryBlockBytes();
    const SComponentPrefaultCounts before = GetComponentPrefaultCounts();
    std::vector<unsigned char*> objects;
    auto make = [&](size_t nCount) {
        for (size_t i = 0; i < nCount; ++i) {
            unsigned char* p = static_cast<unsigned char*>(AllocateComponentMemory(nSize));
            std::memset(p, static_cast<int>(objects.size() % 251) + 1, nSize);
            objects.push_back(p);
        }
    };
    {
        CComponentMemoryPrefault scope;
        // Into a block of its own, should one of that size have room, and
        // past the memory that blocks given back before left to the heap.
        while (GetComponentMemoryBlockBytes() == nBefore)
            make(1);
        const size_t nOneBlock = GetComponentMemoryBlockBytes() - nBefore;
        while (GetComponentPrefaultCounts().nGivenBack > 0)
            make(nOneBlock / nSize);
        make(nOneBlock / nSize);
        // The worker touches the blocks made ahead while nothing uses them;
        // then they take the next objects, and more are made ahead of those.
        ASSERT_TRUE(WaitForTouched(before.nTouched, 2));
        make(10 * nOneBlock / nSize);
        EXPECT_GE(GetComponentPrefaultCounts().nUsed, before.nUsed + 9);
    }
    // What was made ahead and not needed went back with the scope.
    const size_t nHeld = GetComponentMemoryBlockBytes() - nBefore;
    // No object was written over, by another or by the worker.
    for (size_t i = 0; i < objects.size(); ++i) {
        const unsigned char nFill = static_cast<unsigned char>(i % 251 + 1);
        const unsigned char* p = objects[i];
        bool intact = true;
        for (size_t k = 0; k < nSize; ++k)
            intact = intact && p[k] == nFill;
        EXPECT_TRUE(intact) << "object " << i;
    }
    for (unsigned char* p : objects)
        FreeComponentMemory(p);
    EXPECT_LT(GetComponentMemoryBlockBytes() - nBefore, nHeld);
    EXPECT_GT(GetComponentPrefaultCounts().nGivenBack, 0u);

    // Without a scope, blocks are made as they are needed only; within one,
    // the memory of the blocks just given back serves first.
    for (bool bScope : {false, true}) {
        SCOPED_TRACE(bScope);
        const SComponentPrefaultCounts after = GetComponentPrefaultCounts();
        objects.clear();
        {
            std::optional<CComponentMemoryPrefault> scope;
            if (bScope)
                scope.emplace();
            make(bScope ? after.nGivenBack / nSize / 2 : 2000);
        }
        for (unsigned char* p : objects)
            FreeComponentMemory(p);
        EXPECT_EQ(after.nUsed, GetComponentPrefaultCounts().nUsed);
        EXPECT_EQ(after.nTouched, GetComponentPrefaultCounts().nTouched);
    }
}

TEST(ComponentMemory, LoadingManyChildrenMakesTheirBlocksAhead)
{
    if (RunsOnOneProcessorOnly())
        GTEST_SKIP() << "one processor: nothing is touched ahead";
    CComponent* pRoot = new CComponent;
    pRoot->AddRef();
    for (int i = 0; i < 6000; ++i)
        pRoot->AppendChild(new CComponent);
    const std::vector<BYTE> bytes = StoreToBytes([&](CArchive& ar) { ar.WriteObject(pRoot); });
    pRoot->Release();

    // As in a fresh process: the blocks that the drawing took and gave back
    // are taken again first.
    std::vector<void*> taken;
    while (GetComponentPrefaultCounts().nGivenBack > 0)
        taken.push_back(AllocateComponentMemory(992));
    const SComponentPrefaultCounts before = GetComponentPrefaultCounts();
    CComponent* pLoaded = LoadCounted<CComponent>(bytes, RUNTIME_CLASS(CComponent));
    ASSERT_TRUE(pLoaded);
    EXPECT_EQ(6000, pLoaded->GetChildCount());
    EXPECT_GT(GetComponentPrefaultCounts().nUsed, before.nUsed);
    pLoaded->Release();
    for (void* p : taken)
        FreeComponentMemory(p);
}
