#include "document/LzssCodec.h"

#include <atomic>
#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CLzssCodec, CObject)

namespace {

const int kRingMask = CLzssCodec::RingSize - 1;
// The ring's first bytes repeat behind its end, so that a string that wraps
// around is read without wrapping the index.
const int kMirror = CLzssCodec::LookAhead;

// Eight bytes as one number, the first most significant: numbers compare as
// the bytes do.
inline unsigned long long BigEndian64(const BYTE* p)
{
    unsigned long long v;
    std::memcpy(&v, p, 8);
    return __builtin_bswap64(v);
}

// A string's bytes 2 to 16 as two numbers, most significant first, the
// lowest byte of the second 0: within a group (the first two bytes) keys
// compare as strings do.
struct Key {
    unsigned long long hi;
    unsigned long long lo;
};

// Without a branch on the first half.
inline bool operator<(const Key& a, const Key& b) { return (a.hi < b.hi) | ((a.hi == b.hi) & (a.lo < b.lo)); }
inline bool operator==(const Key& a, const Key& b) { return ((a.hi ^ b.hi) | (a.lo ^ b.lo)) == 0; }

// The last byte was stored a moment ago: it is read on its own, as a load of
// eight bytes over a fresh one-byte store waits for the store to finish.
inline Key KeyAt(const BYTE* p)
{
    return Key{BigEndian64(p + 2), (BigEndian64(p + 8) << 16) | (unsigned(p[16]) << 8)};
}

// The number of equal leading bytes (up to 17) of two strings of one group.
inline int EqualPrefix(const Key& a, const Key& b)
{
    if (const unsigned long long hi = a.hi ^ b.hi)
        return 2 + __builtin_clzll(hi) / 8;
    const unsigned long long lo = a.lo ^ b.lo;
    return lo ? 10 + __builtin_clzll(lo) / 8 : 17;
}

} // namespace

struct CLzssCodec::SDictionary {
    enum {
        Groups = 1 << 16,
        // Ring position 0 never holds a string: it is the list's end on both
        // sides, and its group is none.
        End = 0
    };
    // By ring position: the string's group and key, its neighbours in the
    // order (a list through all groups, closed by End), its rank, and whether
    // it is in the order.
    Key key[RingSize];
    int group[RingSize];
    WORD prev[RingSize];
    WORD next[RingSize];
    BYTE inOrder[RingSize];
    int rank[RingSize];
    int nextRank;
    // By group (the first two bytes): its first and last string in the
    // order, valid while the group holds strings.
    struct SGroup {
        WORD first;
        WORD last;
    };
    SGroup groups[Groups];
    // The groups that hold strings, a bit each, and the words of those bits
    // that are not zero: a block starts with none.
    unsigned long long groupBits[Groups / 64];
    unsigned long long wordBits[Groups / 64 / 64];

