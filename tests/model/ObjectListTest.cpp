#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/ChildList.h"
#include "model/ObjectList.h"
#include "model/ObjectListIterator.h"

namespace {

int g_items[10];

std::vector<int*> Walk(CObjectListIterator<int*>& it)
{
    std::vector<int*> seen;
    for (it.First(); it.Current(); it.Next())
        seen.push_back(it.Current());
    return seen;
}

TEST(ObjectList, AddRemoveAndSearch)
{
    CObjectList<int*> list;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(i, list.Add(&g_items[i]));
    list.Add(&g_items[1]);
    EXPECT_EQ(6, list.GetCount());
    EXPECT_EQ(1, list.IndexOf(&g_items[1]));
    EXPECT_EQ(-1, list.IndexOf(&g_items[9]));

    list.RemoveValue(&g_items[1]);
    EXPECT_EQ(4, list.GetCount());
    EXPECT_EQ(-1, list.IndexOf(&g_items[1]));

    EXPECT_EQ(2, list.RemoveAt(1, 2)); // removes items 2 and 3
    EXPECT_EQ(&g_items[0], list[0]);
    EXPECT_EQ(&g_items[4], list[1]);
    EXPECT_EQ(2, list.RemoveAt(5, 1)); // outside: nothing

    list.SetAtGrow(4, &g_items[7]);
    EXPECT_EQ(5, list.GetCount());
    EXPECT_EQ(nullptr, list[2]);
    EXPECT_EQ(&g_items[7], list[4]);
    list.RemoveAll();
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(0, list.GetCapacity());
}

TEST(ObjectList, GrowsLikeTheFrameworkArray)
{
    // Grow-by 0: first allocation exact, then count/8 clamped to 4..1024.
    CObjectList<int*> list;
    list.Add(nullptr);
    EXPECT_EQ(1, list.GetCapacity());
    list.Add(nullptr);
    EXPECT_EQ(5, list.GetCapacity()); // 1 + max(4, 1/8)
    for (int i = list.GetCount(); i < 64; ++i)
        list.Add(nullptr);
    const int capacityAt64 = list.GetCapacity();
    list.SetSize(capacityAt64 + 1);
    EXPECT_EQ(capacityAt64 + (capacityAt64 / 8 < 4 ? 4 : capacityAt64 / 8), list.GetCapacity());

    CObjectList<int*> big;
    big.SetSize(9000);
    big.Add(nullptr);
    EXPECT_EQ(9000 + 1024, big.GetCapacity());

    // A fixed step: the first block holds the step, later blocks add it.
    CObjectList<int*> stepped(10);
    stepped.Add(nullptr);
    EXPECT_EQ(10, stepped.GetCapacity());
    stepped.SetSize(11);
    EXPECT_EQ(20, stepped.GetCapacity());
}

TEST(ObjectList, RoomMadeAheadKeepsTheElementsAndServesTheAdds)
{
    CObjectList<int*> list;
    for (int i = 0; i < 3; ++i)
        list.Add(&g_items[i]);
    const int nHeld = list.GetCapacity();
    list.EnsureCapacity(2); // less than held: nothing changes
    EXPECT_EQ(nHeld, list.GetCapacity());
    list.EnsureCapacity(1000);
    EXPECT_EQ(1000, list.GetCapacity());
    int** pData = list.GetData();
    for (int i = 3; i < 1000; ++i)
        list.Add(&g_items[i % 10]);
    EXPECT_EQ(pData, list.GetData()) << "the adds fit in the room made";
    EXPECT_EQ(1000, list.GetCapacity());
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(&g_items[i % 10], list[i]) << i;
    list.RemoveAll();
    EXPECT_EQ(0, list.GetCapacity());
    list.Add(&g_items[4]);
    EXPECT_EQ(&g_items[4], list[0]);
}

TEST(ObjectList, RemovalsNearTheFrontKeepTheOrderAndLeaveTheRestInPlace)
{
    // A long list taken from the front one element at a time leaves the
    // others where they stand; removals anywhere keep the order, and the
    // places left at the front serve later adds.
    const int nCount = 300;
    std::vector<int> values(nCount);
    CObjectList<int*> list;
    std::vector<int*> expected;
    for (int i = 0; i < nCount; ++i) {
        list.Add(&values[i]);
        expected.push_back(&values[i]);
    }
    const auto same = [&](const char* pszStep) {
        ASSERT_EQ(static_cast<int>(expected.size()), list.GetSize()) << pszStep;
        for (int i = 0; i < list.GetSize(); ++i)
            ASSERT_EQ(expected[i], list[i]) << pszStep << " at " << i;
    };
    for (int i = 0; i < 100; ++i) {
        int** pSecond = &list[1];
        list.RemoveAt(0, 1);
        expected.erase(expected.begin());
        ASSERT_EQ(pSecond, &list[0]) << "the list starts one place later";
    }
    same("front");
    const struct {
        int nIndex, nCount;
    } removals[] = {{3, 2}, {0, 5}, {150, 40}, {10, 1}, {80, 500}};
    for (const auto& r : removals) {
        list.RemoveAt(r.nIndex, r.nCount);
        expected.erase(expected.begin() + r.nIndex,
                       expected.begin() + std::min<size_t>(expected.size(), r.nIndex + r.nCount));
        same("range");
    }
    for (int i = 0; i < 2 * nCount; ++i) {
        list.Add(&values[i % nCount]);
        expected.push_back(&values[i % nCount]);
        if (i % 3 == 0) {
            list.RemoveAt(0, 1);
            expected.erase(expected.begin());
        }
    }
    same("adds after the front moved");
    CObjectListPosition front(0);
    list.InsertAt(&front, &values[7]);
    expected.insert(expected.begin(), &values[7]);
    same("insert at the front");
    list.RemoveAll();
    EXPECT_EQ(0, list.GetCapacity());
    list.Add(&values[1]);
    EXPECT_EQ(&values[1], list[0]);
}

TEST(ObjectList, PositionsAndWrapAroundSearch)
{
    CObjectList<int*> list;
    for (int i = 0; i < 4; ++i)
        list.Add(&g_items[i]);
    IObjectList<int*>* pList = &list;
    CObjectListPosition* pPos = pList->NewPosition();
    EXPECT_EQ(0, pPos->m_nIndex);

    pList->Last(pPos);
    EXPECT_EQ(&g_items[3], pList->GetAt(pPos));
    // From the last place, FindNext wraps to an element before it.
    EXPECT_TRUE(pList->FindNext(pPos, &g_items[1]));
    EXPECT_EQ(1, pPos->m_nIndex);
    // From the first place, FindPrev wraps to an element after it.
    pList->First(pPos);
    EXPECT_TRUE(pList->FindPrev(pPos, &g_items[2]));
    EXPECT_EQ(2, pPos->m_nIndex);
    // The element at the position itself is found after a full lap.
    EXPECT_TRUE(pList->FindNext(pPos, &g_items[2]));
    EXPECT_EQ(2, pPos->m_nIndex);
    EXPECT_FALSE(pList->FindNext(pPos, &g_items[9]));
    EXPECT_EQ(2, pPos->m_nIndex);

    // Out of range: GetAt null, GetAtPtr null, GetDataAt the first slot.
    pPos->m_nIndex = 4;
    EXPECT_TRUE(pList->IsOutOfRange(pPos));
    EXPECT_EQ(nullptr, pList->GetAt(pPos));
    EXPECT_EQ(nullptr, pList->GetAtPtr(pPos));
    EXPECT_EQ(list.GetData(), pList->GetDataAt(pPos));
    pList->SetAt(pPos, &g_items[9]); // ignored outside the list
    EXPECT_EQ(4, pList->GetCount());

    // Inserting at the count appends; inside, it goes before the index.
    pList->InsertAt(pPos, &g_items[5]);
    pPos->m_nIndex = 0;
    pList->InsertAt(pPos, &g_items[6]);
    EXPECT_EQ(6, pList->GetCount());
    EXPECT_EQ(&g_items[6], list[0]);
    EXPECT_EQ(&g_items[0], list[1]);
    EXPECT_EQ(&g_items[5], list[5]);
    pList->RemoveAt(pPos);
    EXPECT_EQ(&g_items[0], list[0]);
    delete pPos;
}

// Accepts only elements at even addresses of g_items.
class CEvenIterator : public CObjectListIterator<int*> {
public:
    using CObjectListIterator<int*>::CObjectListIterator;
    bool Accept() override { return (Current() - g_items) % 2 == 0; }
};

TEST(ObjectListIterator, WalksFiltersAndEdits)
{
    CObjectList<int*> empty;
    CObjectListIterator<int*> onEmpty(&empty);
    onEmpty.First();
    EXPECT_EQ(nullptr, onEmpty.Current());
    EXPECT_TRUE(onEmpty.IsDone());

    CObjectList<int*> list;
    for (int i = 0; i < 6; ++i)
        list.Add(&g_items[i]);
    CObjectListIterator<int*> all(&list);
    EXPECT_EQ(6u, Walk(all).size());

    CEvenIterator even(&list);
    EXPECT_EQ((std::vector<int*>{&g_items[0], &g_items[2], &g_items[4]}), Walk(even));
    EXPECT_EQ(&g_items[4], even.LastCurrent());
    EXPECT_EQ(&g_items[2], even.PrevCurrent());
    EXPECT_EQ(&g_items[4], even.NextCurrent());
    EXPECT_EQ(nullptr, even.NextCurrent());

    // A filter that rejects the first element starts on the next accepted one.
    list[0] = &g_items[1];
    EXPECT_EQ((std::vector<int*>{&g_items[2], &g_items[4]}), Walk(even));

    // Editing through the iterator goes to the write list.
    all.First();
    all.SetCurrent(&g_items[8]);
    all.InsertCurrent(&g_items[9]);
    EXPECT_EQ(&g_items[9], list[0]);
    EXPECT_EQ(&g_items[8], list[1]);
    all.RemoveCurrent();
    EXPECT_EQ(&g_items[8], list[0]);
}

TEST(ObjectListIterator, SetListReadsElsewhereAttachMovesBoth)
{
    CObjectList<int*> first, second;
    first.Add(&g_items[0]);
    second.Add(&g_items[1]);
    second.Add(&g_items[2]);
    CObjectListIterator<int*> it(&first);
    it.SetList(&second);
    EXPECT_EQ(2u, Walk(it).size());
    it.First();
    it.SetCurrent(&g_items[7]); // writes to the first list
    EXPECT_EQ(&g_items[7], first[0]);
    EXPECT_EQ(&g_items[1], second[0]);

    it.Attach(&second);
    it.First();
    it.SetCurrent(&g_items[5]);
    EXPECT_EQ(&g_items[5], second[0]);

    CObjectListIterator<int*> none(nullptr);
    none.First();
    EXPECT_EQ(nullptr, none.Current());
    EXPECT_TRUE(none.IsDone());
}

// A diagram built a child at a time, by appending or by inserting at the end:
// each child is copied a bounded number of times on average as the list
// grows, where a fixed step would copy the whole list every 1,024 children.
// Room made ahead, as loading makes it, is used exactly.
TEST(ChildList, GrowsByAShareOfItsCountAsChildrenComeOneByOne)
{
    const int nChildren = 200000;
    CComponent* const pChild = reinterpret_cast<CComponent*>(&g_items[3]);
    for (bool bInsert : {false, true}) {
        SCOPED_TRACE(bInsert ? "insert at the end" : "append");
        CChildList children;
        CComponent** pData = nullptr;
        long long nCopied = 0;
        int nReallocations = 0;
        for (int i = 0; i < nChildren; ++i) {
            if (bInsert) {
                CObjectListPosition end(i);
                children.InsertAt(&end, pChild);
            } else {
                children.Add(pChild);
            }
            if (children.List().GetData() != pData) {
                pData = children.List().GetData();
                nCopied += i;
                ++nReallocations;
            }
        }
        ASSERT_EQ(nChildren, children.GetSize());
        EXPECT_EQ(pChild, children[nChildren - 1]);
        EXPECT_LT(nCopied, 4LL * nChildren);
        EXPECT_LT(nReallocations, 80);
    }

    CChildList loaded;
    loaded.List().EnsureCapacity(nChildren);
    for (int i = 0; i < nChildren; ++i)
        loaded.Add(pChild);
    EXPECT_EQ(nChildren, loaded.List().GetCapacity());
}

} // namespace
