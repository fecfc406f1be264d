#include "images/DeflateEncoder.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

const int kWindow = 32768;
const int kMinMatch = 3;
const int kMaxMatch = 258;
const int kHashBits = 15;
const int kHashSize = 1 << kHashBits;

// How hard the matcher looks: the chain followed at most (a quarter of it
// once the match in hand is good), the match that stops the search, the
// match long enough not to look one byte further for a longer one. It sees
// few of a diagram's bytes, the runs taking the rest, so it looks hard:
// zlib's level 6 settings wrote 6 % larger image data for the same drawing.
const int kMaxChain = 1024;
const int kGoodMatch = 32;
const int kNiceMatch = 258;
const int kMaxLazy = 258;
// A match of three bytes this far back costs more than its literals.
const int kTooFar = 4096;

// A run of one byte at least this long is written as distance-1 matches
// straight away; only its last kRunTail positions enter the chains, so that
// the bytes after a later run can still be found after this one's end.
// Shorter runs, inside rows, go to the matcher, which finds them with what
// surrounds them in the rows before.
const int kRunMin = 258;
const int kRunTail = 64;

// The symbols a block holds at most before its codes are made.
const size_t kBlockSymbols = 16384;

const int kLitLenCodes = 286;
const int kFixedLitLenCodes = 288;
const int kDistCodes = 30;
const int kLengthCodes = 19;
const int kEndOfBlock = 256;

const uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
const uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
// The order the code length code's lengths are written in.
const uint8_t kLengthOrder[kLengthCodes] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// A literal (dist 0) or a match of len bytes dist back.
struct SSymbol {
    uint16_t len;
    uint16_t dist;
};

} // namespace

// Huffman's lengths, then the longest cut to maxBits and the code made
// whole again by lengthening the longest codes that are shorter. One symbol
// or none get a second one, as decoders ask for a complete code.
void CDeflateEncoder::CodeLengths(const uint32_t* counts, int n, int maxBits, uint8_t* lengths)
{
    struct SLeaf {
        uint32_t count;
        int symbol;
    };
    SLeaf leaves[kLitLenCodes];
    int used = 0;
    for (int i = 0; i < n; ++i) {
        lengths[i] = 0;
        if (counts[i])
            leaves[used++] = SLeaf{counts[i], i};
    }
    // One symbol or none: give a second one a code to make the code whole.
    for (int i = 0; used < 2; ++i)
        if (!counts[i])
            leaves[used++] = SLeaf{1, i};
    std::sort(leaves, leaves + used, [](const SLeaf& a, const SLeaf& b) {
        return a.count != b.count ? a.count < b.count : a.symbol < b.symbol;
    });
    // Huffman's code lengths, worked in place over the sorted counts in
    // three passes: first each merged node's parent, then each node's
    // depth from its parent's, then the leaves' depths from the nodes'.
    uint32_t a[kLitLenCodes];
    for (int i = 0; i < used; ++i)
        a[i] = leaves[i].count;
    a[0] += a[1];
    int root = 0, leaf = 2;
    for (int next = 1; next < used - 1; ++next) {
        if (leaf >= used || a[root] < a[leaf]) {
            a[next] = a[root];
            a[root++] = static_cast<uint32_t>(next);
        } else {
            a[next] = a[leaf++];
        }
        if (leaf >= used || (root < next && a[root] < a[leaf])) {
            a[next] += a[root];
            a[root++] = static_cast<uint32_t>(next);
        } else {
            a[next] += a[leaf++];
        }
    }
    a[used - 2] = 0;
    for (int next = used - 3; next >= 0; --next)
        a[next] = a[a[next]] + 1;
    int available = 1, taken = 0;
    uint32_t depth = 0;
    root = used - 2;
    int next = used - 1;
    while (available > 0) {
        while (root >= 0 && a[root] == depth) {
            ++taken;
            --root;
        }
        while (available > taken) {
            a[next--] = depth;
            --available;
        }
        available = 2 * taken;
        ++depth;
        taken = 0;
    }
    // a[i] is now the length of the i-th least frequent symbol. Count
    // the codes of each length, the long ones cut to maxBits.
    int perLength[kLitLenCodes + 1] = {};
    for (int i = 0; i < used; ++i)
        ++perLength[std::min<uint32_t>(a[i], static_cast<uint32_t>(maxBits))];
    // Cut codes oversubscribe the code: while they do, a code of the
    // longest length goes and a shorter one splits in two one bit longer.
    uint32_t total = 0;
    for (int bits = 1; bits <= maxBits; ++bits)
        total += static_cast<uint32_t>(perLength[bits]) << (maxBits - bits);
    while (total > (1u << maxBits)) {
        --perLength[maxBits];
        for (int bits = maxBits - 1; bits > 0; --bits)
            if (perLength[bits]) {
                --perLength[bits];
                perLength[bits + 1] += 2;
                break;
            }
        --total;
    }
    // The longest codes to the least frequent symbols.
    int i = 0;
    for (int bits = maxBits; bits > 0; --bits)
        for (int k = perLength[bits]; k > 0; --k)
            lengths[leaves[i++].symbol] = static_cast<uint8_t>(bits);
}

