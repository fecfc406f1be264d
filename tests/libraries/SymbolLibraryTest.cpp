// The library file: what the program writes, the files of every version an
// outside writer made, quick and full saves, and saves that fail part-way.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "LibraryContent.h"
#include "common/TestBytes.h"
#include "framework/DC.h"
#include "framework/FileException.h"
#include "framework/MessageBoxRecorder.h"
#include "images/PictureDib.h"

namespace {

std::vector<BYTE> BlockBytes(const CLibraryItem& item, int i)
{
    return std::vector<BYTE>(item.GetBlockData(i), item.GetBlockData(i) + item.GetBlockSize(i));
}

// The content of library_content.py, as read back.
void ExpectContent(const CSymbolLibrary& lib, bool bDescription)
{
    ASSERT_EQ(lib.GetItemCount(), 3);
    const CLibraryItem& box = *lib.GetItem(0);
    EXPECT_STREQ(box.GetName(), "Box");
    EXPECT_STREQ(box.GetDescription(), bDescription ? "A square box" : "");
    ASSERT_EQ(box.GetBlockCount(), 2);
    EXPECT_STREQ(box.GetFormatName(0), "Diagram");
    EXPECT_EQ(BlockBytes(box, 0), ContentDiagramBytes());
    EXPECT_EQ(box.GetOfferFormat(1), UINT(CF_TEXT));
    // A registered number of another run names this run's registration.
    EXPECT_EQ(box.GetItemFormat(), LibraryDiagramFormat());
    EXPECT_EQ(box.GetOfferFormat(0), LibraryDiagramFormat());
    ASSERT_NE(box.GetColorPicture(), nullptr);
    EXPECT_EQ(box.GetColorPicture()->GetWidth(), 16);
    ASSERT_NE(box.GetMaskPicture(), nullptr);
    EXPECT_EQ(box.GetMaskPicture()->GetBitsPerPixel(), 1);
    EXPECT_STREQ(lib.GetItem(1)->GetName(), "Note\r\nline");
    EXPECT_EQ(BlockBytes(*lib.GetItem(1), 0), ContentTextBytes());
    EXPECT_EQ(lib.GetItem(1)->GetColorPicture(), nullptr);
    EXPECT_EQ(lib.GetItem(2)->GetName().GetLength(), 300);
    EXPECT_EQ(lib.GetItem(2)->GetItemFormat(), 8);
    EXPECT_EQ(BlockBytes(*lib.GetItem(2), 0), ContentPictureBlock());
    EXPECT_TRUE(lib.GetHeaderItem()->IsHeaderItem());
}

// Saves through files that fail their nth write, and a final replacement
// that can fail too.
class FailingWriteLibrary : public CSymbolLibrary {
public:
    int nFailAt = 0; // 0: nothing fails
    int nWrites = 0;
    BOOL bFailReplace = FALSE;

protected:
    class CountingFile : public CFile {
    public:
        explicit CountingFile(FailingWriteLibrary* pOwner) : m_pOwner(pOwner) {}
        void Write(const void* lpBuf, UINT nCount) override
        {
            if (++m_pOwner->nWrites == m_pOwner->nFailAt)
                AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, GetFilePath());
            CFile::Write(lpBuf, nCount);
        }

    private:
        FailingWriteLibrary* m_pOwner;
    };
    std::unique_ptr<CFile> OpenSaveFile(LPCSTR lpszPath, UINT nOpenFlags) override
    {
        auto pFile = std::make_unique<CountingFile>(this);
        if (!pFile->Open(lpszPath, nOpenFlags))
            return nullptr;
        return pFile;
    }
    BOOL ReplaceFile(LPCSTR lpszNew, LPCSTR lpszOld) override
    {
        return bFailReplace ? FALSE : CSymbolLibrary::ReplaceFile(lpszNew, lpszOld);
    }
};

