// Arrays grow by the framework's rule and keep their elements through every
// edit; the typed arrays archive as a count and their elements and survive
// hostile counts; the pointer list and the maps keep and find what they hold.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>
#include "ArchiveObjects.h"
#include "framework/DWordArray.h"
#include "framework/MapPtrToPtr.h"
#include "framework/MapStringToPtr.h"
#include "framework/MemFile.h"
#include "framework/ObArray.h"
#include "framework/PtrArray.h"
#include "framework/PtrList.h"
#include "framework/StringArray.h"

namespace {

// Reads the storage size that the arrays keep to themselves.
template <class ARRAY>
struct Capacity : ARRAY {
    int Get() const { return this->m_nMaxSize; }
};

using Bytes = std::vector<BYTE>;

Bytes Store(CObject& ob)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ob.Serialize(ar);
    ar.Close();
    Bytes out(file.GetLength());
    file.SeekToBegin();
    file.Read(out.data(), static_cast<UINT>(out.size()));
    return out;
}

// A file that cannot tell its length, so the archive cannot bound a count by
// the bytes left: the array alone must keep its storage in check.
class CStream : public CMemFile {
public:
    CStream(BYTE* p, UINT n) : CMemFile(p, n) {}
    DWORD GetLength() const override { AfxThrowNotSupportedException(); }
};

// Loads ob from the bytes; answers the archive exception's cause, or -1.
int Load(CObject& ob, Bytes bytes, bool bStream = false)
{
    CMemFile plain(bytes.data(), static_cast<UINT>(bytes.size()));
    CStream stream(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(bStream ? static_cast<CFile*>(&stream) : &plain, CArchive::load);
    try {
        ob.Serialize(ar);
    } catch (CArchiveException* e) {
        int cause = e->m_cause;
        e->Delete();
        ar.Abort();
        return cause;
    }
    return -1;
}

template <class F>
bool ThrowsNotSupported(F action)
{
    try {
        action();
    } catch (CNotSupportedException* e) {
        e->Delete();
        return true;
    }
    return false;
}

} // namespace