namespace {

// The canonical codes of the lengths, bit-reversed as deflate writes them.
void MakeCodes(const uint8_t* lengths, int n, uint16_t* codes)
{
    int perLength[16] = {};
    for (int i = 0; i < n; ++i)
        ++perLength[lengths[i]];
    perLength[0] = 0;
    unsigned next[16] = {};
    unsigned code = 0;
    for (int bits = 1; bits < 16; ++bits) {
        code = (code + static_cast<unsigned>(perLength[bits - 1])) << 1;
        next[bits] = code;
    }
    for (int i = 0; i < n; ++i) {
        const int bits = lengths[i];
        codes[i] = 0;
        if (!bits)
            continue;
        unsigned c = next[bits]++, reversed = 0;
        for (int k = 0; k < bits; ++k, c >>= 1)
            reversed = (reversed << 1) | (c & 1);
        codes[i] = static_cast<uint16_t>(reversed);
    }
}

// Bits written from the lowest up, as deflate packs them.
class CBitWriter {
public:
    explicit CBitWriter(std::vector<uint8_t>* pOut) : m_out(*pOut) {}
    // At most 32 bits at a time.
    void Put(uint32_t value, int n)
    {
        m_bits |= static_cast<uint64_t>(value) << m_nBits;
        m_nBits += n;
        if (m_nBits >= 32) {
            const uint8_t bytes[4] = {static_cast<uint8_t>(m_bits), static_cast<uint8_t>(m_bits >> 8),
                                      static_cast<uint8_t>(m_bits >> 16), static_cast<uint8_t>(m_bits >> 24)};
            m_out.insert(m_out.end(), bytes, bytes + 4);
            m_bits >>= 32;
            m_nBits -= 32;
        }
    }
    // Pads with zero bits to the next byte.
    void Align()
    {
        for (; m_nBits > 0; m_nBits -= std::min(m_nBits, 8)) {
            m_out.push_back(static_cast<uint8_t>(m_bits));
            m_bits >>= 8;
        }
        m_nBits = 0;
    }
    void Bytes(const uint8_t* p, size_t n) { m_out.insert(m_out.end(), p, p + n); }

private:
    std::vector<uint8_t>& m_out;
    uint64_t m_bits = 0;
    int m_nBits = 0;
};

// The Adler-32 after n more bytes of value v: the first sum grows by v a
// byte, the second by the first after each.
uint32_t AdlerOfRun(uint32_t adler, uint8_t v, uint64_t n)
{
    const uint64_t kBase = 65521;
    const uint64_t a = adler & 0xFFFF, b = adler >> 16;
    const uint64_t nMod = n % kBase, triangle = (n * (n + 1) / 2) % kBase;
    const uint64_t a2 = (a + nMod * v) % kBase;
    const uint64_t b2 = (b + nMod * a + triangle * v) % kBase;
    return static_cast<uint32_t>(b2 << 16 | a2);
}

} // namespace

struct CDeflateEncoder::SState {
    // The most recent position of each hash of three bytes, and the one
    // before each position in its chain, positions counted from the
    // dictionary's start; -1 for none.
    std::vector<int32_t> head, prev;
    std::vector<SSymbol> symbols;
    // A length's code (257 on) and a distance's (less one: its first 256,
    // then by 128s).
    uint16_t lengthCode[kMaxMatch + 1];
    uint8_t distCodeNear[256], distCodeFar[256];

    const uint8_t* base = nullptr;
    int end = 0;