// Saves with nFailAt = 1, 2, ... until one succeeds; after each failure the
// file still reads as it was and the library saves again later.
int FailEveryWriteInTurn(const std::string& path, int nLimit, const std::function<void(CSymbolLibrary&)>& change,
                         const std::function<void(const CSymbolLibrary&)>& expectOld)
{
    int nFailures = 0;
    for (int k = 1; k < 2000; ++k) {
        FailingWriteLibrary lib;
        EXPECT_EQ(lib.LoadFile(path.c_str()), 0);
        change(lib);
        lib.nFailAt = k;
        bool bThrew = false;
        try {
            lib.SaveFile(nLimit);
        } catch (CException* e) {
            e->Delete();
            bThrew = true;
        }
        if (!bThrew) {
            EXPECT_GE(lib.nWrites, k - 1);
            PutLibraryFile(path, LibraryFileBytes(path + ".orig"));
            return nFailures;
        }
        ++nFailures;
        CSymbolLibrary reread;
        EXPECT_EQ(reread.LoadFile(path.c_str()), 0) << "write " << k;
        expectOld(reread);
        // The failed library saves fully at its next try.
        lib.nFailAt = 0;
        EXPECT_EQ(lib.SaveFile(nLimit), 0);
        CSymbolLibrary after;
        EXPECT_EQ(after.LoadFile(path.c_str()), 0);
        EXPECT_EQ(after.GetItemCount(), lib.GetItemCount());
        // Put the old file back for the next turn.
        PutLibraryFile(path, LibraryFileBytes(path + ".orig"));
    }
    ADD_FAILURE() << "the save never succeeded";
    return nFailures;
}

} // namespace

TEST(SymbolLibraryFile, WrittenContentReadsBackAndIsLeftForTheOutsideReader)
{
    CSymbolLibrary lib;
    FillContent(lib);
    lib.SetPath("written.lvl");
    lib.SetFlags(1);
    ASSERT_EQ(lib.SaveFile(10), 0);
    const std::vector<BYTE> bytes = LibraryFileBytes("written.lvl");
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), std::string("LVL\0", 4));
    EXPECT_EQ(DwordAt(bytes, 4), 0x20003u);
    EXPECT_EQ(DwordAt(bytes, 8), 1u);
    const DWORD dwDirectory = DwordAt(bytes, 12);
    EXPECT_EQ(DwordAt(bytes, dwDirectory), 4u); // three items and the header item
    EXPECT_EQ(dwDirectory + 4 + 16, bytes.size());

    CSymbolLibrary reread;
    ASSERT_EQ(reread.LoadFile("written.lvl"), 0);
    EXPECT_STREQ(reread.GetName(), "written");
    EXPECT_EQ(reread.GetFlags(), 1u);
    ExpectContent(reread, false);
    for (int i = 0; i < reread.GetItemCount(); ++i)
        EXPECT_FALSE(reread.GetItem(i)->IsModified());

    // An empty library still has its header item.
    CSymbolLibrary empty;
    empty.SetPath("empty.lvl");
    ASSERT_EQ(empty.SaveFile(10), 0);
    const std::vector<BYTE> emptyBytes = LibraryFileBytes("empty.lvl");
    EXPECT_EQ(DwordAt(emptyBytes, DwordAt(emptyBytes, 12)), 1u);
    // No path: nothing written.
    CSymbolLibrary untitled;
    EXPECT_EQ(untitled.SaveFile(10), -1);
}

TEST(SymbolLibraryFile, FilesOfEveryVersionFromOutsideOpen)
{
    for (const char* name : {"v1", "v2", "v3", "v3_stored"}) {
        SCOPED_TRACE(name);
        CSymbolLibrary lib;
        ASSERT_EQ(lib.LoadFile((std::string("fixtures/") + name + ".lvl").c_str()), 0);
        const bool bV3 = name[1] == '3';
        ExpectContent(lib, bV3);
        EXPECT_EQ(lib.GetFlags(), std::string(name) == "v2" || std::string(name) == "v3" ? 1u : 0u);
        // Items of the older versions have no description part yet.
        EXPECT_EQ(lib.GetItem(0)->IsModified(), bV3 ? FALSE : TRUE);
    }
}