    bool Holds(int g) const { return (groupBits[g >> 6] >> (g & 63)) & 1; }
    // The neighbours in group g of a string that is not in it: the first
    // string not less than the key (*pAfter) and the one before it
    // (*pBefore), End where there is none. The walk starts from the hint,
    // a string that the previous one's match makes likely to lie next to
    // the new one in the order, or else from the group's first string.
    void PlaceOf(int g, Key k, int hint, int* pBefore, int* pAfter) const
    {
        int s = groups[g].first;
        if (hint != End && inOrder[hint] && group[hint] == g)
            s = hint;
        if (key[s] < k) {
            int x = next[s];
            while (group[x] == g && key[x] < k) {
                s = x;
                x = next[x];
            }
            *pBefore = s;
            *pAfter = group[x] == g ? x : End;
        } else {
            int x = prev[s];
            while (group[x] == g && !(key[x] < k)) {
                s = x;
                x = prev[x];
            }
            *pAfter = s;
            *pBefore = group[x] == g ? x : End;
        }
    }
    // Links p into the order after string a (End: at the start).
    void LinkAfter(int a, int p)
    {
        const int b = next[a];
        prev[p] = WORD(a);
        next[p] = WORD(b);
        next[a] = WORD(p);
        prev[b] = WORD(p);
    }
    void Unlink(int p)
    {
        next[prev[p]] = next[p];
        prev[next[p]] = prev[p];
    }
    void Mark(int g, bool bHolds)
    {
        const int w = g >> 6;
        if (bHolds)
            groupBits[w] |= 1ull << (g & 63);
        else
            groupBits[w] &= ~(1ull << (g & 63));
        if (groupBits[w])
            wordBits[w >> 6] |= 1ull << (w & 63);
        else
            wordBits[w >> 6] &= ~(1ull << (w & 63));
    }
    // The nearest group before g that holds strings, or -1.
    int GroupBefore(int g) const
    {
        int w = g >> 6;
        unsigned long long bits = groupBits[w] & ((1ull << (g & 63)) - 1);
        if (!bits) {
            int s = w >> 6;
            unsigned long long words = wordBits[s] & ((1ull << (w & 63)) - 1);
            while (!words) {
                if (--s < 0)
                    return -1;
                words = wordBits[s];
            }
            w = (s << 6) | (63 - __builtin_clzll(words));
            bits = groupBits[w];
        }
        return (w << 6) | (63 - __builtin_clzll(bits));
    }
    // Empties the bits of the groups that hold strings.
    void ClearBits()
    {
        for (int s = 0; s < Groups / 64 / 64; ++s) {
            for (unsigned long long words = wordBits[s]; words; words &= words - 1)
                groupBits[(s << 6) | __builtin_ctzll(words)] = 0;
            wordBits[s] = 0;
        }
    }
};

CLzssCodec::CLzssCodec() : m_pRing(new BYTE[RingSize + kMirror]), m_matchPosition(0), m_pDictionary(nullptr)
{
    std::memset(m_pRing, 0, RingSize + kMirror);
}

void CLzssCodec::StoreInRing(int position, BYTE by)
{
    m_pRing[position] = by;
    if (position < kMirror)
        m_pRing[position + RingSize] = by;
}

namespace {

// The dictionary of the last codec that ended, for the next one: it takes
// most of a megabyte, and a library's save packs each item's blocks with a
// codec of their own. Each block starts with an empty dictionary, so what an
// earlier codec left in it changes nothing.
std::atomic<void*> g_pSpareDictionary{nullptr};

} // namespace

CLzssCodec::~CLzssCodec()
{
    delete static_cast<SDictionary*>(g_pSpareDictionary.exchange(m_pDictionary));
    delete[] m_pRing;
}

void CLzssCodec::ResetDictionary()
{
    if (!m_pDictionary)
        m_pDictionary = static_cast<SDictionary*>(g_pSpareDictionary.exchange(nullptr));
    if (!m_pDictionary) {
        m_pDictionary = new SDictionary;
        std::memset(m_pDictionary->groupBits, 0, sizeof m_pDictionary->groupBits);
        std::memset(m_pDictionary->wordBits, 0, sizeof m_pDictionary->wordBits);
    }
    SDictionary& d = *m_pDictionary;
    d.nextRank = 0;
    d.ClearBits();
    std::memset(d.inOrder, 0, sizeof d.inOrder);
    d.prev[SDictionary::End] = d.next[SDictionary::End] = SDictionary::End;
    d.group[SDictionary::End] = -1;
}

