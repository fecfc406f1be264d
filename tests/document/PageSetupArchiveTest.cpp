// The page setup's record in the diagram file: byte layout, round trip and
// damaged records.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "PrinterBlocks.h"
#include "document/PageSetup.h"
#include "framework/Archive.h"
#include "model/ModelTestSupport.h"
#include "common/TestBytes.h"

namespace {

std::vector<BYTE> Store(CPageSetup& setup)
{
    return StoreToBytes([&](CArchive& ar) { setup.Serialize(ar); });
}

void Load(CPageSetup& setup, const std::vector<BYTE>& bytes)
{
    LoadFromBytes(bytes, [&](CArchive& ar) { setup.Serialize(ar); });
}

bool LoadFails(const std::vector<BYTE>& bytes)
{
    CPageSetup setup;
    return LoadRaisesArchiveError(bytes, [&](CArchive& ar) { setup.Serialize(ar); });
}

// A page setup with a printer, a driver part, a poster layout and margins.
void Fill(CPageSetup& setup)
{
    HGLOBAL hNames = MakeDevNamesBlock("Plotter");
    // The driver's part is 20 bytes counting up from 0x40, so its last byte is 0x53.
    HGLOBAL hMode = MakeDevModeBlock(DM_PAPERSIZE | DM_ORIENTATION, DMPAPER_A3, DMORIENT_LANDSCAPE, 0, 0, 20, 0x40);
    // The setup must not rely on these handles afterwards: both are freed right after the calls,
    // as are the ones GetData puts into the record.
    setup.SetDevNames(hNames);
    setup.SetDevMode(hMode);
    ::GlobalFree(hNames);
    ::GlobalFree(hMode);
    PAGESETUPDLGA record;
    setup.GetData(&record);
    // Paper and margins are in hundredths of a millimetre: 42000 by 29700 is A3 lying on its side,
    // and a margin of 1000 is 10 mm.
    record.Flags = PSD_INHUNDREDTHSOFMILLIMETERS | PSD_MARGINS;
    record.ptPaperSize = POINT{42000, 29700};
    record.rtMinMargin = RECT{100, 200, 300, 400};
    record.rtMargin = RECT{1000, 2000, 3000, 4000};
    setup.SetData(&record);
    ::GlobalFree(record.hDevMode);
    ::GlobalFree(record.hDevNames);
    setup.SetPoster(3, 2);
}


} // namespace

TEST(PageSetupArchive, WithoutPrinterTheRecordHasZeroSizesAndLoadsWithoutBlocks)
{
    CPageSetup setup;
    HGLOBAL none = nullptr;
    setup.SetDevNames(none);
    setup.SetDevMode(none);
    setup.SetPoster(2, 5);
    const std::vector<BYTE> bytes = Store(setup);
    // schema, names size 0, two zero words, flags, paper, 8 margins, poster.
    ASSERT_EQ(4u + 4 + 2 + 2 + 4 + 8 + 16 + 16 + 8, bytes.size());
    EXPECT_EQ(1u, DwordAt(bytes, 0));
    EXPECT_EQ(0u, DwordAt(bytes, 4));
    // This one DWORD spans the two words that give the sizes of the device mode's fixed part and
    // driver part.
    EXPECT_EQ(0u, DwordAt(bytes, 8));
    EXPECT_EQ(2u, DwordAt(bytes, bytes.size() - 8));
    EXPECT_EQ(5u, DwordAt(bytes, bytes.size() - 4));

    CPageSetup loaded;
    // Filled first, so that loading has to drop the blocks already there and not merely leave
    // empty members empty.
    Fill(loaded);
    Load(loaded, bytes);
    EXPECT_EQ(nullptr, loaded.GetDevNames());
    EXPECT_EQ(nullptr, loaded.GetDevMode());
    EXPECT_EQ(2, loaded.GetPosterColumns());
    EXPECT_EQ(bytes, Store(loaded));
}

