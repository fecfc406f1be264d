// Damaged and hostile library files: every truncation of a small library and
// a sample of mutated ones either load or end in a reported error, and what
// loads draws, saves and copies in bounded time. LORVANE_LVL_MUTATIONS sets
// the number of mutated files (default 300) for a longer run by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "LibraryContent.h"
#include "common/TestBytes.h"
#include "framework/Archive.h"
#include "framework/DC.h"
#include "framework/MemFile.h"
#include "framework/MessageBoxRecorder.h"
#include "framework/OleDataSource.h"
#include "framework/SharedFile.h"
#include "images/PictureDib.h"

namespace {

struct Outcome {
    int nLoaded = 0;
    int nRefused = 0;
    double dSlowest = 0;
};

// Loads the bytes as a library; what loads is drawn, saved, read again and
// offered to a data source.
void TryLibrary(const std::vector<BYTE>& bytes, Outcome& outcome, HDC hdc)
{
    PutLibraryFile("hostile.lvl", bytes);
    const auto start = std::chrono::steady_clock::now();
    CMessageBoxRecorder boxes;
    CSymbolLibrary lib;
    const bool bLoaded = lib.LoadFile("hostile.lvl") == 0;
    // Refusal is said once; the items read before it stay and are as
    // usable as those of a file that loads.
    EXPECT_EQ(boxes.GetCount(), bLoaded ? 0 : 1);
    CDC dc;
    dc.Attach(hdc);
    for (int i = 0; i < lib.GetItemCount(); ++i) {
        lib.GetItem(i)->DrawIcon(&dc, 0, 0, 32, i % 2);
        COleDataSource source;
        lib.GetItem(i)->CacheSelf(&source);
        lib.GetItem(i)->CacheFormats(&source);
        for (int b = 0; b < lib.GetItem(i)->GetBlockCount(); ++b)
            EXPECT_NE(lib.GetItem(i)->GetOfferFormat(b), UINT(CF_HDROP));
    }
    dc.Detach();
    // Timed up to here: loading, drawing and copying. Saving what loaded
    // waits for the disk (the file is flushed), which a busy machine can
    // hold up for seconds.
    const double d = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.dSlowest = std::max(outcome.dSlowest, d);
    if (!bLoaded) {
        ++outcome.nRefused;
    } else {
        ++outcome.nLoaded;
        lib.SetPath("hostile_saved.lvl");
        try {
            EXPECT_EQ(lib.SaveFile(0), 0);
        } catch (CException* e) {
            e->Delete();
            ADD_FAILURE() << "saving what loaded failed";
        }
        CSymbolLibrary again;
        EXPECT_EQ(again.LoadFile("hostile_saved.lvl"), 0);
        EXPECT_EQ(again.GetItemCount(), lib.GetItemCount());
    }
}

class HostileLibraries : public testing::Test {
protected:
    void SetUp() override
    {
        m_hdc = ::CreateCompatibleDC(nullptr);
        HDC hScreen = ::GetDC(nullptr);
        m_hBitmap = ::CreateCompatibleBitmap(hScreen, 64, 64);
        ::ReleaseDC(nullptr, hScreen);
        m_hOld = ::SelectObject(m_hdc, m_hBitmap);
    }
    void TearDown() override
    {
        ::SelectObject(m_hdc, m_hOld);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hdc);
    }
    HDC m_hdc = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
};

} // namespace

TEST_F(HostileLibraries, EveryTruncationLoadsOrIsRefused)
{
    const std::vector<BYTE> whole = LibraryFileBytes("fixtures/v3.lvl");
    ASSERT_GT(whole.size(), 1000u);
    Outcome outcome;
    for (size_t n = 0; n < whole.size(); ++n)
        TryLibrary(std::vector<BYTE>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)), outcome, m_hdc);
    // The directory is at the end: nothing short of the whole file loads.
    EXPECT_EQ(outcome.nLoaded, 0);
    EXPECT_LT(outcome.dSlowest, 2.0);
    std::printf("[truncations] %zu files, slowest %.3f s\n", whole.size(), outcome.dSlowest);
}

TEST_F(HostileLibraries, MutatedFilesLoadOrAreRefused)
{
    const char* pCount = std::getenv("LORVANE_LVL_MUTATIONS");
    const int nFiles = pCount ? std::atoi(pCount) : 300;
    const std::vector<BYTE> original = LibraryFileBytes("fixtures/v3.lvl");
    ASSERT_GT(original.size(), 1000u);
    const DWORD hostile[] = {0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 0x10000, 0xFFFF, 0,
                             static_cast<DWORD>(original.size()), static_cast<DWORD>(original.size() - 1)};
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFFFF;
    };
    Outcome outcome;
    for (int f = 0; f < nFiles; ++f) {
        std::vector<BYTE> bytes = original;
        const int nChanges = 1 + static_cast<int>(next() % 4);
        for (int c = 0; c < nChanges; ++c) {
            const size_t at = next() % (bytes.size() - 4);
            if (next() % 2)
                PutDword(bytes, at, hostile[next() % (sizeof(hostile) / sizeof(hostile[0]))]);
            else
                bytes[at] = static_cast<BYTE>(next());
        }
        TryLibrary(bytes, outcome, m_hdc);
    }
    EXPECT_LT(outcome.dSlowest, 2.0);
    std::printf("[mutations] %d files: %d loaded, %d refused, slowest %.3f s\n", nFiles, outcome.nLoaded,
                outcome.nRefused, outcome.dSlowest);
}

