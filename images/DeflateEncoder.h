// CDeflateEncoder: raw deflate blocks of one piece of a longer stream, which
// may refer back into the 32 KB of input before it. Made for the PNG
// writer's "up"-filtered rows: a run of one byte (a row equal to the one
// above, a flat stretch inside a row) is found by a direct scan and written
// as distance-1 matches without entering the hash chains; the other bytes
// go through a hash-chain matcher with lazy evaluation. Blocks of a bounded
// number of symbols each get the cheapest of dynamic Huffman codes, the
// fixed codes or stored bytes. The output depends on the input alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CDeflateEncoder {
public:
    CDeflateEncoder();
    ~CDeflateEncoder();
    CDeflateEncoder(const CDeflateEncoder&) = delete;
    CDeflateEncoder& operator=(const CDeflateEncoder&) = delete;

    // The tables the encoder works in; false when there is no memory.
    bool Init();
    // Replaces *pOut with the blocks of data[0, n), which may refer to the
    // nDict bytes before data (the last 32 KB of them at most), and sets
    // *pAdler to the Adler-32 of data[0, n) (its runs summed at once). The
    // last piece ends with the final block; any other with an empty stored
    // block, on a byte boundary. False when memory ran out.
    bool Deflate(const uint8_t* data, size_t nDict, size_t n, bool bLast, std::vector<uint8_t>* pOut, uint32_t* pAdler);

    // The lengths of a prefix code for the n counts given (n from 2 to
    // 286), none longer than maxBits (7 to 15): a complete code, shorter
    // for the more frequent, of at least two symbols.
    static void CodeLengths(const uint32_t* counts, int n, int maxBits, uint8_t* lengths);

private:
    struct SState;
    SState* m;
};
