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

inline bool operator<(const Key& a, const Key& b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }
inline bool operator==(const Key& a, const Key& b) { return a.hi == b.hi && a.lo == b.lo; }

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
        // Group runs move to the end of the pool as they grow, doubling, and
        // the pool starts over with each block: a block of 1024 bytes needs
        // fewer than 9,000 places. A longer input packs the pool when it
        // runs out.
        PoolSize = 16384,
        FirstRun = 4
    };
    // By ring position: the string's group and key, its place in the pool,
    // its rank, and whether it is in the order.
    Key key[RingSize];
    WORD group[RingSize];
    WORD index[RingSize];
    BYTE inOrder[RingSize];
    int rank[RingSize];
    int nextRank;
    // By group (the first two bytes): the block that last used it (its run
    // is empty before), the run's length, the place of its first string in
    // the pool, and the room the run may take there on either side. A string
    // goes in, or leaves, by moving the shorter side of the run.
    // Together, as a search reads them all.
    struct SGroup {
        int block;
        WORD size;
        WORD room;
        WORD run;
        WORD base;
    };
    int block;
    SGroup groups[Groups];
    // The groups that hold strings, a bit each, and the words of those bits
    // that are not zero.
    unsigned long long groupBits[Groups / 64];
    unsigned long long wordBits[Groups / 64 / 64];
    // The runs of positions.
    int nPoolUsed;
    WORD pool[PoolSize];

    int Size(int g) const { return groups[g].block == block ? groups[g].size : 0; }
    // The index in a run of the first of its count strings from first on
    // that is not less than the key.
    int LowerBound(const WORD* run, int first, int count, Key k) const
    {
        while (count > 0) {
            const int half = count / 2;
            const bool less = key[run[first + half]] < k;
            first = less ? first + half + 1 : first;
            count = less ? count - half - 1 : half;
        }
        return first;
    }
    // The place of a string that is not in group g's run, n strings long:
    // the previous string's match often continues into the string that
    // follows it, which then lies next to the new one in the order.
    int PlaceOf(int g, int n, Key k, int hint) const
    {
        const WORD* run = pool + groups[g].run;
        if (hint > 0 && inOrder[hint] && group[hint] == g) {
            const int i = index[hint] - groups[g].run;
            if (key[hint] < k) {
                if (i + 1 == n || !(key[run[i + 1]] < k))
                    return i + 1;
                return LowerBound(run, i + 2, n - i - 2, k);
            }
            if (i == 0 || key[run[i - 1]] < k)
                return i;
            return LowerBound(run, 0, i - 1, k);
        }
        return LowerBound(run, 0, n, k);
    }
    // Moves the strings from index first to last (excluded) of group g's run
    // by one place, keeping their places in the pool right.
    void Shift(int g, int first, int last, int by)
    {
        const int run = groups[g].run;
        if (by > 0) {
            for (int j = last - 1; j >= first; --j) {
                pool[run + j + 1] = pool[run + j];
                index[pool[run + j + 1]] = WORD(run + j + 1);
            }
        } else {
            for (int j = first; j < last; ++j) {
                pool[run + j - 1] = pool[run + j];
                index[pool[run + j - 1]] = WORD(run + j - 1);
            }
        }
    }
    // Puts p at index at of group g's run.
    void InsertAt(int g, int at, int p)
    {
        if (groups[g].block != block) {
            groups[g].block = block;
            groups[g].size = 0;
            groups[g].room = 0;
        }
        const int n = groups[g].size;
        if (groups[g].room == n)
            Grow(g);
        const bool bRoomBefore = groups[g].run > groups[g].base;
        const bool bRoomAfter = groups[g].run + n < groups[g].base + groups[g].room;
        if (bRoomBefore && (at < n - at || !bRoomAfter)) {
            Shift(g, 0, at, -1);
            --groups[g].run;
        } else {
            Shift(g, at, n, 1);
        }
        pool[groups[g].run + at] = WORD(p);
        index[p] = WORD(groups[g].run + at);
        groups[g].size = WORD(n + 1);
    }
    // Takes the string at index at out of group g's run.
    void RemoveAt(int g, int at)
    {
        const int n = groups[g].size;
        if (at < n - 1 - at) {
            Shift(g, 0, at, 1);
            ++groups[g].run;
        } else {
            Shift(g, at + 1, n, -1);
        }
        groups[g].size = WORD(n - 1);
    }
    // Lays group g's run out in the middle of nRoom places from the pool's
    // place nBase on, from the positions given.
    void Place(int g, const WORD* positions, int nBase, int nRoom)
    {
        const int n = groups[g].size;
        const int run = nBase + (nRoom - n) / 2;
        for (int j = 0; j < n; ++j) {
            pool[run + j] = positions[j];
            index[positions[j]] = WORD(run + j);
        }
        groups[g].base = WORD(nBase);
        groups[g].room = WORD(nRoom);
        groups[g].run = WORD(run);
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
    // The nearest group before (after) g that holds strings, or -1.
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
    int GroupAfter(int g) const
    {
        int w = g >> 6;
        unsigned long long bits = (g & 63) == 63 ? 0 : groupBits[w] & ~((2ull << (g & 63)) - 1);
        if (!bits) {
            int s = w >> 6;
            unsigned long long words = (w & 63) == 63 ? 0 : wordBits[s] & ~((2ull << (w & 63)) - 1);
            while (!words) {
                if (++s >= Groups / 64 / 64)
                    return -1;
                words = wordBits[s];
            }
            w = (s << 6) | __builtin_ctzll(words);
            bits = groupBits[w];
        }
        return (w << 6) | __builtin_ctzll(bits);
    }
    // Room in group g's run for one more string: a place twice as large.
    void Grow(int g)
    {
        const int nRoom = groups[g].room ? groups[g].room * 2 : FirstRun;
        if (nPoolUsed + nRoom > PoolSize)
            PackPool();
        const int nBase = nPoolUsed;
        nPoolUsed += nRoom;
        WORD positions[RingSize];
        std::memcpy(positions, pool + groups[g].run, sizeof(WORD) * groups[g].size);
        Place(g, positions, nBase, nRoom);
    }
    // Lays the runs of the groups that hold strings out anew from the
    // pool's start, each with room for as many again: fewer than 3,000
    // places.
    void PackPool()
    {
        std::vector<WORD> positions(pool, pool + nPoolUsed);
        nPoolUsed = 0;
        for (int w = 0; w < Groups / 64; ++w) {
            for (unsigned long long bits = groupBits[w]; bits; bits &= bits - 1) {
                const int g = (w << 6) | __builtin_ctzll(bits);
                const int nRoom = groups[g].size < FirstRun / 2 ? FirstRun : 2 * groups[g].size;
                Place(g, positions.data() + groups[g].run, nPoolUsed, nRoom);
                nPoolUsed += nRoom;
            }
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
        std::memset(m_pDictionary->groups, 0, sizeof m_pDictionary->groups);
        m_pDictionary->block = 0;
    }
    SDictionary& d = *m_pDictionary;
    // A new block number empties every group at once.
    if (++d.block == 0) {
        std::memset(d.groups, 0, sizeof d.groups);
        d.block = 1;
    }
    d.nextRank = 0;
    d.nPoolUsed = 0;
    std::memset(d.inOrder, 0, sizeof d.inOrder);
    std::memset(d.groupBits, 0, sizeof d.groupBits);
    std::memset(d.wordBits, 0, sizeof d.wordBits);
}

int CLzssCodec::InsertString(int p)
{
    // Ring position 0 is never searched from, nor found.
    if (p == 0)
        return 0;
    SDictionary& d = *m_pDictionary;
    const Key key = KeyAt(m_pRing + p);
    const int g = (m_pRing[p] << 8) | m_pRing[p + 1];
    const int n = d.Size(g);
    const int at = n > 0 ? d.PlaceOf(g, n, key, (m_matchPosition + 1) & kRingMask) : 0;
    d.key[p] = key;
    d.group[p] = WORD(g);
    int best = 0;
    int position = 0;
    if (n > 0) {
        const WORD* run = d.pool + d.groups[g].run;
        if (at < n && d.key[run[at]] == key) {
            // p replaces the equal string, which leaves the order.
            const int after = run[at];
            d.pool[d.groups[g].run + at] = WORD(p);
            d.index[p] = d.index[after];
            d.rank[p] = d.rank[after];
            d.inOrder[p] = 1;
            d.inOrder[after] = 0;
            m_matchPosition = after;
            return LookAhead;
        }
        const int nAfter = at < n ? EqualPrefix(key, d.key[run[at]]) : -1;
        const int nBefore = at > 0 ? EqualPrefix(key, d.key[run[at - 1]]) : -1;
        if (nBefore > nAfter || (nBefore == nAfter && d.rank[run[at - 1]] > d.rank[run[at]])) {
            best = nBefore;
            position = run[at - 1];
        } else {
            best = nAfter;
            position = run[at];
        }
    }
    d.InsertAt(g, at, p);
    d.inOrder[p] = 1;
    if (n == 0)
        d.Mark(g, true);
    d.rank[p] = d.nextRank++;
    m_matchPosition = position;
    return best;
}

void CLzssCodec::RemoveString(int p)
{
    SDictionary& d = *m_pDictionary;
    if (!d.inOrder[p])
        return;
    d.inOrder[p] = 0;
    const int g = d.group[p];
    const int n = d.Size(g);
    const int at = d.index[p] - d.groups[g].run;
    const WORD* run = d.pool + d.groups[g].run;
    // The neighbours in the whole order, across groups where p ends its own.
    int before = -1;
    if (at > 0) {
        before = run[at - 1];
    } else {
        const int h = d.GroupBefore(g);
        if (h >= 0)
            before = d.pool[d.groups[h].run + d.groups[h].size - 1];
    }
    if (before >= 0 && d.rank[before] > d.rank[p]) {
        int after = -1;
        if (at + 1 < n) {
            after = run[at + 1];
        } else {
            const int h = d.GroupAfter(g);
            if (h >= 0)
                after = d.pool[d.groups[h].run];
        }
        if (after >= 0 && d.rank[after] > d.rank[p])
            d.rank[before] = d.rank[p];
    }
    d.RemoveAt(g, at);
    if (n == 1) {
        // An empty group gives up its run: packing the pool keeps the runs of
        // the groups that hold strings only.
        d.groups[g].room = 0;
        d.Mark(g, false);
    }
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
inline void CopyMatch(const BYTE* ring, BYTE* pOutput, int nOut, int position, int nLength)
{
    int dist = ((1 + nOut) - position) & kRingMask;
    if (dist == 0)
        dist = CLzssCodec::RingSize;
    BYTE* pTo = pOutput + nOut;
    if (dist <= nOut) {
        const BYTE* pFrom = pTo - dist;
        if (dist >= nLength) {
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
    // byte j at position 1 + j.
    const int nKeep = nOut < RingSize ? nOut : RingSize;
    for (int j = nOut - nKeep; j < nOut; ++j)
        m_pRing[(1 + j) & kRingMask] = pOutput[j];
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
            CopyMatch(ring, pOutput, nOut, position, nLength);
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
        CopyMatch(ring, pOutput, nOut, position, nLength);
        nOut += nLength;
    }
}
