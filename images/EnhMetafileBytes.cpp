/*
 * Turns enhanced metafiles into byte vectors and back, and refuses bytes that break the format's
 * structure before the system gets them. A file is read whole, then goes through the same check as
 * bytes from memory: first the header, then a walk from record to record by their stored sizes. A
 * metafile handle is made only after that walk reaches the exact end of the data. Failures come
 * back as false, a null handle or an empty vector.
 */
#include "images/EnhMetafileBytes.h"

#include <cstddef>
#include <cstring>

#include "framework/Exception.h"
#include "framework/File.h"
#include "framework/FileException.h"
#include "images/EnhMetafileRecords.h"
#include "images/PictureLimits.h"

namespace {

// The header as far as every metafile has it (up to szlMillimeters).
const size_t kMinHeaderSize = 88;

// Handle numbers are 16-bit in the system's object table.
const DWORD kMaxHandles = 0xFFFF;

// Copying avoids an unaligned read; the caller must have made sure that four bytes exist at
// offset.
DWORD DwordAt(const BYTE* p, size_t offset)
{
    DWORD value;
    std::memcpy(&value, p + offset, sizeof(value));
    return value;
}

// The header's optional pixel format lies inside the header record.
const size_t kPixelFormatFieldsEnd = offsetof(ENHMETAHEADER, bOpenGL);

bool IsWithinRange(LONG value) { return value >= -kMaxMetafileCoordinate && value <= kMaxMetafileCoordinate; }

bool IsWithinRange(const RECTL& r)
{
    return IsWithinRange(r.left) && IsWithinRange(r.top) && IsWithinRange(r.right) && IsWithinRange(r.bottom);
}

// A size the player divides by: positive and within the range.
bool IsSoundSize(const SIZEL& s) { return s.cx > 0 && s.cy > 0 && IsWithinRange(s.cx) && IsWithinRange(s.cy); }

// The header's own fields: its frame is turned into the play transform
// through the device and millimetre sizes, so none may be zero, negative
// or beyond the range.
bool IsSoundHeader(const BYTE* pBytes, size_t nSize)
{
    // Only the first 88 bytes are copied, so later fields stay zero here and have to be read from
    // pBytes.
    ENHMETAHEADER header = {};
    std::memcpy(&header, pBytes, kMinHeaderSize);
    if (header.iType != EMR_HEADER || header.dSignature != ENHMETA_SIGNATURE || header.nBytes != nSize)
        return false;
    if (header.nSize < kMinHeaderSize || header.nSize > nSize || header.nHandles == 0 || header.nHandles > kMaxHandles)
        return false;
    if (!IsWithinRange(header.rclBounds) || !IsWithinRange(header.rclFrame) || !IsSoundSize(header.szlDevice) ||
        !IsSoundSize(header.szlMillimeters))
        return false;
    // The description lies inside the header record.
    if (header.nDescription != 0) {
        // The length counts two-byte characters, so 20 of them at offset 100 end at 140. In 32
        // bits, 0x80000000 characters would double to 0 and pass.
        const unsigned long long end =
            static_cast<unsigned long long>(header.offDescription) + 2ull * header.nDescription;
        if (header.offDescription < kMinHeaderSize || end > header.nSize)
            return false;
    }
    // An 88-byte header ends before these fields; reading them there would pick up bytes of the
    // next record.
    if (header.nSize >= kPixelFormatFieldsEnd) {
        const DWORD cb = DwordAt(pBytes, offsetof(ENHMETAHEADER, cbPixelFormat));
        const DWORD off = DwordAt(pBytes, offsetof(ENHMETAHEADER, offPixelFormat));
        if (cb != 0 && (off < kPixelFormatFieldsEnd || static_cast<unsigned long long>(off) + cb > header.nSize))
            return false;
    }
    return true;
}

} // namespace

bool IsWellFormedEnhMetafile(const BYTE* pBytes, size_t nSize)
{
    if (pBytes == nullptr || nSize < kMinHeaderSize || nSize % 4 != 0)
        return false;
    if (!IsSoundHeader(pBytes, nSize))
        return false;
    WORD nHandles;
    std::memcpy(&nHandles, pBytes + offsetof(ENHMETAHEADER, nHandles), sizeof(nHandles));
    CEnhMetafileSaveLevels levels;
    size_t offset = 0;
    while (offset < nSize) {
        if (nSize - offset < 8)
            return false;
        const DWORD nRecordSize = DwordAt(pBytes, offset + 4);
        // A size of at least 8 keeps the walk moving. Comparing with the remainder avoids
        // overflow: at offset 108 of 128 bytes, a record of 20 fits and one of 24 fails.
        if (nRecordSize < 8 || nRecordSize % 4 != 0 || nRecordSize > nSize - offset)
            return false;
        // The header at offset 0 has had its own check. The levels carry over from record to
        // record, so records must be taken in file order.
        if (offset != 0 && (!IsSoundEnhMetafileRecord(pBytes + offset, nRecordSize, nHandles) ||
                            !levels.Take(pBytes + offset, nRecordSize)))
            return false;
        offset += nRecordSize;
    }
    return true;
}

HENHMETAFILE CreateEnhMetafileFromBytes(const std::vector<BYTE>& bytes)
{
    if (!IsWellFormedEnhMetafile(bytes.data(), bytes.size()))
        return nullptr;
    // The check tied the size to the header's 32-bit nBytes, so the cast loses nothing. The caller
    // releases the handle with DeleteEnhMetaFile.
    return ::SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
}

HENHMETAFILE LoadEnhMetafileFile(LPCSTR pszPath)
{
    std::vector<BYTE> bytes;
    CFile file;
    CFileException error;
    if (pszPath == nullptr || !file.Open(pszPath, CFile::modeRead | CFile::shareDenyWrite, &error))
        return nullptr;
    try {
        const DWORD nLength = file.GetLength();
        // The limit is applied before the buffer is allocated.
        if (nLength == 0 || nLength > kMaxPictureBytes)
            return nullptr;
        bytes.resize(nLength);
        if (file.Read(bytes.data(), nLength) != nLength)
            return nullptr;
    } catch (CException* e) {
        e->Delete();
        return nullptr;
    }
    return CreateEnhMetafileFromBytes(bytes);
}

std::vector<BYTE> GetEnhMetafileBytes(HENHMETAFILE hMetafile)
{
    std::vector<BYTE> bytes;
    // With no buffer, the call returns just the size needed.
    const UINT nSize = ::GetEnhMetaFileBits(hMetafile, 0, nullptr);
    if (nSize == 0)
        return bytes;
    bytes.resize(nSize);
    if (::GetEnhMetaFileBits(hMetafile, nSize, bytes.data()) != nSize)
        bytes.clear();
    return bytes;
}
