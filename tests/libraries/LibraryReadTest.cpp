// Reading the library file as it is written: whatever the program writes
// reads back, and a read that fails says why, names the file and keeps what
// it read before.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "LibraryContent.h"
#include "common/TestBytes.h"
#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "framework/File.h"
#include "framework/MemFile.h"
#include "framework/MessageBoxRecorder.h"
#include "images/PictureDib.h"

namespace {

// Appends the bytes as a compressed block, as the program writes a part.
DWORD AppendBlock(std::vector<BYTE>& file, const std::vector<BYTE>& raw)
{
    // The block is packed into a memory file first, because its compressed length is not known
    // until WriteLibraryBlock has run.
    CMemFile packed(4096);
    WriteLibraryBlock(&packed, raw.data(), static_cast<DWORD>(raw.size()));
    const DWORD n = packed.GetLength();
    // The old size is where the new block will start, so it has to be taken before the resize. The
    // caller stores it as the block's offset in the file.
    const DWORD at = static_cast<DWORD>(file.size());
    file.resize(file.size() + n);
    // Writing left the position at the end of the packed bytes, so the read has to start over from
    // the beginning.
    packed.SeekToBegin();
    packed.Read(file.data() + at, n);
    return at;
}

// Gives the uncompressed bytes of one archived picture, made from a blank bitmap of cx by cy
// pixels. The icon test damages these bytes before it packs them with AppendBlock.
std::vector<BYTE> ArchivedPicture(int cx, int cy)
{
    HDC hScreen = ::GetDC(nullptr);
    CBitmap bitmap;
    bitmap.Attach(::CreateCompatibleBitmap(hScreen, cx, cy));
    ::ReleaseDC(nullptr, hScreen);
    CPictureDib picture;
    EXPECT_TRUE(picture.FromBitmap(nullptr, &bitmap));
    CMemFile file(4096);
    {
        // The archive buffers what it stores. It is closed, and goes out of scope, before the
        // memory file's length and bytes are taken, or the picture could come out short.
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&picture);
        ar.Close();
    }
    std::vector<BYTE> bytes(file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Builds the expected message from the exception itself, so the tests compare cause and path
// without repeating the wording.
CString ArchiveMessage(int nCause, LPCSTR lpszPath)
{
    char sz[512] = "";
    CArchiveException(nCause, lpszPath).GetErrorMessage(sz, sizeof(sz));
    return sz;
}

// Gives the path as CFile reports it after opening, which may differ from the relative name the
// test passed in. The file must already exist.
CString OpenedPath(LPCSTR lpszPath)
{
    CFile file;
    EXPECT_TRUE(file.Open(lpszPath, CFile::modeRead));
    return file.GetFilePath();
}

// Compares names, descriptions and blocks, but not icons. A failed ASSERT leaves just this helper,
// so the calling test goes on.
void ExpectSameItem(const CLibraryItem& a, const CLibraryItem& b)
{
    EXPECT_STREQ(a.GetName(), b.GetName());
    EXPECT_STREQ(a.GetDescription(), b.GetDescription());
    // The counts must agree before the loop, which uses the same index on both items. In the same
    // way the block sizes must agree before the bytes are compared.
    ASSERT_EQ(a.GetBlockCount(), b.GetBlockCount());
    for (int i = 0; i < a.GetBlockCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.GetFormatId(i), b.GetFormatId(i));
        EXPECT_STREQ(a.GetFormatName(i), b.GetFormatName(i));
        ASSERT_EQ(a.GetBlockSize(i), b.GetBlockSize(i));
        EXPECT_EQ(std::vector<BYTE>(a.GetBlockData(i), a.GetBlockData(i) + a.GetBlockSize(i)),
                  std::vector<BYTE>(b.GetBlockData(i), b.GetBlockData(i) + b.GetBlockSize(i)));
    }
}

void ExpectSameLibrary(const CSymbolLibrary& a, const CSymbolLibrary& b)
{
    ASSERT_EQ(a.GetItemCount(), b.GetItemCount());
    for (int i = 0; i < a.GetItemCount(); ++i)
        ExpectSameItem(*a.GetItem(i), *b.GetItem(i));
}

} // namespace

