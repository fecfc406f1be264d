// CMemFile: a file held in a memory buffer that grows in steps of a given size.
// A caller's buffer can be attached (a fixed-size file over existing bytes when
// the step is 0) and the buffer detached again.
#pragma once

#include "framework/File.h"

class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    // Uses the caller's buffer. With a step of 0 the file is the nBufferSize bytes
    // already there and cannot grow; with a step the file starts empty and, when
    // it outgrows the buffer, moves to memory of its own (the caller's buffer is
    // never reallocated or freed by the file).
    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Hands the buffer to the caller and empties the file. A buffer the file
    // allocated itself is then the caller's, to be released with free().
    BYTE* Detach();

    DWORD GetPosition() const override { return m_nPosition; }
    LONG Seek(LONG lOff, UINT nFrom) override;
    DWORD GetLength() const override { return m_nFileSize; }
    void SetLength(DWORD dwNewLen) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void Flush() override {}
    void Close() override;
    void Abort() override;

protected:
    // Where the memory comes from; CSharedFile takes it from global memory.
    virtual BYTE* Alloc(DWORD nBytes);
    virtual BYTE* Realloc(BYTE* lpMem, DWORD nBytes);
    virtual void Free(BYTE* lpMem);
    virtual void GrowFile(DWORD dwNewLen);

    UINT m_nGrowBytes;
    DWORD m_nPosition;
    DWORD m_nBufferSize;
    DWORD m_nFileSize;
    BYTE* m_lpBuffer;
    BOOL m_bAutoDelete; // the file owns m_lpBuffer

private:
    BYTE* TryGrowTo(DWORD nNewSize); // null when the memory is not there
};
