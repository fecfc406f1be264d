// Reading a stored run of bytes whose length comes from the data itself.
#pragma once

#include "framework/Archive.h"
#include "framework/ArchiveException.h"

// Reads nCount bytes into a buffer that grows with what actually arrives:
// where the file cannot tell its length, a count checked against the data is
// only a ceiling, and a hostile count then runs into the end of the data
// before it can claim much memory. grow(n) makes the buffer n bytes long,
// keeping what it holds, and answers its first byte.
template <class Grow>
void AfxReadGrowing(CArchive& ar, DWORD nCount, Grow grow)
{
    const DWORD nFirstChunk = 64 * 1024;
    DWORD nDone = 0;
    while (nDone < nCount) {
        const DWORD nStep = nDone < nFirstChunk ? nFirstChunk : nDone;
        const DWORD nChunk = nCount - nDone < nStep ? nCount - nDone : nStep;
        BYTE* p = grow(nDone + nChunk);
        if (ar.Read(p + nDone, nChunk) != nChunk)
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
        nDone += nChunk;
    }
}
