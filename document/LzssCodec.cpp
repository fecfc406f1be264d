#include "document/LzssCodec.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CLzssCodec, CObject)

namespace {

const int kRingMask = CLzssCodec::RingSize - 1;
// The ring's first bytes repeat behind its end, so that the search compares
// a string that wraps around without wrapping the index (and looks at the
// byte after 17 equal ones without reading beyond the ring).
const int kMirror = CLzssCodec::LookAhead;

// The number of equal leading bytes of two strings of the ring, up to 17,
// eight at a time (the processor is little-endian: the lowest differing bit
// lies in the first differing byte). head holds the first 16 bytes of a.
inline int EqualPrefix(const unsigned long long head[2], const BYTE* a, const BYTE* b)
{
    unsigned long long y;
    for (int i = 0; i < 2; ++i) {
        std::memcpy(&y, b + 8 * i, 8);
        if (head[i] != y)
            return 8 * i + __builtin_ctzll(head[i] ^ y) / 8;
    }
    return a[16] == b[16] ? 17 : 16;
}

} // namespace

CLzssCodec::CLzssCodec() : m_pRing(new BYTE[RingSize + kMirror]), m_matchPosition(0)
{
    std::memset(m_pRing, 0, RingSize + kMirror);
    ResetTree();
}

void CLzssCodec::StoreInRing(int position, BYTE by)
{
    m_pRing[position] = by;
    if (position < kMirror)
        m_pRing[position + RingSize] = by;
}

CLzssCodec::~CLzssCodec() { delete[] m_pRing; }

void CLzssCodec::ResetTree()
{
    std::memset(m_tree, 0, sizeof m_tree);
    m_tree[Root].child[Larger] = 1;
    m_tree[1].parent = Root;
}

int CLzssCodec::InsertNode(int p)
{
    // Node 0 stands for "no node", so ring position 0 is never searched from.
    if (p == 0)
        return 0;
    const BYTE* pString = m_pRing + p;
    unsigned long long head[2];
    std::memcpy(head, pString, 16);
    int test = m_tree[Root].child[Larger];
    int best = 0;
    int position = 0;
    for (;;) {
        // The walk's direction is as good as random: it is computed, not
        // branched on.
        const BYTE* pTest = m_pRing + test;
        const int i = EqualPrefix(head, pString, pTest);
        const int diff = int(pString[i]) - int(pTest[i]);
        if (i >= best) {
            best = i;
            position = test;
        }
        if (best >= LookAhead) {
            // p replaces the equal string, which leaves the tree.
            Node& t = m_tree[test];
            m_tree[p] = t;
            m_tree[t.child[Smaller]].parent = WORD(p);
            m_tree[t.child[Larger]].parent = WORD(p);
            ReplaceInParent(test, p);
            t.parent = 0;
            break;
        }
        WORD& child = m_tree[test].child[diff >= 0 ? Larger : Smaller];
        if (child == 0) {
            child = WORD(p);
            m_tree[p].parent = WORD(test);
            m_tree[p].child[Smaller] = m_tree[p].child[Larger] = 0;
            break;
        }
        test = child;
    }
    m_matchPosition = position;
    return best;
}

void CLzssCodec::ReplaceInParent(int p, int q)
{
    // A real node always sits in one slot of its parent. Node 0 is the empty
    // child too, so its parent field may still name a node that lost it as an
    // empty child long ago and has real children in both slots by now: then it
    // holds no slot, and neither child is touched.
    Node& parent = m_tree[m_tree[p].parent];
    if (parent.child[Larger] == p)
        parent.child[Larger] = WORD(q);
    else if (parent.child[Smaller] == p)
        parent.child[Smaller] = WORD(q);
}

void CLzssCodec::RemoveNode(int p)
{
    Node& node = m_tree[p];
    if (node.parent == 0)
        return;
    int q;
    if (node.child[Larger] == 0) {
        q = node.child[Smaller];
    } else if (node.child[Smaller] == 0) {
        q = node.child[Larger];
    } else {
        q = node.child[Smaller];
        while (m_tree[q].child[Larger] != 0)
            q = m_tree[q].child[Larger];
        RemoveNode(q);
        // The removal may have changed p's smaller child (q was that child).
        m_tree[q].child[Smaller] = node.child[Smaller];
        m_tree[q].child[Larger] = node.child[Larger];
        m_tree[node.child[Smaller]].parent = WORD(q);
        m_tree[node.child[Larger]].parent = WORD(q);
    }
    m_tree[q].parent = node.parent;
    ReplaceInParent(p, q);
    node.parent = 0;
}

int CLzssCodec::Encode(const BYTE* pInput, int nInput, BYTE* pOutput, int nCapacity)
{
    if (nInput <= 0)
        return 0;
    CBitStream bits; // in registers, as in Decode
    bits.Attach(pOutput, nCapacity);
    int nAhead = nInput < LookAhead ? nInput : LookAhead;
    // Decoding leaves the copy behind the ring's end alone.
    std::memcpy(m_pRing + RingSize, m_pRing, kMirror);
    for (int i = 0; i < nAhead; ++i)
        StoreInRing(1 + i, pInput[i]);
    int nNext = nAhead;
    ResetTree();

    int current = 1;
    int nMatch = 0;
    m_matchPosition = 0;
    while (nAhead > 0) {
        if (nMatch > nAhead)
            nMatch = nAhead;
        int nAdvance;
        if (nMatch < MinMatch) {
            bits.PutBit(1);
            bits.PutBits(m_pRing[current], 8);
            nAdvance = 1;
        } else {
            bits.PutBit(0);
            bits.PutBits(UINT(m_matchPosition), 9);
            bits.PutBits(UINT(nMatch - MinMatch), 4);
            nAdvance = nMatch;
        }
        if (bits.GetByteCount() >= nCapacity)
            return -1;
        while (nAdvance-- > 0) {
            const int slot = (current + LookAhead) & kRingMask;
            RemoveNode(slot);
            if (nNext < nInput)
                StoreInRing(slot, pInput[nNext++]);
            else
                --nAhead;
            current = (current + 1) & kRingMask;
            if (nAhead > 0)
                nMatch = InsertNode(current);
        }
    }
    bits.PutBit(0);
    bits.FlushBits();
    const int nCoded = bits.GetByteCount();
    return nCoded >= nCapacity ? -1 : nCoded;
}

int CLzssCodec::Decode(const BYTE* pInput, int nInput, BYTE* pOutput, int nCapacity)
{
    std::memset(pOutput, 0, nCapacity);
    // A bit stream and ring pointer of this call only: the compiler keeps
    // them in registers, which it could not do for members while bytes are
    // being stored through other pointers.
    CBitStream bits;
    bits.Attach(const_cast<BYTE*>(pInput), nInput);
    BYTE* const ring = m_pRing;
    int nOut = 0;
    int current = 1;
    for (;;) {
        if (bits.GetBit()) {
            const BYTE by = BYTE(bits.GetBits(8));
            if (nOut >= nCapacity)
                return -1;
            pOutput[nOut++] = by;
            ring[current] = by;
            current = (current + 1) & kRingMask;
            continue;
        }
        const int position = int(bits.GetBits(9));
        if (position == 0 && bits.IsExhausted())
            return nOut;
        const int nLength = int(bits.GetBits(4)) + MinMatch;
        if (nOut + nLength > nCapacity)
            return -1;
        for (int i = 0; i < nLength; ++i) {
            const BYTE by = ring[(position + i) & kRingMask];
            pOutput[nOut++] = by;
            ring[current] = by;
            current = (current + 1) & kRingMask;
        }
    }
}
