/*
 * Turns a byte vector into an enhanced metafile handle and a handle back into bytes. Incoming
 * bytes must pass the header checks and then a walk from record to record, where each record after
 * the header also goes through IsSoundEnhMetafileRecord; only then does SetEnhMetaFileBits see
 * them. A refusal shows as a null handle, and a failed export as an empty vector.
 */
#include "shapes/EnhMetafileBytes.h"

#include <cstring>

#include "shapes/EnhMetafileRecords.h"

namespace {

// The header as far as every metafile has it (up to szlMillimeters).
const size_t kMinHeaderSize = 88;

// Handle numbers are 16-bit in the system's object table.
const DWORD kMaxHandles = 0xFFFF;

DWORD DwordAt(const BYTE* p, size_t offset)
{
    DWORD value;
    std::memcpy(&value, p + offset, sizeof(value));
    return value;
}

} // namespace

bool IsWellFormedEnhMetafile(const BYTE* pBytes, size_t nSize)
{
    if (pBytes == nullptr || nSize < kMinHeaderSize || nSize % 4 != 0)
        return false;
    ENHMETAHEADER header = {};
    std::memcpy(&header, pBytes, kMinHeaderSize);
    if (header.iType != EMR_HEADER || header.dSignature != ENHMETA_SIGNATURE || header.nBytes != nSize)
        return false;
    if (header.nSize < kMinHeaderSize || header.nSize > nSize || header.nHandles == 0 || header.nHandles > kMaxHandles)
        return false;
    // The description lies inside the header record.
    if (header.nDescription != 0) {
        // Computed in 64 bits, because a description of 0x80000000 characters would wrap to 0
        // bytes in 32.
        const unsigned long long end =
            static_cast<unsigned long long>(header.offDescription) + 2ull * header.nDescription;
        if (header.offDescription < kMinHeaderSize || end > header.nSize)
            return false;
    }
    size_t offset = 0;
    while (offset < nSize) {
        if (nSize - offset < 8)
            return false;
        const DWORD nRecordSize = DwordAt(pBytes, offset + 4);
        // The minimum of 8 also keeps the walk moving, since a size of 0 would loop forever.
        // Comparing with the bytes left avoids adding to offset before the size is known to fit.
        if (nRecordSize < 8 || nRecordSize % 4 != 0 || nRecordSize > nSize - offset)
            return false;
        if (offset != 0 && !IsSoundEnhMetafileRecord(pBytes + offset, nRecordSize, header.nHandles))
            return false;
        offset += nRecordSize;
    }
    return true;
}

HENHMETAFILE CreateEnhMetafileFromBytes(const std::vector<BYTE>& bytes)
{
    if (!IsWellFormedEnhMetafile(bytes.data(), bytes.size()))
        return nullptr;
    return ::SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
}

std::vector<BYTE> GetEnhMetafileBytes(HENHMETAFILE hMetafile)
{
    std::vector<BYTE> bytes;
    const UINT nSize = ::GetEnhMetaFileBits(hMetafile, 0, nullptr);
    if (nSize == 0)
        return bytes;
    bytes.resize(nSize);
    if (::GetEnhMetaFileBits(hMetafile, nSize, bytes.data()) != nSize)
        bytes.clear();
    return bytes;
}