int CLzssCodec::InsertString(int p)
{
    // Ring position 0 is never searched from, nor found.
    if (p == 0)
        return 0;
    SDictionary& d = *m_pDictionary;
    const Key key = KeyAt(m_pRing + p);
    const int g = (m_pRing[p] << 8) | m_pRing[p + 1];
    SDictionary::SGroup& group = d.groups[g];
    int before = SDictionary::End;
    int after = SDictionary::End;
    if (d.Holds(g))
        d.PlaceOf(g, key, (m_matchPosition + 1) & kRingMask, &before, &after);
    d.key[p] = key;
    d.group[p] = g;
    d.inOrder[p] = 1;
    if (before == SDictionary::End && after == SDictionary::End) {
        // The first string of its group goes in after the last string of
        // the nearest group before, with nothing to match.
        const int h = d.GroupBefore(g);
        d.LinkAfter(h >= 0 ? int(d.groups[h].last) : int(SDictionary::End), p);
        group.first = group.last = WORD(p);
        d.Mark(g, true);
        d.rank[p] = d.nextRank++;
        m_matchPosition = 0;
        return 0;
    }
    if (after != SDictionary::End && d.key[after] == key) {
        // p replaces the equal string, which leaves the order.
        d.LinkAfter(d.prev[after], p);
        d.Unlink(after);
        if (group.first == after)
            group.first = WORD(p);
        if (group.last == after)
            group.last = WORD(p);
        d.rank[p] = d.rank[after];
        d.inOrder[after] = 0;
        m_matchPosition = after;
        return LookAhead;
    }
    const int nAfter = after != SDictionary::End ? EqualPrefix(key, d.key[after]) : -1;
    const int nBefore = before != SDictionary::End ? EqualPrefix(key, d.key[before]) : -1;
    int best;
    if (nBefore > nAfter || (nBefore == nAfter && d.rank[before] > d.rank[after])) {
        best = nBefore;
        m_matchPosition = before;
    } else {
        best = nAfter;
        m_matchPosition = after;
    }
    if (before != SDictionary::End) {
        d.LinkAfter(before, p);
        if (group.last == before)
            group.last = WORD(p);
    } else {
        d.LinkAfter(d.prev[after], p);
        group.first = WORD(p);
    }
    d.rank[p] = d.nextRank++;
    return best;
}

void CLzssCodec::RemoveString(int p)
{
    SDictionary& d = *m_pDictionary;
    if (!d.inOrder[p])
        return;
    d.inOrder[p] = 0;
    // The neighbours in the whole order, across groups where p ends its own.
    const int before = d.prev[p];
    const int after = d.next[p];
    if (before != SDictionary::End && d.rank[before] > d.rank[p] && after != SDictionary::End &&
        d.rank[after] > d.rank[p])
        d.rank[before] = d.rank[p];
    d.Unlink(p);
    const int g = d.group[p];
    SDictionary::SGroup& group = d.groups[g];
    if (group.first == p)
        group.first = WORD(d.group[after] == g ? after : SDictionary::End);
    if (group.last == p)
        group.last = WORD(d.group[before] == g ? before : SDictionary::End);
    if (group.first == SDictionary::End)
        d.Mark(g, false);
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
    ResetDictionary();

    int current = 1;
    // The first string goes in without a search.
    InsertString(current);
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
            RemoveString(slot);
            if (nNext < nInput)
                StoreInRing(slot, pInput[nNext++]);
            else
                --nAhead;
            current = (current + 1) & kRingMask;
            if (nAhead > 0)
                nMatch = InsertString(current);
        }
    }
    bits.PutBit(0);
    bits.FlushBits();
    const int nCoded = bits.GetByteCount();
    return nCoded >= nCapacity ? -1 : nCoded;
}

namespace {

// A match's bytes, appended to the output at nOut. The ring takes the output
// only when the block ends, so a ring position written in this block is read
// from the output, where it lies dist bytes back (a position 0 back is one
// full ring back); older positions are read from the ring.
// Where the output has room for a whole match rounded up to eight bytes and
// the source lies at least eight bytes back, it goes eight bytes at a time:
// each step reads only bytes already in place, and what a last step writes
// beyond the match is overwritten by what follows or cleared at the end.
const int kWideStep = 8;
const int kWideRoom = (CLzssCodec::LookAhead + kWideStep - 1) / kWideStep * kWideStep;

inline void CopyMatch(const BYTE* ring, BYTE* pOutput, int nOut, int nCapacity, int position, int nLength)
{
    int dist = ((1 + nOut) - position) & kRingMask;
    if (dist == 0)
        dist = CLzssCodec::RingSize;
    BYTE* pTo = pOutput + nOut;
    if (dist <= nOut) {
        const BYTE* pFrom = pTo - dist;
        if (dist >= kWideStep && nCapacity - nOut >= kWideRoom) {
            for (int i = 0; i < nLength; i += kWideStep)
                std::memcpy(pTo + i, pFrom + i, kWideStep);
        } else if (dist >= nLength) {
            std::memcpy(pTo, pFrom, size_t(nLength));
        } else {
            for (int i = 0; i < nLength; ++i)
                pTo[i] = pFrom[i];
        }
        return;
    }
    for (int i = 0; i < nLength; ++i)
        pTo[i] = nOut + i >= dist ? pTo[i - dist] : ring[(position + i) & kRingMask];
}

} // namespace

