/*
 * Keeps a file's contents in one memory block, counting position, file length and buffer capacity
 * separately. Write and SetLength call GrowFile when the capacity is too small; it gets the new
 * block through TryGrowTo and the virtual allocators, and throws when none can be had.
 * m_bAutoDelete decides whether Close frees the block and whether growing may reallocate it.
 */
#include "framework/MemFile.h"
#include "framework/FileException.h"
#include "framework/MemoryException.h"

#include <climits>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(nullptr),
      m_bAutoDelete(TRUE)
{}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : CMemFile(nGrowBytes)
{
    // The delegated constructor has already set the fields, so the Close inside Attach finds no
    // buffer.
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile()
{
    // During this destructor virtual calls stop at CMemFile, so Close would reach CMemFile::Free.
    // A derived class with another allocator must close the file in its own destructor.
    if (m_lpBuffer)
        CMemFile::Close();
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    Close();
    m_lpBuffer = lpBuffer;
    // A null buffer has no capacity, whatever size was passed.
    m_nBufferSize = lpBuffer ? nBufferSize : 0;
    m_nFileSize = nGrowBytes == 0 ? m_nBufferSize : 0;
    m_nGrowBytes = nGrowBytes;
    m_nPosition = 0;
    m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach()
{
    // The growth step is kept: after detaching a buffer attached with step 0, the file still
    // cannot grow.
    BYTE* p = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = TRUE;
    return p;
}

LONG CMemFile::Seek(LONG lOff, UINT nFrom)
{
    // Any origin other than current or end counts from the start. The 64-bit sum cannot overflow,
    // and a position past the end is accepted; the file only lengthens on a later write.
    LONGLONG base = 0;
    if (nFrom == current)
        base = m_nPosition;
    else if (nFrom == end)
        base = m_nFileSize;
    const LONGLONG pos = base + lOff;
    if (pos < 0 || pos > LONG_MAX)
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    m_nPosition = static_cast<DWORD>(pos);
    return static_cast<LONG>(pos);
}

void CMemFile::SetLength(DWORD dwNewLen)
{
    // Growing comes first, since it may throw and the length must then stay as it was. Shortening
    // keeps the buffer's capacity.
    if (dwNewLen > m_nBufferSize)
        GrowFile(dwNewLen);
    if (dwNewLen > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, dwNewLen - m_nFileSize);
    if (dwNewLen < m_nPosition)
        m_nPosition = dwNewLen;
    m_nFileSize = dwNewLen;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // The position may lie past the end after a seek; returning here keeps the subtraction below
    // from wrapping.
    if (m_nPosition >= m_nFileSize || nCount == 0)
        return 0;
    const DWORD left = m_nFileSize - m_nPosition;
    const UINT n = nCount < left ? nCount : left;
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return n;
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    // Checked before adding, because a wrapped end would look small and skip the growth.
    if (nCount > ULONG_MAX - m_nPosition)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
    const DWORD newEnd = m_nPosition + nCount;
    if (newEnd > m_nBufferSize)
        GrowFile(newEnd);
    // Bytes skipped by a seek past the end read back as zeros.
    if (m_nPosition > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = newEnd;
    if (m_nPosition > m_nFileSize)
        m_nFileSize = m_nPosition;
}

void CMemFile::GrowFile(DWORD dwNewLen)
{
    if (dwNewLen <= m_nBufferSize)
        return;
    // Step 0 marks a fixed-size file; leaving here also keeps the rounding below from dividing by
    // zero.
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException();
    // At least half as much again as the buffer holds: a file written piece
    // by piece is copied a few times over, not once per step (a big block's
    // reallocation copies it whole).
    ULONGLONG wanted = dwNewLen;
    if (wanted < m_nBufferSize + static_cast<ULONGLONG>(m_nBufferSize) / 2)
        wanted = m_nBufferSize + static_cast<ULONGLONG>(m_nBufferSize) / 2;
    // Near the DWORD limit the extra half is dropped and only the needed length is rounded.
    if (wanted > ULONG_MAX - m_nGrowBytes)
        wanted = dwNewLen;
    // Rounds up to a whole number of steps: with a step of 1024, 4097 becomes 5120.
    const auto roundUp = [this](ULONGLONG n) { return (n + m_nGrowBytes - 1) / m_nGrowBytes * m_nGrowBytes; };
    ULONGLONG rounded = roundUp(wanted);
    if (rounded > ULONG_MAX)
        AfxThrowMemoryException();
    const bool ownBuffer = !(m_lpBuffer && !m_bAutoDelete);
    BYTE* p = TryGrowTo(static_cast<DWORD>(rounded));
    if (!p) {
        // The generous size may not fit in the address space when the exact
        // one still does (a big file in a 32-bit process): try that before
        // giving up.
        const ULONGLONG exact = roundUp(dwNewLen);
        // With a 4096-byte buffer, step 1024 and 4097 bytes needed, the first try is 6144 and this
        // one 5120. A failed std::realloc leaves the old block intact, so it can be tried again.
        if (exact < rounded && exact <= ULONG_MAX) {
            rounded = exact;
            p = TryGrowTo(static_cast<DWORD>(rounded));
        }
        if (!p)
            AfxThrowMemoryException();
    }
    if (!ownBuffer) {
        // Outgrowing a caller's buffer: continue in memory of our own.
        std::memcpy(p, m_lpBuffer, m_nFileSize < m_nBufferSize ? m_nFileSize : m_nBufferSize);
        m_bAutoDelete = TRUE;
    }
    m_lpBuffer = p;
    m_nBufferSize = static_cast<DWORD>(rounded);
}

BYTE* CMemFile::TryGrowTo(DWORD nNewSize)
{
    // A caller's buffer must not reach Realloc. The fresh block is still empty; GrowFile copies
    // the contents over.
    if (m_lpBuffer && !m_bAutoDelete)
        return Alloc(nNewSize);
    return m_lpBuffer ? Realloc(m_lpBuffer, nNewSize) : Alloc(nNewSize);
}

void CMemFile::Close()
{
    if (m_lpBuffer && m_bAutoDelete)
        Free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = TRUE;
}

void CMemFile::Abort() { Close(); }

BYTE* CMemFile::Alloc(DWORD nBytes) { return static_cast<BYTE*>(std::malloc(nBytes)); }

BYTE* CMemFile::Realloc(BYTE* lpMem, DWORD nBytes) { return static_cast<BYTE*>(std::realloc(lpMem, nBytes)); }

void CMemFile::Free(BYTE* lpMem) { std::free(lpMem); }
