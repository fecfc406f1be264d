// CSharedFile: a memory file in one global memory block, which can be detached
// and handed to the clipboard or a data object.
#pragma once

#include "framework/MemFile.h"

class CSharedFile : public CMemFile {
    DECLARE_DYNAMIC(CSharedFile)
public:
    explicit CSharedFile(UINT nAllocFlags = GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, UINT nGrowBytes = 4096);
    ~CSharedFile() override;

    // Gives up the global memory (unlocked, at least GetLength bytes) to the
    // caller and empties the file.
    HGLOBAL Detach();
    // Takes over a global memory block as the file's contents; the file then owns
    // it. Without bAllowGrow the file cannot grow beyond the block.
    void SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow = TRUE);

protected:
    BYTE* Alloc(DWORD nBytes) override;
    BYTE* Realloc(BYTE* lpMem, DWORD nBytes) override;
    void Free(BYTE* lpMem) override;

    UINT m_nAllocFlags;
    HGLOBAL m_hGlobalMemory;
    BOOL m_bAllowGrow;
};
