/*
 * Starts the bit packer and completes its bytes.
 */
#include "document/BitStream.h"

IMPLEMENT_DYNAMIC(CBitStream, CObject)

void CBitStream::Attach(BYTE* pData, int nSize)
{
    m_pData = pData;
    m_nSize = nSize;
    m_nCount = 0;
    m_accumulator = 0;
    // At 0x80 FlushBits emits nothing and GetBit loads a byte.
    m_mask = 0x80;
}

void CBitStream::EmitByte()
{
    if (m_nCount < m_nSize)
        m_pData[m_nCount] = m_accumulator;
    ++m_nCount;
    m_accumulator = 0;
    m_mask = 0x80;
}