TEST_F(HostileLibraries, HostileCountsAndLengthsAreRefused)
{
    // The library as the program writes it, then one field at a time made
    // hostile: the directory count, a record position, a block's lengths
    // and an item's block count. The fields a reader passes over (the
    // version beyond the first, the packed lengths) change nothing.
    CSymbolLibrary lib;
    FillContent(lib);
    lib.SetPath("counts.lvl");
    ASSERT_EQ(lib.SaveFile(0), 0);
    const std::vector<BYTE> good = LibraryFileBytes("counts.lvl");
    const DWORD dwDirectory = DwordAt(good, 12);
    const DWORD dwBoxRecord = DwordAt(good, dwDirectory + 4);
    const DWORD dwBoxInfo = DwordAt(good, dwBoxRecord + 16);
    const DWORD dwColorIcon = DwordAt(good, dwBoxRecord + 8);
    // Behind the info (format, two ids, the names "Diagram" and "", two
    // sizes) stands the first block: packed and raw length.
    const DWORD dwFirstBlock = dwBoxInfo + 2 + (2 + 8) + (2 + 8 + 1) + (2 + 8);
    ASSERT_EQ(DwordAt(good, dwFirstBlock + 4), 3000u);
    struct Case {
        const char* what;
        DWORD at;
        DWORD value;
        bool bLoads;
    } cases[] = {
        {"directory count", dwDirectory, 0xFFFFFFFF, false},
        {"directory count beyond the bytes", dwDirectory, 1000, false},
        {"directory position", 12, 0xFFFFFFF0, false},
        {"record position", dwDirectory + 4, 0x7FFFFFFF, false},
        {"icon raw length", dwColorIcon + 4, 0x7FFFFFFF, false},
        {"block raw length above its size", dwFirstBlock + 4, 3001, false},
        {"block raw length below its size", dwFirstBlock + 4, 2999, false},
        {"block raw length huge", dwFirstBlock + 4, 0x40000000, false},
        {"a later version", 4, 0x20004, true},
        {"the highest version", 4, 0xFFFFFFFF, true},
        {"icon packed length", dwColorIcon, 0xFFFFFFF0, true},
        {"block packed length short", dwFirstBlock, 10, true},
        {"block packed length zero", dwFirstBlock, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> bytes = good;
        PutDword(bytes, c.at, c.value);
        PutLibraryFile("counts_bad.lvl", bytes);
        CMessageBoxRecorder boxes;
        CSymbolLibrary read;
        EXPECT_EQ(read.LoadFile("counts_bad.lvl"), c.bLoads ? 0 : -1);
        EXPECT_EQ(boxes.GetCount(), c.bLoads ? 0 : 1);
        if (c.bLoads) {
            ASSERT_EQ(read.GetItemCount(), 3);
            const CLibraryItem& box = *read.GetItem(0);
            EXPECT_EQ(std::vector<BYTE>(box.GetBlockData(0), box.GetBlockData(0) + box.GetBlockSize(0)),
                      ContentDiagramBytes());
            ASSERT_NE(box.GetColorPicture(), nullptr);
            EXPECT_EQ(box.GetColorPicture()->GetWidth(), 16);
        }
    }
    // A wrong magic is the archive's bad index.
    std::vector<BYTE> bytes = good;
    bytes[0] = 'X';
    PutLibraryFile("counts_bad.lvl", bytes);
    CMessageBoxRecorder boxes;
    CSymbolLibrary bad;
    EXPECT_EQ(bad.LoadFile("counts_bad.lvl"), -1);
    // A file that cannot be opened says nothing.
    EXPECT_EQ(bad.LoadFile("no such file.lvl"), -1);
    EXPECT_EQ(boxes.GetCount(), 1);
}

TEST_F(HostileLibraries, MemoryFormTruncatedAnywhereThrows)
{
    CSymbolLibrary lib;
    FillContent(lib);
    CMemFile file(4096);
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(lib.GetItem(0));
        ar.Close();
    }
    const DWORD n = file.GetLength();
    std::vector<BYTE> bytes(n);
    file.SeekToBegin();
    file.Read(bytes.data(), n);
    for (DWORD cut = 0; cut <= n; cut += (cut < 64 ? 1 : 97)) {
        CMemFile part(bytes.data(), cut);
        CArchive ar(&part, CArchive::load);
        CObject* pObject = nullptr;
        try {
            pObject = ar.ReadObject(RUNTIME_CLASS(CLibraryItem));
        } catch (CException* e) {
            e->Delete();
        }
        if (cut < n) {
            EXPECT_EQ(pObject, nullptr) << cut;
        }
        delete pObject;
    }
    // Whole: the copy equals the original.
    CMemFile whole(bytes.data(), n);
    CArchive ar(&whole, CArchive::load);
    std::unique_ptr<CObject> pObject(ar.ReadObject(RUNTIME_CLASS(CLibraryItem)));
    auto* pItem = static_cast<CLibraryItem*>(pObject.get());
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(pItem->GetBlockSize(0), 3000u);
    EXPECT_STREQ(pItem->GetName(), "Box");
}
