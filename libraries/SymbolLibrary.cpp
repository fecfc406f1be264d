/*
 * Loads a symbol library from disk, keeps its items and their record positions in step, edits
 * them, and saves by appending or by replacing the file. LoadFile reads the file into memory and
 * sends it through Serialize to ReadLibrary. SaveFile picks QuickSave or FullSave, and both lay
 * the result out in memory with WriteBody before they touch the disk. m_items and m_records run in
 * parallel, and a record position of 0 means the item has yet to be written. The known length and
 * directory position decide whether the file on disk is still the one this object last read or
 * wrote.
 */
#include "libraries/SymbolLibrary.h"

#include "framework/DC.h"

#include <algorithm>
#include <cstring>

#include <shellapi.h>

#include "dialogs/W2KFileDialog.h"
#include "framework/Archive.h"
#include "framework/Bitmap.h"
#include "framework/File.h"
#include "framework/FileException.h"
#include "framework/MemFile.h"
#include "framework/MemoryDC.h"
#include "framework/OwnedHandle.h"
#include "images/PictureDib.h"
#include "libraries/LibraryLimits.h"
#include "resources/res_libraries.h"

IMPLEMENT_DYNCREATE(CSymbolLibrary, CObject)

namespace {

const BYTE kLibraryMagic[4] = {'L', 'V', 'L', 0};

// Gives a library its header item from construction on, so that saving and CreateTabIcon can use
// m_pHeader without a null check. ReadLibrary replaces it when the file brings a header item of
// its own.
std::unique_ptr<CLibraryItem> NewHeaderItem()
{
    auto pHeader = std::make_unique<CLibraryItem>(WORD(1));
    const BYTE zero = 0;
    pHeader->AddData(kLibraryHeaderFormat, &zero, 1);
    return pHeader;
}

// A short read counts as damage and raises endOfFile with the file's path, so callers never go on
// with a half-filled buffer.
void ReadLibraryBytes(CFile* pFile, void* lpBuf, UINT nCount)
{
    if (pFile->Read(lpBuf, nCount) != nCount)
        AfxThrowArchiveException(CArchiveException::endOfFile, pFile->GetFilePath());
}

// The bytes of a file from its start, read at once: a library is parsed in
// memory, where its many small parts cost no system calls.
std::vector<BYTE> ReadWholeFile(CFile* pFile)
{
    const DWORD nLength = pFile->GetLength();
    std::vector<BYTE> bytes(nLength);
    pFile->SeekToBegin();
    // An empty file skips the read and gives an empty vector; a load then fails on the four magic
    // bytes.
    if (nLength && pFile->Read(bytes.data(), nLength) != nLength)
        AfxThrowArchiveException(CArchiveException::endOfFile, pFile->GetFilePath());
    return bytes;
}

std::vector<BYTE> MemFileContent(CMemFile& file)
{
    std::vector<BYTE> bytes(file.GetLength());
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Hands bytes to a file in chunks of 64 KiB.
void WriteChunked(CFile* pFile, const BYTE* pData, size_t nCount)
{
    const size_t kChunk = 64 * 1024;
    // The last chunk takes what is left: 150000 bytes go out as 65536, 65536 and 18928.
    for (size_t at = 0; at < nCount; at += kChunk)
        pFile->Write(pData + at, static_cast<UINT>(std::min(kChunk, nCount - at)));
}

// Closes a file of a save whatever happens; the error of a close during
// unwinding is dropped (the first error is the one reported).
struct SaveFileCloser {
    // Set to null after a successful Close, so that the destructor leaves the file alone. Calling
    // Close explicitly on the good path lets its error reach the caller, which Abort would not
    // report.
    CFile* pFile;
    ~SaveFileCloser()
    {
        if (pFile)
            pFile->Abort();
    }
};

} // namespace

CSymbolLibrary::CSymbolLibrary() : m_pHeader(NewHeaderItem())
{
    if (!m_strName.LoadString(IDS_LIBRARY_NEW_NAME))
        m_strName = "New Library";
}

CSymbolLibrary::~CSymbolLibrary() = default;

// Only the last dot ends the name: "C:\libs\Flow.chart.lvl" gives "Flow.chart". Without a slash
// both searches answer -1, so Mid starts at 0 and the whole string is the title.
CString CSymbolLibrary::NameFromPath(LPCSTR lpszPath)
{
    CString strPath(lpszPath);
    const int nSlash = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    CString strTitle = strPath.Mid(nSlash + 1);
    const int nDot = strTitle.ReverseFind('.');
    return nDot >= 0 ? strTitle.Left(nDot) : strTitle;
}

void CSymbolLibrary::Serialize(CArchive& ar)
{
    CFile* pFile = ar.GetFile();
    // The code below works on the file directly, past the archive's buffer, so the two are brought
    // in step first.
    ar.Flush();
    if (ar.IsLoading())
        ReadLibrary(pFile);
    else {
        std::vector<DWORD> records;
        DWORD dwHeaderRecord = 0;
        pFile->SeekToBegin();
        // Holds the place of the 16 header bytes, so that the body starts behind them. The real
        // directory position is known only after WriteBody, and the second call fills it in.
        WriteHeader(pFile, 0);
        const DWORD dwDirectory = WriteBody(pFile, records, dwHeaderRecord);
        WriteHeader(pFile, dwDirectory);
        m_records = records;
        m_dwHeaderRecord = dwHeaderRecord;
    }
}

void CSymbolLibrary::ReadLibrary(CFile* pFile)
{
    const DWORD nLength = pFile->GetLength();
    pFile->SeekToBegin();
    BYTE magic[4];
    ReadLibraryBytes(pFile, magic, 4);
    if (std::memcmp(magic, kLibraryMagic, 4) != 0)
        AfxThrowArchiveException(CArchiveException::badIndex, pFile->GetFilePath());
    DWORD nVersion = 0, dwFlags = 0, dwDirectory = 0;
    ReadLibraryBytes(pFile, &nVersion, 4);
    // Only the first version lacks the flags; any other is read as the
    // versions that have them.
    if (nVersion != kVersion1)
        ReadLibraryBytes(pFile, &dwFlags, 4);
    ReadLibraryBytes(pFile, &dwDirectory, 4);
    const DWORD nHeaderSize = nVersion == kVersion1 ? 12 : 16;
    // The directory must lie behind the header and leave room for its own count. In a 100-byte
    // file with a 16-byte header, positions 16 to 96 pass. The magic read above has already proved
    // that the length is at least 4, so the subtraction cannot wrap.
    if (dwDirectory < nHeaderSize || dwDirectory > nLength - 4)
        AfxThrowArchiveException(CArchiveException::endOfFile, pFile->GetFilePath());
    pFile->Seek(static_cast<LONG>(dwDirectory), CFile::begin);
    DWORD n = 0;
    ReadLibraryBytes(pFile, &n, 4);
    // Checked before the vector is allocated, so a damaged count cannot ask for more memory than
    // the file could fill. With 100 bytes and the directory at 80, 16 bytes remain, enough for 4
    // positions. The product is taken in 64 bits because a count of 0x40000001 times 4 would wrap
    // to 4 in 32.
    if (static_cast<ULONGLONG>(n) * 4 > nLength - dwDirectory - 4)
        AfxThrowArchiveException(CArchiveException::endOfFile, pFile->GetFilePath());
    std::vector<DWORD> positions(n);
    if (n)
        ReadLibraryBytes(pFile, positions.data(), n * 4);

    // Unpacking and copying are bounded by the file's size, whatever the
    // directory makes of it.
    CLibraryReadBudget budget{LibraryLimits::kUnpackFactor * nLength + LibraryLimits::kUnpackAllowance,
                              pFile->GetFilePath()};
    m_dwFlags = dwFlags;
    // Items join the library as they are read: a read that fails leaves
    // those before the failure, each with its record position.
    m_items.reserve(n);
    m_records.reserve(n);
    // Positions may repeat: each entry is read as an item of its own and charged to the budget
    // again, which is why the budget spans the whole loop and is not renewed per item.
    for (DWORD dwPosition : positions) {
        if (dwPosition < nHeaderSize || dwPosition >= nLength)
            AfxThrowArchiveException(CArchiveException::endOfFile, pFile->GetFilePath());
        budget.Take(256); // each item's own bookkeeping
        pFile->Seek(static_cast<LONG>(dwPosition), CFile::begin);
        auto pItem = std::make_unique<CLibraryItem>(WORD(1));
        pItem->ReadParts(pFile, nVersion, &budget);
        budget.Take(static_cast<ULONGLONG>(pItem->GetName().GetLength()) + pItem->GetDescription().GetLength());
        m_items.push_back(std::move(pItem));
        m_records.push_back(dwPosition);
    }

    // The header item is known by its content, not by its place in the directory. The first one
    // found leaves both vectors, so that item indexes count only displayed items; when there is
    // none, the present header item stays.
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->IsHeaderItem()) {
            m_pHeader = std::move(m_items[i]);
            m_dwHeaderRecord = m_records[i];
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
            m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    // SaveFile compares these two with the file on disk before it lets a quick save append to it.
    m_dwKnownLength = nLength;
    m_dwKnownDirectory = dwDirectory;
    // A version 0x20001 header is shorter than the one a quick save writes.
    m_bFullSaveNeeded = nVersion == kVersion1;
}

int CSymbolLibrary::LoadFile(LPCSTR lpszPath)
{
    CFile file;
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite))
        return -1;
    // Dropped only once the file is open, so a failed open leaves the library as it was. A damaged
    // file, in contrast, answers -1 with the items read before the failure, while path and name
    // keep their old values.
    DeleteAllItems();
    try {
        std::vector<BYTE> bytes = ReadWholeFile(&file);
        // The memory file works on the vector's own buffer, so the vector must outlive both it and
        // the archive; the order of declaration sees to that.
        CMemFile memory(bytes.data(), static_cast<UINT>(bytes.size()));
        // ReadLibrary sees only the memory file, so it needs the real path for the exceptions it
        // raises.
        memory.SetFilePath(file.GetFilePath());
        CArchive ar(&memory, CArchive::load, 4096);
        ar.m_strFileName = file.GetFilePath();
        Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        return -1;
    }
    CFileStatus status;
    if (file.GetStatus(status))
        m_strPath = status.m_szFullName;
    else
        m_strPath = lpszPath;
    m_strName = NameFromPath(m_strPath);
    const DWORD dwAttributes = ::GetFileAttributesA(m_strPath);
    // When the attributes cannot be read, the library counts as writable; SaveFile asks again
    // before it writes.
    m_bReadOnly = dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    m_nQuickSaves = 0;
    return 0;
}

