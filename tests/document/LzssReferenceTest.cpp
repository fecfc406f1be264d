// The coder against the search it had before: a binary tree of the ring's
// strings, kept here as the reference. The coded bytes are the stored format,
// so the faster search must pick the very matches the tree picked, ties and
// all, block after block on one ring; decoding, valid or hostile, must give
// the same bytes and leave the same ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bench/ScaleDrawing.h"
#include "document/BitStream.h"
#include "document/LzssCodec.h"
#include "framework/Archive.h"
#include "framework/MemFile.h"

namespace lzss_reference {

using Bytes = std::vector<BYTE>;

// The coder as it was: LZSS over a 512-byte ring with a 17-byte look-ahead,
// matches found by inserting each ring position into a binary search tree of
// the strings before it (node 0 is "no node", node 512 the root sentinel).
class CTreeCoder {
public:
    // N is a power of two so that `& (N - 1)` wraps a position, and positions below it fit the
    // 9-bit field. F is the longest length the 4-bit field can hold, 15 + 2.
    enum { N = 512, F = 17, Root = N, Smaller = 0, Larger = 1 };

    CTreeCoder() { std::memset(ring, 0, sizeof ring); }

    // Returns the number of coded bytes, 0 for empty input, or -1 when the coded bytes do not stay
    // below nCapacity. A failed call has still changed the ring, and the next block starts from
    // that.
    int Encode(const BYTE* pInput, int nInput, BYTE* pOutput, int nCapacity)
    {
        if (nInput <= 0)
            return 0;
        CBitStream bits;
        bits.Attach(pOutput, nCapacity);
        int nAhead = std::min(nInput, int(F));
        // Decode writes the ring without its mirror, so the copy of the first F bytes behind the
        // end is refreshed before Insert compares strings across it.
        std::memcpy(ring + N, ring, F);
        for (int i = 0; i < nAhead; ++i)
            Store(1 + i, pInput[i]);
        int nNext = nAhead;
        std::fill(std::begin(tree), std::end(tree), Node{});
        tree[Root].child[Larger] = 1;
        tree[1].parent = Root;
        int current = 1, nMatch = 0;
        matchPosition = 0;
        while (nAhead > 0) {
            // Insert compares up to F bytes even when fewer input bytes remain, so a match can run
            // into old ring bytes; it is cut to what is left.
            nMatch = std::min(nMatch, nAhead);
            int nAdvance = 1;
            // A literal costs 9 bits and a match 14, so a match pays from two bytes on (14 against
            // 18). The length is stored less 2: 17 becomes 15, which just fits four bits.
            if (nMatch < 2) {
                bits.PutBit(1);
                bits.PutBits(ring[current], 8);
            } else {
                bits.PutBit(0);
                bits.PutBits(UINT(matchPosition), 9);
                bits.PutBits(UINT(nMatch - 2), 4);
                nAdvance = nMatch;
            }
            if (bits.GetByteCount() >= nCapacity)
                return -1;
            while (nAdvance-- > 0) {
                // The slot F ahead holds the oldest string and takes the next input byte. Its
                // string must leave the tree before the byte changes, or its node would sit in the
                // wrong place. With current at 500 the slot is 517 & 511 = 5.
                const int slot = (current + F) & (N - 1);
                Remove(slot);
                if (nNext < nInput)
                    Store(slot, pInput[nNext++]);
                else
                    --nAhead;
                current = (current + 1) & (N - 1);
                if (nAhead > 0)
                    nMatch = Insert(current);
            }
        }
        // The end is a single 0 flag with no position behind it; Decode knows it by a zero
        // position read from exhausted input.
        bits.PutBit(0);
        bits.FlushBits();
        const int nCoded = bits.GetByteCount();
        return nCoded >= nCapacity ? -1 : nCoded;
    }

