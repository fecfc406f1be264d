/*
 * Keeps a library entry as data blocks in three parallel lists (format number, format name, bytes)
 * with its texts and two pictures, and moves it between an archive, a library file and an OLE data
 * source. m_parts holds the file position of each part, zero meaning not yet written: changes zero
 * the part they touch, and WriteParts appends just those parts and a new record of positions.
 * Loading fills local variables first and changes the item once the reading has succeeded. A
 * clone's pictures stay stored bytes until DecodeIcons is called.
 */
#include "libraries/LibraryItem.h"

#include <algorithm>
#include <cstring>

#include "document/CompressedFile.h"
#include "framework/Archive.h"
#include "framework/Bitmap.h"
#include "framework/DC.h"
#include "framework/FileException.h"
#include "framework/MemFile.h"
#include "framework/OleDataSource.h"
#include "framework/SharedFile.h"
#include "images/PictureDib.h"
#include "libraries/LibraryLimits.h"

IMPLEMENT_SERIAL(CLibraryItem, CObject, 1)

const char kLibraryHeaderFormat[] = "ABF0-01AAB8E27410";
const char kLibraryDiagramFormat[] = "Diagram";

UINT LibraryDiagramFormat()
{
    static const UINT nFormat = ::RegisterClipboardFormatA(kLibraryDiagramFormat);
    return nFormat;
}