std::unique_ptr<CFile> CSymbolLibrary::OpenSaveFile(LPCSTR lpszPath, UINT nOpenFlags)
{
    auto pFile = std::make_unique<CFile>();
    if (!pFile->Open(lpszPath, nOpenFlags))
        return nullptr;
    return pFile;
}

BOOL CSymbolLibrary::ReplaceFile(LPCSTR lpszNew, LPCSTR lpszOld)
{
    // Without MOVEFILE_COPY_ALLOWED the move works only within one volume, which holds here
    // because the new file lies beside the old one. Write-through makes the call return only when
    // the move has reached the disk.
    return ::MoveFileExA(lpszNew, lpszOld, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// Writes the 16 bytes in one call and leaves the file position just behind them, where a new body
// begins. The version is 0x20003 whatever was read, so a quick save also raises a 0x20002 file,
// whose header has the same size.
void CSymbolLibrary::WriteHeader(CFile* pFile, DWORD dwDirectory)
{
    BYTE header[16];
    std::memcpy(header, kLibraryMagic, 4);
    const DWORD fields[3] = {kVersion3, m_dwFlags, dwDirectory};
    std::memcpy(header + 4, fields, sizeof(fields));
    pFile->Seek(0, CFile::begin);
    pFile->Write(header, sizeof(header));
}

DWORD CSymbolLibrary::WriteBody(CFile* pFile, std::vector<DWORD>& records, DWORD& dwHeaderRecord)
{
    // Works on a copy, so that m_records keeps its old positions until the caller knows that the
    // bytes have reached the file.
    records = m_records;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (records[i] == 0 || m_items[i]->IsModified())
            records[i] = m_items[i]->WriteParts(pFile);
    dwHeaderRecord = m_dwHeaderRecord;
    if (dwHeaderRecord == 0 || m_pHeader->IsModified())
        dwHeaderRecord = m_pHeader->WriteParts(pFile);
    // The directory goes behind all parts and records, since it can be laid out only when every
    // position is known.
    const DWORD dwDirectory = pFile->SeekToEnd();
    std::vector<DWORD> directory;
    directory.reserve(records.size() + 2);
    // The count includes the header item: three items give a count of 4, then three positions,
    // then the header record, 20 bytes in all.
    directory.push_back(static_cast<DWORD>(records.size() + 1));
    directory.insert(directory.end(), records.begin(), records.end());
    directory.push_back(dwHeaderRecord);
    pFile->Write(directory.data(), static_cast<UINT>(directory.size() * 4));
    return dwDirectory;
}

// Makes every item and the header item count as unwritten, so that the next WriteBody writes them
// all. Needed whenever the positions no longer belong to the file about to be written. Zero can
// serve as the mark because the file header lies at position 0, so no record can start there.
void CSymbolLibrary::ResetAllOffsets()
{
    std::fill(m_records.begin(), m_records.end(), 0);
    m_dwHeaderRecord = 0;
    m_pHeader->ResetOffsets();
    for (auto& pItem : m_items)
        pItem->ResetOffsets();
}

// Tries the quick way first and falls back to a full save when the file is missing, cannot be
// opened, is not the known one, or the limit is used up. With nLimit 3, three quick saves follow a
// full one and the fourth save is full again; with nLimit 0 every save is full.
int CSymbolLibrary::SaveFile(int nLimit)
{
    if (m_strPath.IsEmpty())
        return -1;
    // A read-only file is neither written nor replaced, whoever runs the
    // program: the caller asks for another name.
    const DWORD dwAttributes = ::GetFileAttributesA(m_strPath);
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY))
        return -1;
    std::unique_ptr<CFile> pExisting =
        OpenSaveFile(m_strPath, CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary);
    if (pExisting) {
        SaveFileCloser closer{pExisting.get()};
        // A full save that was cut off (the program killed while it wrote)
        // left its copy beside the library; nobody else will remove it.
        ::DeleteFileA(FullSavePath());
        // Zeroed, so that a file shorter than 16 bytes leaves defined values for the comparisons
        // below; the check of nRead then refuses it.
        BYTE header[16] = {};
        const UINT nRead = pExisting->Read(header, sizeof(header));
        ++m_nQuickSaves;
        DWORD nVersion = 0, dwDirectory = 0;
        std::memcpy(&nVersion, header + 4, 4);
        std::memcpy(&dwDirectory, header + 12, 4);
        // Only the file this object last read or wrote takes a quick save:
        // appending to a file another writer changed would mix two libraries.
        const DWORD dwLength = pExisting->GetLength();
        if (m_nQuickSaves <= nLimit && nRead == sizeof(header) && std::memcmp(header, kLibraryMagic, 4) == 0 &&
            nVersion != kVersion1 && !m_bFullSaveNeeded && dwLength == m_dwKnownLength &&
            dwDirectory == m_dwKnownDirectory) {
            QuickSave(pExisting.get(), dwLength);
            pExisting->Close();
            closer.pFile = nullptr;
            return 0;
        }
    }
    // The library file was opened for exclusive use, and while it is open ReplaceFile could not
    // put the new file in its place.
    pExisting.reset();
    ResetAllOffsets();
    m_nQuickSaves = 0;
    return FullSave() ? 0 : -1;
}