TEST(SymbolLibraryFile, OlderVersionsAreRewrittenAsVersionThree)
{
    // Version 2: a quick save rewrites the header in place and gives every
    // item a new five-position record.
    PutLibraryFile("from_v2.lvl", LibraryFileBytes("fixtures/v2.lvl"));
    const size_t nOld = LibraryFileBytes("from_v2.lvl").size();
    {
        CSymbolLibrary lib;
        ASSERT_EQ(lib.LoadFile("from_v2.lvl"), 0);
        ASSERT_EQ(lib.SaveFile(10), 0);
        EXPECT_EQ(lib.GetQuickSaveCount(), 1);
    }
    std::vector<BYTE> bytes = LibraryFileBytes("from_v2.lvl");
    EXPECT_GT(bytes.size(), nOld);
    EXPECT_EQ(DwordAt(bytes, 4), 0x20003u);
    EXPECT_EQ(DwordAt(bytes, 8), 1u);
    CSymbolLibrary lib2;
    ASSERT_EQ(lib2.LoadFile("from_v2.lvl"), 0);
    ExpectContent(lib2, false);

    // Version 1 has a shorter header: its first save is a full one.
    PutLibraryFile("from_v1.lvl", LibraryFileBytes("fixtures/v1.lvl"));
    {
        CSymbolLibrary lib;
        ASSERT_EQ(lib.LoadFile("from_v1.lvl"), 0);
        ASSERT_EQ(lib.SaveFile(10), 0);
        EXPECT_EQ(lib.GetQuickSaveCount(), 0);
    }
    bytes = LibraryFileBytes("from_v1.lvl");
    EXPECT_EQ(DwordAt(bytes, 4), 0x20003u);
    CSymbolLibrary lib1;
    ASSERT_EQ(lib1.LoadFile("from_v1.lvl"), 0);
    ExpectContent(lib1, false);
}

TEST(SymbolLibraryFile, TheCopyLeftByACutOffFullSaveGoesAtTheNextSave)
{
    CSymbolLibrary lib;
    FillContent(lib);
    lib.SetPath("stale.lvl");
    ASSERT_EQ(lib.SaveFile(10), 0);
    // What a full save killed half way leaves beside the library.
    PutLibraryFile("stale.lvl.~tmp", std::vector<BYTE>(100, 0xAB));
    lib.GetItem(1)->SetName("Renamed");
    ASSERT_EQ(lib.SaveFile(10), 0);
    EXPECT_EQ(lib.GetQuickSaveCount(), 1) << "a quick save";
    EXPECT_EQ(::GetFileAttributesA("stale.lvl.~tmp"), INVALID_FILE_ATTRIBUTES);
    CSymbolLibrary reread;
    ASSERT_EQ(reread.LoadFile("stale.lvl"), 0);
    EXPECT_STREQ(reread.GetItem(1)->GetName(), "Renamed");
}

TEST(SymbolLibraryFile, QuickSavesAppendUntilTheLimitThenTheFileIsRewritten)
{
    CSymbolLibrary lib;
    FillContent(lib);
    lib.SetPath("quick.lvl");
    ASSERT_EQ(lib.SaveFile(10), 0); // new file: full
    const size_t nFull = LibraryFileBytes("quick.lvl").size();
    size_t nLast = nFull;
    for (int i = 1; i <= 10; ++i) {
        lib.GetItem(1)->SetName(("Note " + std::to_string(i)).c_str());
        ASSERT_EQ(lib.SaveFile(10), 0);
        EXPECT_EQ(lib.GetQuickSaveCount(), i);
        const size_t n = LibraryFileBytes("quick.lvl").size();
        EXPECT_GT(n, nLast);
        nLast = n;
    }
    lib.GetItem(1)->SetName("Note 11");
    ASSERT_EQ(lib.SaveFile(10), 0);
    EXPECT_EQ(lib.GetQuickSaveCount(), 0);
    EXPECT_LT(LibraryFileBytes("quick.lvl").size(), nLast);
    CSymbolLibrary reread;
    ASSERT_EQ(reread.LoadFile("quick.lvl"), 0);
    EXPECT_STREQ(reread.GetItem(1)->GetName(), "Note 11");

    // A file another writer changed since is not appended to.
    CSymbolLibrary other;
    ASSERT_EQ(other.LoadFile("quick.lvl"), 0);
    other.RemoveItem(0);
    ASSERT_EQ(other.SaveFile(0), 0);
    lib.GetItem(1)->SetName("Note 12");
    ASSERT_EQ(lib.SaveFile(10), 0);
    EXPECT_EQ(lib.GetQuickSaveCount(), 0); // full
    ASSERT_EQ(reread.LoadFile("quick.lvl"), 0);
    EXPECT_EQ(reread.GetItemCount(), 3);

    // A file that is not a library is replaced by a full save.
    PutLibraryFile("quick.lvl", std::vector<BYTE>(100, 'x'));
    ASSERT_EQ(lib.SaveFile(10), 0);
    ASSERT_EQ(reread.LoadFile("quick.lvl"), 0);
    EXPECT_EQ(reread.GetItemCount(), 3);
}