namespace {

[[noreturn]] void ThrowShortLibraryData(CFile* pFile)
{
    AfxThrowArchiveException(CArchiveException::endOfFile, pFile ? static_cast<LPCSTR>(pFile->GetFilePath()) : nullptr);
}

void ReadExactly(CFile* pFile, void* lpBuf, UINT nCount)
{
    if (pFile->Read(lpBuf, nCount) != nCount)
        ThrowShortLibraryData(pFile);
}

ULONGLONG BytesAfterPosition(CFile* pFile)
{
    const DWORD nLength = pFile->GetLength();
    const DWORD nPosition = pFile->GetPosition();
    // At or past the end the answer is 0; the unsigned subtraction would wrap round to a huge
    // number.
    return nLength > nPosition ? nLength - nPosition : 0;
}

// The bytes of a memory file, which stays the owner.
std::vector<BYTE> MemFileBytes(CMemFile& file)
{
    std::vector<BYTE> bytes(file.GetLength());
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Formats whose data lives in plain global memory: the only ones an item may
// offer. Handles of other kinds (bitmaps, metafiles, palettes, owner display)
// and dropped file lists are never made from stored bytes.
bool IsMemoryFormat(UINT nFormat)
{
    switch (nFormat) {
    case CF_TEXT:
    case CF_SYLK:
    case CF_DIF:
    case CF_TIFF:
    case CF_OEMTEXT:
    case CF_DIB:
    case CF_RIFF:
    case CF_WAVE:
    case CF_UNICODETEXT:
    case CF_LOCALE:
    case CF_DIBV5:
        return true;
    default:
        // Registered formats have numbers from 0xC000 to 0xFFFF and carry global memory by
        // convention. CF_BITMAP, which is 2, is in neither group and gets false.
        return nFormat >= 0xC000 && nFormat <= 0xFFFF;
    }
}

CString RegisteredFormatName(UINT nFormat)
{
    // Predefined formats have no registered name. The empty string tells GetOfferFormat and
    // MapItemFormat that the number alone identifies the block.
    if (nFormat < 0xC000)
        return CString();
    char szName[256] = {};
    if (::GetClipboardFormatNameA(nFormat, szName, sizeof(szName)) <= 0)
        return CString();
    return CString(szName);
}

// The archive holds every count to the bytes that are really there.
DWORD ReadBlockCount(CArchive& ar, ULONGLONG nItemSize)
{
    // nItemSize is the least that one item takes in the archive: 4 for a DWORD, 1 for a string,
    // which has at least its length byte. The check comes before the caller sizes a vector by the
    // count.
    const DWORD_PTR n = ar.ReadCount();
    ar.CheckCount(n, nItemSize);
    return static_cast<DWORD>(n);
}

} // namespace

void CLibraryReadBudget::Take(ULONGLONG nBytes)
{
    // The blocks of an item draw on the same budget, so their total is limited and not just each
    // one. With 100 left, a block of 60 leaves 40 and a second block of 60 throws; testing first
    // also keeps the subtraction from wrapping.
    if (nBytes > nLeft)
        AfxThrowArchiveException(CArchiveException::endOfFile, strFileName);
    nLeft -= nBytes;
}

std::vector<BYTE> ReadLibraryBlock(CFile* pFile, CLibraryReadBudget* pBudget)
{
    DWORD lengths[2] = {0, 0}; // packed, raw
    ReadExactly(pFile, lengths, sizeof(lengths));
    // The packed length is not needed: the packed blocks say where they end.
    const DWORD nRaw = lengths[1];
    // Packed bytes unpack to at most ten times their number: a raw length
    // that the rest of the file cannot hold is damage.
    if (nRaw > BytesAfterPosition(pFile) * LibraryLimits::kUnpackFactor)
        ThrowShortLibraryData(pFile);
    // Charged before the vector is allocated, so a refused block takes no memory.
    if (pBudget)
        pBudget->Take(nRaw);
    std::vector<BYTE> raw(nRaw);
    if (nRaw) {
        CCompressedFile stream;
        stream.Attach(pFile, CFile::modeRead);
        // A short unpacking is damage, not a smaller block.
        if (stream.Read(raw.data(), nRaw) != nRaw)
            ThrowShortLibraryData(pFile);
        // The blocks of an item lie one behind the other without positions of their own, so
        // ReadInfo counts on the file now standing right behind this block.
        stream.Detach();
    }
    return raw;
}

void WriteLibraryBlock(CFile* pFile, const BYTE* pData, DWORD nLength)
{
    // Packed in memory first, because the packed length goes in front of the bytes and is known
    // only when the packing is done.
    CMemFile packedFile(64 * 1024);
    {
        CCompressedFile stream;
        stream.Attach(&packedFile, CFile::modeWrite);
        if (nLength)
            stream.Write(pData, nLength);
        stream.Close();
    }
    const std::vector<BYTE> packed = MemFileBytes(packedFile);
    const DWORD lengths[2] = {static_cast<DWORD>(packed.size()), nLength};
    std::vector<BYTE> out(sizeof(lengths) + packed.size());
    std::memcpy(out.data(), lengths, sizeof(lengths));
    if (!packed.empty())
        std::memcpy(out.data() + sizeof(lengths), packed.data(), packed.size());
    pFile->Write(out.data(), static_cast<UINT>(out.size()));
}

CLibraryItem::CLibraryItem() = default;

CLibraryItem::CLibraryItem(WORD nItemFormat) : m_nItemFormat(nItemFormat) {}

CLibraryItem::~CLibraryItem() = default;

void CLibraryItem::ClearPictures()
{
    m_pColor.reset();
    m_pMask.reset();
    m_colorStored.clear();
    m_maskStored.clear();
    // Must be cleared along with the stored bytes: if it stayed set, the next DecodeIcons would
    // replace new pictures with null ones.
    m_bIconsPending = false;
    m_shadow.DeleteObject();
}

void CLibraryItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(1);
        ar.WriteCount(m_formatIds.size());
        for (DWORD id : m_formatIds)
            ar << id;
        ar.WriteCount(m_formatNames.size());
        for (const CString& name : m_formatNames)
            ar << name;
        ar.WriteCount(m_blocks.size());
        for (const auto& block : m_blocks)
            ar << static_cast<DWORD>(block.size());
        for (const auto& block : m_blocks)
            if (!block.empty())
                ar.Write(block.data(), static_cast<UINT>(block.size()));
        ar << m_strName << m_strDescription;
        // Until they are decoded, pending pictures exist only as stored bytes and the two pointers
        // are null, so without this call the pictures would be archived as missing.
        DecodeIcons();
        ar.WriteObject(m_pColor.get());
        ar.WriteObject(m_pMask.get());
        return;
    }

    DWORD nSchema = 0;
    ar >> nSchema; // only one form exists
    std::vector<DWORD> ids(ReadBlockCount(ar, 4));
    for (DWORD& id : ids)
        ar >> id;
    std::vector<CString> names(ReadBlockCount(ar, 1));
    for (CString& name : names)
        ar >> name;
    std::vector<DWORD> sizes(ReadBlockCount(ar, 4));
    for (DWORD& size : sizes)
        ar >> size;
    // The lists are used with one common index, so unequal lengths would lead to reads past the
    // end of the shortest.
    if (ids.size() != names.size() || ids.size() != sizes.size())
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    std::vector<std::vector<BYTE>> blocks(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        // Each size is checked against what the archive can still deliver before memory is taken
        // for it.
        ar.CheckCount(sizes[i]);
        blocks[i].resize(sizes[i]);
        if (sizes[i] && ar.Read(blocks[i].data(), sizes[i]) != sizes[i])
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    }
    CString strName, strDescription;
    ar >> strName >> strDescription;
    std::unique_ptr<CPictureDib> pColor(static_cast<CPictureDib*>(ar.ReadNewObject(RUNTIME_CLASS(CPictureDib), TRUE)));
    // The colour picture already has its owner here, so it is freed if reading the mask throws.
    std::unique_ptr<CPictureDib> pMask(static_cast<CPictureDib*>(ar.ReadNewObject(RUNTIME_CLASS(CPictureDib), TRUE)));

    ClearPictures();
    m_formatIds = std::move(ids);
    m_formatNames = std::move(names);
    m_blocks = std::move(blocks);
    m_strName = strName;
    m_strDescription = strDescription;
    m_pColor = std::move(pColor);
    m_pMask = std::move(pMask);
    // The loaded content is in no library file yet; with zero positions the next WriteParts writes
    // all of it.
    ResetOffsets();
    // The archived form does not contain m_nItemFormat: the item keeps the number it had, which is
    // matched with the blocks just loaded.
    MapItemFormat();
}