void CSymbolLibrary::QuickSave(CFile* pFile, DWORD dwOldLength)
{
    std::vector<DWORD> records;
    DWORD dwHeaderRecord = 0;
    try {
        // The appended parts are laid out in a copy in memory, then handed
        // to the file behind its old end.
        std::vector<BYTE> old = ReadWholeFile(pFile);
        // The memory copy starts with the old bytes, so every position WriteBody hands out is also
        // the position in the file. With an old length of 1000, new parts start at 1000 or later,
        // and only the bytes from 1000 on are written to the file.
        CMemFile memory(64 * 1024);
        if (!old.empty())
            memory.Write(old.data(), static_cast<UINT>(old.size()));
        const DWORD dwDirectory = WriteBody(&memory, records, dwHeaderRecord);
        const std::vector<BYTE> all = MemFileContent(memory);
        pFile->Seek(static_cast<LONG>(dwOldLength), CFile::begin);
        WriteChunked(pFile, all.data() + dwOldLength, all.size() - dwOldLength);
        // The appended bytes are flushed before the header is written, so that the header does not
        // name a directory still waiting in a buffer.
        pFile->Flush();
        // The header goes last: until it is written, it names the old
        // directory, which the appended bytes leave untouched.
        WriteHeader(pFile, dwDirectory);
        pFile->Flush();
        m_dwKnownLength = pFile->GetLength();
        m_dwKnownDirectory = dwDirectory;
    } catch (CException*) {
        // Drop what was appended; the parts written so far are forgotten
        // and the next save is a full one.
        try {
            pFile->SetLength(dwOldLength);
        } catch (CException* e) {
            // A failure to shorten the file is dropped, because the throw below must pass on the
            // first error. Bytes left at the end do no harm to reading, which follows the
            // directory position in the header.
            e->Delete();
        }
        ResetAllOffsets();
        m_bFullSaveNeeded = TRUE;
        throw;
    }
    // Taken over only now that the file holds these records; the error path above has set them to
    // 0 instead.
    m_records = records;
    m_dwHeaderRecord = dwHeaderRecord;
}

