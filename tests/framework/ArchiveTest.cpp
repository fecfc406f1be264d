// The archive's byte layout, checked against bytes worked out by hand, and its
// behaviour on damaged and hostile input.
#include "ArchiveObjects.h"
#include "framework/File.h"
#include "common/StreamOnlyFile.h"
#include "framework/MemFile.h"
#include "framework/NotSupportedException.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Runs the writer on a storing archive over a memory file and answers the bytes. The archive is
// closed before the length is taken, so that what it still buffers has reached the file.
Bytes StoreBytes(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
    const DWORD n = file.GetLength();
    Bytes out(n);
    file.SeekToBegin();
    file.Read(out.data(), n);
    return out;
}

// The cause of the archive exception that the action throws, or -1 for none.
int CauseOf(const std::function<void()>& action)
{
    // Only archive exceptions become a number; an exception of another type passes through to the
    // test. The cause is copied out first because Delete ends the life of the exception object.
    try {
        action();
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// Loads from a copy of the bytes; answers the cause as above.
int LoadBytes(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    // The memory file needs a writable buffer that outlives the archive, so the copy is declared
    // before both of them.
    Bytes copy(bytes);
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    return CauseOf([&] { read(ar); });
}

// Each value is cut to its low byte, which lets numbers and characters stand in one list.
Bytes Hex(std::initializer_list<int> values)
{
    Bytes b;
    for (int v : values)
        b.push_back(static_cast<BYTE>(v));
    return b;
}

} // namespace

TEST(Archive, PrimitivesAreLittleEndian)
{
    const Bytes b = StoreBytes([](CArchive& ar) {
        ar << BYTE(0x12) << WORD(0x3456) << LONG(-2) << DWORD(0x89ABCDEF) << int(7) << 1.5f << 2.0;
    });
    // The 27 bytes are the seven values with no padding: 1 + 2 + 4 + 4 + 4 + 4 + 8. LONG(-2) is
    // 0xFFFFFFFE, 1.5f is 0x3FC00000 and 2.0 is 0x4000000000000000, each with its lowest byte
    // first.
    EXPECT_EQ(b, Hex({0x12, 0x56, 0x34, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD, 0xAB, 0x89, 7, 0,   0,
                      0,    0x00, 0x00, 0xC0, 0x3F, 0,    0,    0,    0,    0,    0,    0, 0x40}));
    BYTE by;
    WORD w;
    LONG l;
    DWORD dw;
    int i;
    float f;
    double d;
    EXPECT_EQ(LoadBytes(b, [&](CArchive& ar) { ar >> by >> w >> l >> dw >> i >> f >> d; }), -1);
    EXPECT_EQ(by, 0x12);
    EXPECT_EQ(w, 0x3456);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(dw, 0x89ABCDEFu);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, 2.0);
}

TEST(Archive, ObjectRecordsMatchTheDocumentedLayout)
{
    CGoldA a1(0x11111111), a2(0x22222222);
    CGoldB b1(0x33333333);
    const Bytes b = StoreBytes([&](CArchive& ar) {
        ar << &a1; // new class "ga" (index 1), object 2
        ar << &a1; // back-reference to object 2
        ar << &a2; // class 1 again, object 3
        ar << static_cast<const CObject*>(nullptr);
        ar << &b1; // new class "gb" (4), versionable flag not stored
    });
    // 0xFFFF opens a new class: a schema word, a name length word, the name, then the object's own
    // data. 0x0002 refers back to object 2, 0x8001 is the class bit with class index 1, and 0x0000
    // is null. Classes and objects draw their indexes from one sequence, so "gb" gets 4 after
    // objects 2 and 3.
    EXPECT_EQ(
        b, Hex({0xFF, 0xFF, 0x01, 0x00, 0x02, 0x00, 'g',  'a',  0x11, 0x11, 0x11, 0x11, 0x02, 0x00, 0x01, 0x80, 0x22,
                0x22, 0x22, 0x22, 0x00, 0x00, 0xFF, 0xFF, 0x02, 0x00, 0x02, 0x00, 'g',  'b',  0x33, 0x33, 0x33, 0x33}));

    // r4 starts at a real object so that the test can see the null record overwrite it.
    CObject *r1 = nullptr, *r2 = nullptr, *r3 = nullptr, *r4 = &a1, *r5 = nullptr;
    EXPECT_EQ(LoadBytes(b, [&](CArchive& ar) { ar >> r1 >> r2 >> r3 >> r4 >> r5; }), -1);
    ASSERT_TRUE(r1 && r3 && r5);
    EXPECT_TRUE(r1->IsKindOf(RUNTIME_CLASS(CGoldA)));
    EXPECT_EQ(r1, r2);
    EXPECT_NE(r1, r3);
    EXPECT_EQ(r4, nullptr);
    EXPECT_EQ(static_cast<CGoldA*>(r3)->m_value, 0x22222222u);
    ASSERT_TRUE(r5->IsKindOf(RUNTIME_CLASS(CGoldB)));
    EXPECT_EQ(static_cast<CGoldB*>(r5)->m_value, 0x33333333u);
    EXPECT_EQ(static_cast<CGoldB*>(r5)->m_loadedSchema, 2u);
    // r2 is the same object as r1, so the five reads leave three objects to delete.
    delete r1;
    delete r3;
    delete r5;
}