std::unique_ptr<CLibraryItem> CLibraryItem::Clone() const
{
    // A copy of the fields; pictures travel as their stored bytes, so that
    // copying a large library decodes none of them.
    auto pCopy = std::make_unique<CLibraryItem>(m_nItemFormat);
    pCopy->m_strName = m_strName;
    pCopy->m_strDescription = m_strDescription;
    pCopy->m_formatIds = m_formatIds;
    pCopy->m_formatNames = m_formatNames;
    pCopy->m_blocks = m_blocks;
    if (m_bIconsPending) {
        pCopy->m_colorStored = m_colorStored;
        pCopy->m_maskStored = m_maskStored;
    } else {
        // A missing picture is stored as a null object, so its bytes are not empty and it decodes
        // to null again.
        auto store = [](const CPictureDib* pPicture) {
            CMemFile file(4096);
            {
                CArchive ar(&file, CArchive::store);
                ar.WriteObject(pPicture);
                ar.Close();
            }
            return MemFileBytes(file);
        };
        pCopy->m_colorStored = store(m_pColor.get());
        pCopy->m_maskStored = store(m_pMask.get());
    }
    pCopy->m_bIconsPending = true;
    return pCopy;
}

std::unique_ptr<CPictureDib> ReadLibraryPicture(const std::vector<BYTE>& bytes, LPCSTR lpszFileName)
{
    if (bytes.empty())
        return nullptr;
    // The const_cast only satisfies the constructor: an archive opened for loading reads the bytes
    // and writes none.
    CMemFile objectFile(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&objectFile, CArchive::load);
    ar.m_strFileName = lpszFileName;
    std::unique_ptr<CPictureDib> pPicture(
        static_cast<CPictureDib*>(ar.ReadNewObject(RUNTIME_CLASS(CPictureDib), TRUE)));
    ar.Close();
    return pPicture;
}