// Kept in the library's own folder so that ReplaceFile stays on one volume. The name is fixed,
// which lets a later SaveFile find and delete a leftover.
CString CSymbolLibrary::FullSavePath() const { return m_strPath + ".~tmp"; }

// Expects the offsets to be reset already, as SaveFile does; otherwise WriteBody would keep
// positions from the old file that mean nothing in the new one. FALSE means only that the
// temporary file could not be created; later errors are thrown.
BOOL CSymbolLibrary::FullSave()
{
    const CString strTemp = FullSavePath();
    std::unique_ptr<CFile> pFile =
        OpenSaveFile(strTemp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary);
    if (!pFile)
        return FALSE;
    std::vector<DWORD> records;
    DWORD dwHeaderRecord = 0;
    try {
        SaveFileCloser closer{pFile.get()};
        CMemFile memory(64 * 1024);
        WriteHeader(&memory, 0);
        const DWORD dwDirectory = WriteBody(&memory, records, dwHeaderRecord);
        WriteHeader(&memory, dwDirectory);
        const std::vector<BYTE> all = MemFileContent(memory);
        WriteChunked(pFile.get(), all.data(), all.size());
        pFile->Flush();
        const DWORD dwLength = pFile->GetLength();
        // Closed before the replacement, since the file is open for exclusive use and could not be
        // moved. A close that fails throws here, while the old library is still in place.
        pFile->Close();
        closer.pFile = nullptr;
        if (!ReplaceFile(strTemp, m_strPath))
            AfxThrowFileException(CFileException::accessDenied, static_cast<LONG>(::GetLastError()), m_strPath);
        m_dwKnownLength = dwLength;
        m_dwKnownDirectory = dwDirectory;
    } catch (CException*) {
        // The file object must be gone before the delete below, as Windows does not delete a file
        // that is open without delete sharing.
        pFile.reset();
        ::DeleteFileA(strTemp);
        ResetAllOffsets();
        m_bFullSaveNeeded = TRUE;
        throw;
    }
    m_records = records;
    m_dwHeaderRecord = dwHeaderRecord;
    m_bFullSaveNeeded = FALSE;
    return TRUE;
}