    // Each byte shifted five bits further than the next: filtered rows'
    // bytes lie near 0 and 255, which this keeps apart better than a
    // multiplicative hash (a third fewer candidates on a photograph).
    static uint32_t Hash(const uint8_t* p)
    {
        return ((static_cast<uint32_t>(p[0]) << 10) ^ (static_cast<uint32_t>(p[1]) << 5) ^ p[2]) & (kHashSize - 1);
    }

    // Enters position p in its chain; the position before it there.
    int Insert(int p)
    {
        int32_t& h = head[Hash(base + p)];
        const int old = h;
        h = p;
        prev[p & (kWindow - 1)] = old;
        return old;
    }

    int DistCode(int dist) const { return dist <= 256 ? distCodeNear[dist - 1] : distCodeFar[(dist - 1) >> 7]; }

    // The longest match for position pos longer than best among the chain
    // from candidate on; its length (best when none is longer) and distance.
    int LongestMatch(int pos, int candidate, int best, int* pDist) const
    {
        const int limit = std::min(kMaxMatch, end - pos);
        if (best >= limit)
            return best;
        const int nice = std::min(kNiceMatch, limit);
        int chain = best >= kGoodMatch ? kMaxChain >> 2 : kMaxChain;
        const int lowest = pos - kWindow;
        const uint8_t* scan = base + pos;
        while (candidate >= lowest && candidate >= 0) {
            const uint8_t* match = base + candidate;
            if (match[best] == scan[best] && match[best - 1] == scan[best - 1] && match[0] == scan[0] &&
                match[1] == scan[1]) {
                // Four bytes at a time; the first that differs ends it,
                // the lowest bits of the words being their first bytes.
                int len = 2;
                for (;;) {
                    if (len + 4 > limit) {
                        while (len < limit && scan[len] == match[len])
                            ++len;
                        break;
                    }
                    uint32_t x, y;
                    std::memcpy(&x, scan + len, 4);
                    std::memcpy(&y, match + len, 4);
                    if (x != y) {
                        len += __builtin_ctz(x ^ y) >> 3;
                        break;
                    }
                    len += 4;
                }
                if (len > best) {
                    best = len;
                    *pDist = pos - candidate;
                    if (len >= nice)
                        break;
                }
            }
            // A position a whole window back has had its chain link
            // taken by a newer one.
            if (pos - candidate >= kWindow || --chain == 0)
                break;
            const int next = prev[candidate & (kWindow - 1)];
            if (next >= candidate)
                break;
            candidate = next;
        }
        return best;
    }

    // How many bytes from p on equal the byte before p.
    int RunLength(int p) const
    {
        const uint8_t b = base[p - 1];
        const uint32_t word = b * 0x01010101u;
        const uint8_t* s = base + p;
        const uint8_t* e = base + end;
        const uint8_t* q = s;
        while (e - q >= 4) {
            uint32_t x;
            std::memcpy(&x, q, 4);
            if (x != word)
                break;
            q += 4;
        }
        while (q < e && *q == b)
            ++q;
        return static_cast<int>(q - s);
    }

    void WriteBlock(CBitWriter& out, bool bFinal, const uint8_t* bytes, size_t nBytes);
    void WriteStored(CBitWriter& out, bool bFinal, const uint8_t* bytes, size_t nBytes);
};

CDeflateEncoder::CDeflateEncoder() : m(nullptr) {}

CDeflateEncoder::~CDeflateEncoder() { delete m; }

