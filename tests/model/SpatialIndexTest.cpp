#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <random>
#include <tuple>
#include <vector>
#include "model/Geometry.h"
#include "model/GraphicBase.h"
#include "model/SpatialIndex.h"

namespace {

// A drawable with fixed bounds stands for a component.
struct CItem : CGraphicBase {
    explicit CItem(const RECT& r) { Move(r); }
    void Move(const RECT& r)
    {
        POINT pt;
        SIZE sz;
        SetPosition(&pt, r.left, r.top);
        SetSize(&sz, r.right - r.left, r.bottom - r.top);
    }
    RECT Bounds()
    {
        RECT r;
        GetRect(&r);
        return r;
    }
};

using CItemList = CObjectList<CItem*>;

std::vector<CItem*> Sorted(CItemList& list)
{
    std::vector<CItem*> v(list.GetData(), list.GetData() + list.GetSize());
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

TEST(SpatialIndex, MinimumCellFromThePage)
{
    CSpatialIndex index;
    EXPECT_FALSE(index.IsCreated());
    index.Create(RECT{0, 0, 1000, 600});
    EXPECT_EQ(60, index.GetMinimumCell());
    index.Create(RECT{15, 15, 0, 0}); // reversed corners are normalised
    EXPECT_EQ(2, index.GetMinimumCell());
    index.CreateRoot(RECT{0, 0, 10, 10}, 1);
    EXPECT_EQ(2, index.GetMinimumCell());
}

TEST(SpatialIndex, StraddlingBoundsAreCutAtEachNode)
{
    CSpatialIndex index;
    index.CreateRoot(RECT{0, 0, 100, 100}, 30);
    CItem item(RECT{40, 40, 60, 60});
    index.InsertComponent(&item);
    // The root cuts at x = 50, its 50 x 100 halves at y = 50.
    std::vector<CSpatialIndex::EntryInfo> entries = index.GetEntries(&item);
    ASSERT_EQ(4u, entries.size());
    std::vector<RECT> expected = {{40, 40, 50, 50}, {40, 50, 50, 60}, {50, 40, 60, 50}, {50, 50, 60, 60}};
    for (const RECT& want : expected) {
        bool bFound = false;
        for (const auto& e : entries)
            bFound |= EqualRect(&want, &e.rect) && e.nDepth >= 2;
        EXPECT_TRUE(bFound) << want.left << "," << want.top;
    }

    CItemList result;
    index.QueryAtPoint(&result, 50, 50, 0); // on both cuts: reported once
    EXPECT_EQ(1, result.GetSize());
    index.QueryContained(&result, RECT{0, 0, 100, 100});
    EXPECT_EQ(1, result.GetSize());
    index.QueryContained(&result, RECT{0, 0, 55, 100}); // tested with the whole bounds
    EXPECT_EQ(0, result.GetSize());

    index.RemoveComponent(&item);
    EXPECT_TRUE(index.GetEntries(&item).empty());
    index.RemoveComponent(&item); // a second removal changes nothing
    index.QueryIntersecting(&result, RECT{0, 0, 100, 100});
    EXPECT_EQ(0, result.GetSize());
}

TEST(SpatialIndex, LineOnACutStaysAtTheCutNode)
{
    CSpatialIndex index;
    index.CreateRoot(RECT{0, 0, 100, 200}, 10); // higher than wide: cut at y = 100
    CItem line(RECT{10, 100, 60, 100});
    index.InsertComponent(&line);
    std::vector<CSpatialIndex::EntryInfo> entries = index.GetEntries(&line);
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(0, entries[0].nDepth);

    CItemList result;
    index.QueryAtPoint(&result, 60, 100, 0); // the end of the line, on the border
    EXPECT_EQ(1, result.GetSize());
    index.QueryAtPoint(&result, 61, 100, 0);
    EXPECT_EQ(0, result.GetSize());
    index.QueryAtPoint(&result, 63, 102, 3); // with a tolerance: a rectangle query
    EXPECT_EQ(1, result.GetSize());
}

TEST(SpatialIndex, BoundsTouchingAQueryAcrossACutAreFound)
{
    CSpatialIndex index;
    index.CreateRoot(RECT{0, 0, 100, 100}, 10);
    CItem right(RECT{50, 10, 60, 20}); // starts on the root's cut: filed high
    CItem left(RECT{40, 30, 50, 40});  // ends on it: filed low
    index.InsertComponent(&right);
    index.InsertComponent(&left);
    CItemList result;
    index.QueryIntersecting(&result, RECT{30, 10, 50, 20});
    EXPECT_EQ(1, result.GetSize());
    index.QueryIntersecting(&result, RECT{50, 30, 70, 40});
    EXPECT_EQ(1, result.GetSize());
}

TEST(SpatialIndex, QueriesWithoutATreeLeaveTheResult)
{
    CSpatialIndex index;
    CItem item(RECT{0, 0, 10, 10});
    index.InsertComponent(&item);
    CItemList result;
    result.Add(&item);
    index.QueryAtPoint(&result, 5, 5, 0);
    index.QueryIntersecting(&result, RECT{0, 0, 100, 100});
    EXPECT_EQ(1, result.GetSize());
    index.InsertComponents<CItem>(nullptr);
}

TEST(SpatialIndex, AgreesWithAScanAfterRemovalsAndRefiling)
{
    std::mt19937 rng(20261214);
    std::uniform_int_distribution<int> pos(-50, 1050), size(0, 120), pick(0, 3);
    auto randomRect = [&] {
        const int x = pos(rng), y = pos(rng);
        // Some zero-width and zero-height bounds, as lines have.
        return RECT{x, y, x + (pick(rng) ? size(rng) : 0), y + (pick(rng) ? size(rng) : 0)};
    };
    std::vector<std::unique_ptr<CItem>> items;
    CItemList all;
    for (int i = 0; i < 3000; ++i) {
        items.emplace_back(new CItem(randomRect()));
        all.Add(items.back().get());
    }
    CSpatialIndex index;
    index.Create(RECT{0, 0, 1000, 1000});
    index.InsertComponents(&all);

    auto check = [&](const char* stage) {
        for (int q = 0; q < 200; ++q) {
            const RECT query = randomRect();
            const POINT pt = {query.left, query.top};
            std::vector<CItem*> atPoint, contained, touching;
            for (auto& item : items) {
                const RECT b = item->Bounds();
                if (pt.x >= b.left && pt.x <= b.right && pt.y >= b.top && pt.y <= b.bottom)
                    atPoint.push_back(item.get());
                if (b.left >= query.left && b.right <= query.right && b.top >= query.top && b.bottom <= query.bottom)
                    contained.push_back(item.get());
                if (RectsOverlap(b, query))
                    touching.push_back(item.get());
            }
            std::sort(atPoint.begin(), atPoint.end());
            std::sort(contained.begin(), contained.end());
            std::sort(touching.begin(), touching.end());
            CItemList result;
            index.QueryAtPoint(&result, pt.x, pt.y, 0);
            ASSERT_EQ(atPoint, Sorted(result)) << stage;
            index.QueryContained(&result, query);
            ASSERT_EQ(contained, Sorted(result)) << stage;
            index.QueryIntersecting(&result, query);
            ASSERT_EQ(touching, Sorted(result)) << stage;
        }
    };
    check("filed");

    // Filed one at a time, as every bounds update files a component, each
    // item lands in the same nodes with the same pieces as in the batch.
    {
        CSpatialIndex single;
        single.Create(RECT{0, 0, 1000, 1000});
        for (auto& item : items)
            single.InsertComponent(item.get());
        for (auto& item : items) {
            std::vector<CSpatialIndex::EntryInfo> a = index.GetEntries(item.get()), b = single.GetEntries(item.get());
            ASSERT_EQ(a.size(), b.size());
            auto less = [](const CSpatialIndex::EntryInfo& x, const CSpatialIndex::EntryInfo& y) {
                return std::make_tuple(x.nDepth, x.rect.left, x.rect.top, x.rect.right, x.rect.bottom) <
                       std::make_tuple(y.nDepth, y.rect.left, y.rect.top, y.rect.right, y.rect.bottom);
            };
            std::sort(a.begin(), a.end(), less);
            std::sort(b.begin(), b.end(), less);
            for (size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].nDepth, b[i].nDepth);
                EXPECT_TRUE(EqualRect(&a[i].rect, &b[i].rect));
            }
        }
    }