void CSymbolLibrary::CopyFrom(const CSymbolLibrary& source)
{
    // Copying a library onto itself would delete the very items it is about to clone.
    if (&source == this)
        return;
    DeleteAllItems();
    for (const auto& pItem : source.m_items)
        m_items.push_back(pItem->Clone());
    // Keeps the records as long as the items, which every indexed access relies on. The positions
    // themselves are set to 0 by the full save forced below.
    m_records = source.m_records;
    m_pHeader = source.m_pHeader->Clone();
    m_dwFlags = source.m_dwFlags;
    m_strName = source.m_strName;
    m_strPath = source.m_strPath;
    m_bReadOnly = source.m_bReadOnly;
    m_dwHeaderRecord = source.m_dwHeaderRecord;
    m_nQuickSaves = 0;
    m_dwKnownLength = source.m_dwKnownLength;
    m_dwKnownDirectory = source.m_dwKnownDirectory;
    // The copies' parts are all unwritten; only a full save keeps the file
    // from holding records without their parts.
    m_bFullSaveNeeded = TRUE;
}

// The header item and its record position stay; only the displayed items go.
void CSymbolLibrary::DeleteAllItems()
{
    m_items.clear();
    m_records.clear();
}

// Takes ownership of the item. An index out of range is moved to the nearest end, and the record
// position 0 makes the next save write the item.
void CSymbolLibrary::InsertItem(int nIndex, CLibraryItem* pItem)
{
    nIndex = std::clamp(nIndex, 0, GetItemCount());
    m_items.insert(m_items.begin() + nIndex, std::unique_ptr<CLibraryItem>(pItem));
    m_records.insert(m_records.begin() + nIndex, 0);
}