// A versionable class accepts a stored schema that differs from its own and can ask the archive
// which one it was. The fixed-schema class "ga" is refused with badSchema in the same situation,
// as LoadingErrorsNameTheirCause checks.
TEST(Archive, VersionableClassReadsAnOlderSchema)
{
    // "gb" stored under schema 1 while the class is now at 2.
    const Bytes b =
        Hex({0xFF, 0xFF, 0x01, 0x00, 0x02, 0x00, 'g', 'b', 0x44, 0x00, 0x00, 0x00, 0x01, 0x80, 0x45, 0x00, 0x00, 0x00});
    // The second record is just the class reference 0x8001 and four bytes of data, so it brings no
    // schema of its own.
    CGoldB *first = nullptr, *second = nullptr;
    EXPECT_EQ(LoadBytes(b, [&](CArchive& ar) { ar >> first >> second; }), -1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->m_loadedSchema, 1u);
    EXPECT_EQ(second->m_loadedSchema, 1u); // the schema stays with the class record
    EXPECT_EQ(second->m_value, 0x45u);
    delete first;
    delete second;
}

TEST(Archive, IndexesPastFifteenBitsUseTheLongForm)
{
    // Class "ga" takes index 1 and its objects 2..0x7FFF; the next class gets 0x8000.
    std::vector<CGoldA> many(0x7FFE);
    // Both objects must live until the storing is done: the archive tells a repeated object by its
    // address, and b1 is stored twice.
    CGoldB b1(1), b2(2);
    const Bytes b = StoreBytes([&](CArchive& ar) {
        for (CGoldA& a : many)
            ar << &a;
        ar << &many.back(); // object 0x7FFF
        ar << &b1;          // class 0x8000, object 0x8001
        ar << &b2;          // class reference 0x8000
        ar << &b1;          // object reference 0x8001
    });
    // The 34 bytes are the four records after the loop: 6 + 12 + 10 + 6. The long form is the word
    // 0x7FFF followed by a 32-bit tag, so object 0x7FFF itself already needs it, as its short form
    // would look like that marker. In the 32-bit tag the class bit is the top one, which turns
    // class 0x8000 into 0x80008000.
    const Bytes tail(b.end() - 34, b.end());
    EXPECT_EQ(tail, Hex({0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00, 0xFF, 0xFF, 0x02, 0x00, 0x02, 0x00,
                         'g',  'b',  0x01, 0x00, 0x00, 0x00, 0xFF, 0x7F, 0x00, 0x80, 0x00, 0x80,
                         0x02, 0x00, 0x00, 0x00, 0xFF, 0x7F, 0x01, 0x80, 0x00, 0x00}));
    // The object before the last "ga" one still has a short back-reference form.
    EXPECT_EQ(Bytes(b.begin() + 12, b.begin() + 14), Hex({0x01, 0x80}));

    std::vector<CObject*> loaded;
    EXPECT_EQ(LoadBytes(b,
                        [&](CArchive& ar) {
                            // The four extra reads land behind the "ga" objects in this order: the
                            // reference to the last of them, b1, b2, and the reference to b1.
                            for (size_t i = 0; i < many.size() + 4; ++i) {
                                CObject* p = nullptr;
                                ar >> p;
                                loaded.push_back(p);
                            }
                        }),
              -1);
    ASSERT_EQ(loaded.size(), many.size() + 4);
    EXPECT_EQ(loaded[many.size()], loaded[many.size() - 1]);
    EXPECT_EQ(loaded[many.size() + 3], loaded[many.size() + 1]);
    EXPECT_TRUE(loaded[many.size() + 2]->IsKindOf(RUNTIME_CLASS(CGoldB)));
    EXPECT_EQ(static_cast<CGoldA*>(loaded[many.size() + 2])->m_value, 2u);
    // The two skipped places hold back-references, whose objects are deleted through their first
    // place; deleting them here too would free them twice.
    for (size_t i = 0; i < loaded.size(); ++i)
        if (i != many.size() && i != many.size() + 3)
            delete loaded[i];
}