    // Move a third of the items the way components do: out of the index,
    // change the bounds, back in. Remove another third for good.
    CItemList moved, removed;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i % 3 == 0)
            moved.Add(items[i].get());
        else if (i % 3 == 1)
            removed.Add(items[i].get());
    }
    index.RemoveComponents(&moved);
    for (int i = 0; i < moved.GetSize(); ++i)
        moved[i]->Move(randomRect());
    index.InsertComponents(&moved);
    index.RemoveComponents(&removed);
    std::vector<std::unique_ptr<CItem>> kept;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i % 3 == 1)
            EXPECT_TRUE(index.GetEntries(items[i].get()).empty());
        else
            kept.push_back(std::move(items[i]));
    }
    std::vector<std::unique_ptr<CItem>> gone;
    gone.swap(items);
    items.swap(kept);
    check("refiled");

    // Moved one by one, as a move command moves each component; bounds
    // updates keep the component's record for the refiling.
    for (size_t i = 0; i < items.size(); i += 2) {
        if (i % 4 == 0)
            index.RemoveComponent(items[i].get());
        else
            index.RemoveForRefiling(items[i].get());
        items[i]->Move(randomRect());
        index.InsertComponent(items[i].get());
    }
    check("refiled one by one");

    // Refiled twice in a row, then some removed for good: the kept records
    // still name every entry, so nothing stays behind.
    for (size_t i = 1; i < items.size(); i += 3) {
        index.RemoveForRefiling(items[i].get());
        index.RemoveForRefiling(items[i].get());
        items[i]->Move(randomRect());
        index.InsertComponent(items[i].get());
    }
    check("refiled twice");

    // Refiled in groups, as a symbol takes out itself and its labels and
    // files them again in another order: groups larger than the records the
    // index keeps at hand, one item of each taken out for good in between
    // and then filed anew.
    for (size_t first = 2; first + 6 < items.size(); first += 40) {
        for (size_t k = 0; k < 6; ++k)
            index.RemoveForRefiling(items[first + k].get());
        index.RemoveComponent(items[first + 1].get());
        for (size_t k = 6; k-- > 0;) {
            items[first + k]->Move(randomRect());
            index.InsertComponent(items[first + k].get());
        }
    }
    check("refiled in groups");
    std::vector<std::unique_ptr<CItem>> left;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i % 5 == 1) {
            index.RemoveComponent(items[i].get());
            EXPECT_TRUE(index.GetEntries(items[i].get()).empty());
            gone.push_back(std::move(items[i]));
        } else {
            left.push_back(std::move(items[i]));
        }
    }
    items.swap(left);
    check("removed after refiling");

    // The removed ones filed anew, some in one batch and some one by one,
    // take over the records let go before.
    CItemList again;
    int nAgain = 0;
    for (auto& item : gone) {
        if (!item)
            continue; // moved on to the kept ones
        item->Move(randomRect());
        if (nAgain++ % 2 == 0)
            again.Add(item.get());
        else
            index.InsertComponent(item.get());
        items.push_back(std::move(item));
    }
    index.InsertComponents(&again);
    check("filed again");
    // Each record names only its component's entries of now: removing
    // every other one leaves every other entry in place.
    std::vector<std::unique_ptr<CItem>> last;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i % 2 == 0)
            index.RemoveComponent(items[i].get());
        else
            last.push_back(std::move(items[i]));
    }
    items.swap(last);
    check("removed after filing again");
}

