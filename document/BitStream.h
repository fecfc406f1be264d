// CBitStream: the bit packing of the compressor's coded blocks. Bits go most
// significant first within each byte. Writing never stores a byte beyond the
// area's size but keeps counting, so the coder can tell that its output has
// outgrown the area; reading past the end delivers zero bits.
#pragma once

#include <windows.h>

#include "framework/Object.h"

class CBitStream : public CObject {
    DECLARE_DYNAMIC(CBitStream)
public:
    CBitStream() = default;

    // Starts over on an area of nSize bytes, for writing or for reading.
    void Attach(BYTE* pData, int nSize);

    // The coder spends most of its time here: the bit operations are inline.
    void PutBit(int bit)
    {
        if (bit)
            m_accumulator |= m_mask;
        m_mask >>= 1;
        if (m_mask == 0)
            EmitByte();
    }
    // The nCount low bits of value, most significant first.
    void PutBits(UINT value, int nCount)
    {
        value &= (1u << nCount) - 1;
        int nFree = __builtin_ctz(m_mask) + 1;
        while (nCount >= nFree) {
            nCount -= nFree;
            m_accumulator |= BYTE(value >> nCount);
            value &= (1u << nCount) - 1;
            EmitByte();
            nFree = 8;
        }
        m_accumulator |= BYTE(value << (nFree - nCount));
        m_mask >>= nCount;
    }
    // Emits a partly filled byte, its remaining low bits 0.
    void FlushBits()
    {
        if (m_mask != 0x80)
            EmitByte();
    }

    int GetBit()
    {
        if (m_mask == 0x80) {
            if (m_nCount >= m_nSize)
                return 0;
            m_accumulator = m_pData[m_nCount++];
        }
        const int bit = (m_accumulator & m_mask) ? 1 : 0;
        m_mask >>= 1;
        if (m_mask == 0)
            m_mask = 0x80;
        return bit;
    }
    // A field that runs past the end of the data, or ends exactly with its
    // last bit, reads as 0: the end item of a block is a zero flag followed by
    // however many padding bits, and this way its position always reads 0.
    UINT GetBits(int nCount)
    {
        if (m_nSize - m_nCount > 2) {
            // More than 16 bits are left after any field of up to 9 bits:
            // the field is whole, read by bytes.
            const int nHeld = m_mask == 0x80 ? 0 : __builtin_ctz(m_mask) + 1;
            UINT bits = m_accumulator & ((1u << nHeld) - 1);
            int nHave = nHeld;
            while (nHave < nCount) {
                bits = (bits << 8) | m_pData[m_nCount++];
                nHave += 8;
            }
            const int nRest = nHave - nCount;
            m_accumulator = BYTE(bits);
            m_mask = BYTE(nRest == 0 ? 0x80 : 1u << (nRest - 1));
            return bits >> nRest;
        }
        UINT value = 0;
        for (int i = 0; i < nCount; ++i) {
            // No bit left in the loaded byte and no byte left to load.
            if (m_mask == 0x80 && m_nCount >= m_nSize)
                return 0;
            value = (value << 1) | UINT(GetBit());
        }
        return (m_mask == 0x80 && m_nCount >= m_nSize) ? 0 : value;
    }

    // Bytes emitted while writing, the next byte to load while reading.
    int GetByteCount() const { return m_nCount; }
    // Reading: every byte of the area has been loaded.
    BOOL IsExhausted() const { return m_nCount >= m_nSize; }

private:
    // Stores the accumulator (only inside the area) and counts it.
    void EmitByte();

    BYTE* m_pData = nullptr;
    int m_nSize = 0;
    int m_nCount = 0;
    BYTE m_accumulator = 0;
    BYTE m_mask = 0x80;
};