TEST(PageSetupArchive, PrinterBlocksPaperAndMarginsComeBackAsTheyWere)
{
    CPageSetup setup;
    Fill(setup);
    const std::vector<BYTE> bytes = Store(setup);
    CPageSetup loaded;
    Load(loaded, bytes);
    // Storing again and comparing the bytes covers the whole record at once, including the fields
    // not read one by one below.
    EXPECT_EQ(bytes, Store(loaded));
    RECT margins;
    loaded.GetMargins(&margins);
    EXPECT_EQ(3000, margins.right);
    EXPECT_EQ(3, loaded.GetPosterColumns());
    CGlobalLock mode(loaded.GetDevMode());
    const DEVMODEA* pMode = static_cast<const DEVMODEA*>(mode.Data());
    EXPECT_EQ(DMPAPER_A3, pMode->dmPaperSize);
    EXPECT_EQ(20, pMode->dmDriverExtra);
    EXPECT_EQ(0x40 + 19, static_cast<const BYTE*>(mode.Data())[sizeof(DEVMODEA) + 19]);
}

TEST(PageSetupArchive, ALongerFixedPartIsSkippedAndTheDriverPartKept)
{
    CPageSetup setup;
    Fill(setup);
    std::vector<BYTE> bytes = Store(setup);
    // Widen the stored fixed part by 12 bytes that a later system's DEVMODE
    // would carry, between the fixed part and the driver's part.
    const size_t nNamesSize = DwordAt(bytes, 4);
    // The 8 skips the schema and the names size. The device mode follows the names block and
    // begins with two words, fixed size and driver size.
    const size_t at = 8 + nNamesSize;
    WORD nSize = 0;
    std::memcpy(&nSize, bytes.data() + at, 2);
    ASSERT_EQ(sizeof(DEVMODEA), nSize);
    nSize = static_cast<WORD>(nSize + 12);
    std::memcpy(bytes.data() + at, &nSize, 2);
    // at + 4 passes the two size words, so the bytes go in exactly where the fixed part ends. A
    // loader that ignored the stored size would take 0xEE for the driver's first byte instead of
    // 0x40.
    bytes.insert(bytes.begin() + static_cast<long>(at + 4 + sizeof(DEVMODEA)), 12, 0xEE);
    CPageSetup loaded;
    Load(loaded, bytes);
    CGlobalLock mode(loaded.GetDevMode());
    const DEVMODEA* pMode = static_cast<const DEVMODEA*>(mode.Data());
    EXPECT_EQ(sizeof(DEVMODEA), pMode->dmSize);
    EXPECT_EQ(20, pMode->dmDriverExtra);
    EXPECT_EQ(0x40, static_cast<const BYTE*>(mode.Data())[sizeof(DEVMODEA)]);
    EXPECT_EQ(Store(setup), Store(loaded));
}

TEST(PageSetupArchive, DamagedRecordsEndInTheArchiveException)
{
    CPageSetup setup;
    Fill(setup);
    const std::vector<BYTE> bytes = Store(setup);
    // Each proper prefix is tried, from the empty record to one byte short of the whole.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_TRUE(LoadFails(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(length))))
            << "cut at " << length;

    struct Patch {
        const char* what;
        size_t at;
        std::vector<BYTE> value;
    };
    const size_t nNamesSize = DwordAt(bytes, 4);
    // Values are little-endian: the first two sizes are 65536 and 2147483647. Offsets 8 and 10 are
    // the driver and device offset words at the start of the DEVNAMES block, whose header is 8
    // bytes long.
    const std::vector<Patch> patches = {
        {"names larger than the file", 4, {0x00, 0x00, 0x01, 0x00}},
        {"names beyond any printer's", 4, {0xFF, 0xFF, 0xFF, 0x7F}},
        {"names shorter than their header", 4, {0x04, 0x00, 0x00, 0x00}},
        {"driver offset past the block", 8, {0xFF, 0x00}},
        {"device offset inside the header", 10, {0x02, 0x00}},
        {"device mode larger than the file", 8 + nNamesSize, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Patch& patch : patches) {
        std::vector<BYTE> damaged = bytes;
        // The block is really shortened to 4 bytes, so the data behind it still lines up and the
        // too small size is what must be refused.
        if (patch.what == std::string("names shorter than their header")) {
            // A four-byte block: size 4, then the rest cut to match.
            damaged.erase(damaged.begin() + 8 + 4, damaged.begin() + 8 + static_cast<long>(nNamesSize));
        }
        std::memcpy(damaged.data() + patch.at, patch.value.data(), patch.value.size());
        EXPECT_TRUE(LoadFails(damaged)) << patch.what;
    }
    // A name that runs to the end of its block without a terminator.
    std::vector<BYTE> unterminated = bytes;
    // This byte, the last of the names block, was the terminator of its last string.
    unterminated[8 + nNamesSize - 1] = 'X';
    EXPECT_TRUE(LoadFails(unterminated));
}