    int Decode(const BYTE* pInput, int nInput, BYTE* pOutput, int nCapacity)
    {
        // The whole area is cleared first, so what it holds after a -1 depends on nothing but the
        // tokens decoded before the failure.
        std::memset(pOutput, 0, nCapacity);
        CBitStream bits;
        bits.Attach(const_cast<BYTE*>(pInput), nInput);
        int nOut = 0, current = 1;
        for (;;) {
            if (bits.GetBit()) {
                const BYTE by = BYTE(bits.GetBits(8));
                if (nOut >= nCapacity)
                    return -1;
                pOutput[nOut++] = by;
                ring[current] = by;
                current = (current + 1) & (N - 1);
                continue;
            }
            const int position = int(bits.GetBits(9));
            if (position == 0 && bits.IsExhausted())
                return nOut;
            const int nLength = int(bits.GetBits(4)) + 2;
            if (nOut + nLength > nCapacity)
                return -1;
            for (int i = 0; i < nLength; ++i) {
                // Each byte is read after the previous one was written, because a match may
                // overlap its own output: at position current - 1 and length 5 the last byte is
                // repeated five times.
                const BYTE by = ring[(position + i) & (N - 1)];
                pOutput[nOut++] = by;
                ring[current] = by;
                current = (current + 1) & (N - 1);
            }
        }
    }

private:
    // A parent of 0 marks a position that is not in the tree. Node 0 also takes the parent writes
    // meant for missing children, which saves testing for them.
    struct Node {
        int parent = 0;
        int child[2] = {0, 0};
    };

    void Store(int p, BYTE by)
    {
        // Positions below F are written twice, so a string starting near the ring's end can be
        // read straight on: from 511 its 17 bytes are 511 to 527.
        ring[p] = by;
        if (p < F)
            ring[p + N] = by;
    }

    // Puts the string at p into the tree and finds its longest match on the way down; returns the
    // length and leaves the place in matchPosition. Position 0 is not inserted, since 0 means no
    // node, so a token starting there is a literal.
    int Insert(int p)
    {
        if (p == 0)
            return 0;
        int test = tree[Root].child[Larger], best = 0, position = 0;
        for (;;) {
            int i = 0;
            while (i < F && ring[p + i] == ring[test + i])
                ++i;
            // An equal length met further down replaces the earlier one. With > instead, the
            // lengths would stay the same but other positions would be coded.
            if (i >= best) {
                best = i;
                position = test;
            }
            // All F bytes are equal, so p takes over the older string's node, links and all; the
            // older one would leave the ring first. t.parent is cleared last because
            // ReplaceInParent still reads it.
            if (best >= F) {
                Node& t = tree[test];
                tree[p] = t;
                tree[t.child[Smaller]].parent = p;
                tree[t.child[Larger]].parent = p;
                ReplaceInParent(test, p);
                t.parent = 0;
                break;
            }
            int& child = tree[test].child[ring[p + i] >= ring[test + i] ? Larger : Smaller];
            if (child == 0) {
                child = p;
                tree[p].parent = test;
                tree[p].child[Smaller] = tree[p].child[Larger] = 0;
                break;
            }
            test = child;
        }
        matchPosition = position;
        return best;
    }

    void ReplaceInParent(int p, int q)
    {
        Node& parent = tree[tree[p].parent];
        if (parent.child[Larger] == p)
            parent.child[Larger] = q;
        else if (parent.child[Smaller] == p)
            parent.child[Smaller] = q;
    }

    void Remove(int p)
    {
        Node& node = tree[p];
        if (node.parent == 0)
            return;
        int q;
        if (node.child[Larger] == 0) {
            q = node.child[Smaller];
        } else if (node.child[Smaller] == 0) {
            q = node.child[Larger];
        } else {
            // With two children, the largest string of the smaller side takes the place, as it
            // sorts directly before p. It has no Larger child, so the inner Remove goes no deeper.
            // That call must come before the links are copied: if q is p's own child, it changes
            // node.child[Smaller].
            q = node.child[Smaller];
            while (tree[q].child[Larger] != 0)
                q = tree[q].child[Larger];
            Remove(q);
            tree[q].child[Smaller] = node.child[Smaller];
            tree[q].child[Larger] = node.child[Larger];
            tree[node.child[Smaller]].parent = q;
            tree[node.child[Larger]].parent = q;
        }
        tree[q].parent = node.parent;
        ReplaceInParent(p, q);
        node.parent = 0;
    }

