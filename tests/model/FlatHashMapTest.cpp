#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "framework/FlatHashMap.h"

namespace {

// The map's whole content, checked entry by entry against the reference:
// every entry found, each once, nothing else.
template <class K, class V>
void ExpectSame(const std::map<K, V>& reference, const CFlatHashMap<K, V>& map, int nStep)
{
    ASSERT_EQ(reference.size(), map.size()) << "step " << nStep;
    std::map<K, V> listed;
    for (const auto& entry : map)
        ASSERT_TRUE(listed.insert(entry).second) << "listed twice, step " << nStep;
    ASSERT_EQ(reference, listed) << "step " << nStep;
    for (const auto& entry : reference) {
        auto found = map.find(entry.first);
        ASSERT_TRUE(found != map.end()) << "step " << nStep;
        ASSERT_EQ(entry.second, found->second) << "step " << nStep;
    }
}

} // namespace

TEST(FlatHashMap, RandomInsertsAndErasesMatchAnOrderedMap)
{
    // Few keys, many operations: long runs of colliding slots, runs that wrap
    // round the table's end, growth in the middle of erasing, and erasing
    // the last entry as well as one the last entry replaces. Pointer keys are
    // 8 bytes apart, the way neighbouring objects lie.
    std::mt19937 random(7);
    std::vector<double> objects(300);
    for (int round = 0; round < 2; ++round) {
        CFlatHashMap<double*, int> map;
        std::map<double*, int> reference;
        const int nKeys = round == 0 ? 40 : 300;
        for (int step = 0; step < 20000; ++step) {
            double* pKey = &objects[random() % nKeys];
            const int op = static_cast<int>(random() % 8);
            if (op < 4) {
                map[pKey] = step;
                reference[pKey] = step;
            } else if (op < 7) {
                EXPECT_EQ(reference.erase(pKey), map.erase(pKey)) << "step " << step;
            } else {
                EXPECT_EQ(reference.count(pKey), map.count(pKey)) << "step " << step;
            }
            if (step % 97 == 0)
                ExpectSame(reference, map, step);
        }
        ExpectSame(reference, map, -1);
    }
}

TEST(FlatHashMap, KeepsTheOrderOfAdditionAndLetsTheLastFillAGap)
{
    CFlatHashMap<int, char> map = {{0, 'a'}, {16, 'b'}, {32, 'c'}, {-5, 'd'}};
    EXPECT_FALSE(map.insert({16, 'x'}).second);
    std::string order;
    for (const auto& entry : map)
        order += entry.second;
    EXPECT_EQ("abcd", order);
    map.erase(16);
    order.clear();
    for (const auto& entry : map)
        order += entry.second;
    EXPECT_EQ("adc", order);
    EXPECT_EQ('d', map.find(-5)->second);
    EXPECT_EQ(0u, map.count(16));
}

TEST(FlatHashMap, CopiesClearsAndSwapsIndependently)
{
    // A null pointer and integer 0 are keys like any other.
    CFlatHashMap<int*, int> map;
    std::vector<int> objects(1000);
    map[nullptr] = -1;
    for (int i = 0; i < 1000; ++i)
        map[&objects[i]] = i;
    CFlatHashMap<int*, int> copy = map;
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(map.find(&objects[5]) == map.end());
    map[&objects[5]] = 55;
    ASSERT_EQ(1001u, copy.size());
    EXPECT_EQ(-1, copy.find(nullptr)->second);
    EXPECT_EQ(5, copy.find(&objects[5])->second);
    copy.swap(map);
    EXPECT_EQ(1u, copy.size());
    EXPECT_EQ(55, copy[&objects[5]]);
    EXPECT_EQ(999, map[&objects[999]]);
    EXPECT_EQ(1001u, map.size());
}
