// CCompressedFile: a file that turns the bytes written to it into blocks of at
// most 1024 raw bytes, each stored as it is or coded by CLzssCodec, and writes
// them into the file it wraps (or into a disk file of its own); reading turns
// the blocks back into the bytes. All integers little-endian:
//   u16 header   bits 0-13 the size of the body as stored (at most 1024),
//                bit 15 the body is coded, bit 14 a raw-length word follows
//   u16 raw      only with bit 14: the raw bytes the coded body decodes to
//   body         the raw bytes, or the coded bits
// Every block but the last holds 1024 raw bytes; only a short last block
// carries bit 14. The stream has no header, count or terminator of its own,
// and reading consumes no more blocks than it needs, so a caller can keep
// other data right behind a stream.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "document/LzssCodec.h"
#include "framework/File.h"

class CArchive;
class CMemFile;

class CCompressedFile : public CFile {
    DECLARE_DYNAMIC(CCompressedFile)
public:
    enum { BlockSize = 1024, SizeMask = 0x3FFF, CodedBit = 0x8000, RawLengthBit = 0x4000 };

    // The first nPrefixSize raw bytes (at most a block) stand unchanged
    // before the first block.
    explicit CCompressedFile(int nPrefixSize = 0);
    ~CCompressedFile() override;
    CCompressedFile(const CCompressedFile&) = delete;
    CCompressedFile& operator=(const CCompressedFile&) = delete;

    // Works on pFile (not owned) from its current position, for writing
    // (modeWrite) or reading; refuses modeReadWrite.
    BOOL Attach(CFile* pFile, UINT nOpenFlags);
    BOOL Detach();
    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

    // Raw bytes delivered; fewer than asked when the wrapped file ends. A
    // block that does not decode delivers nothing.
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    // Writes the pending bytes as the last block; a writer that never closes
    // loses them. The wrapped file has the stream's bytes once the stream is
    // closed or detached: a failing write of the wrapped file may show only
    // then.
    void Close() override;

    DWORD GetPosition() const override { return m_nPosition; }
    // The raw length, from the block headers of the wrapped file (the stream
    // is taken to run to its end); in write mode the bytes accepted so far.
    DWORD GetLength() const override;
    // Raw positions, reading only.
    LONG Seek(LONG lOff, UINT nFrom) override;

    // Not offered: they throw CNotSupportedException.
    void Flush() override;
    void SetLength(DWORD dwNewLen) override;
    CFile* Duplicate() const;
    void LockRange(DWORD dwPos, DWORD dwCount);
    void UnlockRange(DWORD dwPos, DWORD dwCount);

private:
    void ResetCounters();
    void WriteBlock(int nRaw, BOOL bLast);
    // Reads and decodes the block whose header was just read into pTarget
    // (the block buffer, or 1024 bytes of the caller's).
    void ReadBlock(WORD wHeader, BYTE* pTarget);
    UINT ReadUnderlying(void* lpBuf, UINT nCount) const;
    // Writing collects the stream's bytes and hands them to the wrapped file
    // a chunk at a time (a memory file then grows a chunk at a time, not a
    // block at a time), the rest on Close or Detach.
    enum { kOutputChunk = 64 * 1024 };
    void WriteUnderlying(const void* lpBuf, UINT nCount);
    void FlushOutput();
    DWORD UnderlyingPosition() const;
    void SeekUnderlying(DWORD dwPos) const;

    CFile* m_pFile;
    BOOL m_bOpen;
    BOOL m_bWrite;
    CLzssCodec m_codec;
    DWORD m_nPosition;
    int m_nPrefixSize;
    BYTE* m_pBlock;
    std::vector<BYTE> m_output;
    int m_nBlockOffset;
    int m_nBlockFill;
    WORD m_nPrefixRead;
    WORD m_nBlockRaw;
    // Seeking: the headers met so far, where the latest lay, where the stream
    // starts in the wrapped file, and the raw length once it is known.
    mutable std::vector<WORD> m_headers;
    DWORD m_dwHeaderPosition;
    DWORD m_dwStreamStart;
    mutable DWORD m_dwLength;
    mutable BOOL m_bLengthKnown;
};

// The payload of a "Contents" stream (as StoreCompressedContents wrote it)
// as a read-only file that decodes its blocks as they are read. Made from
// the archive, it reads the header and the packed bytes and checks them as
// LoadCompressedContents does, with the same exceptions, before anything is
// read from it; its length is the raw length. A payload of a large diagram
// is megabytes: decoded a block at a time into the reader's buffer, it never
// takes fresh memory of its size, whose first touch costs more under Wine
// than decoding it.
class CContentsPayloadFile : public CFile {
public:
    explicit CContentsPayloadFile(CArchive& ar);
    ~CContentsPayloadFile() override;
    CContentsPayloadFile(const CContentsPayloadFile&) = delete;
    CContentsPayloadFile& operator=(const CContentsPayloadFile&) = delete;

    UINT Read(void* lpBuf, UINT nCount) override;
    DWORD GetPosition() const override { return m_decoder.GetPosition(); }
    DWORD GetLength() const override { return m_nRaw; }
    LONG Seek(LONG lOff, UINT nFrom) override;

private:
    std::vector<BYTE> m_packed;
    DWORD m_nRaw;
    std::unique_ptr<CMemFile> m_pSource;
    CCompressedFile m_decoder;
};

// The "Contents" stream of a diagram file around its payload: the magic text
// (an archive string), the version, the packed and raw lengths, then the
// payload as a block stream.
void StoreCompressedContents(CArchive& ar, const BYTE* pPayload, DWORD nPayload);
// Reads what StoreCompressedContents wrote (versions 0 to 3) and answers the
// payload. A wrong magic, a newer version, lengths the stream cannot hold or
// a payload that does not decode to exactly its raw length throw the archive
// exception badSchema; damaged blocks may throw the file exceptions of
// CCompressedFile.
std::vector<BYTE> LoadCompressedContents(CArchive& ar);