void CLibraryItem::DecodeIcons() const
{
    if (!m_bIconsPending)
        return;
    m_bIconsPending = false;
    // The stored bytes are those of pictures this program archived itself.
    m_pColor = ReadLibraryPicture(m_colorStored, nullptr);
    m_pMask = ReadLibraryPicture(m_maskStored, nullptr);
    // Swapping with an empty vector gives the memory back, which clear() alone need not do.
    std::vector<BYTE>().swap(m_colorStored);
    std::vector<BYTE>().swap(m_maskStored);
    KeepMaskWithColor();
}

void CLibraryItem::KeepMaskWithColor() const
{
    // A colour picture may come without its mask (the file stores a null
    // object): it is kept, drawn opaque, and saved again as it came. A mask
    // without its colour picture has nothing to show.
    if (!m_pColor)
        m_pMask.reset();
}

void CLibraryItem::WriteIcon(CFile* pFile, const CPictureDib* pPicture, const std::vector<BYTE>& stored)
{
    // The stored bytes have the same form as the archive made below, so an undecoded picture is
    // saved without being decoded.
    if (m_bIconsPending && !stored.empty()) {
        WriteLibraryBlock(pFile, stored.data(), static_cast<DWORD>(stored.size()));
        return;
    }
    CMemFile objectFile(4096);
    {
        CArchive ar(&objectFile, CArchive::store);
        ar.WriteObject(pPicture);
        ar.Close();
    }
    const std::vector<BYTE> bytes = MemFileBytes(objectFile);
    WriteLibraryBlock(pFile, bytes.data(), static_cast<DWORD>(bytes.size()));
}

DWORD CLibraryItem::WriteParts(CFile* pFile)
{
    auto writeText = [&](const CString& text) {
        CMemFile textFile(256);
        {
            CArchive ar(&textFile, CArchive::store);
            ar << text;
            // Closing empties the archive's buffer into the memory file; bytes taken earlier could
            // be incomplete.
            ar.Close();
        }
        const std::vector<BYTE> bytes = MemFileBytes(textFile);
        pFile->Write(bytes.data(), static_cast<UINT>(bytes.size()));
    };
    // Positions are kept aside until the record is written: a save that
    // fails half-way leaves the item as it was.
    DWORD parts[partCount];
    std::memcpy(parts, m_parts, sizeof(parts));
    // After SetName only the name's position is zero: a new name and a new record are appended,
    // and the record points to the other four parts where they already are. The old name stays in
    // the file, but the new record no longer refers to it.
    if (parts[partName] == 0) {
        // Zero marks an unwritten part, so no part may begin at position 0: the file must already
        // hold something before an item is written to it.
        parts[partName] = pFile->SeekToEnd();
        writeText(m_strName);
    }
    if (parts[partDescription] == 0) {
        parts[partDescription] = pFile->SeekToEnd();
        writeText(m_strDescription);
    }
    if (parts[partColorIcon] == 0) {
        parts[partColorIcon] = pFile->SeekToEnd();
        WriteIcon(pFile, m_pColor.get(), m_colorStored);
    }
    if (parts[partMaskIcon] == 0) {
        parts[partMaskIcon] = pFile->SeekToEnd();
        WriteIcon(pFile, m_pMask.get(), m_maskStored);
    }
    if (parts[partInfo] == 0) {
        parts[partInfo] = pFile->SeekToEnd();
        // The info holds the sizes of the blocks but not their positions. The packed blocks follow
        // directly behind it in list order, and ReadInfo has to read in exactly this sequence.
        CMemFile infoFile(256);
        {
            CArchive ar(&infoFile, CArchive::store);
            ar << m_nItemFormat;
            ar.WriteCount(m_formatIds.size());
            for (DWORD id : m_formatIds)
                ar << id;
            ar.WriteCount(m_formatNames.size());
            for (const CString& name : m_formatNames)
                ar << name;
            ar.WriteCount(m_blocks.size());
            for (const auto& block : m_blocks)
                ar << static_cast<DWORD>(block.size());
            ar.Close();
        }
        const std::vector<BYTE> bytes = MemFileBytes(infoFile);
        pFile->Write(bytes.data(), static_cast<UINT>(bytes.size()));
        for (const auto& block : m_blocks)
            WriteLibraryBlock(pFile, block.data(), static_cast<DWORD>(block.size()));
    }
    // The record goes in last, when everything it points to is in the file. The position returned
    // is where the file must stand when ReadParts is called.
    const DWORD nRecord = pFile->SeekToEnd();
    pFile->Write(parts, sizeof(parts));
    std::memcpy(m_parts, parts, sizeof(parts));
    return nRecord;
}