TEST(Array, GrowthRule)
{
    // From an array whose storage is exactly full, one more element grows it
    // by count / 8, at least 4 and at most 1024.
    struct Case {
        int count;
        int capacityAfterAdd;
    } cases[] = {{0, 1}, {7, 11}, {32, 36}, {9000, 10024}};
    for (const Case& c : cases) {
        Capacity<CPtrArray> a;
        a.SetSize(c.count);
        ASSERT_EQ(a.Get(), c.count);
        a.Add(&a);
        EXPECT_EQ(a.Get(), c.capacityAfterAdd) << c.count;
        EXPECT_EQ(a.GetSize(), c.count + 1);
        EXPECT_EQ(a[c.count], &a);
    }

    // A given step; a jump larger than the step takes exactly what it needs.
    Capacity<CDWordArray> d;
    d.SetSize(0, 10);
    d.Add(1);
    EXPECT_EQ(d.Get(), 10);
    d.SetSize(11);
    EXPECT_EQ(d.Get(), 20);
    d.SetSize(500);
    EXPECT_EQ(d.Get(), 500);
    d.FreeExtra();
    d.SetSize(3);
    d.FreeExtra();
    EXPECT_EQ(d.Get(), 3);

    // Places added by growth hold null.
    CPtrArray p;
    p.SetAtGrow(5, &p);
    ASSERT_EQ(p.GetSize(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p[i], nullptr);
    EXPECT_EQ(p.GetUpperBound(), 5);
}

TEST(Array, EditsKeepTheElements)
{
    CStringArray a;
    for (const char* s : {"a", "b", "c", "d"})
        a.Add(s);
    a.InsertAt(1, "x", 2);     // a x x b c d
    a.RemoveAt(4);             // a x x b d
    a.InsertAt(7, "end");      // past the end: empty places before it
    a.Add(a[0]);               // an element of the array itself
    EXPECT_EQ(a.Append(a), 9); // doubled
    a.InsertAt(0, &a);         // and inserted before itself

    std::string joined;
    for (int i = 0; i < a.GetSize(); ++i)
        joined += std::string(a[i]) + ",";
    const std::string once = "a,x,x,b,d,,,end,a,";
    EXPECT_EQ(joined, once + once + once + once);

    CStringArray copy;
    copy.Copy(a);
    a.RemoveAll();
    EXPECT_EQ(copy.GetSize(), 36);
    EXPECT_STREQ(copy[35], "a");

    // Bad indexes are refused, not read.
    EXPECT_TRUE(ThrowsNotSupported([&] { copy.GetAt(36); }));
    EXPECT_TRUE(ThrowsNotSupported([&] { copy.RemoveAt(30, 7); }));
    EXPECT_TRUE(ThrowsNotSupported([&] { copy.SetSize(-1); }));
    EXPECT_EQ(copy.GetSize(), 36);
}

TEST(Array, ArchivesCountAndElements)
{
    CDWordArray d;
    d.Add(0x11223344);
    d.Add(5);
    EXPECT_EQ(Store(d), (Bytes{2, 0, 0x44, 0x33, 0x22, 0x11, 5, 0, 0, 0}));

    CStringArray s;
    s.Add("ab");
    s.Add("");
    EXPECT_EQ(Store(s), (Bytes{2, 0, 2, 'a', 'b', 0}));

    // 0xFFFF elements take the long count form.
    CDWordArray big;
    big.SetSize(0xFFFF);
    big[0xFFFE] = 7;
    Bytes bigBytes = Store(big);
    ASSERT_EQ(bigBytes.size(), 6u + 4u * 0xFFFF);
    EXPECT_EQ(Bytes(bigBytes.begin(), bigBytes.begin() + 6), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));

    CDWordArray d2;
    d2.Add(99); // loading replaces what was there
    EXPECT_EQ(Load(d2, Store(d)), -1);
    ASSERT_EQ(d2.GetSize(), 2);
    EXPECT_EQ(d2[0], 0x11223344u);
    CDWordArray big2;
    EXPECT_EQ(Load(big2, bigBytes), -1);
    EXPECT_EQ(big2.GetSize(), 0xFFFF);
    EXPECT_EQ(big2[0xFFFE], 7u);
    CStringArray s2;
    EXPECT_EQ(Load(s2, Store(s)), -1);
    ASSERT_EQ(s2.GetSize(), 2);
    EXPECT_STREQ(s2[0], "ab");

    // Objects in the object format: the same object twice is a back-reference.
    CGoldA one(1), two(2);
    CObArray o;
    o.Add(&one);
    o.Add(nullptr);
    o.Add(&two);
    o.Add(&one);
    Bytes oBytes = Store(o);
    EXPECT_EQ(oBytes, (Bytes{4, 0, 0xFF, 0xFF, 1, 0, 2, 0, 'g', 'a', 1, 0, 0, 0, 0, 0, 1, 0x80, 2, 0, 0, 0, 2, 0}));
    CObArray o2;
    EXPECT_EQ(Load(o2, oBytes), -1);
    ASSERT_EQ(o2.GetSize(), 4);
    EXPECT_EQ(o2[1], nullptr);
    EXPECT_EQ(o2[0], o2[3]);
    EXPECT_EQ(static_cast<CGoldA*>(o2[2])->m_value, 2u);
    delete o2[0];
    delete o2[2];
}

TEST(Array, HostileCountsEndInEndOfFile)
{
    // Counts far beyond the data, on a file of known length and on a stream
    // that cannot tell its length.
    const Bytes hostile[] = {
        {0xFE, 0xFF, 1, 0, 0, 0},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 2, 0, 0, 0},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0},
    };
    for (bool bStream : {false, true})
        for (const Bytes& b : hostile) {
            Capacity<CDWordArray> d;
            EXPECT_EQ(Load(d, b, bStream), CArchiveException::endOfFile);
            EXPECT_LE(d.Get(), 64) << bStream;
            Capacity<CStringArray> s;
            EXPECT_EQ(Load(s, b, bStream), CArchiveException::endOfFile);
            EXPECT_LE(s.Get(), 64);
        }

    // Objects read before the data ran out stay in the array for the owner
    // to delete.
    CGoldA one(1);
    CObArray o;
    o.Add(&one);
    o.Add(&one);
    Bytes b = Store(o);
    b.erase(b.begin(), b.begin() + 2);
    b.insert(b.begin(), {0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}); // 0x10000 elements
    CObArray o2;
    EXPECT_EQ(Load(o2, b, true), CArchiveException::endOfFile);
    ASSERT_GE(o2.GetSize(), 2);
    EXPECT_EQ(o2[0], o2[1]);
    delete o2[0];

    // Every truncation of a good archive ends in endOfFile.
    Bytes good = Store(o);
    for (size_t n = 0; n < good.size(); ++n) {
        CObArray part;
        EXPECT_EQ(Load(part, Bytes(good.begin(), good.begin() + n)), CArchiveException::endOfFile) << n;
        if (part.GetSize() > 0)
            delete part[0];
    }
}