TEST(SymbolLibraryFile, AFailedWriteLeavesThePreviousFileReadable)
{
    CSymbolLibrary base;
    FillContent(base);
    base.SetPath("atomic.lvl");
    ASSERT_EQ(base.SaveFile(0), 0);
    PutLibraryFile("atomic.lvl.orig", LibraryFileBytes("atomic.lvl"));
    auto expectOld = [](const CSymbolLibrary& lib) {
        ASSERT_EQ(lib.GetItemCount(), 3);
        EXPECT_STREQ(lib.GetItem(1)->GetName(), "Note\r\nline");
    };
    auto change = [](CSymbolLibrary& lib) {
        lib.GetItem(1)->SetName("Renamed");
        auto pItem = new CLibraryItem(WORD(1));
        pItem->SetName("Added");
        const BYTE text[] = "added";
        pItem->AddData("Text", text, sizeof(text));
        lib.InsertItem(0, pItem);
    };
    // Quick saves (limit 10: the appended parts, then the header) and full
    // saves (limit 0: the new file) alike.
    EXPECT_GE(FailEveryWriteInTurn("atomic.lvl", 10, change, expectOld), 2);
    EXPECT_GE(FailEveryWriteInTurn("atomic.lvl", 0, change, expectOld), 1);

    // The replacement of the old file failing.
    FailingWriteLibrary lib;
    ASSERT_EQ(lib.LoadFile("atomic.lvl"), 0);
    change(lib);
    lib.bFailReplace = TRUE;
    EXPECT_THROW(
        {
            try {
                lib.SaveFile(0);
            } catch (CException* e) {
                e->Delete();
                throw 1;
            }
        },
        int);
    CSymbolLibrary reread;
    ASSERT_EQ(reread.LoadFile("atomic.lvl"), 0);
    expectOld(reread);
    EXPECT_EQ(::GetFileAttributesA("atomic.lvl.~tmp"), INVALID_FILE_ATTRIBUTES);
}

TEST(SymbolLibraryFile, AColourIconWithoutItsMaskDrawsOpaqueAndIsKept)
{
    PutLibraryFile("nomask.lvl", LibraryFileBytes("fixtures/nomask.lvl"));
    CSymbolLibrary lib;
    ASSERT_EQ(lib.LoadFile("nomask.lvl"), 0);
    ASSERT_EQ(lib.GetItemCount(), 1);
    CLibraryItem* pBox = lib.GetItem(0);
    // Drawn over grey: the red inside and the white border both show.
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hTarget = ::CreateCompatibleBitmap(hScreen, 40, 40);
    ::ReleaseDC(nullptr, hScreen);
    HDC hdc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hdc, hTarget);
    RECT all = {0, 0, 40, 40};
    HBRUSH grey = ::CreateSolidBrush(RGB(128, 128, 128));
    ::FillRect(hdc, &all, grey);
    ::DeleteObject(grey);
    CDC dc;
    dc.Attach(hdc);
    pBox->DrawIcon(&dc, 4, 4, 32, FALSE);
    dc.Detach();
    EXPECT_EQ(::GetPixel(hdc, 20, 20), RGB(200, 30, 30));
    EXPECT_EQ(::GetPixel(hdc, 4, 4), RGB(255, 255, 255));
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    ::DeleteObject(hTarget);
    // Saved again, the colour picture stays in the file.
    pBox->SetName("Box again");
    ASSERT_EQ(lib.SaveFile(0), 0);
    CSymbolLibrary reread;
    ASSERT_EQ(reread.LoadFile("nomask.lvl"), 0);
    ASSERT_NE(reread.GetItem(0)->GetColorPicture(), nullptr);
    EXPECT_EQ(reread.GetItem(0)->GetMaskPicture(), nullptr);
    ::DeleteFileA("nomask.lvl");
}

