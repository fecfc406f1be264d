// The page setup's record in a diagram file: its schema, the printer's
// DEVNAMES and DEVMODE blocks byte for byte, the dialog's flags, the paper
// size and margins, and the poster layout.
#include "document/PageSetup.h"

#include <cstring>
#include <vector>

#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "framework/MemoryException.h"

namespace {

// The fixed part of the DEVMODE of the ANSI character set, which a loaded
// block always has, whatever size the file gives it.
const WORD kDevModeFixedSize = 156;
// A DEVNAMES block addresses its strings with 16-bit offsets: nothing
// larger is a printer's names.
const DWORD kMaxDevNamesSize = 0x10000;

void ReadExactly(CArchive& ar, void* pBuffer, UINT nCount)
{
    if (nCount && ar.Read(pBuffer, nCount) != nCount)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
}

void ThrowBadSchema(CArchive& ar) { AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName); }

HGLOBAL AllocZeroed(SIZE_T nSize)
{
    HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, nSize);
    if (!hBlock)
        AfxThrowMemoryException();
    return hBlock;
}

// Each of the three offsets must start a string that ends inside the block.
bool DevNamesAreSound(const BYTE* pBlock, DWORD nSize)
{
    if (nSize < sizeof(DEVNAMES))
        return false;
    DEVNAMES names;
    std::memcpy(&names, pBlock, sizeof(names));
    for (WORD offset : {names.wDriverOffset, names.wDeviceOffset, names.wOutputOffset}) {
        if (offset < sizeof(DEVNAMES) || offset >= nSize)
            return false;
        if (!std::memchr(pBlock + offset, 0, nSize - offset))
            return false;
    }
    return true;
}

} // namespace

void CPageSetup::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
        const DWORD nNamesSize = m_record.hDevNames ? static_cast<DWORD>(GlobalSize(m_record.hDevNames)) : 0;
        ar << nNamesSize;
        if (nNamesSize) {
            const void* p = GlobalLock(m_record.hDevNames);
            ar.Write(p, nNamesSize);
            GlobalUnlock(m_record.hDevNames);
        }
        const DEVMODEA* pMode =
            m_record.hDevMode ? static_cast<const DEVMODEA*>(GlobalLock(m_record.hDevMode)) : nullptr;
        if (pMode) {
            // Never more than the block holds, whatever its size fields say.
            const SIZE_T nBlock = GlobalSize(m_record.hDevMode);
            WORD nSize = pMode->dmSize, nExtra = pMode->dmDriverExtra;
            if (nSize > nBlock)
                nSize = static_cast<WORD>(nBlock);
            if (static_cast<SIZE_T>(nSize) + nExtra > nBlock)
                nExtra = static_cast<WORD>(nBlock - nSize);
            ar << nSize << nExtra;
            ar.Write(pMode, static_cast<UINT>(nSize) + nExtra);
            GlobalUnlock(m_record.hDevMode);
        } else {
            ar << static_cast<WORD>(0) << static_cast<WORD>(0);
        }
        ar << m_record.Flags << m_record.ptPaperSize.x << m_record.ptPaperSize.y;
        ar << m_record.rtMinMargin.left << m_record.rtMinMargin.top << m_record.rtMinMargin.right
           << m_record.rtMinMargin.bottom;
        ar << m_record.rtMargin.left << m_record.rtMargin.top << m_record.rtMargin.right << m_record.rtMargin.bottom;
        ar << static_cast<LONG>(m_nPosterColumns) << static_cast<LONG>(m_nPosterRows);
        return;
    }

    FreeBlocks();
    DWORD nSchema = 0;
    ar >> nSchema;
    DWORD nNamesSize = 0;
    ar >> nNamesSize;
    if (nNamesSize) {
        // The names are checked before they are kept: a block whose offsets
        // lead outside it would send the printer functions reading past it.
        if (nNamesSize > kMaxDevNamesSize)
            ThrowBadSchema(ar);
        ar.CheckCount(nNamesSize);
        std::vector<BYTE> names(nNamesSize);
        ReadExactly(ar, names.data(), nNamesSize);
        if (!DevNamesAreSound(names.data(), nNamesSize))
            ThrowBadSchema(ar);
        HGLOBAL hNames = AllocZeroed(nNamesSize);
        std::memcpy(GlobalLock(hNames), names.data(), nNamesSize);
        GlobalUnlock(hNames);
        m_record.hDevNames = hNames;
    }
    WORD nModeSize = 0, nExtra = 0;
    ar >> nModeSize >> nExtra;
    if (nModeSize) {
        ar.CheckCount(static_cast<ULONGLONG>(nModeSize) + nExtra);
        HGLOBAL hMode = AllocZeroed(static_cast<SIZE_T>(kDevModeFixedSize) + nExtra);
        BYTE* pMode = static_cast<BYTE*>(GlobalLock(hMode));
        try {
            const WORD nFixed = nModeSize < kDevModeFixedSize ? nModeSize : kDevModeFixedSize;
            ReadExactly(ar, pMode, nFixed);
            if (nModeSize > kDevModeFixedSize) {
                std::vector<BYTE> surplus(nModeSize - kDevModeFixedSize);
                ReadExactly(ar, surplus.data(), static_cast<UINT>(surplus.size()));
            }
            ReadExactly(ar, pMode + kDevModeFixedSize, nExtra);
        } catch (...) {
            GlobalUnlock(hMode);
            GlobalFree(hMode);
            throw;
        }
        // The block is laid out for the fixed part of this character set:
        // its size fields say so, so that the printer functions and the next
        // save find the driver's part where it is.
        DEVMODEA* pDevMode = reinterpret_cast<DEVMODEA*>(pMode);
        pDevMode->dmSize = kDevModeFixedSize;
        pDevMode->dmDriverExtra = nExtra;
        GlobalUnlock(hMode);
        m_record.hDevMode = hMode;
    }
    LONG columns = 1, rows = 1;
    ar >> m_record.Flags >> m_record.ptPaperSize.x >> m_record.ptPaperSize.y;
    ar >> m_record.rtMinMargin.left >> m_record.rtMinMargin.top >> m_record.rtMinMargin.right >>
        m_record.rtMinMargin.bottom;
    ar >> m_record.rtMargin.left >> m_record.rtMargin.top >> m_record.rtMargin.right >> m_record.rtMargin.bottom;
    ar >> columns >> rows;
    m_nPosterColumns = columns;
    m_nPosterRows = rows;
}