void CLibraryItem::ReadParts(CFile* pFile, DWORD nVersion, CLibraryReadBudget* pBudget)
{
    DWORD parts[partCount] = {0, 0, 0, 0, 0};
    // Up to version 0x20002 the record has no description position: it is 4 + 12 = 16 bytes long,
    // and 4 + 4 + 12 = 20 in later versions.
    const bool bDescription = nVersion > 0x20002;
    ReadExactly(pFile, &parts[partName], 4);
    if (bDescription)
        ReadExactly(pFile, &parts[partDescription], 4);
    // One read fills the positions of the colour picture, the mask and the info, which relies on
    // the three being neighbours in the array.
    ReadExactly(pFile, &parts[partColorIcon], 12);
    const DWORD nLength = pFile->GetLength();
    for (int i = 0; i < partCount; ++i)
        if ((i != partDescription || bDescription) && parts[i] >= nLength)
            ThrowShortLibraryData(pFile);

    auto readText = [&](DWORD nPosition, CString& text) {
        pFile->Seek(static_cast<LONG>(nPosition), CFile::begin);
        CArchive ar(pFile, CArchive::load);
        ar.m_strFileName = pFile->GetFilePath();
        ar >> text;
        ar.Close();
    };
    // An icon part that does not hold a picture object of this program's
    // picture class and schema fails the read.
    auto readIcon = [&](DWORD nPosition) {
        pFile->Seek(static_cast<LONG>(nPosition), CFile::begin);
        return ReadLibraryPicture(ReadLibraryBlock(pFile, pBudget), pFile->GetFilePath());
    };

    CString strName, strDescription;
    readText(parts[partName], strName);
    if (bDescription)
        readText(parts[partDescription], strDescription);
    std::unique_ptr<CPictureDib> pColor = readIcon(parts[partColorIcon]);
    std::unique_ptr<CPictureDib> pMask = readIcon(parts[partMaskIcon]);
    pFile->Seek(static_cast<LONG>(parts[partInfo]), CFile::begin);
    // ReadInfo must be the last read, because it stores its results in the item itself. A failure
    // in any part before it, or within it, then leaves the item unchanged.
    ReadInfo(pFile, pBudget);

    ClearPictures();
    m_strName = strName;
    m_strDescription = strDescription;
    m_pColor = std::move(pColor);
    m_pMask = std::move(pMask);
    KeepMaskWithColor();
    // For a file without descriptions that position stays 0, so IsModified answers TRUE and the
    // next WriteParts adds an empty description.
    std::memcpy(m_parts, parts, sizeof(parts));
    MapItemFormat();
}

