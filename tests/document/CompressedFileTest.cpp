// The block compressor: the coder's bytes against hand-worked items, the block
// stream's layout, round trips, damaged and hostile streams, and the Contents
// stream around a payload. Leaves block streams in the working folder for
// tests/oracles/check_compressed.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/StreamOnlyFile.h"
#include "document/BitStream.h"
#include "document/CompressedFile.h"
#include "document/LzssCodec.h"
#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "framework/FileException.h"
#include "framework/MemFile.h"
#include "framework/NotSupportedException.h"

namespace {

using Bytes = std::vector<BYTE>;

Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s)); }

// Pseudo-random bytes: every byte when nAlphabet is 256, else letters from 'a'.
Bytes Random(size_t n, unsigned seed, int nAlphabet = 256)
{
    Bytes out(n);
    unsigned x = seed;
    for (BYTE& b : out) {
        x = x * 1103515245u + 12345u;
        b = BYTE(nAlphabet == 256 ? (x >> 16) & 0xFF : 'a' + (x >> 16) % unsigned(nAlphabet));
    }
    return out;
}

// Text-like bytes that compress: words from a small list.
Bytes Repetitive(size_t n)
{
    static const char* const words[] = {"rectangle ", "symbol ", "connector ", "port ", "layer "};
    Bytes out;
    unsigned x = 1;
    while (out.size() < n) {
        x = x * 1103515245u + 12345u;
        const char* w = words[(x >> 16) % 5];
        out.insert(out.end(), w, w + std::strlen(w));
    }
    out.resize(n);
    return out;
}

Bytes Encode(CLzssCodec& codec, const Bytes& in)
{
    BYTE out[1024];
    const int n = codec.Encode(in.data(), int(in.size()), out, 1024);
    return n < 0 ? Bytes() : Bytes(out, out + n);
}

// The items of a coded block, as "L c" and "M position length", with the raw
// offset where each starts.
struct Item {
    int offset;
    bool literal;
    int value;  // the byte, or the ring position
    int length; // 1 for a literal
};

std::vector<Item> Items(const Bytes& coded, int nRaw)
{
    std::vector<Item> items;
    size_t bit = 0;
    auto get = [&](int n) {
        int v = 0;
        for (int i = 0; i < n; ++i, ++bit)
            v = v * 2 + ((coded[bit / 8] >> (7 - bit % 8)) & 1);
        return v;
    };
    int raw = 0;
    while (raw < nRaw) {
        Item item{raw, get(1) == 1, 0, 1};
        if (item.literal) {
            item.value = get(8);
        } else {
            item.value = get(9);
            item.length = get(4) + 2;
        }
        items.push_back(item);
        raw += item.length;
    }
    return items;
}

Bytes Compress(const Bytes& raw)
{
    CMemFile packed;
    CCompressedFile file(0);
    EXPECT_TRUE(file.Attach(&packed, CFile::modeWrite));
    file.Write(raw.data(), UINT(raw.size()));
    file.Close();
    file.Detach();
    Bytes out(packed.GetLength());
    packed.SeekToBegin();
    packed.Read(out.data(), UINT(out.size()));
    return out;
}