    BYTE ring[N + F];
    Node tree[N + 1];
    int matchPosition = 0;
};

// A linear congruential generator modulo 2^32; the upper 16 bits are returned because the low bits
// of such a generator repeat quickly. From 17 the first result is 24107.
unsigned Next(unsigned& x)
{
    x = x * 1103515245u + 12345u;
    return x >> 16;
}

// The archive of a diagram of boxes, ports and links: what a document stores.
Bytes DiagramPayload(int nBoxes)
{
    CComponent* pRoot = BuildScaleDrawing(SScaleLayout(nBoxes));
    CMemFile file(1 << 16);
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(pRoot);
        ar.Close();
    }
    pRoot->Release();
    Bytes bytes(file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

struct SInput {
    std::string name;
    Bytes bytes;
};

std::vector<SInput> Inputs()
{
    std::vector<SInput> inputs;
    const size_t n = 40000;
    Bytes random(n), few(n), zeros(n, 0), counting(n), sparse(n), words;
    unsigned x = 17;
    for (size_t i = 0; i < n; ++i) {
        random[i] = BYTE(Next(x));
        few[i] = BYTE("ab\0\xFF"[Next(x) % 4]);
        // Each number i / 6 fills six bytes with its digits in turn: bytes 72 to 77 are 121212.
        counting[i] = BYTE(std::to_string(i / 6)[i % std::to_string(i / 6).size()]);
        sparse[i] = Next(x) % 40 == 0 ? BYTE(Next(x)) : BYTE(i % 23);
    }
    static const char* const kWords[] = {"rectangle ", "symbol ", "connector ", "port ", "layer ", "\x01\x00\x00"};
    while (words.size() < n) {
        const char* w = kWords[Next(x) % 6];
        // The last word has zeros inside, where strlen stops at 1, so at least three bytes are
        // taken.
        words.insert(words.end(), w, w + std::max<size_t>(3, std::strlen(w)));
    }
    inputs.push_back({"random", random});
    inputs.push_back({"four symbols", few});
    inputs.push_back({"zeros", zeros});
    inputs.push_back({"counting", counting});
    inputs.push_back({"sparse", sparse});
    inputs.push_back({"words", words});
    inputs.push_back({"diagram", DiagramPayload(300)});
    return inputs;
}

} // namespace lzss_reference

using namespace lzss_reference;

TEST(LzssReferenceTest, CodesAsTheTreeSearchDidBlockAfterBlock)
{
    // Whole blocks as the compressed file codes them, and cuts of every kind:
    // short blocks (the search then reads the ring's old bytes behind the
    // input), sizes around the look-ahead and the ring, and capacities the
    // coded bytes overrun.
    const int kSizes[] = {1, 2, 3, 16, 17, 18, 34, 255, 511, 512, 513, 700, 1000, 1023, 1024};
    for (const SInput& input : Inputs()) {
        for (int mode = 0; mode < 3; ++mode) {
            CLzssCodec codec;
            CTreeCoder reference;
            unsigned x = 99 + mode;
            size_t at = 0;
            int nBlock = 0;
            while (at < input.bytes.size()) {
                int n = 1024;
                if (mode == 1)
                    n = kSizes[Next(x) % (sizeof kSizes / sizeof kSizes[0])];
                else if (mode == 2)
                    n = 1 + int(Next(x) % 1024);
                n = int(std::min<size_t>(size_t(n), input.bytes.size() - at));
                const int nCapacity = mode == 2 && nBlock % 5 == 4 ? n / 2 + 1 : 1024;
                BYTE got[1024], want[1024];
                std::memset(got, 0xA5, sizeof got);
                std::memset(want, 0xA5, sizeof want);
                const int nGot = codec.Encode(input.bytes.data() + at, n, got, nCapacity);
                const int nWant = reference.Encode(input.bytes.data() + at, n, want, nCapacity);
                ASSERT_EQ(nGot, nWant) << input.name << " mode " << mode << " block " << nBlock;
                // The whole area is compared, even after -1: the bytes written before the overrun
                // must agree, and so must the untouched fill.
                ASSERT_EQ(std::memcmp(got, want, sizeof got), 0)
                    << input.name << " mode " << mode << " block " << nBlock;
                if (nGot > 0 && nBlock % 7 == 3) {
                    // Decoding in between changes the ring the next block
                    // starts from.
                    BYTE a[1024], b[1024];
                    ASSERT_EQ(codec.Decode(got, nGot, a, 1024), reference.Decode(want, nWant, b, 1024));
                    ASSERT_EQ(std::memcmp(a, b, sizeof a), 0);
                }
                at += size_t(n);
                ++nBlock;
            }
        }
    }
}

TEST(LzssReferenceTest, LongInputsInOneCall)
{
    // Far more than a block in one call: the search's storage starts over
    // within the call.
    for (const SInput& input : Inputs()) {
        const int n = int(std::min<size_t>(input.bytes.size(), 30000));
        // Literals alone need 9/8 of the input, so twice its size leaves room for the worst case.
        Bytes got(size_t(n) * 2), want(size_t(n) * 2);
        CLzssCodec codec;
        CTreeCoder reference;
        const int nGot = codec.Encode(input.bytes.data(), n, got.data(), n * 2);
        ASSERT_EQ(nGot, reference.Encode(input.bytes.data(), n, want.data(), n * 2)) << input.name;
        EXPECT_EQ(got, want) << input.name;
    }
}

TEST(LzssReferenceTest, DecodesAnyBytesAsBefore)
{
    // Coded blocks, cut and damaged blocks and plain noise, one after another
    // on one ring, into areas of every size.
    CLzssCodec codec;
    CTreeCoder reference;
    unsigned x = 5;
    const Bytes diagram = DiagramPayload(100);
    for (int t = 0; t < 4000; ++t) {
        Bytes in;
        if (t % 3 == 0) {
            BYTE coded[1024];
            // A fresh coder makes the input, so that the reference's ring is changed by Decode
            // alone.
            CTreeCoder coder;
            const size_t at = Next(x) % (diagram.size() - 1024);
            const int n = coder.Encode(diagram.data() + at, 1 + int(Next(x) % 1024), coded, 1024);
            in.assign(coded, coded + std::max(n, 0));
            if (t % 2 && !in.empty())
                in.resize(Next(x) % in.size());
            if (t % 5 == 0 && !in.empty())
                in[Next(x) % in.size()] ^= BYTE(1 << (Next(x) % 8));
        } else {
            in.resize(Next(x) % (t % 10 == 1 ? 1100 : 40));
            // Even rounds AND two draws, which leaves about a quarter of the bits set; more flags
            // are then 0, and more of the noise decodes as matches.
            for (BYTE& b : in)
                b = BYTE(t % 2 ? Next(x) : Next(x) & Next(x));
        }
        const int nCapacity = t % 4 == 0 ? int(Next(x) % 1025) : 1024;
        BYTE got[1024], want[1024];
        std::memset(got, 0x5A, sizeof got);
        std::memset(want, 0x5A, sizeof want);
        const int nGot = codec.Decode(in.data(), int(in.size()), got, nCapacity);
        ASSERT_EQ(nGot, reference.Decode(in.data(), int(in.size()), want, nCapacity)) << t;
        // Bytes past nCapacity must still hold the fill.
        ASSERT_EQ(std::memcmp(got, want, sizeof got), 0) << t;
    }
}
