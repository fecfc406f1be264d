#include "document/CompressedFile.h"

#include <algorithm>
#include <cstring>

#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "framework/ArchiveGrowingRead.h"
#include "framework/FileException.h"
#include "framework/MemFile.h"
#include "framework/NotSupportedException.h"

IMPLEMENT_DYNAMIC(CCompressedFile, CFile)

namespace {

const char kContentsMagic[] = "Lorvane Document";
const DWORD kContentsVersion = 3;

// A block costs at least its 2-byte header. A stored body of s bytes yields
// s bytes; a coded one spends at least 9 bits on a literal and 14 on a match
// of at most 17 bytes, plus at most 2 bytes from a last item cut short by the
// end of the data, so at most 136 s / 14 + 2 bytes. Both stay below
// 10 (s + 2): whatever the blocks, p packed bytes decode to at most 10 p.
const DWORD kMaxRawPerPackedByte = 10;

void PutWord(BYTE* p, WORD w)
{
    p[0] = BYTE(w & 0xFF);
    p[1] = BYTE(w >> 8);
}

} // namespace

CCompressedFile::CCompressedFile(int nPrefixSize)
    : m_pFile(nullptr), m_bOpen(FALSE), m_bWrite(FALSE), m_nPosition(0),
      m_nPrefixSize(nPrefixSize < 0           ? 0
                    : nPrefixSize > BlockSize ? BlockSize
                                              : nPrefixSize),
      m_pBlock(new BYTE[BlockSize]), m_nBlockOffset(0), m_nBlockFill(0), m_nPrefixRead(0), m_nBlockRaw(0),
      m_dwHeaderPosition(0), m_dwStreamStart(0), m_dwLength(0), m_bLengthKnown(FALSE)
{}