void CLibraryItem::ReadInfo(CFile* pFile, CLibraryReadBudget* pBudget)
{
    WORD nFormat = 1;
    std::vector<DWORD> ids;
    std::vector<CString> names;
    std::vector<DWORD> sizes;
    {
        CArchive ar(pFile, CArchive::load);
        ar.m_strFileName = pFile->GetFilePath();
        ar >> nFormat;
        ids.resize(ReadBlockCount(ar, 4));
        for (DWORD& id : ids)
            ar >> id;
        names.resize(ReadBlockCount(ar, 1));
        for (CString& name : names)
            ar >> name;
        sizes.resize(ReadBlockCount(ar, 4));
        for (DWORD& size : sizes)
            ar >> size;
        // Closing gives the bytes read ahead back: the file stands right
        // behind the info.
        ar.Close();
    }
    if (ids.size() != names.size() || ids.size() != sizes.size())
        AfxThrowArchiveException(CArchiveException::badIndex, pFile->GetFilePath());
    std::vector<std::vector<BYTE>> blocks(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        blocks[i] = ReadLibraryBlock(pFile, pBudget);
        // A block must be exactly as long as the info says.
        if (blocks[i].size() != sizes[i])
            ThrowShortLibraryData(pFile);
    }
    m_nItemFormat = nFormat;
    m_formatIds = std::move(ids);
    m_formatNames = std::move(names);
    m_blocks = std::move(blocks);
}

void CLibraryItem::MapItemFormat()
{
    if (m_nItemFormat < 0xC000)
        return;
    // A registered number is only good for the run that registered it; the
    // name of the block stored under it says what it stands for now.
    for (size_t i = 0; i < m_formatIds.size(); ++i) {
        // Say the item was saved with format 0xC123 and a block numbered 0xC123 is named
        // "Diagram": the item takes the number under which "Diagram" is registered now, perhaps
        // 0xC0F7. The mask is needed because the ids are stored in 32 bits and the item's format
        // in 16.
        if ((m_formatIds[i] & 0xFFFF) == m_nItemFormat && !m_formatNames[i].IsEmpty()) {
            m_nItemFormat = static_cast<WORD>(::RegisterClipboardFormatA(m_formatNames[i]));
            return;
        }
    }
    // No named block carries the item's number, so a block with the diagram format's name decides;
    // without one the number stays as it was read.
    if (FindFormat(kLibraryDiagramFormat) >= 0)
        m_nItemFormat = static_cast<WORD>(LibraryDiagramFormat());
}

BOOL CLibraryItem::IsModified() const
{
    for (DWORD nPart : m_parts)
        if (nPart == 0)
            return TRUE;
    return FALSE;
}

void CLibraryItem::ResetOffsets()
{
    std::fill(std::begin(m_parts), std::end(m_parts), 0);
}

void CLibraryItem::SetName(LPCSTR lpszName)
{
    m_strName = lpszName;
    m_parts[partName] = 0;
}

void CLibraryItem::AddClipboardData(UINT nFormat, HGLOBAL hData)
{
    // GlobalSize may give more than was asked for at allocation, so a block can end in a few extra
    // bytes.
    const SIZE_T nSize = hData ? ::GlobalSize(hData) : 0;
    const BYTE* pData = hData ? static_cast<const BYTE*>(::GlobalLock(hData)) : nullptr;
    // A null handle still adds an empty block, which records that the format exists; a handle that
    // cannot be locked adds nothing.
    if (hData && !pData)
        return;
    m_formatIds.push_back(nFormat);
    m_formatNames.push_back(RegisteredFormatName(nFormat));
    // The bytes are copied, and the handle stays the caller's.
    m_blocks.emplace_back(pData, pData + nSize);
    if (pData)
        ::GlobalUnlock(hData);
    m_parts[partInfo] = 0;
}