TEST(PtrList, PositionsWalkInsertAndRemove)
{
    int v[6] = {};
    CPtrList list(2); // small blocks, so several are used
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    list.AddTail(&v[1]);
    list.AddTail(&v[3]);
    list.AddHead(&v[0]);
    POSITION pos3 = list.Find(&v[3]);
    list.InsertBefore(pos3, &v[2]);
    list.InsertAfter(pos3, &v[4]);
    list.AddTail(&v[0]);
    list.SetAt(list.GetTailPosition(), &v[5]);

    std::vector<void*> forward, backward;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        forward.push_back(list.GetNext(pos));
    for (POSITION pos = list.GetTailPosition(); pos != nullptr;)
        backward.push_back(list.GetPrev(pos));
    ASSERT_EQ(forward.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(forward[i], &v[i]);
        EXPECT_EQ(backward[5 - i], &v[i]);
    }
    EXPECT_EQ(list.GetAt(list.FindIndex(4)), &v[4]);
    EXPECT_EQ(list.FindIndex(6), nullptr);
    EXPECT_EQ(list.Find(&v[0], list.GetHeadPosition()), nullptr);

    // Removing while walking: take out every odd element.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        POSITION here = pos;
        int* p = static_cast<int*>(list.GetNext(pos));
        if ((p - v) % 2 == 1)
            list.RemoveAt(here);
    }
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.RemoveHead(), &v[0]);
    EXPECT_EQ(list.RemoveTail(), &v[4]);
    EXPECT_EQ(list.GetHead(), &v[2]);
    EXPECT_EQ(list.GetTail(), &v[2]);

    // A list appended to itself and to another keeps its order.
    list.AddTail(&v[3]);
    list.AddHead(&list);
    CPtrList other;
    other.AddTail(&list);
    std::vector<void*> all;
    for (POSITION pos = other.GetHeadPosition(); pos != nullptr;)
        all.push_back(other.GetNext(pos));
    EXPECT_EQ(all, (std::vector<void*>{&v[2], &v[3], &v[2], &v[3]}));

    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(ThrowsNotSupported([&] { list.RemoveHead(); }));
    EXPECT_TRUE(ThrowsNotSupported([&] { list.GetTail(); }));
}

TEST(Map, PointerAndStringKeys)
{
    int v[100] = {};
    CMapPtrToPtr map;
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    for (int i = 0; i < 100; ++i)
        map[&v[i]] = &v[99 - i];
    map.SetAt(&v[0], &v[0]);
    EXPECT_EQ(map.GetCount(), 100);
    void* value = nullptr;
    ASSERT_TRUE(map.Lookup(&v[0], value));
    EXPECT_EQ(value, &v[0]);
    ASSERT_TRUE(map.Lookup(&v[10], value));
    EXPECT_EQ(value, &v[89]);
    EXPECT_FALSE(map.Lookup(&map, value));
    for (int i = 0; i < 100; i += 2)
        EXPECT_TRUE(map.RemoveKey(&v[i]));
    EXPECT_FALSE(map.RemoveKey(&v[0]));

    // Walking visits each remaining entry once.
    std::set<void*> seen;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        void *key, *val;
        map.GetNextAssoc(pos, key, val);
        EXPECT_TRUE(seen.insert(key).second);
        EXPECT_EQ(val, &v[99 - (static_cast<int*>(key) - v)]);
    }
    EXPECT_EQ(seen.size(), 50u);

    CMapStringToPtr names;
    names.InitHashTable(3);
    EXPECT_EQ(names.GetHashTableSize(), 3u);
    names["Layer"] = &v[1];
    names.SetAt("layer", &v[2]); // keys are case-sensitive
    names.SetAt("", &v[3]);
    names.SetAt("Layer", &v[4]);
    EXPECT_EQ(names.GetCount(), 3);
    ASSERT_TRUE(names.Lookup("Layer", value));
    EXPECT_EQ(value, &v[4]);
    ASSERT_TRUE(names.Lookup("", value));
    EXPECT_EQ(value, &v[3]);
    LPCSTR pKey = nullptr;
    char probe[] = "layer";
    ASSERT_TRUE(names.LookupKey(probe, pKey));
    EXPECT_NE(pKey, probe);
    EXPECT_STREQ(pKey, "layer");
    std::set<std::string> keys;
    for (POSITION pos = names.GetStartPosition(); pos != nullptr;) {
        CString key;
        names.GetNextAssoc(pos, key, value);
        keys.insert(std::string(key));
    }
    EXPECT_EQ(keys, (std::set<std::string>{"", "Layer", "layer"}));
    EXPECT_TRUE(names.RemoveKey("layer"));
    EXPECT_FALSE(names.Lookup("layer", value));
    names.RemoveAll();
    EXPECT_TRUE(names.IsEmpty());
    EXPECT_FALSE(names.Lookup("Layer", value));
}