TEST(SymbolLibraryFile, ItemOrderAndCopies)
{
    CSymbolLibrary lib;
    FillContent(lib);
    lib.MoveItem(0, 2); // the last before the first
    EXPECT_EQ(lib.GetItem(0)->GetName().GetLength(), 300);
    lib.MoveItem(3, 0); // the first to the end
    EXPECT_EQ(lib.GetItem(2)->GetName().GetLength(), 300);
    EXPECT_STREQ(lib.GetItem(0)->GetName(), "Box");

    CSymbolLibrary copy;
    copy.CopyFrom(lib);
    ASSERT_EQ(copy.GetItemCount(), 3);
    EXPECT_EQ(copy.GetItem(0)->GetItemFormat(), LibraryDiagramFormat());
    EXPECT_EQ(BlockBytes(*copy.GetItem(0), 0), ContentDiagramBytes());
    EXPECT_TRUE(copy.GetItem(0)->IsModified());
    EXPECT_TRUE(copy.GetHeaderItem()->IsHeaderItem());
    EXPECT_EQ(CSymbolLibrary::NameFromPath("C:\\a.b\\my.lib.v2.lvl"), CString("my.lib.v2"));
}

TEST(SymbolLibraryFile, LoadIconTakesABmpPictureOrAFilesFirstIcon)
{
    // A 2 x 2 green .bmp, a file that only starts like one, a text file,
    // and this program, whose resources hold icons.
    BYTE bmp[54 + 16] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24};
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 2; ++x)
            bmp[54 + row * 8 + x * 3 + 1] = 200;
    std::ofstream("icon_green.bmp", std::ios::binary).write(reinterpret_cast<const char*>(bmp), sizeof(bmp));
    std::ofstream("icon_fake.bmp", std::ios::binary) << "BM not a picture";
    std::ofstream("icon_text.txt", std::ios::binary) << "no icon here";
    char szProgram[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, szProgram, MAX_PATH);
    struct Case {
        const char* lpszPath;
        int nResult;
    } cases[] = {{"icon_green.bmp", 1}, {"icon_fake.bmp", 0}, {"icon_text.txt", 0}, {"icon_missing.ico", 0},
                 {szProgram, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpszPath);
        CSymbolLibrary lib;
        FillContent(lib);
        CLibraryItem* pNote = lib.GetItem(1); // no pictures yet
        EXPECT_EQ(lib.LoadItemIconFromFile(1, 32, c.lpszPath), c.nResult);
        CBitmap color, mask;
        EXPECT_EQ(pNote->GetIconBitmaps(32, color, mask), c.nResult == 1);
        EXPECT_EQ(lib.LoadItemIconFromFile(3, 32, c.lpszPath), 0); // no such item
    }
    // The small picture is centred, what it leaves free transparent.
    CSymbolLibrary lib;
    FillContent(lib);
    ASSERT_EQ(lib.LoadItemIconFromFile(0, 32, "icon_green.bmp"), 1);
    CBitmap color, mask;
    ASSERT_TRUE(lib.GetItem(0)->GetIconBitmaps(32, color, mask));
    HDC hdc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hdc, color);
    EXPECT_EQ(::GetPixel(hdc, 15, 15), RGB(0, 200, 0));
    ::SelectObject(hdc, mask);
    EXPECT_EQ(::GetPixel(hdc, 15, 15), RGB(0, 0, 0));
    EXPECT_EQ(::GetPixel(hdc, 0, 0), RGB(255, 255, 255));
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    for (const char* lpszName : {"icon_green.bmp", "icon_fake.bmp", "icon_text.txt"})
        ::DeleteFileA(lpszName);
}
