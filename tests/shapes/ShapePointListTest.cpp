// The point list of shapes against std::vector: the same operations give
// the same points whether they stand inline or apart, and copies, moves and
// swaps never share storage.
#include <gtest/gtest.h>

#include <vector>

#include "shapes/ShapePointList.h"

namespace {

// The size check is an ASSERT because the loop indexes the list up to the vector's size, and a
// shorter list would be read past its end. An ASSERT returns from this helper only, so the calling
// test goes on.
void ExpectSameAs(const std::vector<POINT>& expected, const CShapePointList& list)
{
    ASSERT_EQ(expected.size(), list.size());
    EXPECT_EQ(expected.empty(), list.empty());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].x, list[i].x) << i;
        EXPECT_EQ(expected[i].y, list[i].y) << i;
    }
}

} // namespace

TEST(ShapePointList, FollowsAVectorThroughEveryOperation)
{
    std::vector<POINT> v;
    CShapePointList list;
    ExpectSameAs(v, list);
    int k = 0;
    // Gives (1, -1), (2, -2) and so on, so a lost, repeated or misplaced point shows up, and so
    // does an x stored as y.
    auto next = [&] {
        ++k;
        return POINT{k, -k};
    };
    // Each step applied to both, across the inline point and beyond.
    const std::vector<void (*)(std::vector<POINT>&, CShapePointList&, POINT)> steps = {
        [](std::vector<POINT>& a, CShapePointList& b, POINT p) { a.push_back(p), b.push_back(p); },
        [](std::vector<POINT>& a, CShapePointList& b, POINT p) { a.push_back(p), b.push_back(p); },
        [](std::vector<POINT>& a, CShapePointList& b, POINT p) { a.insert(a.begin(), p), b.insert(b.begin(), p); },
        [](std::vector<POINT>& a, CShapePointList& b, POINT p) {
            a.insert(a.begin() + 1, p), b.insert(b.begin() + 1, p);
        },
        [](std::vector<POINT>& a, CShapePointList& b, POINT p) { a.insert(a.end(), p), b.insert(b.end(), p); },
        [](std::vector<POINT>& a, CShapePointList& b, POINT) { a.erase(a.begin() + 2), b.erase(b.begin() + 2); },
        [](std::vector<POINT>& a, CShapePointList& b, POINT) { a.resize(7), b.resize(7); },
        [](std::vector<POINT>& a, CShapePointList& b, POINT) { a.resize(1), b.resize(1); },
        [](std::vector<POINT>& a, CShapePointList& b, POINT p) { a.assign(5, p), b.assign(5, p); },
        [](std::vector<POINT>& a, CShapePointList& b, POINT) { a.erase(a.begin()), b.erase(b.begin()); },
        [](std::vector<POINT>& a, CShapePointList& b, POINT p) { a.assign(1, p), b.assign(1, p); },
        [](std::vector<POINT>& a, CShapePointList& b, POINT p) { a.insert(a.begin(), p), b.insert(b.begin(), p); },
        [](std::vector<POINT>& a, CShapePointList& b, POINT) { a.clear(), b.clear(); },
        [](std::vector<POINT>& a, CShapePointList& b, POINT p) { a.push_back(p), b.push_back(p); },
    };
    // The sizes after the steps run 1, 2, 3, 4, 5, 4, 7, 1, 5, 4, 1, 2, 0, 1, so the list grows
    // past one point and falls back to it more than once.
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i](v, list, next());
        ExpectSameAs(v, list);
        // A copy, a moved list and a swapped one hold the same points.
        CShapePointList copy(list);
        ExpectSameAs(v, copy);
        CShapePointList other;
        // The target of the assignment holds 0 to 3 points of its own beforehand, so it is in turn
        // shorter than, as long as and longer than what it receives.
        for (int n = 0; n < int(i % 4); ++n)
            other.push_back(next());
        other = copy;
        ExpectSameAs(v, other);
        CShapePointList moved(std::move(copy));
        ExpectSameAs(v, moved);
        EXPECT_TRUE(copy.empty());
        CShapePointList swapped;
        swapped.push_back(POINT{99, 99});
        // One side always has a single point while the other has the current size, which is 0
        // after the clear step.
        swapped.swap(moved);
        ExpectSameAs(v, swapped);
        ExpectSameAs({POINT{99, 99}}, moved);
        // Changing a copy leaves the list alone.
        if (!other.empty())
            other[0].x = 12345;
        // The points came from list through copy to other; storage shared anywhere on that way
        // would let 12345 through to here.
        ExpectSameAs(v, list);
    }
}

TEST(ShapePointList, TakesARangeOfItsOwnPoints)
{
    const std::vector<POINT> pts = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    CShapePointList list;
    list.assign(pts.data(), pts.data() + pts.size());
    // Source and target overlap: (3, 4) moves from place 1 to place 0. Dropping the old points
    // before reading the range would lose them.
    list.assign(list.begin() + 1, list.end());
    ExpectSameAs({{3, 4}, {5, 6}, {7, 8}}, list);
    // From three points to one, so the range also has to survive the change back to the smallest
    // filled size.
    list.assign(list.begin() + 2, list.end());
    ExpectSameAs({{7, 8}}, list);
    list.assign(pts.data(), pts.data() + pts.size());
    ExpectSameAs(pts, list);
    // Assigning the list to itself has to keep all four points, though source and target are the
    // same storage.
    list = list;
    ExpectSameAs(pts, list);
}