CCompressedFile::~CCompressedFile()
{
    if (m_pFile) {
        // A destructor must not throw; the error of a last block is lost.
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
    delete[] m_pBlock;
}

void CCompressedFile::ResetCounters()
{
    m_output.clear();
    m_nPosition = 0;
    m_nBlockOffset = 0;
    m_nBlockFill = 0;
    m_nPrefixRead = 0;
    m_nBlockRaw = 0;
    m_headers.clear();
    m_dwHeaderPosition = 0;
    m_dwLength = 0;
    m_bLengthKnown = FALSE;
}

BOOL CCompressedFile::Attach(CFile* pFile, UINT nOpenFlags)
{
    if (nOpenFlags & modeReadWrite)
        return FALSE;
    m_bWrite = (nOpenFlags & modeWrite) ? TRUE : FALSE;
    ResetCounters();
    m_pFile = pFile;
    m_dwStreamStart = pFile ? pFile->GetPosition() : 0;
    m_bOpen = TRUE;
    return TRUE;
}

BOOL CCompressedFile::Detach()
{
    FlushOutput();
    m_pFile = nullptr;
    m_bOpen = m_bWrite = FALSE;
    ResetCounters();
    return TRUE;
}

BOOL CCompressedFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    if (nOpenFlags & modeReadWrite) {
        if (pError) {
            pError->m_cause = CFileException::accessDenied;
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_bWrite = (nOpenFlags & modeWrite) ? TRUE : FALSE;
    ResetCounters();
    m_pFile = nullptr;
    m_dwStreamStart = 0;
    m_bOpen = CFile::Open(lpszFileName, nOpenFlags, pError);
    if (!m_bOpen)
        m_bWrite = FALSE;
    return m_bOpen;
}

UINT CCompressedFile::ReadUnderlying(void* lpBuf, UINT nCount) const
{
    return m_pFile ? m_pFile->Read(lpBuf, nCount) : const_cast<CCompressedFile*>(this)->CFile::Read(lpBuf, nCount);
}

void CCompressedFile::WriteUnderlying(const void* lpBuf, UINT nCount)
{
    const BYTE* p = static_cast<const BYTE*>(lpBuf);
    m_output.insert(m_output.end(), p, p + nCount);
    if (m_output.size() >= kOutputChunk)
        FlushOutput();
}

void CCompressedFile::FlushOutput()
{
    if (m_output.empty())
        return;
    // Taken out first: a write that fails is not tried again.
    std::vector<BYTE> output;
    output.swap(m_output);
    if (m_pFile)
        m_pFile->Write(output.data(), UINT(output.size()));
    else
        CFile::Write(output.data(), UINT(output.size()));
    // The room stays for the next chunk.
    output.clear();
    m_output.swap(output);
}

DWORD CCompressedFile::UnderlyingPosition() const { return m_pFile ? m_pFile->GetPosition() : CFile::GetPosition(); }

void CCompressedFile::SeekUnderlying(DWORD dwPos) const
{
    if (m_pFile)
        m_pFile->Seek(LONG(dwPos), begin);
    else
        const_cast<CCompressedFile*>(this)->CFile::Seek(LONG(dwPos), begin);
}

void CCompressedFile::Write(const void* lpBuf, UINT nCount)
{
    if (!m_bOpen || !m_bWrite)
        AfxThrowFileException(CFileException::accessDenied, -1, m_strFileName);
    const BYTE* p = static_cast<const BYTE*>(lpBuf);
    // The prefix collects in the block buffer and goes out whole, as it stands.
    while (nCount > 0 && m_nPosition < DWORD(m_nPrefixSize)) {
        const UINT nTake = UINT(m_nPrefixSize) - m_nPosition < nCount ? UINT(m_nPrefixSize) - m_nPosition : nCount;
        std::memcpy(m_pBlock + m_nBlockOffset, p, nTake);
        m_nBlockOffset += int(nTake);
        m_nPosition += nTake;
        p += nTake;
        nCount -= nTake;
        if (m_nPosition == DWORD(m_nPrefixSize)) {
            WriteUnderlying(m_pBlock, UINT(m_nPrefixSize));
            m_nBlockOffset = 0;
        }
    }
    while (nCount > 0) {
        const UINT nRoom = UINT(BlockSize - m_nBlockOffset);
        const UINT nTake = nRoom < nCount ? nRoom : nCount;
        std::memcpy(m_pBlock + m_nBlockOffset, p, nTake);
        m_nBlockOffset += int(nTake);
        m_nPosition += nTake;
        p += nTake;
        nCount -= nTake;
        if (m_nBlockOffset == BlockSize) {
            WriteBlock(BlockSize, FALSE);
            m_nBlockOffset = 0;
        }
    }
}

void CCompressedFile::WriteBlock(int nRaw, BOOL bLast)
{
    // Room for the header and the raw-length word in front of the coded body,
    // so a coded block goes out in one write.
    BYTE frame[4 + BlockSize];
    const int nCoded = m_codec.Encode(m_pBlock, nRaw, frame + 4, BlockSize);
    if (nCoded < 0 || nCoded >= nRaw) {
        PutWord(frame, WORD(nRaw));
        WriteUnderlying(frame, 2);
        WriteUnderlying(m_pBlock, UINT(nRaw));
        return;
    }
    if (bLast) {
        PutWord(frame, WORD(nCoded | CodedBit | RawLengthBit));
        PutWord(frame + 2, WORD(nRaw));
        WriteUnderlying(frame, UINT(4 + nCoded));
    } else {
        PutWord(frame + 2, WORD(nCoded | CodedBit));
        WriteUnderlying(frame + 2, UINT(2 + nCoded));
    }
}

void CCompressedFile::Close()
{
    if (!m_bOpen)
        return;
    const BOOL bWrite = m_bWrite;
    // Closed before the last write, so that a failing write is not tried
    // again by the destructor.
    m_bOpen = m_bWrite = FALSE;
    if (bWrite) {
        if (m_nPosition < DWORD(m_nPrefixSize))
            WriteUnderlying(m_pBlock, UINT(m_nBlockOffset));
        else if (m_nBlockOffset > 0)
            WriteBlock(m_nBlockOffset, TRUE);
        m_nBlockOffset = 0;
        FlushOutput();
    }
    if (!m_pFile)
        CFile::Close();
}

UINT CCompressedFile::Read(void* lpBuf, UINT nCount)
{
    if (!m_bOpen || m_bWrite)
        AfxThrowFileException(CFileException::accessDenied, -1, m_strFileName);
    BYTE* p = static_cast<BYTE*>(lpBuf);
    UINT nDone = 0;
    while (nDone < nCount && m_nPosition < DWORD(m_nPrefixSize)) {
        SeekUnderlying(m_dwStreamStart);
        m_nPrefixRead = WORD(ReadUnderlying(m_pBlock, UINT(m_nPrefixSize)));
        // The block buffer holds the prefix now, not a block.
        m_nBlockFill = m_nBlockOffset = 0;
        if (m_nPosition >= m_nPrefixRead)
            return nDone;
        const UINT nLeft = m_nPrefixRead - m_nPosition;
        const UINT nTake = nLeft < nCount - nDone ? nLeft : nCount - nDone;
        std::memcpy(p + nDone, m_pBlock + m_nPosition, nTake);
        nDone += nTake;
        m_nPosition += nTake;
    }
    while (nDone < nCount) {
        const int nAvailable = m_nBlockFill - m_nBlockOffset;
        if (nAvailable > 0) {
            const UINT nTake = UINT(nAvailable) < nCount - nDone ? UINT(nAvailable) : nCount - nDone;
            std::memcpy(p + nDone, m_pBlock + m_nBlockOffset, nTake);
            m_nBlockOffset += int(nTake);
            m_nPosition += nTake;
            nDone += nTake;
            continue;
        }
        const DWORD dwHeaderPosition = UnderlyingPosition();
        BYTE word[2];
        if (ReadUnderlying(word, 2) < 2)
            break;
        const WORD wHeader = WORD(word[0] | (word[1] << 8));
        // The raw length of a coded last block is not needed: its coded bits
        // end with their own end item.
        if ((wHeader & RawLengthBit) && ReadUnderlying(word, 2) < 2)
            break;
        m_dwHeaderPosition = dwHeaderPosition;
        // A whole block still wanted goes straight to the caller, saving a
        // copy; the block buffer is then left empty.
        BYTE* pTarget = nCount - nDone >= UINT(BlockSize) ? p + nDone : m_pBlock;
        ReadBlock(wHeader, pTarget);
        m_nBlockOffset = 0;
        if (pTarget != m_pBlock) {
            if (m_nBlockFill > 0) {
                nDone += UINT(m_nBlockFill);
                m_nPosition += UINT(m_nBlockFill);
            }
            m_nBlockFill = 0;
        }
    }
    return nDone;
}

void CCompressedFile::ReadBlock(WORD wHeader, BYTE* pTarget)
{
    const UINT nSize = wHeader & SizeMask;
    if (nSize > BlockSize)
        AfxThrowFileException(CFileException::genericException, -1, m_strFileName);
    if (wHeader & CodedBit) {
        BYTE coded[BlockSize];
        const UINT nRead = ReadUnderlying(coded, nSize);
        m_nBlockFill = m_codec.Decode(coded, int(nRead), pTarget, BlockSize);
    } else {
        m_nBlockFill = int(ReadUnderlying(pTarget, nSize));
    }
    m_nBlockRaw = WORD(m_nBlockFill < 0 ? 0 : m_nBlockFill);
}

DWORD CCompressedFile::GetLength() const
{
    if (m_bWrite)
        return m_nPosition;
    if (m_bLengthKnown)
        return m_dwLength;
    const DWORD dwSaved = UnderlyingPosition();
    m_headers.clear();
    DWORD dwLength = 0;
    SeekUnderlying(m_dwStreamStart);
    if (m_nPrefixSize > 0) {
        BYTE prefix[BlockSize];
        dwLength = ReadUnderlying(prefix, UINT(m_nPrefixSize));
    }
    BYTE word[2];
    while (dwLength >= DWORD(m_nPrefixSize) && ReadUnderlying(word, 2) == 2) {
        const WORD wHeader = WORD(word[0] | (word[1] << 8));
        UINT nSize = wHeader & SizeMask;
        if (nSize > BlockSize) {
            SeekUnderlying(dwSaved);
            AfxThrowFileException(CFileException::genericException, -1, m_strFileName);
        }
        UINT nRaw = (wHeader & CodedBit) ? UINT(BlockSize) : nSize;
        if (wHeader & RawLengthBit) {
            if (ReadUnderlying(word, 2) < 2)
                break;
            nRaw = WORD(word[0] | (word[1] << 8));
            if (nRaw > BlockSize)
                nRaw = BlockSize;
        }
        m_headers.push_back(wHeader);
        // Skipped by reading, which stops at the end of any file.
        BYTE body[BlockSize];
        if (ReadUnderlying(body, nSize) < nSize)
            break;
        dwLength += nRaw;
    }
    SeekUnderlying(dwSaved);
    m_dwLength = dwLength;
    m_bLengthKnown = TRUE;
    return dwLength;
}

LONG CCompressedFile::Seek(LONG lOff, UINT nFrom)
{
    if (m_bWrite)
        AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
    if (!m_bOpen)
        AfxThrowFileException(CFileException::accessDenied, -1, m_strFileName);
    LONGLONG base = 0;
    if (nFrom == current)
        base = m_nPosition;
    else if (nFrom == end)
        base = GetLength();
    const LONGLONG target = base + lOff;
    if (target < 0)
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    if (target > LONGLONG(GetLength()))
        AfxThrowFileException(CFileException::endOfFile, -1, m_strFileName);
    // Blocks decode only from their start: going back starts over.
    if (DWORD(target) < m_nPosition) {
        SeekUnderlying(m_dwStreamStart);
        m_nPosition = 0;
        m_nBlockOffset = m_nBlockFill = 0;
    }
    BYTE skip[BlockSize];
    while (m_nPosition < DWORD(target)) {
        const DWORD nLeft = DWORD(target) - m_nPosition;
        if (Read(skip, nLeft < BlockSize ? UINT(nLeft) : UINT(BlockSize)) == 0)
            break;
    }
    return LONG(m_nPosition);
}

void CCompressedFile::Flush() { AfxThrowNotSupportedException(); }

void CCompressedFile::SetLength(DWORD) { AfxThrowNotSupportedException(); }

CFile* CCompressedFile::Duplicate() const { AfxThrowNotSupportedException(); }

void CCompressedFile::LockRange(DWORD, DWORD) { AfxThrowNotSupportedException(); }

void CCompressedFile::UnlockRange(DWORD, DWORD) { AfxThrowNotSupportedException(); }

void StoreCompressedContents(CArchive& ar, const BYTE* pPayload, DWORD nPayload)
{
    // Grows by a block's worth, as the document's own memory files do.
    CMemFile packed(CCompressedFile::BlockSize);
    {
        CCompressedFile compressor(0);
        compressor.Attach(&packed, CFile::modeWrite);
        compressor.Write(pPayload, nPayload);
        compressor.Close();
        compressor.Detach();
    }
    const DWORD nPacked = packed.GetLength();
    ar << CString(kContentsMagic) << kContentsVersion << nPacked << nPayload;
    BYTE* pPacked = packed.Detach();
    try {
        ar.Write(pPacked, nPacked);
    } catch (...) {
        free(pPacked);
        throw;
    }
    free(pPacked);
}

namespace {

// Whether the file behind the archive tells its length and position, so
// that the archive's CheckCount measured a count against the bytes truly
// left (else against a bound of its own).
bool TellsLength(CArchive& ar)
{
    CFile* pFile = ar.GetFile();
    if (!pFile)
        return false;
    try {
        return pFile->GetPosition() <= pFile->GetLength();
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

// Reads the header and the packed bytes of a "Contents" stream and answers
// them with the raw length; throws as LoadCompressedContents documents.
std::vector<BYTE> ReadPackedContents(CArchive& ar, DWORD* pnRaw)
{
    CString magic;
    ar >> magic;
    if (magic != kContentsMagic)
        AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    DWORD dwVersion, nPacked, nRaw;
    ar >> dwVersion;
    if (dwVersion > kContentsVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    ar >> nPacked >> nRaw;
    // Both lengths decide allocations: the packed bytes must be in the
    // stream, and the payload cannot be longer than they can decode to.
    if (ULONGLONG(nRaw) > ULONGLONG(nPacked) * kMaxRawPerPackedByte)
        AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    std::vector<BYTE> packed;
    try {
        ar.CheckCount(nPacked);
        // Grown as the bytes come, unless the count was checked against the
        // bytes the file holds: then in one allocation, not in copies of
        // growing size, each of them fresh memory.
        if (TellsLength(ar))
            packed.reserve(nPacked);
        AfxReadGrowing(ar, nPacked, [&](DWORD n) {
            packed.resize(n);
            return packed.data();
        });
    } catch (CArchiveException* e) {
        if (e->m_cause != CArchiveException::endOfFile)
            throw;
        e->Delete();
        AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    }
    *pnRaw = nRaw;
    return packed;
}

// Reused for each chunk of the check's decoding.
const UINT kCheckChunk = 64 * 1024;

} // namespace

CContentsPayloadFile::CContentsPayloadFile(CArchive& ar) : m_nRaw(0), m_decoder(0)
{
    m_packed = ReadPackedContents(ar, &m_nRaw);
    const UINT nPacked = static_cast<UINT>(m_packed.size());
    // The whole payload decodes to exactly its raw length before any of it
    // is read, as a payload decoded whole is checked.
    {
        CMemFile source(m_packed.data(), nPacked);
        CCompressedFile check(0);
        check.Attach(&source, CFile::modeRead);
        std::vector<BYTE> chunk(std::min<DWORD>(m_nRaw, kCheckChunk));
        DWORD nDecoded = 0;
        while (nDecoded < m_nRaw) {
            const UINT nWanted = static_cast<UINT>(std::min<DWORD>(m_nRaw - nDecoded, kCheckChunk));
            const UINT nGot = check.Read(chunk.data(), nWanted);
            nDecoded += nGot;
            if (nGot < nWanted)
                break;
        }
        BYTE extra;
        const BOOL bExact = nDecoded == m_nRaw && check.Read(&extra, 1) == 0;
        check.Close();
        check.Detach();
        if (!bExact)
            AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    }
    m_pSource.reset(new CMemFile(m_packed.data(), nPacked));
    m_decoder.Attach(m_pSource.get(), CFile::modeRead);
}

CContentsPayloadFile::~CContentsPayloadFile()
{
    m_decoder.Close();
    m_decoder.Detach();
}

UINT CContentsPayloadFile::Read(void* lpBuf, UINT nCount) { return m_decoder.Read(lpBuf, nCount); }

LONG CContentsPayloadFile::Seek(LONG lOff, UINT nFrom)
{
    const LONGLONG base = nFrom == current ? LONGLONG(GetPosition()) : nFrom == end ? LONGLONG(m_nRaw) : 0;
    const LONGLONG target = base + lOff;
    if (target < 0)
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    if (target > LONGLONG(m_nRaw))
        AfxThrowFileException(CFileException::endOfFile, -1, m_strFileName);
    return m_decoder.Seek(LONG(target), begin);
}

std::vector<BYTE> LoadCompressedContents(CArchive& ar)
{
    CContentsPayloadFile file(ar);
    std::vector<BYTE> payload(file.GetLength());
    if (!payload.empty())
        file.Read(payload.data(), static_cast<UINT>(payload.size()));
    return payload;
}