// Reads up to nWanted raw bytes in pieces of nPiece.
Bytes Decompress(const Bytes& packed, UINT nWanted, UINT nPiece = 0x10000)
{
    Bytes copy(packed);
    CMemFile source(copy.data(), UINT(copy.size()));
    CCompressedFile file(0);
    EXPECT_TRUE(file.Attach(&source, CFile::modeRead));
    Bytes out(nWanted);
    UINT nDone = 0;
    while (nDone < nWanted) {
        const UINT n = file.Read(out.data() + nDone, nWanted - nDone < nPiece ? nWanted - nDone : nPiece);
        if (n == 0)
            break;
        nDone += n;
    }
    file.Close();
    file.Detach();
    out.resize(nDone);
    return out;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The cause of the file or archive exception the action throws, or -1 for
// none.
template <class TException>
int CauseOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (TException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

int FileCauseOf(const std::function<void()>& action) { return CauseOf<CFileException>(action); }

int ArchiveCauseOf(const std::function<void()>& action) { return CauseOf<CArchiveException>(action); }

void WriteFile(const std::string& name, const Bytes& bytes)
{
    FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

} // namespace

TEST(BitStreamTest, FieldsAtTheEndOfTheDataReadAsZero)
{
    BYTE area[2] = {};
    CBitStream out;
    out.Attach(area, 2);
    out.PutBits(0x1FF, 9);
    out.PutBit(1);
    out.FlushBits();
    EXPECT_EQ(area[0], 0xFF);
    EXPECT_EQ(area[1], 0xC0);

    CBitStream in;
    in.Attach(area, 2);
    EXPECT_EQ(in.GetBits(9), 0x1FFu);
    EXPECT_EQ(in.GetBit(), 1);
    // Six bits are left: a longer field runs out and reads 0, and so do flag
    // bits once everything is read.
    EXPECT_EQ(in.GetBits(8), 0u);
    EXPECT_EQ(in.GetBit(), 0);

    // A field that ends exactly with the last bit reads 0 too.
    in.Attach(area, 2);
    EXPECT_EQ(in.GetBits(10), 0x3FFu);
    EXPECT_EQ(in.GetBits(6), 0u);
}

TEST(LzssCodecTest, HandWorkedBlocks)
{
    struct Case {
        const char* input;
        Bytes coded;
    } cases[] = {
        // a, b, c as literals (1 then the byte), then a match of 6 from ring
        // position 1 (0, 000000001, 0100), then the end item (0, padding):
        // 101100001 101100010 101100011 00000000010100 0 -> B0 D8 AC 60 0A 00
        {"abcabcabc", {0xB0, 0xD8, 0xAC, 0x60, 0x0A, 0x00}},
        // A literal, then a match of 2 from position 1 (the search reads on
        // into the fresh ring's zeros, the match is cut to the 2 bytes left),
        // then the end item, whose flag is the 24th bit, so no padding:
        // 101100001 0 000000001 0000 0 -> B0 80 20
        {"aaa", {0xB0, 0x80, 0x20}},
        // One literal: 1 01111010 0 + padding.
        {"z", {0xBD, 0x00}},
    };
    for (const Case& c : cases) {
        CLzssCodec codec;
        EXPECT_EQ(Encode(codec, Text(c.input)), c.coded) << c.input;
        BYTE out[1024];
        ASSERT_EQ(codec.Decode(c.coded.data(), int(c.coded.size()), out, 1024), int(std::strlen(c.input)));
        EXPECT_EQ(std::memcmp(out, c.input, std::strlen(c.input)), 0);
    }
    CLzssCodec codec;
    BYTE out[1];
    EXPECT_EQ(codec.Encode(nullptr, 0, out, 1024), 0);
    EXPECT_EQ(Encode(codec, Bytes(1024, 0)).size(), 110u);
}

TEST(LzssCodecTest, TheRingKeepsWhatTheLastBlockLeft)
{
    // "abxabab": literals a, b, x, then a match of 2 from position 1 at ring
    // position 4. At position 6 only "ab" is left to code; the search compares
    // further, into ring position 8, which this block never writes. Against
    // node 1 ("abx...") the byte there decides the way: below 'x' (a fresh
    // ring's 0) the walk goes on to node 4 ("abab"), which ties at 2 and, met
    // later, wins; above 'x' (the 'z' a previous block left) it turns away
    // and node 1 stays the match. The items differ in the last match only:
    //   101100001 101100010 101111000 0 000000001 0000 0 00000xxxx 0000 0
    // with xxxx 0100 (fresh) or 0001 (after the z's).
    CLzssCodec fresh;
    EXPECT_EQ(Encode(fresh, Text("abxabab")), (Bytes{0xB0, 0xD8, 0xAF, 0x00, 0x08, 0x00, 0x80}));

    CLzssCodec used;
    Encode(used, Bytes(16, 'z'));
    const Bytes coded = Encode(used, Text("abxabab"));
    EXPECT_EQ(coded, (Bytes{0xB0, 0xD8, 0xAF, 0x00, 0x08, 0x00, 0x20}));

    // Decoding does not depend on it: a match reaches only what its block
    // wrote.
    CLzssCodec decoder;
    Encode(decoder, Bytes(600, 0x55));
    BYTE out[1024];
    ASSERT_EQ(decoder.Decode(coded.data(), int(coded.size()), out, 1024), 7);
    EXPECT_EQ(std::memcmp(out, "abxabab", 7), 0);
}

TEST(LzssCodecTest, RemovingRingPositionZeroLeavesBothChildrenOfItsParent)
{
    // Node 0 is also every empty child, so its parent field keeps naming the
    // last node it was an empty child of. When ring position 0 is removed
    // (coding byte 494 of the block), that node can meanwhile have real
    // children in both slots; then position 0 holds neither slot, and both
    // subtrees stay in the tree. Were the smaller child cut off instead, the
    // search at byte 524 of this input would miss the 9-byte match at ring
    // position 255 (it lies in that subtree) and code 8 bytes from 132.
    CLzssCodec codec;
    const Bytes in = Random(1024, 133, 2);
    const Bytes coded = Encode(codec, in);
    ASSERT_FALSE(coded.empty());
    bool found = false;
    for (const Item& item : Items(coded, int(in.size())))
        if (item.offset == 524) {
            found = true;
            EXPECT_FALSE(item.literal);
            EXPECT_EQ(item.value, 255);
            EXPECT_EQ(item.length, 9);
        }
    EXPECT_TRUE(found);
    CLzssCodec decoder;
    BYTE out[1024];
    ASSERT_EQ(decoder.Decode(coded.data(), int(coded.size()), out, 1024), 1024);
    EXPECT_EQ(std::memcmp(out, in.data(), 1024), 0);
}

TEST(LzssCodecTest, HostileCodedBytes)
{
    CLzssCodec codec;
    BYTE out[1024];
    // Matches of 17 from position 1 (0 000000001 1111) over and over: the
    // 61st would pass 1024 bytes.
    Bytes many;
    {
        BYTE area[200] = {};
        CBitStream bits;
        bits.Attach(area, 200);
        for (int i = 0; i < 70; ++i) {
            bits.PutBit(0);
            bits.PutBits(1, 9);
            bits.PutBits(15, 4);
        }
        bits.FlushBits();
        many.assign(area, area + bits.GetByteCount());
    }
    EXPECT_EQ(codec.Decode(many.data(), int(many.size()), out, 1024), -1);
    // Position 0 with a byte still to come is an ordinary match (0 000000000
    // 1111: 17 bytes); then the end item.
    const BYTE zeroMatch[] = {0x00, 0x3C, 0x00};
    EXPECT_EQ(codec.Decode(zeroMatch, 3, out, 1024), 17);
    // Random bytes always end: they decode to something or fail, never hang.
    for (unsigned seed = 1; seed < 300; ++seed) {
        const Bytes junk = Random(1 + seed % 300, seed);
        const int n = codec.Decode(junk.data(), int(junk.size()), out, 1024);
        EXPECT_GE(n, -1);
        EXPECT_LE(n, 1024);
    }
}

TEST(CompressedFileTest, BlockLayout)
{
    const Bytes random = Random(1034, 5);
    struct Case {
        const char* name;
        Bytes raw;
        Bytes packed;
    } cases[] = {
        {"empty", {}, {}},
        // A single literal codes to 2 bytes, no fewer than 1: stored.
        {"one byte", {0x41}, {0x01, 0x00, 0x41}},
        // A short last block that codes smaller: bits 15 and 14, raw length 9.
        {"short coded", Text("abcabcabc"), {0x06, 0xC0, 0x09, 0x00, 0xB0, 0xD8, 0xAC, 0x60, 0x0A, 0x00}},
        // Random data is stored: 0x0400 for a full block, the count for the last.
        {"random", random,
         Concat({{0x00, 0x04},
                 Bytes(random.begin(), random.begin() + 1024),
                 {0x0A, 0x00},
                 Bytes(random.begin() + 1024, random.end())})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Compress(c.raw), c.packed) << c.name;
        EXPECT_EQ(Decompress(c.packed, UINT(c.raw.size()) + 10), c.raw) << c.name;
    }

    // 1024 equal bytes: one coded block, bit 14 clear; 1025 add the last
    // byte stored.
    CLzssCodec codec;
    const Bytes zeros = Encode(codec, Bytes(1024, 0));
    const Bytes full = Concat({{BYTE(zeros.size()), 0x80}, zeros});
    EXPECT_EQ(Compress(Bytes(1024, 0)), full);
    EXPECT_EQ(Compress(Bytes(1025, 0)), Concat({full, {0x01, 0x00, 0x00}}));
}

TEST(CompressedFileTest, RoundTrips)
{
    for (size_t n :
         {size_t(0), size_t(1), size_t(17), size_t(1023), size_t(1024), size_t(1025), size_t(2048), size_t(40000)}) {
        for (const Bytes& raw : {Random(n, unsigned(n)), Repetitive(n), Bytes(n, 0x7E), Random(n, 3, 3)}) {
            const Bytes packed = Compress(raw);
            EXPECT_EQ(Decompress(packed, UINT(n)), raw) << n;
            // In odd pieces across block boundaries too.
            EXPECT_EQ(Decompress(packed, UINT(n), 333), raw) << n;
        }
    }
    // Many small writes make the same stream as one.
    const Bytes raw = Repetitive(5000);
    CMemFile packed;
    CCompressedFile file;
    file.Attach(&packed, CFile::modeWrite);
    for (size_t i = 0; i < raw.size(); i += 7)
        file.Write(raw.data() + i, UINT(raw.size() - i < 7 ? raw.size() - i : 7));
    EXPECT_EQ(file.GetPosition(), 5000u);
    file.Close();
    EXPECT_EQ(packed.GetLength(), Compress(raw).size());
}

TEST(CompressedFileTest, ItemsBackToBackAreReadInTurn)
{
    // The way the symbol library keeps items: its own length words, then the
    // block stream; reading stops right behind the last block of each.
    const Bytes first = Repetitive(3000), second = Random(1500, 9), third = Text("abcabcabc");
    CMemFile library;
    for (const Bytes& item : {first, second, third}) {
        const Bytes packed = Compress(item);
        const DWORD lengths[2] = {DWORD(packed.size()), DWORD(item.size())};
        library.Write(lengths, sizeof lengths);
        library.Write(packed.data(), UINT(packed.size()));
    }
    library.SeekToBegin();
    for (const Bytes& item : {first, second, third}) {
        DWORD lengths[2];
        ASSERT_EQ(library.Read(lengths, sizeof lengths), sizeof lengths);
        const DWORD start = library.GetPosition();
        CCompressedFile file;
        file.Attach(&library, CFile::modeRead);
        Bytes got(lengths[1]);
        EXPECT_EQ(file.Read(got.data(), lengths[1]), lengths[1]);
        file.Close();
        file.Detach();
        EXPECT_EQ(got, item);
        EXPECT_EQ(library.GetPosition(), start + lengths[0]);
    }
}

TEST(CompressedFileTest, ModesAndUnsupportedOperations)
{
    CMemFile mem;
    CCompressedFile file;
    EXPECT_FALSE(file.Attach(&mem, CFile::modeReadWrite));
    BYTE b = 0;
    EXPECT_EQ(FileCauseOf([&] { file.Read(&b, 1); }), CFileException::accessDenied);
    EXPECT_EQ(FileCauseOf([&] { file.Write(&b, 1); }), CFileException::accessDenied);
    ASSERT_TRUE(file.Attach(&mem, CFile::modeRead));
    EXPECT_EQ(FileCauseOf([&] { file.Write(&b, 1); }), CFileException::accessDenied);
    EXPECT_EQ(file.Read(&b, 1), 0u); // nothing there
    file.Close();
    ASSERT_TRUE(file.Attach(&mem, CFile::modeWrite));
    EXPECT_EQ(FileCauseOf([&] { file.Read(&b, 1); }), CFileException::accessDenied);
    EXPECT_EQ(FileCauseOf([&] { file.Seek(0, CFile::begin); }), CFileException::invalidFile);
    for (const auto& unsupported :
         std::vector<std::function<void()>>{[&] { file.Flush(); }, [&] { file.Duplicate(); },
                                            [&] { file.LockRange(0, 1); }, [&] { file.UnlockRange(0, 1); }}) {
        bool thrown = false;
        try {
            unsupported();
        } catch (CNotSupportedException* e) {
            e->Delete();
            thrown = true;
        }
        EXPECT_TRUE(thrown);
    }
    file.Close();
    file.Detach();

    CCompressedFile own;
    CFileException error;
    EXPECT_FALSE(own.Open("never_made.bin", CFile::modeReadWrite | CFile::modeCreate, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    EXPECT_EQ(GetFileAttributesA("never_made.bin"), INVALID_FILE_ATTRIBUTES);

    // Its own disk file, written and read back.
    const Bytes raw = Repetitive(2500);
    ASSERT_TRUE(own.Open("own_file.lvz", CFile::modeWrite | CFile::modeCreate));
    own.Write(raw.data(), UINT(raw.size()));
    own.Close();
    ASSERT_TRUE(own.Open("own_file.lvz", CFile::modeRead));
    Bytes got(raw.size());
    EXPECT_EQ(own.Read(got.data(), UINT(got.size())), raw.size());
    own.Close();
    EXPECT_EQ(got, raw);
}

TEST(CompressedFileTest, LengthAndSeekInRawBytes)
{
    const Bytes raw = Concat({Repetitive(2100), Random(1000, 4), Text("abcabcabc")});
    Bytes packed = Compress(raw);
    CMemFile source(packed.data(), UINT(packed.size()));
    CCompressedFile file;
    file.Attach(&source, CFile::modeRead);
    EXPECT_EQ(file.GetLength(), raw.size());
    EXPECT_EQ(source.GetPosition(), 0u);
    BYTE b = 0;
    for (LONG at : {3000L, 5L, 1024L, 3108L}) {
        EXPECT_EQ(file.Seek(at, CFile::begin), at);
        ASSERT_EQ(file.Read(&b, 1), 1u);
        EXPECT_EQ(b, raw[at]) << at;
    }
    EXPECT_EQ(file.Seek(-1, CFile::end), LONG(raw.size() - 1));
    EXPECT_EQ(FileCauseOf([&] { file.Seek(-1, CFile::begin); }), CFileException::badSeek);
    EXPECT_EQ(FileCauseOf([&] { file.Seek(1, CFile::end); }), CFileException::endOfFile);
}

TEST(CompressedFileTest, DamagedStreams)
{
    // A size field above 1024.
    const Bytes huge = {0xFF, 0x3F, 0x00};
    BYTE out[16];
    {
        Bytes copy(huge);
        CMemFile source(copy.data(), UINT(copy.size()));
        CCompressedFile file;
        file.Attach(&source, CFile::modeRead);
        EXPECT_EQ(FileCauseOf([&] { file.Read(out, 16); }), CFileException::genericException);
    }
    // A coded block that decodes beyond 1024 bytes yields nothing, and the
    // next block is read.
    Bytes overlong = {0, 0};
    {
        BYTE area[130] = {};
        CBitStream bits;
        bits.Attach(area, 130);
        for (int i = 0; i < 70; ++i) {
            bits.PutBit(0);
            bits.PutBits(1, 9);
            bits.PutBits(15, 4);
        }
        bits.FlushBits();
        overlong[0] = BYTE(bits.GetByteCount());
        overlong[1] = 0x80;
        overlong.insert(overlong.end(), area, area + bits.GetByteCount());
    }
    const Bytes afterwards = Concat({overlong, {0x03, 0x00, 'x', 'y', 'z'}});
    EXPECT_EQ(Decompress(afterwards, 10), Text("xyz"));

    // Cut at every offset, or with a byte changed: never more bytes than
    // were written, never a crash or hang.
    const Bytes raw = Concat({Repetitive(2500), Random(700, 2)});
    const Bytes packed = Compress(raw);
    for (size_t cut = 0; cut < packed.size(); ++cut) {
        const Bytes part(packed.begin(), packed.begin() + cut);
        Bytes got;
        FileCauseOf([&] { got = Decompress(part, UINT(raw.size())); });
        EXPECT_LT(got.size(), raw.size()) << cut;
    }
    for (size_t at = 0; at < packed.size(); at += 7) {
        Bytes damaged(packed);
        damaged[at] ^= 0x5A;
        Bytes got;
        FileCauseOf([&] { got = Decompress(damaged, UINT(raw.size()) * 2); });
        EXPECT_LE(got.size(), raw.size() * 2) << at;
    }
}

namespace {

Bytes StoreContents(const Bytes& payload)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    StoreCompressedContents(ar, payload.data(), DWORD(payload.size()));
    ar.Close();
    Bytes out(file.GetLength());
    file.SeekToBegin();
    file.Read(out.data(), UINT(out.size()));
    return out;
}

// The archive cause, or -1 when the payload loads (it is then in *pOut).
int LoadContents(const Bytes& stream, Bytes* pOut = nullptr, bool bKnownLength = true)
{
    Bytes copy(stream);
    CMemFile known(copy.data(), UINT(copy.size()));
    CStreamOnly unknown(copy.data(), UINT(copy.size()));
    CArchive ar(bKnownLength ? static_cast<CFile*>(&known) : &unknown, CArchive::load);
    return ArchiveCauseOf([&] {
        Bytes payload = LoadCompressedContents(ar);
        if (pOut)
            *pOut = payload;
    });
}

Bytes Header(DWORD version, DWORD packed, DWORD raw)
{
    Bytes out = Concat({{16}, Text("Lorvane Document")});
    for (DWORD v : {version, packed, raw})
        out.insert(out.end(), {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)});
    return out;
}

} // namespace

TEST(CompressedContentsTest, StoresTheHeaderAndLoadsItBack)
{
    const Bytes payload = Repetitive(3000);
    const Bytes packed = Compress(payload);
    const Bytes stream = StoreContents(payload);
    EXPECT_EQ(stream, Concat({Header(3, DWORD(packed.size()), 3000), packed}));
    Bytes got;
    EXPECT_EQ(LoadContents(stream, &got), -1);
    EXPECT_EQ(got, payload);

    EXPECT_EQ(StoreContents({}), Header(3, 0, 0));
    EXPECT_EQ(LoadContents(Header(3, 0, 0), &got), -1);
    EXPECT_TRUE(got.empty());

    // Versions 0 to 3 load alike; 4 and anything negative as a signed number
    // do not, nor does a magic in other letter case.
    for (DWORD version : {0u, 1u, 2u, 3u, 4u, 0x80000000u, 0xFFFFFFFFu}) {
        Bytes other = Concat({Header(version, DWORD(packed.size()), 3000), packed});
        EXPECT_EQ(LoadContents(other), version <= 3 ? -1 : int(CArchiveException::badSchema)) << version;
    }
    Bytes lower(stream);
    lower[1] = 'l';
    EXPECT_EQ(LoadContents(lower), CArchiveException::badSchema);
}

TEST(CompressedContentsTest, LengthsTheStreamCannotHoldAreRefused)
{
    const Bytes payload = Repetitive(3000);
    const Bytes packed = Compress(payload);
    const DWORD p = DWORD(packed.size());
    struct Case {
        const char* name;
        Bytes stream;
    } cases[] = {
        // More packed bytes than the stream holds.
        {"packed beyond the end", Concat({Header(3, p + 1, 3000), packed})},
        {"packed length huge", Concat({Header(3, 0xFFFFFFF0u, 3000), packed})},
        // A raw length no p bytes can decode to (at most 10 per packed byte).
        {"raw beyond ten times packed", Concat({Header(3, p, 10 * p + 1), packed})},
        {"raw length huge", Concat({Header(3, p, 0xFFFFFFFFu), packed})},
        // Fewer or more bytes decode than the raw length says.
        {"raw one more", Concat({Header(3, p, 3001), packed})},
        {"raw one less", Concat({Header(3, p, 2999), packed})},
        {"raw with no packed", Header(3, 0, 1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadContents(c.stream), CArchiveException::badSchema) << c.name;
        EXPECT_EQ(LoadContents(c.stream, nullptr, false), CArchiveException::badSchema) << c.name;
    }
    // The most a block can give per packed byte is below ten: 1024 equal
    // bytes in a 112-byte block pass the bound.
    Bytes zeros;
    EXPECT_EQ(LoadContents(StoreContents(Bytes(1024, 0)), &zeros), -1);
    EXPECT_EQ(zeros.size(), 1024u);

    // Cut anywhere: an exception of the archive or the file, never a payload.
    const Bytes stream = StoreContents(payload);
    for (size_t cut = 0; cut < stream.size(); ++cut) {
        bool refused = false;
        try {
            Bytes got;
            refused = LoadContents(Bytes(stream.begin(), stream.begin() + cut), &got) != -1;
        } catch (CFileException* e) {
            e->Delete();
            refused = true;
        }
        EXPECT_TRUE(refused) << cut;
    }
}

TEST(CompressedContentsTest, ThePayloadFileDecodesAsItIsRead)
{
    const Bytes payload = Concat({Random(2500, 7), Repetitive(3000), Bytes(700, 0x41)});
    Bytes stream = Concat({StoreContents(payload), Text("after")});
    CMemFile outerFile(stream.data(), UINT(stream.size()));
    CArchive outer(&outerFile, CArchive::load);
    CContentsPayloadFile file(outer);
    // What follows the contents is still the outer archive's.
    char after[6] = {};
    EXPECT_EQ(outer.Read(after, 5), 5u);
    EXPECT_STREQ(after, "after");

    EXPECT_EQ(file.GetLength(), DWORD(payload.size()));
    Bytes got;
    for (UINT n : {1u, 1023u, 1024u, 2049u, 7u, 100000u}) {
        Bytes piece(n);
        piece.resize(file.Read(piece.data(), n));
        got.insert(got.end(), piece.begin(), piece.end());
        EXPECT_EQ(file.GetPosition(), DWORD(got.size()));
    }
    EXPECT_EQ(got, payload);

    // Back to any raw position, and refused beyond either end.
    EXPECT_EQ(file.Seek(-3000, CFile::current), LONG(payload.size() - 3000));
    Bytes tail(3000);
    EXPECT_EQ(file.Read(tail.data(), 3000), 3000u);
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), payload.end() - 3000));
    EXPECT_EQ(file.Seek(10, CFile::begin), 10);
    EXPECT_EQ(file.Seek(-5, CFile::end), LONG(payload.size() - 5));
    for (LONG off : {-1L, 1L}) {
        bool refused = false;
        try {
            file.Seek(off, off < 0 ? CFile::begin : CFile::end);
        } catch (CFileException* e) {
            e->Delete();
            refused = true;
        }
        EXPECT_TRUE(refused) << off;
    }

    // An archive over it hands back what it read ahead when it closes.
    EXPECT_EQ(file.Seek(0, CFile::begin), 0);
    CArchive ar(&file, CArchive::load, 4096);
    BYTE first[10];
    EXPECT_EQ(ar.Read(first, 10), 10u);
    ar.Close();
    EXPECT_EQ(file.GetPosition(), 10u);
    EXPECT_TRUE(std::equal(first, first + 10, payload.begin()));
}

TEST(CompressedFileTest, LeavesStreamsForTheOutsideReader)
{
    // Each pair: the block stream (.lvz) and the bytes it holds (.raw).
    const struct {
        const char* name;
        Bytes raw;
    } files[] = {
        {"empty", {}},
        {"one_byte", {0x41}},
        {"short_coded", Text("abcabcabc")},
        {"zeros_1024", Bytes(1024, 0)},
        {"zeros_1025", Bytes(1025, 0)},
        {"random", Random(3000, 11)},
        {"text", Repetitive(20000)},
        {"binary_letters", Random(4096, 133, 2)},
    };
    for (const auto& f : files) {
        WriteFile(std::string("compressed_") + f.name + ".lvz", Compress(f.raw));
        WriteFile(std::string("compressed_") + f.name + ".raw", f.raw);
    }
    WriteFile("contents_stream.bin", StoreContents(Repetitive(5000)));
    WriteFile("contents_stream.raw", Repetitive(5000));
}
