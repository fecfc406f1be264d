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
        MinMatch = 2,
        Root = RingSize // the sentinel node above the topmost real one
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
    enum { Smaller = 0, Larger = 1 };
    struct Node {
        WORD parent;
        WORD child[2]; // Smaller, Larger
    };

    void ResetTree();
    void StoreInRing(int position, BYTE by);
    // Inserts ring position p and answers the longest match (0 to 17) with
    // its position in m_matchPosition.
    int InsertNode(int p);
    void RemoveNode(int p);
    // Puts q under p's parent in the slot p held there.
    void ReplaceInParent(int p, int q);

    // RingSize bytes, then a copy of the first LookAhead.
    BYTE* m_pRing;
    Node m_tree[RingSize + 1];
    int m_matchPosition;
};