TEST(SpatialIndex, RemovalFindsTheEntriesWhereverTheBoundsHaveGone)
{
    // Callers that change the bounds before removing must not leave an entry
    // behind that points at the component after it is gone.
    CSpatialIndex index;
    index.Create(RECT{0, 0, 1000, 1000});
    CItem moved(RECT{100, 100, 200, 600}); // across cuts: several entries
    CItem neighbour(RECT{110, 110, 120, 120});
    CItem twice(RECT{130, 130, 140, 140});
    index.InsertComponent(&twice);
    index.InsertComponent(&moved);
    index.InsertComponent(&neighbour);
    index.InsertComponent(&twice);
    ASSERT_GE(index.GetEntries(&moved).size(), 2u);

    moved.Move(RECT{800, 800, 900, 900});
    index.RemoveComponent(&moved);
    EXPECT_TRUE(index.GetEntries(&moved).empty());
    CItemList result;
    index.QueryAtPoint(&result, 150, 150, 0);
    EXPECT_TRUE(result.GetSize() == 0);
    index.QueryIntersecting(&result, RECT{0, 0, 1000, 1000});
    std::vector<CItem*> left = {&neighbour, &twice};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, Sorted(result));

    // The entries left behind keep their places: each comes out whole, the
    // doubly filed one with both its entries.
    ASSERT_EQ(2u, index.GetEntries(&twice).size());
    index.RemoveComponent(&twice);
    EXPECT_TRUE(index.GetEntries(&twice).empty());
    index.QueryAtPoint(&result, 115, 115, 0);
    ASSERT_EQ(1, result.GetSize());
    EXPECT_EQ(&neighbour, result[0]);
    index.RemoveComponent(&neighbour);
    index.RemoveComponent(&neighbour); // not filed any more: nothing happens
    index.QueryIntersecting(&result, RECT{0, 0, 1000, 1000});
    EXPECT_EQ(0, result.GetSize());

    // Filed again under the new bounds, found there only.
    index.InsertComponent(&moved);
    index.QueryAtPoint(&result, 850, 850, 0);
    ASSERT_EQ(1, result.GetSize());
    index.QueryAtPoint(&result, 150, 300, 0);
    EXPECT_EQ(0, result.GetSize());
}