TEST(LibraryRead, AnItemOfManyBlocksSavesReloadsAndComparesEqual)
{
    CSymbolLibrary lib;
    FillContent(lib);
    auto pMany = new CLibraryItem(WORD(1));
    pMany->SetName("Many");
    for (int i = 0; i < 300; ++i) {
        // Sizes run from 1 to 50 bytes, so no block is empty. For i = 10, 70 % 50 is 20 and the
        // block has 21 bytes.
        std::vector<BYTE> block(1 + i * 7 % 50);
        for (size_t k = 0; k < block.size(); ++k)
            block[k] = static_cast<BYTE>(i + k * 3);
        // Odd blocks go in under the standard text format, even ones under a name of their own, so
        // both ways of identifying a format pass through the file.
        if (i % 2) {
            HGLOBAL h = GlobalCopyOf(block);
            pMany->AddClipboardData(CF_TEXT, h);
            ::GlobalFree(h);
        } else {
            pMany->AddData(("Block " + std::to_string(i)).c_str(), block.data(), static_cast<DWORD>(block.size()));
        }
    }
    // Index 1 puts the item between Box and Note, so the items after it must also keep their place
    // when they are read back.
    lib.InsertItem(1, pMany);
    lib.SetPath("many.lvl");

    // A full save, quick saves after changes, and the memory copy: each
    // reads back as the library that was written.
    ASSERT_EQ(lib.SaveFile(0), 0);
    CSymbolLibrary full;
    ASSERT_EQ(full.LoadFile("many.lvl"), 0);
    ExpectSameLibrary(lib, full);
    lib.GetItem(1)->SetName("Many, renamed");
    const BYTE extra[] = {1, 2, 3};
    // The loop's last name was "Block 298", so this is a new format and makes the count 301.
    lib.GetItem(1)->AddData("Block 301", extra, 3);
    ASSERT_EQ(lib.SaveFile(10), 0);
    CSymbolLibrary quick;
    ASSERT_EQ(quick.LoadFile("many.lvl"), 0);
    ExpectSameLibrary(lib, quick);
    EXPECT_EQ(quick.GetItem(1)->GetBlockCount(), 301);
    CSymbolLibrary copy;
    // The copy is made from the reloaded library but compared with the original, so a loss at any
    // step of the chain shows up here.
    copy.CopyFrom(quick);
    ExpectSameLibrary(lib, copy);
    copy.SetPath("many_copy.lvl");
    ASSERT_EQ(copy.SaveFile(0), 0);
    CSymbolLibrary again;
    ASSERT_EQ(again.LoadFile("many_copy.lvl"), 0);
    ExpectSameLibrary(lib, again);
}

TEST(LibraryRead, ABadIconFailsTheLoadWithTheArchivesMessage)
{
    CSymbolLibrary lib;
    FillContent(lib);
    lib.SetPath("icons.lvl");
    ASSERT_EQ(lib.SaveFile(0), 0);
    const std::vector<BYTE> good = LibraryFileBytes("icons.lvl");
    // The DWORD at offset 12 of the file is the directory's position. The directory starts with
    // the item count, followed by one record position per item, so + 4 is the slot of item 0, the
    // Box.
    const DWORD dwBoxRecord = DwordAt(good, DwordAt(good, 12) + 4);
    const CString strPath = OpenedPath("icons.lvl");

    const std::vector<BYTE> picture = ArchivedPicture(8, 8);
    std::vector<BYTE> otherSchema = picture;
    otherSchema[2] ^= 1; // the schema word behind the new-class tag
    std::vector<BYTE> otherClass = picture;
    // The name starts at byte 6, after the tag, the schema and the name's length, two bytes each.
    // Flipping 0x20 changes the case of its first letter and leaves the length valid.
    otherClass[6] ^= 0x20; // a letter of the class name
    const std::vector<BYTE> cut(picture.begin(), picture.begin() + static_cast<std::ptrdiff_t>(picture.size() / 2));
    // The cases hold references to the vectors above, which therefore have to outlive the table.
    struct Case {
        const char* what;
        const std::vector<BYTE>& raw;
        int nCause;
    } cases[] = {
        {"another schema", otherSchema, CArchiveException::badSchema},
        {"another class", otherClass, CArchiveException::badClass},
        {"a picture cut short", cut, CArchiveException::endOfFile},
    };
    // The numbers are DWORD slots in the Box's record: 4 * 2 puts the colour picture's position at
    // byte 8, 4 * 3 the mask's at byte 12.
    for (int nPart : {2, 3}) { // colour, mask
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (nPart == 2 ? " (colour)" : " (mask)"));
            std::vector<BYTE> bytes = good;
            // The damaged block is added at the end and the record's slot is pointed at it.
            // Nothing already in the file moves, so the other positions stay valid.
            PutDword(bytes, dwBoxRecord + 4 * nPart, AppendBlock(bytes, c.raw));
            PutLibraryFile("icons.lvl", bytes);
            // The recorder has to exist before the load, because it counts the message boxes that
            // the load raises.
            CMessageBoxRecorder boxes;
            CSymbolLibrary read;
            EXPECT_EQ(read.LoadFile("icons.lvl"), -1);
            ASSERT_EQ(boxes.GetCount(), 1);
            EXPECT_STREQ(boxes.GetLastText(), ArchiveMessage(c.nCause, strPath));
        }
    }
    // The same picture, undamaged, reads.
    std::vector<BYTE> bytes = good;
    // This goes through the same append and redirection as the failing cases, which shows that the
    // damage made those fail and not the added block.
    PutDword(bytes, dwBoxRecord + 8, AppendBlock(bytes, picture));
    PutLibraryFile("icons.lvl", bytes);
    CSymbolLibrary read;
    ASSERT_EQ(read.LoadFile("icons.lvl"), 0);
    ASSERT_NE(read.GetItem(0)->GetColorPicture(), nullptr);
    // The Box's own icon is 16 wide, so a width of 8 proves that the appended picture was the one
    // read.
    EXPECT_EQ(read.GetItem(0)->GetColorPicture()->GetWidth(), 8);
}

