/*
 * Backs a memory file with a global memory block that stays locked while the file uses it. Alloc,
 * Realloc and Free manage the block through its handle, which is kept beside the buffer pointer.
 * Detach and SetHandle pass ownership of the block out and in.
 */
#include "framework/SharedFile.h"

IMPLEMENT_DYNAMIC(CSharedFile, CMemFile)

CSharedFile::CSharedFile(UINT nAllocFlags, UINT nGrowBytes)
    : CMemFile(nGrowBytes), m_nAllocFlags(nAllocFlags), m_hGlobalMemory(nullptr), m_bAllowGrow(TRUE)
{}

CSharedFile::~CSharedFile()
{
    // This must happen here: once the base destructor runs, virtual calls no longer reach this
    // class's Free.
    if (m_lpBuffer)
        Close(); // frees the global memory through our Free
}

HGLOBAL CSharedFile::Detach()
{
    HGLOBAL h = m_hGlobalMemory;
    if (h)
        GlobalUnlock(h);
    m_hGlobalMemory = nullptr;
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = TRUE;
    m_bAllowGrow = TRUE; // the next memory is the file's own again
    return h;
}

void CSharedFile::SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow)
{
    Close();
    BYTE* p = hGlobalMemory ? static_cast<BYTE*>(GlobalLock(hGlobalMemory)) : nullptr;
    if (!p)
        return; // nothing usable: the file stays empty and owns nothing
    m_hGlobalMemory = hGlobalMemory;
    m_lpBuffer = p;
    // GlobalSize can exceed the size once asked for, and that whole size becomes the file's
    // length.
    m_nBufferSize = m_nFileSize = static_cast<DWORD>(GlobalSize(hGlobalMemory));
    m_nPosition = 0;
    m_bAllowGrow = bAllowGrow;
    m_bAutoDelete = TRUE;
}

BYTE* CSharedFile::Alloc(DWORD nBytes)
{
    HGLOBAL h = GlobalAlloc(m_nAllocFlags, nBytes);
    if (!h)
        return nullptr;
    BYTE* p = static_cast<BYTE*>(GlobalLock(h));
    if (!p) {
        GlobalFree(h);
        return nullptr;
    }
    m_hGlobalMemory = h;
    return p;
}

BYTE* CSharedFile::Realloc(BYTE*, DWORD nBytes)
{
    if (!m_bAllowGrow || !m_hGlobalMemory)
        return nullptr;
    // The lock is dropped so that the block may move while it grows; the pointer must therefore be
    // taken anew, even after a failure.
    GlobalUnlock(m_hGlobalMemory);
    HGLOBAL h = GlobalReAlloc(m_hGlobalMemory, nBytes, m_nAllocFlags & (GMEM_MOVEABLE | GMEM_ZEROINIT));
    if (!h) {
        // The old block stays the file's contents; the caller reports the failure.
        m_lpBuffer = static_cast<BYTE*>(GlobalLock(m_hGlobalMemory));
        return nullptr;
    }
    m_hGlobalMemory = h;
    return static_cast<BYTE*>(GlobalLock(h));
}

void CSharedFile::Free(BYTE*)
{
    if (m_hGlobalMemory) {
        GlobalUnlock(m_hGlobalMemory);
        GlobalFree(m_hGlobalMemory);
    }
    m_hGlobalMemory = nullptr;
}
