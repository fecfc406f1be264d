#include "document/LzssCodec.h"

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

// The number of equal leading bytes (up to 17) of two strings given as their
// three parts.
inline int EqualPrefix(unsigned long long a0, unsigned long long a1, BYTE a2, unsigned long long b0,
                       unsigned long long b1, BYTE b2)
{
    if (a0 != b0)
        return __builtin_clzll(a0 ^ b0) / 8;
    if (a1 != b1)
        return 8 + __builtin_clzll(a1 ^ b1) / 8;
    return a2 == b2 ? 17 : 16;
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
    // By ring position: the string's bytes as numbers, most significant
    // first (0-7, 8-15, 16), its rank, and whether it is in the order.
    unsigned long long key0[RingSize];
    unsigned long long key1[RingSize];
    BYTE key2[RingSize];
    BYTE inOrder[RingSize];
    int rank[RingSize];
    int nextRank;
    // By group (the first two bytes): the block that last used it (its run
    // is empty before), the run's length, room and place in the pool.
    int block;
    int groupBlock[Groups];
    WORD groupSize[Groups];
    WORD groupRoom[Groups];
    int groupRun[Groups];
    // The groups that hold strings, a bit each, and the words of those bits
    // that are not zero.
    unsigned long long groupBits[Groups / 64];
    unsigned long long wordBits[Groups / 64 / 64];
    // The runs: positions, and their strings' first eight bytes beside them.
    int nPoolUsed;
    WORD pool[PoolSize];
    unsigned long long poolKey0[PoolSize];

    int Size(int g) const { return groupBlock[g] == block ? groupSize[g] : 0; }
    bool Less(int q, unsigned long long k1, BYTE k2) const
    {
        return key1[q] < k1 || (key1[q] == k1 && key2[q] < k2);
    }
    // The index in group g's run of the first string not less than the key.
    int LowerBound(int g, unsigned long long k0, unsigned long long k1, BYTE k2) const
    {
        const WORD* positions = pool + groupRun[g];
        const unsigned long long* keys = poolKey0 + groupRun[g];
        int first = 0;
        int count = Size(g);
        while (count > 0) {
            const int half = count / 2;
            const int middle = first + half;
            bool less = keys[middle] < k0;
            if (keys[middle] == k0)
                less = Less(positions[middle], k1, k2);
            first = less ? middle + 1 : first;
            count = less ? count - half - 1 : half;
        }
        return first;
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
    // Room in group g's run for one more string.
    void MakeRoom(int g)
    {
        if (groupBlock[g] != block) {
            groupBlock[g] = block;
            groupSize[g] = 0;
            groupRoom[g] = 0;
        }
        if (groupSize[g] < groupRoom[g])
            return;
        const int nRoom = groupRoom[g] ? groupRoom[g] * 2 : FirstRun;
        if (nPoolUsed + nRoom > PoolSize)
            PackPool();
        const int run = nPoolUsed;
        nPoolUsed += nRoom;
        std::memcpy(pool + run, pool + groupRun[g], sizeof(WORD) * groupSize[g]);
        std::memcpy(poolKey0 + run, poolKey0 + groupRun[g], sizeof(poolKey0[0]) * groupSize[g]);
        groupRun[g] = run;
        groupRoom[g] = WORD(nRoom);
    }
    // Lays the runs of the groups that hold strings out anew from the
    // pool's start, each with room for as many again: fewer than 3,000
    // places.
    void PackPool()
    {
        std::vector<WORD> positions(pool, pool + nPoolUsed);
        std::vector<unsigned long long> keys(poolKey0, poolKey0 + nPoolUsed);
        nPoolUsed = 0;
        for (int w = 0; w < Groups / 64; ++w) {
            for (unsigned long long bits = groupBits[w]; bits; bits &= bits - 1) {
                const int g = (w << 6) | __builtin_ctzll(bits);
                std::memcpy(pool + nPoolUsed, positions.data() + groupRun[g], sizeof(WORD) * groupSize[g]);
                std::memcpy(poolKey0 + nPoolUsed, keys.data() + groupRun[g], sizeof(poolKey0[0]) * groupSize[g]);
                groupRun[g] = nPoolUsed;
                groupRoom[g] = WORD(groupSize[g] < FirstRun / 2 ? FirstRun : 2 * groupSize[g]);
                nPoolUsed += groupRoom[g];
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

CLzssCodec::~CLzssCodec()
{
    delete m_pDictionary;
    delete[] m_pRing;
}

void CLzssCodec::ResetDictionary()
{
    if (!m_pDictionary) {
        m_pDictionary = new SDictionary;
        std::memset(m_pDictionary->groupBlock, 0, sizeof m_pDictionary->groupBlock);
        m_pDictionary->block = 0;
    }
    SDictionary& d = *m_pDictionary;
    // A new block number empties every group at once.
    if (++d.block == 0) {
        std::memset(d.groupBlock, 0, sizeof d.groupBlock);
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
    const unsigned long long key0 = BigEndian64(m_pRing + p);
    const unsigned long long key1 = BigEndian64(m_pRing + p + 8);
    const BYTE key2 = m_pRing[p + 16];
    d.key0[p] = key0;
    d.key1[p] = key1;
    d.key2[p] = key2;
    d.inOrder[p] = 1;
    const int g = int(key0 >> 48);
    const int n = d.Size(g);
    const int at = d.LowerBound(g, key0, key1, key2);
    int best = 0;
    int position = 0;
    if (n > 0) {
        const WORD* run = d.pool + d.groupRun[g];
        const int before = at > 0 ? run[at - 1] : -1;
        const int after = at < n ? run[at] : -1;
        const int nAfter = after < 0 ? -1 : EqualPrefix(key0, key1, key2, d.key0[after], d.key1[after], d.key2[after]);
        if (nAfter == LookAhead) {
            // p replaces the equal string, which leaves the order.
            d.pool[d.groupRun[g] + at] = WORD(p);
            d.rank[p] = d.rank[after];
            d.inOrder[after] = 0;
            m_matchPosition = after;
            return LookAhead;
        }
        const int nBefore =
            before < 0 ? -1 : EqualPrefix(key0, key1, key2, d.key0[before], d.key1[before], d.key2[before]);
        if (nBefore > nAfter || (nBefore == nAfter && d.rank[before] > d.rank[after])) {
            best = nBefore;
            position = before;
        } else {
            best = nAfter;
            position = after;
        }
    }
    d.MakeRoom(g);
    WORD* run = d.pool + d.groupRun[g];
    unsigned long long* keys = d.poolKey0 + d.groupRun[g];
    std::memmove(run + at + 1, run + at, sizeof(WORD) * (n - at));
    std::memmove(keys + at + 1, keys + at, sizeof(keys[0]) * (n - at));
    run[at] = WORD(p);
    keys[at] = key0;
    d.groupSize[g] = WORD(n + 1);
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
    const int g = int(d.key0[p] >> 48);
    const int n = d.Size(g);
    const int at = d.LowerBound(g, d.key0[p], d.key1[p], d.key2[p]);
    WORD* run = d.pool + d.groupRun[g];
    // The neighbours in the whole order, across groups where p ends its own.
    int before = -1;
    if (at > 0) {
        before = run[at - 1];
    } else {
        const int h = d.GroupBefore(g);
        if (h >= 0)
            before = d.pool[d.groupRun[h] + d.groupSize[h] - 1];
    }
    if (before >= 0 && d.rank[before] > d.rank[p]) {
        int after = -1;
        if (at + 1 < n) {
            after = run[at + 1];
        } else {
            const int h = d.GroupAfter(g);
            if (h >= 0)
                after = d.pool[d.groupRun[h]];
        }
        if (after >= 0 && d.rank[after] > d.rank[p])
            d.rank[before] = d.rank[p];
    }
    unsigned long long* keys = d.poolKey0 + d.groupRun[g];
    std::memmove(run + at, run + at + 1, sizeof(WORD) * (n - at - 1));
    std::memmove(keys + at, keys + at + 1, sizeof(keys[0]) * (n - at - 1));
    d.groupSize[g] = WORD(n - 1);
    if (n == 1) {
        // An empty group gives up its run: packing the pool keeps the runs of
        // the groups that hold strings only.
        d.groupRoom[g] = 0;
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

int CLzssCodec::Decode(const BYTE* pInput, int nInput, BYTE* pOutput, int nCapacity)
{
    std::memset(pOutput, 0, nCapacity);
    BYTE* const ring = m_pRing;
    int nOut = 0;
    int current = 1;
    // While eight bytes are left from the next bit on, an item is read from
    // one eight-byte load: no field can run past the end there, and the end
    // item is only near the end.
    unsigned int nBit = 0;
    const unsigned int nFastEnd = nInput >= 8 ? unsigned(nInput - 8) : 0;
    if (nInput >= 8) {
        while ((nBit >> 3) <= nFastEnd) {
            const unsigned long long word = BigEndian64(pInput + (nBit >> 3)) << (nBit & 7);
            if (word >> 63) {
                const BYTE by = BYTE(word >> 55);
                if (nOut >= nCapacity)
                    return -1;
                pOutput[nOut++] = by;
                ring[current] = by;
                current = (current + 1) & kRingMask;
                nBit += 9;
                continue;
            }
            const int position = int(word >> 54) & kRingMask;
            const int nLength = int(word >> 50 & 0xF) + MinMatch;
            nBit += 14;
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