TEST(Archive, StringLengthPrefixes)
{
    // Lengths up to 254 take one byte. From 255 on, 0xFF is followed by a 16-bit length, and from
    // 0xFFFE on by 0xFFFF and a 32-bit length. 0xFFFE itself cannot be a 16-bit length, because
    // that word marks the wide-character form.
    struct Case {
        int length;
        Bytes prefix;
    };
    const Case cases[] = {
        {0, Hex({0x00})},
        {254, Hex({0xFE})},
        {255, Hex({0xFF, 0xFF, 0x00})},
        {0xFFFD, Hex({0xFF, 0xFD, 0xFF})},
        {0xFFFE, Hex({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {0x10000, Hex({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00})},
        {0x30001, Hex({0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00})}, // read back in several pieces
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // The repeating alphabet makes a piece that is lost or put in the wrong place show up in
        // the comparison, which a run of one character would hide.
        CString text;
        for (int i = 0; i < c.length; ++i)
            text += static_cast<char>('a' + i % 26);
        const Bytes b = StoreBytes([&](CArchive& ar) { ar << text; });
        ASSERT_EQ(b.size(), c.prefix.size() + c.length);
        EXPECT_EQ(Bytes(b.begin(), b.begin() + c.prefix.size()), c.prefix);
        // A non-empty target proves that loading replaces the old text, above all for the stored
        // string of length zero.
        CString back("previous");
        EXPECT_EQ(LoadBytes(b, [&](CArchive& ar) { ar >> back; }), -1);
        EXPECT_TRUE(back == text);
    }
}

TEST(Archive, CountsUseSixteenOrThirtyTwoBits)
{
    EXPECT_EQ(StoreBytes([](CArchive& ar) { ar.WriteCount(0xFFFE); }), Hex({0xFE, 0xFF}));
    // The word 0xFFFF announces a 32-bit count, so 0xFFFF is the first count that needs the long
    // form: 6 bytes instead of 2.
    const Bytes big = StoreBytes([](CArchive& ar) { ar.WriteCount(0xFFFF); });
    EXPECT_EQ(big, Hex({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
    // A count is read back when the data that follows could hold it.
    Bytes withData = big;
    // ReadCount refuses a count larger than the number of bytes left. The 0xFFFF zero bytes added
    // here are just enough for elements of one byte each.
    withData.resize(withData.size() + 0xFFFF);
    DWORD_PTR n = 0;
    EXPECT_EQ(LoadBytes(withData, [&](CArchive& ar) { n = ar.ReadCount(); }), -1);
    EXPECT_EQ(n, 0xFFFFu);
}

TEST(Archive, LoadingErrorsNameTheirCause)
{
    struct Case {
        const char* what;
        Bytes bytes;
        int cause;
    };
    // Each entry is a damaged record, or a good "ga" record with a bad tag after it. The good
    // record maps the class as 1 and the object as 2, so 0x8002 then names an object as a class,
    // and 0x0001 a class as an object. The overlong class name claims 0xFFFF characters with two
    // present; badClass instead of endOfFile shows that the length is judged before the name is
    // read.
    const Case cases[] = {
        {"object of another class", Hex({0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 'o', 't', 'h', 'e', 'r'}),
         CArchiveException::badClass},
        {"class no class carries", Hex({0xFF, 0xFF, 0x01, 0x00, 0x02, 0x00, 'z', 'z'}), CArchiveException::badClass},
        {"C++ name instead of the archive name",
         Hex({0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00, 'C', 'G', 'o', 'l', 'd', 'A'}), CArchiveException::badClass},
        {"fixed schema mismatch", Hex({0xFF, 0xFF, 0x02, 0x00, 0x02, 0x00, 'g', 'a', 1, 0, 0, 0}),
         CArchiveException::badSchema},
        {"object index not read yet", Hex({0x05, 0x00}), CArchiveException::badIndex},
        {"class index not read yet", Hex({0x01, 0x80}), CArchiveException::badIndex},
        {"class index zero", Hex({0x00, 0x80}), CArchiveException::badIndex},
        {"long object index not read yet", Hex({0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00}), CArchiveException::badIndex},
        {"class index that is an object", Hex({0xFF, 0xFF, 0x01, 0x00, 0x02, 0x00, 'g', 'a', 1, 0, 0, 0, 0x02, 0x80}),
         CArchiveException::badIndex},
        {"object index that is a class", Hex({0xFF, 0xFF, 0x01, 0x00, 0x02, 0x00, 'g', 'a', 1, 0, 0, 0, 0x01, 0x00}),
         CArchiveException::badIndex},
        {"class name with a NUL inside", Hex({0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'g', 'a', 0, 1, 0, 0, 0}),
         CArchiveException::badClass},
        {"class name too long to be one", Hex({0xFF, 0xFF, 0x01, 0x00, 0xFF, 0xFF, 'g', 'a'}),
         CArchiveException::badClass},
        {"creatable but not serialisable name",
         Hex({0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00, 'C', 'M', 'a', 'd', 'e', 'T', 'h', 'i', 'n', 'g'}),
         CArchiveException::badClass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadBytes(c.bytes,
                            [](CArchive& ar) {
                                // Two reads: the second sees what the first mapped.
                                CGoldA* p = nullptr;
                                ar >> p;
                                // The first read succeeds in the two cases that begin with a whole
                                // "ga" record. That object has to be freed here, since the second
                                // read then throws and the last delete is not reached.
                                delete p;
                                ar >> p;
                                delete p;
                            }),
                  c.cause);
    }
}

TEST(Archive, BackReferenceOfTheWrongClassIsRefused)
{
    COtherThing other;
    const Bytes b = StoreBytes([&](CArchive& ar) { ar << &other << &other; });
    // Kept outside the lambda, because the object read before the failure belongs to its reader
    // and still has to be deleted afterwards.
    CObject* first = nullptr;
    EXPECT_EQ(LoadBytes(b,
                        [&](CArchive& ar) {
                            // A null class accepts whatever the record holds. The second read
                            // meets only a back-reference, with no class record to compare, so the
                            // class of the object already mapped must be checked.
                            first = ar.ReadObject(nullptr);
                            ar.ReadObject(RUNTIME_CLASS(CGoldA));
                        }),
              CArchiveException::badClass);
    delete first;
}

TEST(Archive, AnObjectToOwnMustBeANewOne)
{
    CGoldA a(9);
    const Bytes b = StoreBytes([&](CArchive& ar) { ar << &a << static_cast<const CObject*>(nullptr) << &a; });
    CObject* first = nullptr;
    // Starts at a real object so that the null result can be seen to arrive.
    CObject* none = &a;
    EXPECT_EQ(LoadBytes(b,
                        [&](CArchive& ar) {
                            // The last argument says whether a null record is acceptable: with
                            // TRUE it comes back as null, with FALSE it ends in badIndex, as the
                            // second half of the test shows. A back-reference gets the same cause,
                            // because the object it names already went to an owner.
                            first = ar.ReadNewObject(RUNTIME_CLASS(CGoldA), FALSE);
                            none = ar.ReadNewObject(RUNTIME_CLASS(CGoldA), TRUE);
                            ar.ReadNewObject(RUNTIME_CLASS(CGoldA), TRUE); // the first one again
                        }),
              CArchiveException::badIndex);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(static_cast<CGoldA*>(first)->m_value, 9u);
    EXPECT_EQ(none, nullptr);
    delete first;

    const Bytes null = Hex({0x00, 0x00});
    EXPECT_EQ(LoadBytes(null, [](CArchive& ar) { ar.ReadNewObject(RUNTIME_CLASS(CGoldA), FALSE); }),
              CArchiveException::badIndex);
}

// A counted object lives while the archive may still hand it out again: its
// reader may let go of it before a back-reference comes. The archive gives
// its references back on closing, and what nobody took is then freed.
TEST(Archive, CountedObjectsOutliveTheirReaderUntilTheArchiveCloses)
{
    // Both objects start at count zero; the AddRef calls below make the test their owner, so the
    // matching Release calls free them once the bytes are stored.
    CCountedThing* pShared = new CCountedThing(5);
    CCountedThing* pAlone = new CCountedThing(6);
    pShared->AddRef();
    pAlone->AddRef();
    const Bytes b = StoreBytes([&](CArchive& ar) { ar << pShared << pAlone << pShared; });
    pShared->Release();
    pAlone->Release();
    ASSERT_EQ(CCountedThing::s_live, 0);

    // The archive gives up its references in Close or, if that was not called, in its destructor.
    // The two rounds take one way each, the second through the end of the inner scope.
    for (bool bClose : {true, false}) {
        SCOPED_TRACE(bClose ? "closed" : "destroyed");
        Bytes copy(b);
        CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
        CCountedThing* pKept = nullptr;
        {
            CArchive ar(&file, CArchive::load);
            CObject* pFirst = ar.ReadObject(RUNTIME_CLASS(CCountedThing));
            ASSERT_NE(pFirst, nullptr);
            // Its reader takes it and lets it go again.
            static_cast<CCountedThing*>(pFirst)->AddRef();
            // Without the archive's own reference this Release would bring the count to zero and
            // delete the object, and the third read would hand out a dead pointer.
            static_cast<CCountedThing*>(pFirst)->Release();
            ar.ReadObject(RUNTIME_CLASS(CCountedThing)); // nobody takes this one
            CObject* pAgain = ar.ReadObject(RUNTIME_CLASS(CCountedThing));
            ASSERT_EQ(pAgain, pFirst);
            // The live two are the shared object and the one nobody took; the archive's references
            // hold both of them.
            EXPECT_EQ(CCountedThing::s_live, 2);
            pKept = static_cast<CCountedThing*>(pAgain);
            EXPECT_EQ(pKept->m_value, 5u);
            // Taken before the archive closes, since the object would otherwise go together with
            // the archive's reference.
            pKept->AddRef();
            if (bClose) {
                ar.Close();
                // The untaken object is gone and the kept one remains on the reference taken
                // above.
                EXPECT_EQ(CCountedThing::s_live, 1);
            }
        }
        EXPECT_EQ(CCountedThing::s_live, 1);
        EXPECT_EQ(pKept->m_nRef, 1);
        pKept->Release();
        EXPECT_EQ(CCountedThing::s_live, 0);
    }

    // Cut short anywhere, or cut off by Abort, the load frees what it read.
    for (size_t n = 0; n < b.size(); ++n) {
        // Three reads need all the bytes, as the last record is a back-reference of two. So each
        // shorter prefix, the empty one included, must run out in one of the reads.
        EXPECT_EQ(LoadBytes(Bytes(b.begin(), b.begin() + static_cast<long>(n)),
                            [](CArchive& ar) {
                                for (int i = 0; i < 3; ++i)
                                    ar.ReadObject(RUNTIME_CLASS(CCountedThing));
                            }),
                  CArchiveException::endOfFile)
            << n;
        EXPECT_EQ(CCountedThing::s_live, 0) << n;
    }
    EXPECT_EQ(LoadBytes(b,
                        [](CArchive& ar) {
                            ar.ReadObject(RUNTIME_CLASS(CCountedThing));
                            ar.Abort();
                            // Checked while the archive still exists, so it is Abort and not the
                            // destructor that has let go of the object.
                            EXPECT_EQ(CCountedThing::s_live, 0);
                        }),
              -1);
}

TEST(Archive, ModeMismatchThrows)
{
    CMemFile file;
    CArchive storing(&file, CArchive::store);
    DWORD dw;
    // CauseOf is used directly because LoadBytes opens only loading archives. The archive refuses
    // by its mode, before the empty file could matter.
    EXPECT_EQ(CauseOf([&] { storing >> dw; }), CArchiveException::writeOnly);
    EXPECT_EQ(LoadBytes(Hex({1, 2, 3, 4}), [](CArchive& ar) { ar << DWORD(1); }), CArchiveException::readOnly);
}

namespace {

// A tree with strings of several lengths, peers and more than one buffer's
// worth of data. Peers point back to nodes read before them, so every node is
// owned by its parent by the time anything refers to it.
CTreeNode* MakeTree()
{
    CTreeNode* root = new CTreeNode;
    root->m_value = 1;
    root->m_name = "root";
    root->m_weight = 0.25;
    CTreeNode* a = root->AddChild(2, "first child");
    CTreeNode* b = root->AddChild(3, "");
    // 300 characters need the string prefix with a 16-bit length, while the short names use the
    // one-byte form.
    b->m_name = CString('x', 300);
    CTreeNode* c = a->AddChild(4, "grandchild");
    // The root is still being read when this peer is, so loading has to recognise it as an
    // ancestor on the stack. The other peers are finished nodes that already have their parent.
    c->m_pPeer = root;
    b->m_pPeer = a;
    for (int i = 0; i < 40; ++i)
        b->AddChild(100 + i, "leaf")->m_pPeer = c;
    return root;
}

// Walks two trees in step through their children. The ASSERT checks end just the call they fail
// in, so a null or a missing child stops that branch before it is followed.
void ExpectSameTree(const CTreeNode* x, const CTreeNode* y)
{
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->m_value, y->m_value);
    EXPECT_TRUE(x->m_name == y->m_name);
    EXPECT_EQ(x->m_weight, y->m_weight);
    EXPECT_EQ(x->m_pPeer == nullptr, y->m_pPeer == nullptr);
    if (x->m_pPeer && y->m_pPeer) {
        // Peers are compared by value and not followed: the grandchild points back to the root, so
        // following peers would go round without end.
        EXPECT_EQ(x->m_pPeer->m_value, y->m_pPeer->m_value);
    }
    ASSERT_EQ(x->m_children.size(), y->m_children.size());
    for (size_t i = 0; i < x->m_children.size(); ++i)
        ExpectSameTree(x->m_children[i], y->m_children[i]);
}

} // namespace

TEST(Archive, TruncatedAtEveryOffsetEndsInEndOfFileWithoutLeaks)
{
    CTreeNode* tree = MakeTree();
    const Bytes b = StoreBytes([&](CArchive& ar) { ar << tree; });
    // The leaves alone take 920 bytes: 40 times 23, from 2 for the class tag, 4 for the value, 5
    // for the name, 8 for the weight, 2 for the count and 2 for the peer. The 300-character name
    // brings the total past 1000.
    ASSERT_GT(b.size(), 1000u);
    for (size_t n = 0; n < b.size(); ++n) {
        SCOPED_TRACE(n);
        // The stored tree is alive during the loop, so leaks show as a difference from this number
        // and not from zero.
        const int live = CTreeNode::s_live;
        CTreeNode* loaded = nullptr;
        ASSERT_EQ(LoadBytes(Bytes(b.begin(), b.begin() + n), [&](CArchive& ar) { ar >> loaded; }),
                  CArchiveException::endOfFile);
        // A failed read hands nothing out, so the caller could not free the part of the tree
        // already built; the load has to do it.
        EXPECT_EQ(loaded, nullptr);
        ASSERT_EQ(CTreeNode::s_live, live);
    }
    CTreeNode* loaded = nullptr;
    EXPECT_EQ(LoadBytes(b, [&](CArchive& ar) { ar >> loaded; }), -1);
    ExpectSameTree(tree, loaded);
    // ExpectSameTree sees only that peers have equal values. These two checks show that they are
    // the very nodes of the loaded tree, one an ancestor and one an earlier sibling.
    EXPECT_EQ(loaded->m_children[0]->m_children[0]->m_pPeer, loaded);
    EXPECT_EQ(loaded->m_children[1]->m_pPeer, loaded->m_children[0]);
    delete loaded;
    delete tree;
}

TEST(Archive, DamagedBytesEndInAnExceptionWithoutLeaks)
{
    // Every byte of a stored tree replaced in turn by values that tags,
    // counts and lengths treat specially.
    CTreeNode* tree = MakeTree();
    const Bytes good = StoreBytes([&](CArchive& ar) { ar << tree; });
    delete tree;
    int failed = 0;
    for (size_t i = 0; i < good.size(); ++i)
        for (int v : {0x00, 0x01, 0x02, 0x7F, 0x80, 0xFE, 0xFF}) {
            // Writing the value already there would leave the good data, which loads without an
            // exception and tests nothing.
            if (good[i] == v)
                continue;
            Bytes b(good);
            b[i] = static_cast<BYTE>(v);
            const int live = CTreeNode::s_live;
            CTreeNode* loaded = nullptr;
            Bytes copy(b);
            CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
            CArchive ar(&file, CArchive::load);
            // Catching the base class leaves open which exception a damaged byte leads to; what
            // counts is that loading ends in one that can be caught, with no node left over.
            try {
                ar >> loaded;
            } catch (CException* e) {
                e->Delete();
                ++failed;
                // The archive is still open here, so the nodes must have been freed by the time
                // the exception arrived, not on closing.
                ASSERT_EQ(CTreeNode::s_live, live) << i << " " << v;
                continue;
            }
            // Some damage, such as a changed value or letter of a name, still loads. The delete
            // then walks the whole tree and would free a node twice if two parents owned it.
            delete loaded;
        }
    EXPECT_GT(failed, 0);
}

TEST(Archive, DeeplyNestedObjectsAreRefused)
{
    CTreeNode* root = new CTreeNode;
    CTreeNode* node = root;
    // Each node becomes the only child of the one before, so reading the chain of 1001 nodes nests
    // one object read in another at each level. Storing the same depth is expected to work; the
    // refusal comes on loading.
    for (int i = 0; i < 1000; ++i)
        node = node->AddChild(i, "");
    const Bytes b = StoreBytes([&](CArchive& ar) { ar << root; });
    delete root;
    const int live = CTreeNode::s_live;
    CTreeNode* loaded = nullptr;
    EXPECT_EQ(LoadBytes(b, [&](CArchive& ar) { ar >> loaded; }), CArchiveException::genericException);
    EXPECT_EQ(CTreeNode::s_live, live);
}

TEST(Archive, HostileCountsAndLengthsNeverDriveAllocations)
{
    struct Case {
        const char* what;
        Bytes bytes;
        bool isString;
        bool pastCeiling; // refused even where the file cannot tell its length
    };
    // Each entry claims more than it holds. The first count is 0x7FFFFFFF and the second 0x1000,
    // both with three bytes behind them. The strings claim 0xFFFFFFF0, 0xF000, 0x80000000 and
    // 0x0F000000 characters, with one or two present.
    const Case cases[] = {
        {"32-bit count", Hex({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}), false, true},
        {"16-bit count beyond the data", Hex({0x00, 0x10, 1, 2, 3}), false, false},
        {"32-bit string length", Hex({0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 'a', 'b'}), true, true},
        {"16-bit string length", Hex({0xFF, 0x00, 0xF0, 'a', 'b'}), true, true},
        {"string longer than a CString", Hex({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 'a'}), true, true},
        {"string length under the ceiling", Hex({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x0F, 'a', 'b'}), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto read = [&](CArchive& ar) {
            if (c.isString) {
                CString s;
                ar >> s;
            } else {
                ar.ReadCount();
            }
        };
        EXPECT_EQ(LoadBytes(c.bytes, read), CArchiveException::endOfFile);

        // Without a length to go by, a ceiling stands in for it (a string still
        // ends at the end of the data).
        Bytes copy(c.bytes);
        CStreamOnly file(copy.data(), static_cast<UINT>(copy.size()));
        CArchive ar(&file, CArchive::load);
        // The count of 0x1000 is the one entry that passes here: ReadCount reads no elements, so
        // nothing shows that they are missing. A string goes on to read its characters and so
        // meets the end of the data.
        EXPECT_EQ(CauseOf([&] { read(ar); }), c.pastCeiling ? CArchiveException::endOfFile : -1);
        // The last string claims about 250 million characters, so a limit of 1 MiB on one read
        // shows that the claimed length is not requested in one go.
        EXPECT_LT(file.m_nLargestRead, 1024u * 1024);
    }
    // The wide-character string form is not one these archives hold.
    EXPECT_EQ(LoadBytes(Hex({0xFF, 0xFE, 0xFF, 0x01, 'a', 0}),
                        [](CArchive& ar) {
                            CString s;
                            ar >> s;
                        }),
              CArchiveException::genericException);
    // An element size makes the check tighter.
    EXPECT_EQ(LoadBytes(Bytes(16), [](CArchive& ar) { ar.CheckCount(4, 4); }), -1);
    // Sixteen bytes hold four elements of 4 bytes but not five, which would need 20. In the call
    // after this one, count times size no longer fits in 32 bits and must still be refused.
    EXPECT_EQ(LoadBytes(Bytes(16), [](CArchive& ar) { ar.CheckCount(5, 4); }), CArchiveException::endOfFile);
    EXPECT_EQ(LoadBytes(Bytes(16), [](CArchive& ar) { ar.CheckCount(0x40000001, 0x40000001); }),
              CArchiveException::endOfFile);
}

TEST(Archive, FlushingOrClosingALoadingArchiveLeavesTheFileAfterTheBytesUsed)
{
    const char tail[] = "after the archive";
    CMemFile mem;
    CString path("archive_tail.bin");
    CFile disk(path, CFile::modeCreate | CFile::modeReadWrite);
    for (CFile* file : {static_cast<CFile*>(&mem), &disk}) {
        SCOPED_TRACE(file == &mem ? "memory" : "disk");
        {
            CArchive ar(file, CArchive::store);
            ar << DWORD(7) << CString("name");
            ar.Close();
        }
        const DWORD used = file->GetPosition();
        // Four bytes for the number, one for the string length and four for "name".
        EXPECT_EQ(used, 9u);
        // sizeof includes the closing NUL, so the text read back below can be compared as a
        // string.
        file->Write(tail, sizeof tail);
        file->SeekToBegin();

        CArchive ar(file, CArchive::load);
        DWORD dw;
        CString s;
        ar >> dw;
        // The buffer read ahead goes back to the file; reading goes on from there.
        ar.Flush();
        EXPECT_EQ(file->GetPosition(), 4u);
        // A second Flush finds nothing buffered and must not move the file back again.
        ar.Flush();
        EXPECT_EQ(file->GetPosition(), 4u);
        ar >> s;
        EXPECT_EQ(dw, 7u);
        EXPECT_STREQ(s, "name");
        ar.Close();
        // Closing returns the bytes read ahead as well, so the next read from the file starts
        // exactly at the tail.
        EXPECT_EQ(file->GetPosition(), used);
        char back[sizeof tail] = {};
        EXPECT_EQ(file->Read(back, sizeof back), sizeof tail);
        EXPECT_STREQ(back, tail);
    }
    // Closed first, since Windows normally refuses to delete a file that is still open.
    disk.Close();
    DeleteFileA(path);
}

TEST(Archive, RawBlocksOfAnySizeRoundTrip)
{
    Bytes data(10000);
    // Multiplying by 7 runs through all 256 byte values before it repeats, so a block that is read
    // from a shifted position does not match.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<BYTE>(i * 7);
    const UINT sizes[] = {1, 100, 4095, 4096, 5000};
    const Bytes b = StoreBytes([&](CArchive& ar) {
        for (UINT n : sizes) {
            // The marker in front of each block shows whether the block before it was consumed to
            // its exact length; one byte too few or too many and the next marker is wrong.
            ar << BYTE(0xAA);
            ar.Write(data.data(), n);
        }
        ar.Write(nullptr, 0); // an empty block has no buffer to give
    });
    EXPECT_EQ(LoadBytes(b,
                        [&](CArchive& ar) {
                            for (UINT n : sizes) {
                                BYTE mark;
                                ar >> mark;
                                EXPECT_EQ(mark, 0xAA);
                                Bytes back(n);
                                EXPECT_EQ(ar.Read(back.data(), n), n);
                                EXPECT_TRUE(std::equal(back.begin(), back.end(), data.begin()));
                            }
                            EXPECT_EQ(ar.Read(nullptr, 0), 0u);
                            BYTE more[4];
                            // At the end of the data Read answers zero bytes, where the extraction
                            // operators throw endOfFile.
                            EXPECT_EQ(ar.Read(more, 4), 0u);
                        }),
              -1);
}

TEST(Archive, MappedObjectsAreWrittenAsReferences)
{
    CGoldA doc(5);
    const Bytes b = StoreBytes([&](CArchive& ar) {
        // Mapping writes nothing but gives the object an index, so storing it afterwards takes a
        // two-byte reference and neither its class nor its data.
        ar.MapObject(&doc); // index 1
        ar << &doc;
    });
    EXPECT_EQ(b, Hex({0x01, 0x00}));
    CObject* back = nullptr;
    EXPECT_EQ(LoadBytes(b,
                        [&](CArchive& ar) {
                            // The reader must map its object at the same point as the writer did,
                            // or index 1 would mean nothing or something else.
                            ar.MapObject(&doc);
                            ar >> back;
                        }),
              -1);
    // The read answers the mapped object itself, which lives on the stack, so there is nothing to
    // delete.
    EXPECT_EQ(back, &doc);
}
