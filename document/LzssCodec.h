// CLzssCodec: the coder of the compressor's blocks, LZSS over a 512-byte ring
// with a 17-byte look-ahead. A literal is a 1 bit and the byte; a match is a
// 0 bit, a 9-bit ring position (1 to 511) and its length minus 2 in 4 bits;
// the end is a 0 bit and zero bits up to the byte boundary.
//
// The ring belongs to the codec and lives as long as it does: it is cleared
// once, when the codec is made, and never between blocks. A decoded match only
// ever reaches positions the same block wrote, so decoding does not depend on
// what an earlier block left there; the coder does, though: near the end of a
// short block its search compares bytes beyond the last input byte, and which
// of two equally long matches it picks follows from them.
#pragma once

#include <windows.h>

#include "document/BitStream.h"
#include "framework/Object.h"

class CLzssCodec : public CObject {
    DECLARE_DYNAMIC(CLzssCodec)
public:
    enum {
        RingSize = 512,
        LookAhead = 17,
        MinMatch = 2
    };

    CLzssCodec();
    ~CLzssCodec() override;
    CLzssCodec(const CLzssCodec&) = delete;
    CLzssCodec& operator=(const CLzssCodec&) = delete;

    // The coded size, 0 for no input, or -1 once the coded bytes reach the
    // capacity (nothing is ever written beyond it).
    int Encode(const BYTE* pInput, int nInput, BYTE* pOutput, int nCapacity);
    // The number of bytes produced, or -1 when they would exceed the capacity.
    int Decode(const BYTE* pInput, int nInput, BYTE* pOutput, int nCapacity);

private:
    void StoreInRing(int position, BYTE by);
    // Decode without the ring's update, which Decode makes at the end; the
    // bytes produced go to *pnOut also when the answer is -1.
    int DecodeInto(const BYTE* pInput, int nInput, BYTE* pOutput, int nCapacity, int* pnOut);
    // The coder's dictionary: the strings of the ring positions coded last
    // (at most RingSize - LookAhead of them), each the 17 bytes from its
    // position, kept sorted and each string only once, from its latest
    // position. Inserting position p answers the longest match (0 to 17)
    // with its position in m_matchPosition: the string just before or just
    // after p's in the order, whichever shares more leading bytes with it;
    // when both share as many, the one with the later rank. Ranks count the
    // insertions; a string that replaces an equal one takes its rank, and a
    // string whose neighbours on both sides rank later than it passes its
    // rank on, when it leaves, to the neighbour before it.
    //
    // The order is one list linked both ways, in groups of the strings with
    // the same first two bytes: a match of fewer than two bytes is never
    // coded, so a string looks for its match in its group only. A string
    // leaves, and finds its neighbours for the ranks, without a search; a
    // new string is looked for by a walk from the string that follows the
    // previous one's match, which mostly lies right beside it.
    struct SDictionary;
    void ResetDictionary();
    int InsertString(int p);
    void RemoveString(int p);

    // RingSize bytes, then a copy of the first LookAhead.
    BYTE* m_pRing;
    int m_matchPosition;
    // Made by the first Encode.
    SDictionary* m_pDictionary;
};