void CLibraryItem::AddData(LPCSTR lpszFormatName, const BYTE* pData, DWORD nLength)
{
    // RemoveData takes away one block at a time, and AddClipboardData may have added several under
    // one name, so this runs until none is left. pData must not point into such a block, which is
    // gone before the copy is made.
    while (RemoveData(lpszFormatName) == 0) {
    }
    // The name alone identifies this block; GetOfferFormat looks at the number only when the name
    // is empty.
    m_formatIds.push_back(0);
    m_formatNames.push_back(CString(lpszFormatName));
    m_blocks.emplace_back(pData, pData + nLength);
    m_parts[partInfo] = 0;
}

void CLibraryItem::RemoveBlock(int i)
{
    // All three lists lose the same index, which keeps them parallel; i must be a valid index.
    m_formatIds.erase(m_formatIds.begin() + i);
    m_formatNames.erase(m_formatNames.begin() + i);
    m_blocks.erase(m_blocks.begin() + i);
    m_parts[partInfo] = 0;
}

int CLibraryItem::RemoveData(LPCSTR lpszFormatName)
{
    const int i = FindFormat(lpszFormatName);
    if (i < 0)
        return -1;
    RemoveBlock(i);
    return 0;
}

int CLibraryItem::FindFormat(LPCSTR lpszFormatName) const
{
    // The comparison is exact, upper and lower case included, and the first match is taken.
    for (size_t i = 0; i < m_formatNames.size(); ++i)
        if (std::strcmp(m_formatNames[i], lpszFormatName) == 0)
            return static_cast<int>(i);
    return -1;
}

BOOL CLibraryItem::IsHeaderItem() const
{
    return FindFormat(kLibraryHeaderFormat) >= 0;
}

UINT CLibraryItem::GetOfferFormat(int i) const
{
    // A name is registered afresh because the stored number may belong to an earlier run. An
    // unnamed block goes by its number: a stored 2, CF_BITMAP, is no memory format and gives 0,
    // which means not offered.
    const UINT nFormat = m_formatNames[i].IsEmpty() ? (m_formatIds[i] & 0xFFFF)
                                                    : ::RegisterClipboardFormatA(m_formatNames[i]);
    return IsMemoryFormat(nFormat) ? nFormat : 0;
}

BOOL CLibraryItem::CacheSelf(COleDataSource* pSource) const
{
    if (!IsMemoryFormat(m_nItemFormat))
        return FALSE;
    CSharedFile file(GMEM_DDESHARE | GMEM_ZEROINIT | GMEM_MOVEABLE, 4096);
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(this);
        ar.Close();
    }
    // Detach takes the memory out of the shared file, so that the handle outlives it; once given
    // to the data source it is not freed here.
    HGLOBAL hData = file.Detach();
    if (!hData)
        return FALSE;
    pSource->CacheGlobalData(m_nItemFormat, hData);
    return TRUE;
}

BOOL CLibraryItem::CacheFormat(COleDataSource* pSource, int i) const
{
    const UINT nFormat = GetOfferFormat(i);
    if (nFormat == 0)
        return FALSE;
    const std::vector<BYTE>& block = m_blocks[i];
    // An empty block is offered as a single zero byte, since a moveable allocation of size 0 gives
    // a handle that cannot be locked.
    HGLOBAL hData = ::GlobalAlloc(GMEM_DDESHARE | GMEM_ZEROINIT | GMEM_MOVEABLE, block.size() ? block.size() : 1);
    if (!hData)
        return FALSE;
    if (void* p = ::GlobalLock(hData)) {
        if (!block.empty())
            std::memcpy(p, block.data(), block.size());
        ::GlobalUnlock(hData);
    } else {
        ::GlobalFree(hData);
        return FALSE;
    }
    pSource->CacheGlobalData(static_cast<CLIPFORMAT>(nFormat), hData);
    return TRUE;
}

void CLibraryItem::CacheFormats(COleDataSource* pSource) const
{
    // The result is ignored on purpose of the loop: a block that cannot be offered is passed over
    // and the others still are.
    for (int i = 0; i < GetBlockCount(); ++i)
        CacheFormat(pSource, i);
}