// nTo is the gap to drop the item into, counted before it is taken out, so nTo equal to the count
// means the end. Of five items, moving 1 to gap 4 puts it at index 3, because the removal shifts
// the later ones down. The record travels along, so a move alone changes only the directory of a
// quick save.
void CSymbolLibrary::MoveItem(int nTo, int nFrom)
{
    const int n = GetItemCount();
    if (nFrom < 0 || nFrom >= n || nTo < 0 || nTo > n || nTo == nFrom)
        return;
    std::unique_ptr<CLibraryItem> pItem = std::move(m_items[nFrom]);
    const DWORD dwRecord = m_records[nFrom];
    m_items.erase(m_items.begin() + nFrom);
    m_records.erase(m_records.begin() + nFrom);
    const int nNew = nFrom < nTo ? nTo - 1 : nTo;
    m_items.insert(m_items.begin() + nNew, std::move(pItem));
    m_records.insert(m_records.begin() + nNew, dwRecord);
}

// The removed item's bytes stay in the file after a quick save, which only leaves them out of the
// new directory; a full save drops them.
void CSymbolLibrary::RemoveItem(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetItemCount())
        return;
    m_items.erase(m_items.begin() + nIndex);
    m_records.erase(m_records.begin() + nIndex);
}

HICON CSymbolLibrary::CreateTabIcon() const
{
    CPictureDib* pColor = m_pHeader->GetColorPicture();
    CPictureDib* pMask = m_pHeader->GetMaskPicture();
    if (!pColor || !pMask || pColor->IsEmpty() || pMask->IsEmpty())
        return nullptr;
    const int cx = pColor->GetWidth(), cy = pColor->GetHeight();
    CBitmap color, mask;
    CreateScreenBitmap(color, cx, cy);
    mask.CreateBitmap(cx, cy, 1, 1, nullptr);
    const HBITMAP hColor = color, hMask = mask;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    const HDC hdc = dc.m_hDC;
    HGDIOBJ hOld = ::SelectObject(hdc, hColor);
    const BOOL bTransparent = pColor->transparent;
    // Turned off for this one drawing so that every pixel reaches the color bitmap; which pixels
    // show through is the mask's business. The picture belongs to the header item, so its setting
    // is put back at once.
    pColor->transparent = FALSE;
    pColor->Draw(&dc, 0, 0, cx, cy);
    pColor->transparent = bTransparent;
    ::SelectObject(hdc, hMask);
    pMask->Draw(&dc, 0, 0, cx, cy);
    ::SelectObject(hdc, hOld);
    // Both bitmaps are out of the DC by now, as a bitmap handed to CreateIconIndirect must be. The
    // call copies them, so the icon does not depend on the local bitmap objects.
    ICONINFO info = {TRUE, 0, 0, hMask, hColor};
    return ::CreateIconIndirect(&info);
}