int CLzssCodec::Decode(const BYTE* pInput, int nInput, BYTE* pOutput, int nCapacity)
{
    int nOut = 0;
    const int nResult = DecodeInto(pInput, nInput, pOutput, nCapacity, &nOut);
    // The area is zero beyond what was produced.
    if (nCapacity > nOut)
        std::memset(pOutput + nOut, 0, size_t(nCapacity - nOut));
    // The ring ends as if each byte had gone into it as it was produced:
    // byte j at position 1 + j, the last RingSize bytes in at most two runs.
    const int nKeep = nOut < RingSize ? nOut : RingSize;
    const BYTE* pKept = pOutput + (nOut - nKeep);
    const int nFirst = (1 + nOut - nKeep) & kRingMask;
    const int nToEnd = RingSize - nFirst < nKeep ? RingSize - nFirst : nKeep;
    std::memcpy(m_pRing + nFirst, pKept, size_t(nToEnd));
    std::memcpy(m_pRing, pKept + nToEnd, size_t(nKeep - nToEnd));
    return nResult;
}

int CLzssCodec::DecodeInto(const BYTE* pInput, int nInput, BYTE* pOutput, int nCapacity, int* pnOut)
{
    const BYTE* const ring = m_pRing;
    int& nOut = *pnOut;
    // While eight bytes are left from the next bit on, an item is read from
    // one eight-byte load: no field can run past the end there, and the end
    // item is only near the end.
    unsigned int nBit = 0;
    const unsigned int nFastEnd = nInput >= 8 ? unsigned(nInput - 8) : 0;
    if (nInput >= 8) {
        while ((nBit >> 3) <= nFastEnd) {
            const unsigned long long word = BigEndian64(pInput + (nBit >> 3)) << (nBit & 7);
            if (word >> 63) {
                if (nOut >= nCapacity)
                    return -1;
                pOutput[nOut++] = BYTE(word >> 55);
                nBit += 9;
                continue;
            }
            const int position = int(word >> 54) & kRingMask;
            const int nLength = int(word >> 50 & 0xF) + MinMatch;
            nBit += 14;
            if (nOut + nLength > nCapacity)
                return -1;
            CopyMatch(ring, pOutput, nOut, nCapacity, position, nLength);
            nOut += nLength;
        }
    }
    // The last bytes bit by bit, where fields that run past the end read as
    // 0. The bit stream takes over at the bit reached.
    CBitStream bits;
    bits.Attach(const_cast<BYTE*>(pInput) + (nBit >> 3), nInput - int(nBit >> 3));
    for (unsigned int i = 0; i < (nBit & 7); ++i)
        bits.GetBit();
    for (;;) {
        if (bits.GetBit()) {
            const BYTE by = BYTE(bits.GetBits(8));
            if (nOut >= nCapacity)
                return -1;
            pOutput[nOut++] = by;
            continue;
        }
        const int position = int(bits.GetBits(9));
        if (position == 0 && bits.IsExhausted())
            return nOut;
        const int nLength = int(bits.GetBits(4)) + MinMatch;
        if (nOut + nLength > nCapacity)
            return -1;
        CopyMatch(ring, pOutput, nOut, nCapacity, position, nLength);
        nOut += nLength;
    }
}
