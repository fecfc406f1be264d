// A file that cannot tell its length, like a stream that is decoded on the
// fly. It keeps the largest read asked of it: the archive must have had a
// buffer that large to read into.
#pragma once

#include "framework/MemFile.h"
#include "framework/NotSupportedException.h"

class CStreamOnly : public CMemFile {
public:
    CStreamOnly(BYTE* p, UINT n) : CMemFile(p, n) {}
    DWORD GetLength() const override { AfxThrowNotSupportedException(); }
    UINT Read(void* lpBuf, UINT nCount) override
    {
        if (nCount > m_nLargestRead)
            m_nLargestRead = nCount;
        return CMemFile::Read(lpBuf, nCount);
    }
    UINT m_nLargestRead = 0;
};
