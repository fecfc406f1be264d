// Measures the spatial index against a linear scan of the same components:
// point queries (with and without a tolerance) and rectangle queries over
// 100,000 components spread on a page.
#include <windows.h>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>
#include "model/Geometry.h"
#include "model/GraphicBase.h"
#include "model/SpatialIndex.h"

namespace {

// A component reduced to its bounds, so that the index and the scan work on the same rectangles.
struct CItem : CGraphicBase {
    explicit CItem(const RECT& r)
    {
        POINT pt;
        SIZE sz;
        SetPosition(&pt, r.left, r.top);
        // The size is width and height, not the far corner: RECT{10, 20, 15, 40} gives 5 by 20.
        // What the calls leave in pt and sz is not used.
        SetSize(&sz, r.right - r.left, r.bottom - r.top);
    }
};

using CItemList = CObjectList<CItem*>;

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    // The ticks are subtracted as integers and only then turned into double; an integer division
    // would drop every fraction of a second. 5,000 ticks at 10,000,000 a second give 0.0005.
    return double(to.QuadPart - from.QuadPart) / double(freq.QuadPart);
}

template <class F>
double Time(F f)
{
    LARGE_INTEGER a, b;
    QueryPerformanceCounter(&a);
    f();
    QueryPerformanceCounter(&b);
    return Seconds(a, b);
}

} // namespace

int main()
{
    const int kItems = 100000, kPage = 20000, kPoints = 20000, kRects = 2000;
    // The seed is fixed, so repeated runs of one build measure the same components and queries.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pos(0, kPage), size(5, 300), qsize(50, 1500);
    std::vector<std::unique_ptr<CItem>> items;
    CItemList all;
    for (int i = 0; i < kItems; ++i) {
        const int x = pos(rng), y = pos(rng);
        // The braces fix the order of the draws: width first, then height. items owns the
        // components while the list and the index work with plain pointers, so it is declared
        // before both and outlives them.
        items.emplace_back(new CItem(RECT{x, y, x + size(rng), y + size(rng)}));
        all.Add(items.back().get());
    }
    std::vector<POINT> points(kPoints);
    for (POINT& p : points)
        p = POINT{pos(rng), pos(rng)};
    std::vector<RECT> rects(kRects);
    for (RECT& r : rects) {
        const int x = pos(rng), y = pos(rng);
        r = RECT{x, y, x + qsize(rng), y + qsize(rng)};
    }

    CSpatialIndex index;
    const double build = Time([&] {
        // The area is the page, but components may reach past it: one at x = 20000 with width 300
        // ends at 20300.
        index.Create(RECT{0, 0, kPage, kPage});
        index.InsertComponents(&all);
    });

    // Both totals run on through all three kinds of query and are compared once at the end, so
    // each indexed query needs its counterpart in the scan.
    long long foundIndex = 0, foundScan = 0;
    CItemList result;
    const double pointIndex = Time([&] {
        for (const POINT& p : points) {
            index.QueryAtPoint(&result, p.x, p.y, 0);
            foundIndex += result.GetSize();
        }
    });
    const double pointScan = Time([&] {
        for (const POINT& p : points) {
            for (auto& item : items) {
                RECT b;
                item->GetBoundsInterface()->GetRect(&b);
                if (PointInSegmentBox(p, POINT{b.left, b.top}, POINT{b.right, b.bottom}))
                    ++foundScan;
            }
        }
    });
    const double tolIndex = Time([&] {
        for (const POINT& p : points) {
            index.QueryAtPoint(&result, p.x, p.y, 3);
            foundIndex += result.GetSize();
        }
    });
    const double tolScan = Time([&] {
        for (const POINT& p : points) {
            // The tolerance widens the point to a square: (100, 200) becomes 97, 197 to 103, 203.
            const RECT q = {p.x - 3, p.y - 3, p.x + 3, p.y + 3};
            for (auto& item : items) {
                RECT b;
                item->GetBoundsInterface()->GetRect(&b);
                if (RectsOverlap(b, q))
                    ++foundScan;
            }
        }
    });
    const double rectIndex = Time([&] {
        for (const RECT& r : rects) {
            index.QueryIntersecting(&result, r);
            foundIndex += result.GetSize();
            // A component wholly inside r can count in both queries, so the scan makes its two
            // tests independently, without an else.
            index.QueryContained(&result, r);
            foundIndex += result.GetSize();
        }
    });
    const double rectScan = Time([&] {
        for (const RECT& r : rects) {
            const POINT c = {r.left, r.top}, d = {r.right, r.bottom};
            for (auto& item : items) {
                RECT b;
                item->GetBoundsInterface()->GetRect(&b);
                if (RectsOverlap(b, r))
                    ++foundScan;
                if (SegmentInBox(POINT{b.left, b.top}, POINT{b.right, b.bottom}, c, d))
                    ++foundScan;
            }
        }
    });

    std::printf("%d components on a %d x %d page, index built in %.3f s\n", kItems, kPage, kPage, build);
    std::printf("%-34s %10s %10s %8s\n", "query", "index us", "scan us", "ratio");
    auto row = [](const char* name, double index, double scan, int n) {
        // Times are per query: 0.02 s over 20,000 points prints as 1.00 us. A ratio above 1 means
        // the index was faster.
        std::printf("%-34s %10.2f %10.2f %8.1f\n", name, index * 1e6 / n, scan * 1e6 / n, scan / index);
    };
    row("point, tolerance 0", pointIndex, pointScan, kPoints);
    row("point, tolerance 3", tolIndex, tolScan, kPoints);
    // Here the time per rectangle covers both queries, intersecting and contained.
    row("rectangle (intersecting+contained)", rectIndex, rectScan, kRects);
    std::printf("results agree: %s (%lld found)\n", foundIndex == foundScan ? "yes" : "NO", foundIndex);
    return foundIndex == foundScan ? 0 : 1;
}
