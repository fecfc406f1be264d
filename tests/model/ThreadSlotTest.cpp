// Per-thread objects: one per thread, deleted when their thread ends.
#include <gtest/gtest.h>

#include <thread>

#include "model/ThreadSlot.h"

namespace {

LONG g_nAlive = 0;

struct SCounted {
    SCounted() { ::InterlockedIncrement(&g_nAlive); }
    ~SCounted() { ::InterlockedDecrement(&g_nAlive); }
    int nValue = 0;
};

} // namespace

TEST(ThreadSlot, EachThreadHasItsOwnObjectDeletedWhenItEnds)
{
    SCounted& mine = ThreadObject<SCounted>();
    mine.nValue = 7;
    // Taken after this thread's own object exists, so each finished worker must bring the count
    // back to exactly this value.
    const LONG nBefore = g_nAlive;
    for (int i = 0; i < 3; ++i) {
        int nSeen = -1;
        bool bSame = false;
        std::thread worker([&] {
            SCounted& theirs = ThreadObject<SCounted>();
            nSeen = theirs.nValue;
            theirs.nValue = 1;
            bSame = &ThreadObject<SCounted>() == &theirs;
        });
        // The join must come before the checks: it makes the worker's writes to nSeen and bSame
        // visible here, and the worker's object is expected to be deleted by then.
        worker.join();
        EXPECT_EQ(0, nSeen) << "thread " << i;
        EXPECT_TRUE(bSame);
        EXPECT_EQ(nBefore, g_nAlive) << "thread " << i;
    }
    EXPECT_EQ(7, ThreadObject<SCounted>().nValue);
    EXPECT_EQ(&mine, &ThreadObject<SCounted>());
}