bool CDeflateEncoder::Init()
{
    if (m)
        return true;
    try {
        std::unique_ptr<SState> state(new SState);
        state->head.resize(kHashSize);
        state->prev.resize(kWindow);
        state->symbols.reserve(kBlockSymbols);
        for (int code = 0; code < 29; ++code) {
            const int top = code == 28 ? kMaxMatch : kLengthBase[code] + (1 << kLengthExtra[code]) - 1;
            for (int len = kLengthBase[code]; len <= top; ++len)
                state->lengthCode[len] = static_cast<uint16_t>(257 + code);
        }
        // Length 258 has a code of its own, not 284's last.
        state->lengthCode[kMaxMatch] = 285;
        for (int code = 0; code < kDistCodes; ++code) {
            const int first = kDistBase[code] - 1, last = first + (1 << kDistExtra[code]) - 1;
            for (int d = first; d <= last; ++d) {
                if (d < 256)
                    state->distCodeNear[d] = static_cast<uint8_t>(code);
                if (d >= 256)
                    state->distCodeFar[d >> 7] = static_cast<uint8_t>(code);
            }
        }
        m = state.release();
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CDeflateEncoder::SState::WriteStored(CBitWriter& out, bool bFinal, const uint8_t* bytes, size_t nBytes)
{
    do {
        const size_t n = std::min<size_t>(nBytes, 65535);
        nBytes -= n;
        out.Put(bFinal && nBytes == 0 ? 1 : 0, 3);
        out.Align();
        const uint8_t head[4] = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(~n),
                                 static_cast<uint8_t>(~n >> 8)};
        out.Bytes(head, 4);
        out.Bytes(bytes, n);
        bytes += n;
    } while (nBytes);
}

// Writes the block of the symbols gathered, which stand for the bytes
// given, in whichever form is smallest.
void CDeflateEncoder::SState::WriteBlock(CBitWriter& out, bool bFinal, const uint8_t* bytes, size_t nBytes)
{
    uint32_t litCounts[kLitLenCodes] = {}, distCounts[kDistCodes] = {};
    uint64_t extraBits = 0;
    for (const SSymbol& s : symbols) {
        if (!s.dist) {
            ++litCounts[s.len];
            continue;
        }
        const int lc = lengthCode[s.len], dc = DistCode(s.dist);
        ++litCounts[lc];
        ++distCounts[dc];
        extraBits += kLengthExtra[lc - 257] + kDistExtra[dc];
    }
    litCounts[kEndOfBlock] = 1;

    // The fixed code has 288 lengths, the last two never used, which its
    // canonical codes count.
    uint8_t litLengths[kFixedLitLenCodes], distLengths[kDistCodes];
    CDeflateEncoder::CodeLengths(litCounts, kLitLenCodes, 15, litLengths);
    CDeflateEncoder::CodeLengths(distCounts, kDistCodes, 15, distLengths);
    int nLit = kLitLenCodes, nDist = kDistCodes;
    while (nLit > 257 && !litLengths[nLit - 1])
        --nLit;
    while (nDist > 1 && !distLengths[nDist - 1])
        --nDist;
    // The lengths of both codes as one sequence, runs written with the
    // repeat codes: 16 the length before 3-6 times, 17 zero 3-10 times,
    // 18 zero 11-138 times.
    uint8_t sequence[kLitLenCodes + kDistCodes];
    std::memcpy(sequence, litLengths, static_cast<size_t>(nLit));
    std::memcpy(sequence + nLit, distLengths, static_cast<size_t>(nDist));
    const int nSequence = nLit + nDist;
    uint8_t runSymbols[kLitLenCodes + kDistCodes], runExtra[kLitLenCodes + kDistCodes];
    int nRun = 0;
    for (int i = 0; i < nSequence;) {
        const uint8_t v = sequence[i];
        int run = 1;
        while (i + run < nSequence && sequence[i + run] == v)
            ++run;
        i += run;
        if (v == 0) {
            while (run >= 11) {
                const int r = std::min(run, 138);
                runSymbols[nRun] = 18;
                runExtra[nRun++] = static_cast<uint8_t>(r - 11);
                run -= r;
            }
            if (run >= 3) {
                runSymbols[nRun] = 17;
                runExtra[nRun++] = static_cast<uint8_t>(run - 3);
                run = 0;
            }
        } else {
            runSymbols[nRun] = v;
            runExtra[nRun++] = 0;
            --run;
            while (run >= 3) {
                const int r = std::min(run, 6);
                runSymbols[nRun] = 16;
                runExtra[nRun++] = static_cast<uint8_t>(r - 3);
                run -= r;
            }
        }
        for (; run > 0; --run) {
            runSymbols[nRun] = v;
            runExtra[nRun++] = 0;
        }
    }
    uint32_t clCounts[kLengthCodes] = {};
    for (int i = 0; i < nRun; ++i)
        ++clCounts[runSymbols[i]];
    uint8_t clLengths[kLengthCodes];
    CDeflateEncoder::CodeLengths(clCounts, kLengthCodes, 7, clLengths);
    int nCl = kLengthCodes;
    while (nCl > 4 && !clLengths[kLengthOrder[nCl - 1]])
        --nCl;

    // The block's size each way, in bits.
    const uint8_t kRepeatExtra[3] = {2, 3, 7};
    uint64_t dynamicBits = 3 + 5 + 5 + 4 + 3 * static_cast<uint64_t>(nCl) + extraBits;
    for (int i = 0; i < nRun; ++i)
        dynamicBits += clLengths[runSymbols[i]] + (runSymbols[i] >= 16 ? kRepeatExtra[runSymbols[i] - 16] : 0);
    uint64_t fixedBits = 3 + extraBits;
    for (int i = 0; i < kLitLenCodes; ++i) {
        dynamicBits += static_cast<uint64_t>(litCounts[i]) * litLengths[i];
        fixedBits += static_cast<uint64_t>(litCounts[i]) * (i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8);
    }
    for (int i = 0; i < kDistCodes; ++i) {
        dynamicBits += static_cast<uint64_t>(distCounts[i]) * distLengths[i];
        fixedBits += static_cast<uint64_t>(distCounts[i]) * 5;
    }
    const uint64_t storedBits = (static_cast<uint64_t>(nBytes) + 5 * (nBytes / 65535 + 1)) * 8 + 7;
    if (storedBits < std::min(dynamicBits, fixedBits)) {
        WriteStored(out, bFinal, bytes, nBytes);
        return;
    }

    uint16_t litCodes[kFixedLitLenCodes], distCodes[kDistCodes];
    int nLitCodes = kLitLenCodes;
    if (fixedBits <= dynamicBits) {
        out.Put(bFinal ? 3 : 2, 3);
        nLitCodes = kFixedLitLenCodes;
        for (int i = 0; i < kFixedLitLenCodes; ++i)
            litLengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
        for (int i = 0; i < kDistCodes; ++i)
            distLengths[i] = 5;
    } else {
        out.Put(bFinal ? 5 : 4, 3);
        out.Put(static_cast<uint32_t>(nLit - 257), 5);
        out.Put(static_cast<uint32_t>(nDist - 1), 5);
        out.Put(static_cast<uint32_t>(nCl - 4), 4);
        for (int i = 0; i < nCl; ++i)
            out.Put(clLengths[kLengthOrder[i]], 3);
        uint16_t clCodes[kLengthCodes];
        MakeCodes(clLengths, kLengthCodes, clCodes);
        for (int i = 0; i < nRun; ++i) {
            out.Put(clCodes[runSymbols[i]], clLengths[runSymbols[i]]);
            if (runSymbols[i] >= 16)
                out.Put(runExtra[i], kRepeatExtra[runSymbols[i] - 16]);
        }
    }
    MakeCodes(litLengths, nLitCodes, litCodes);
    MakeCodes(distLengths, kDistCodes, distCodes);
    for (const SSymbol& s : symbols) {
        if (!s.dist) {
            out.Put(litCodes[s.len], litLengths[s.len]);
            continue;
        }
        const int lc = lengthCode[s.len], dc = DistCode(s.dist);
        out.Put(litCodes[lc], litLengths[lc]);
        if (kLengthExtra[lc - 257])
            out.Put(static_cast<uint32_t>(s.len - kLengthBase[lc - 257]), kLengthExtra[lc - 257]);
        out.Put(distCodes[dc], distLengths[dc]);
        if (kDistExtra[dc])
            out.Put(static_cast<uint32_t>(s.dist - kDistBase[dc]), kDistExtra[dc]);
    }
    out.Put(litCodes[kEndOfBlock], litLengths[kEndOfBlock]);
}

bool CDeflateEncoder::Deflate(const uint8_t* data, size_t nDict, size_t n, bool bLast, std::vector<uint8_t>* pOut,
                            uint32_t* pAdler)
{
    if (!Init() || n > (1u << 30))
        return false;
    SState& s = *m;
    nDict = std::min<size_t>(nDict, kWindow);
    s.base = data - nDict;
    s.end = static_cast<int>(nDict + n);
    std::fill(s.head.begin(), s.head.end(), -1);
    s.symbols.clear();
    try {
        pOut->clear();
        pOut->reserve(n / 8 + 1024);
    } catch (const std::bad_alloc&) {
        return false;
    }
    CBitWriter out(pOut);
    const int end = s.end;
    for (int p = 0; p < static_cast<int>(nDict) && p + kMinMatch <= end; ++p)
        s.Insert(p);

    int pos = static_cast<int>(nDict);
    int blockStart = pos; // the first byte of the block being gathered
    int written = pos;    // the bytes the symbols so far stand for end here
    // The lazy match: one found at pos - 1, held while pos is looked at.
    int prevLen = kMinMatch - 1, prevDist = 0;
    bool bHeld = false;
    // No run of kRunMin starts before here (one scanned ended short).
    int runChecked = pos;
    // The Adler-32 of the piece's bytes up to adlerTo.
    uLong adler = 1;
    int adlerTo = pos;
    try {
        const auto flushIfFull = [&] {
            if (s.symbols.size() >= kBlockSymbols) {
                s.WriteBlock(out, false, s.base + blockStart, static_cast<size_t>(written - blockStart));
                s.symbols.clear();
                blockStart = written;
            }
        };
        while (pos < end) {
            // A long run of the byte before: matches of distance 1, the
            // byte held first written as it is.
            if (pos > 0 && pos >= runChecked && prevLen < kMinMatch && s.base[pos] == s.base[pos - 1]) {
                const int run = s.RunLength(pos);
                if (run >= kRunMin) {
                    if (bHeld) {
                        s.symbols.push_back(SSymbol{s.base[pos - 1], 0});
                        ++written;
                        bHeld = false;
                        flushIfFull();
                    }
                    adler = adler32(adler, s.base + adlerTo, static_cast<uInt>(pos - adlerTo));
                    adler = AdlerOfRun(static_cast<uint32_t>(adler), s.base[pos - 1], static_cast<uint64_t>(run));
                    adlerTo = pos + run;
                    int bulk = run;
                    while (bulk > 0) {
                        int len = std::min(bulk, kMaxMatch);
                        if (bulk - len > 0 && bulk - len < kMinMatch)
                            len = bulk - kMinMatch;
                        s.symbols.push_back(SSymbol{static_cast<uint16_t>(len), 1});
                        written += len;
                        pos += len;
                        bulk -= len;
                        flushIfFull();
                    }
                    for (int p = pos - std::min(run, kRunTail); p < pos && p + kMinMatch <= end; ++p)
                        s.Insert(p);
                    prevLen = kMinMatch - 1;
                    continue;
                }
                runChecked = pos + run;
            }
            int len = kMinMatch - 1, dist = 0;
            if (pos + kMinMatch <= end) {
                const int candidate = s.Insert(pos);
                if (candidate >= 0 && prevLen < kMaxLazy && pos - candidate <= kWindow) {
                    len = s.LongestMatch(pos, candidate, prevLen, &dist);
                    if (len <= prevLen)
                        len = kMinMatch - 1;
                    else if (len == kMinMatch && dist > kTooFar)
                        len = kMinMatch - 1;
                }
            }
            if (prevLen >= kMinMatch && len <= prevLen) {
                // The match held is at least as long: it is written, and
                // the positions it covers enter the chains.
                s.symbols.push_back(SSymbol{static_cast<uint16_t>(prevLen), static_cast<uint16_t>(prevDist)});
                written += prevLen;
                const int last = pos - 1 + prevLen;
                for (int p = pos + 1; p < last && p + kMinMatch <= end; ++p)
                    s.Insert(p);
                pos = last;
                bHeld = false;
                prevLen = kMinMatch - 1;
            } else {
                if (bHeld) {
                    s.symbols.push_back(SSymbol{s.base[pos - 1], 0});
                    ++written;
                }
                bHeld = true;
                prevLen = len;
                prevDist = dist;
                ++pos;
            }
            flushIfFull();
        }
        if (bHeld) {
            s.symbols.push_back(SSymbol{s.base[pos - 1], 0});
            ++written;
        }
        *pAdler = static_cast<uint32_t>(adler32(adler, s.base + adlerTo, static_cast<uInt>(end - adlerTo)));
        if (!s.symbols.empty() || bLast)
            s.WriteBlock(out, bLast, s.base + blockStart, static_cast<size_t>(written - blockStart));
        s.symbols.clear();
        if (!bLast)
            out.Put(0, 3);
        out.Align();
        if (!bLast) {
            const uint8_t empty[4] = {0, 0, 0xFF, 0xFF};
            out.Bytes(empty, 4);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