int CSymbolLibrary::LoadItemIcon(int nIndex, int nSize)
{
    if (nIndex < 0 || nIndex >= GetItemCount())
        return 0;
    CString strName, strPattern;
    strName.LoadString(IDS_LIBRARY_ICON_FILTER);
    strPattern.LoadString(IDS_LIBRARY_ICON_PATTERN);
    const CString strFilter = strName + "|" + strPattern + "|All Files (*.*)|*.*||";
    CW2KFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, strFilter);
    dialog.m_ofn.Flags |= OFN_FILEMUSTEXIST;
    if (dialog.DoModal() != IDOK)
        return 0;
    return LoadItemIconFromFile(nIndex, nSize, dialog.GetPathName());
}

// The first two bytes decide, not the extension. A file that starts with "BM" but cannot be read
// as a picture gives 0 and is not tried as an icon source. nSize is used only for pictures; an
// extracted icon is passed on as it is.
int CSymbolLibrary::LoadItemIconFromFile(int nIndex, int nSize, LPCSTR lpszPath)
{
    if (nIndex < 0 || nIndex >= GetItemCount() || nSize <= 0)
        return 0;
    CLibraryItem* pItem = GetItem(nIndex);
    {
        CFile file;
        if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite))
            return 0;
        BYTE signature[2] = {0, 0};
        try {
            if (file.Read(signature, 2) == 2 && signature[0] == 'B' && signature[1] == 'M') {
                file.SeekToBegin();
                CPictureDib picture;
                if (!picture.ReadBmp(&file) || picture.IsEmpty())
                    return 0;
                pItem->SetIconFromPicture(&picture, nSize);
                return 1;
            }
        } catch (CException* e) {
            // A read error means only that no icon was set; the caller learns it from the 0,
            // without a message.
            e->Delete();
            return 0;
        }
    }
    const CIconHandle icon(ExtractFileIcon(lpszPath));
    if (!icon)
        return 0;
    pItem->SetIcon(icon.Get());
    return 1;
}

HICON CSymbolLibrary::ExtractFileIcon(LPCSTR lpszPath)
{
    // Index 0 asks for the first icon. Null means the file has none.
    HICON hIcon = ::ExtractIconA(::GetModuleHandleA(nullptr), lpszPath, 0);
    // 1 says the file is no icon source at all.
    return reinterpret_cast<UINT_PTR>(hIcon) > 1 ? hIcon : nullptr;
}