TEST(LibraryRead, AFailedLoadKeepsTheItemsReadBeforeIt)
{
    CSymbolLibrary lib;
    FillContent(lib);
    lib.SetPath("partial.lvl");
    ASSERT_EQ(lib.SaveFile(0), 0);
    std::vector<BYTE> bytes = LibraryFileBytes("partial.lvl");
    // Slots follow the count at 4 + 4 * index: the third item's is at + 12 and the second's,
    // checked at the end, at + 8.
    const DWORD dwDirectory = DwordAt(bytes, 12);
    // The third item's record names a part far beyond the file.
    PutDword(bytes, DwordAt(bytes, dwDirectory + 12), 0x7FFFFFFF);
    PutLibraryFile("partial.lvl", bytes);
    CMessageBoxRecorder boxes;
    CSymbolLibrary read;
    EXPECT_EQ(read.LoadFile("partial.lvl"), -1);
    EXPECT_EQ(boxes.GetCount(), 1);
    ASSERT_EQ(read.GetItemCount(), 2);
    ExpectSameItem(*lib.GetItem(0), *read.GetItem(0));
    ExpectSameItem(*lib.GetItem(1), *read.GetItem(1));
    EXPECT_EQ(read.GetRecordPosition(1), DwordAt(bytes, dwDirectory + 8));
}

TEST(LibraryRead, UnpackingBeyondWhatTheFileCanHoldNamesTheFile)
{
    // One item of a megabyte of zeros, then a directory that names its
    // record forty times: far more than the file's bytes can unpack to.
    CSymbolLibrary lib;
    auto pItem = new CLibraryItem(WORD(1));
    // Zeros compress very well, so the file stays small while each reading of the record asks for
    // a whole megabyte.
    const std::vector<BYTE> zeros(1024 * 1024);
    pItem->AddData("Zeros", zeros.data(), static_cast<DWORD>(zeros.size()));
    lib.InsertItem(0, pItem);
    lib.SetPath("budget.lvl");
    ASSERT_EQ(lib.SaveFile(0), 0);
    std::vector<BYTE> bytes = LibraryFileBytes("budget.lvl");
    const DWORD dwRecord = DwordAt(bytes, DwordAt(bytes, 12) + 4);
    const DWORD dwDirectory = static_cast<DWORD>(bytes.size());
    // Room for the new directory behind the old end: the count and 40 positions, 4 + 160 = 164
    // bytes. The old directory stays in the file, unused once offset 12 names the new one.
    bytes.resize(bytes.size() + 4 + 40 * 4);
    PutDword(bytes, dwDirectory, 40);
    for (int i = 0; i < 40; ++i)
        PutDword(bytes, dwDirectory + 4 + 4 * i, dwRecord);
    PutDword(bytes, 12, dwDirectory);
    PutLibraryFile("budget.lvl", bytes);
    CMessageBoxRecorder boxes;
    CSymbolLibrary read;
    // The forty entries all name a valid record, so it is the total unpacked size, about 40 MB,
    // that makes this load fail.
    EXPECT_EQ(read.LoadFile("budget.lvl"), -1);
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_STREQ(boxes.GetLastText(), ArchiveMessage(CArchiveException::endOfFile, OpenedPath("budget.lvl")));
}
