// Damaged and hostile JPEG, PNG and TIFF files: each ends in FALSE with the
// reader's text, never a crash, an over-read or a picture made from a size
// the file cannot vouch for.
#include "PictureTestUtil.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/MessageBoxRecorder.h"
#include "images/Dib.h"

namespace {

const std::string kDamagedDir = "codec_fixtures/";
const char kPngRead[] = "Error reading PNG file";
// How the text for a picture beyond the size we hold begins.
const char kTooLarge[] = "The picture is too large: ";
const char kTiffOpen[] = "Error encountered while opening TIFF file";
const char kTiffCorrupted[] = "Corrupted TIFF file!";
const char kTiffNoRaster[] = "No space for raster buffer";
const char kTiffPage[] = "Error: page not present in TIFF file";

// The texts each reader may end with; JPEG failures carry none.
std::set<std::string> TextsOf(DWORD type)
{
    switch (type) {
    case RIT_JPG:
        return {""};
    case RIT_PNG:
        return {kPngRead};
    default:
        return {kTiffOpen, kTiffCorrupted, kTiffNoRaster, kTiffPage};
    }
}

void PutBE32(Bytes& b, size_t at, unsigned long v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// The PNG with another size in its header, whose checksum is made right
// again so that only the size differs.
Bytes PngSized(const Bytes& png, unsigned long width, unsigned long height)
{
    Bytes b = png;
    PutBE32(b, 16, width);
    PutBE32(b, 20, height);
    unsigned long crc = 0xFFFFFFFFul;
    for (size_t i = 12; i < 29; ++i) {
        crc ^= b[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320ul & (0ul - (crc & 1)));
    }
    PutBE32(b, 29, crc ^ 0xFFFFFFFFul);
    return b;
}

// The offset of a TIFF field's value in a little- or big-endian file with
// its first directory read from the header; 0 when the field is not there.
size_t TiffFieldValue(const Bytes& b, unsigned tag)
{
    const bool big = b[0] == 'M';
    auto get = [&](size_t at, int n) {
        unsigned long v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<unsigned long>(b[at + (big ? n - 1 - i : i)]) << (8 * i);
        return v;
    };
    const size_t ifd = get(4, 4);
    const size_t count = get(ifd, 2);
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = ifd + 2 + 12 * i;
        if (get(entry, 2) == tag)
            return entry + 8;
    }
    return 0;
}

void PutTiff32(Bytes& b, size_t at, unsigned long v, bool shortField)
{
    const bool big = b[0] == 'M';
    const int n = shortField ? 2 : 4;
    for (int i = 0; i < n; ++i)
        b[at + (big ? n - 1 - i : i)] = static_cast<unsigned char>(v >> (8 * i));
}

} // namespace

TEST(DamagedCodecs, TruncatedFilesFailWithTheirTexts)
{
    const struct {
        const char* name;
        DWORD type;
    } files[] = {
        {"jpeg_rgb.jpg", RIT_JPG},
        {"jpeg_progressive.jpg", RIT_JPG},
        {"jpeg_grey.jpg", RIT_JPG},
        {"png_rgb.png", RIT_PNG},
        {"png_interlaced.png", RIT_PNG},
        {"png_rgba_interlaced.png", RIT_PNG},
        {"png_pal2.png", RIT_PNG},
        {"tif_rgb.tif", RIT_TIF},
        {"tif_pal8.tif", RIT_TIF},
        {"tif_bw_fax3.tif", RIT_TIF},
        {"tif_rgb_jpeg.tif", RIT_TIF},
        {"tif_rgb_tiled.tif", RIT_TIF},
        {"tif_pages.tif", RIT_TIF},
        {"tif_rgb_tiled_none.tif", RIT_TIF},
        {"tif_pal4_tiled_none.tif", RIT_TIF},
        {"tif_grey8_tiled_zip.tif", RIT_TIF},
    };
    // A cut behind the picture's data (PNG text chunks, a JPEG's end
    // marker, the later pages of a TIFF) loses nothing we read; TIFF files
    // that lose a table stored behind the pixels read as the library
    // understands what is left, at the same size.
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const Bytes whole = ReadBytes(kDamagedDir + f.name);
        ASSERT_GT(whole.size(), 100u);
        CRasterImage complete;
        ASSERT_TRUE(DecodeBytes(complete, whole, f.type));
        const PixelDump all = DumpOf(complete);
        const std::set<std::string> texts = TextsOf(f.type);
        for (size_t cut = 0; cut < whole.size(); cut += cut < 200 ? 1 : 17) {
            CRasterImage image;
            if (DecodeBytes(image, Bytes(whole.begin(), whole.begin() + cut), f.type)) {
                EXPECT_EQ(image.GetWidth(), complete.GetWidth()) << "cut at " << cut;
                EXPECT_EQ(image.GetHeight(), complete.GetHeight()) << "cut at " << cut;
                if (f.type != RIT_TIF) {
                    EXPECT_EQ(WorstDifference(DumpOf(image), all), 0) << "cut at " << cut;
                }
                continue;
            }
            EXPECT_TRUE(texts.count(image.GetLastError())) << "cut at " << cut << ": " << image.GetLastError();
            EXPECT_FALSE(image.IsValid());
        }
    }
}

TEST(DamagedCodecs, HostileSizesAndFieldsFailWithTheirTexts)
{
    struct Case {
        const char* what;
        Bytes file;
        DWORD type;
        const char* text;
    };
    std::vector<Case> cases;

    // PNG: the header's size, past and within the library's own limits,
    // and a spoilt checksum.
    const Bytes png = ReadBytes(kDamagedDir + "png_rgb.png");
    ASSERT_GT(png.size(), 33u);
    auto pngWith = [&](unsigned long width, unsigned long height) { return PngSized(png, width, height); };
    cases.push_back({"PNG 2^31-1 wide", pngWith(0x7FFFFFFF, 21), RIT_PNG, kPngRead});
    cases.push_back({"PNG a million square", pngWith(1000000, 1000000), RIT_PNG, kTooLarge});
    cases.push_back({"PNG 60000 square, few rows in the file", pngWith(60000, 60000), RIT_PNG, kTooLarge});
    Bytes badCrc = png;
    badCrc[30] ^= 0xFF;
    cases.push_back({"PNG header checksum wrong", badCrc, RIT_PNG, kPngRead});

    // JPEG: the frame header claims 65000 x 65000 pixels.
    Bytes jpeg = ReadBytes(kDamagedDir + "jpeg_rgb.jpg");
    for (size_t i = 2; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = jpeg[i + 7] = 0xFD;
            jpeg[i + 6] = jpeg[i + 8] = 0xE8;
            break;
        }
    cases.push_back({"JPEG 65000 square", jpeg, RIT_JPG, ""});
    Bytes jpegWithin = jpeg;
    for (size_t i = 2; i + 8 < jpegWithin.size(); ++i)
        if (jpegWithin[i] == 0xFF && jpegWithin[i + 1] == 0xC0) {
            jpegWithin[i + 5] = jpegWithin[i + 7] = 0x17; // 6000 x 6000
            jpegWithin[i + 6] = jpegWithin[i + 8] = 0x70;
            break;
        }
    cases.push_back({"JPEG 6000 square", jpegWithin, RIT_JPG, ""});
    cases.push_back({"JPEG that is a PNG", png, RIT_JPG, ""});

    // TIFF: sizes, strips and depths that the file cannot back.
    const Bytes tif = ReadBytes(kDamagedDir + "tif_grey8.tif");
    auto tifWith = [&](const char* what, unsigned tag, unsigned long value, bool shortField, const char* text) {
        Bytes b = tif;
        const size_t at = TiffFieldValue(b, tag);
        ASSERT_NE(at, 0u) << what;
        PutTiff32(b, at, value, shortField);
        cases.push_back({what, b, RIT_TIF, text});
    };
    tifWith("TIFF zero width", 256, 0, true, kTiffOpen);
    tifWith("TIFF 65535 x 21 with 21 rows of 37", 256, 65535, true, kTiffCorrupted);
    tifWith("TIFF strip beyond the file", 273, 0x7FFFFF00, false, kTiffCorrupted);
    tifWith("TIFF 16 bits a sample for 8-bit rows", 258, 16, true, kTiffCorrupted);
    tifWith("TIFF LZW", 259, 5, true, "LZW compression is no longer supported due to Unisys patent enforcement");
    tifWith("TIFF unknown compression", 259, 60000, true, kTiffCorrupted);
    Bytes huge = tif;
    PutTiff32(huge, TiffFieldValue(huge, 256), 60000, true);
    PutTiff32(huge, TiffFieldValue(huge, 257), 60000, true);
    cases.push_back({"TIFF 60000 square", huge, RIT_TIF, kTiffNoRaster});
    cases.push_back({"TIFF that is a PNG", png, RIT_TIF, kTiffOpen});
    // 37 x 2,097,175 grey pixels from 2.7 KB: every strip is the same
    // deflated strip, so the library would decode them all.
    cases.push_back({"TIFF of shared strips", ReadBytes(kDamagedDir + "tif_shared_strips.tif"), RIT_TIF, kTiffCorrupted});
    // Sizes within the cap that the files cannot hold.
    cases.push_back({"PNG 7000 x 5000", pngWith(7000, 5000), RIT_PNG, kPngRead});
    cases.push_back({"empty TIFF", Bytes(), RIT_TIF, kTiffOpen});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRasterImage image;
        EXPECT_FALSE(DecodeBytes(image, c.file, c.type));
        if (c.text == kTooLarge)
            EXPECT_EQ(0u, std::string(image.GetLastError()).rfind(kTooLarge, 0)) << image.GetLastError();
        else
            EXPECT_STREQ(image.GetLastError(), c.text);
        EXPECT_FALSE(image.IsValid());
    }
}

// A sound PNG larger than we hold says so, with its size and the limit,
// both when read and when the user opens it as a picture.
TEST(DamagedCodecs, APictureLargerThanWeHoldSaysSoAndNamesTheLimit)
{
    const Bytes png = ReadBytes(kDamagedDir + "png_rgb.png");
    ASSERT_GT(png.size(), 33u);
    for (unsigned long side : {8000ul, 20000ul}) {
        SCOPED_TRACE(side);
        const Bytes b = PngSized(png, side, side);
        const std::string size = std::to_string(side) + " x " + std::to_string(side) + " pixels";
        CRasterImage image;
        EXPECT_FALSE(DecodeBytes(image, b, RIT_PNG));
        const std::string text = image.GetLastError();
        EXPECT_EQ(0u, text.rfind(kTooLarge, 0)) << text;
        EXPECT_NE(std::string::npos, text.find(size)) << text;
        EXPECT_NE(std::string::npos, text.find("at most 128 MB")) << text;

        ASSERT_TRUE(WriteBytes("large.png", b));
        CMessageBoxRecorder boxes;
        EXPECT_EQ(nullptr, CDib::Load("large.png", FALSE));
        ASSERT_EQ(1, boxes.GetCount());
        EXPECT_STREQ(text.c_str(), boxes.GetLastText());
    }
    // The limit itself is held.
    CRasterImage image;
    EXPECT_FALSE(image.RefuseTooLarge(6600, 6600, 24));
    EXPECT_TRUE(image.RefuseTooLarge(6700, 6700, 24));
}

TEST(DamagedCodecs, SpoiledBytesNeverCrashTheReaders)
{
    // A fixed sequence of spoilt copies: a few bytes changed at random, in
    // the headers and anywhere in the file. Each must decode or fail cleanly.
    unsigned long seed = 424242;
    const struct {
        const char* name;
        DWORD type;
    } files[] = {
        {"jpeg_rgb.jpg", RIT_JPG},          {"jpeg_progressive.jpg", RIT_JPG}, {"png_rgba_interlaced.png", RIT_PNG},
        {"png_pal2.png", RIT_PNG},          {"png_trns_many.png", RIT_PNG},    {"tif_pal8.tif", RIT_TIF},
        {"tif_bw_fax3.tif", RIT_TIF},       {"tif_rgb_jpeg.tif", RIT_TIF},     {"tif_pages.tif", RIT_TIF},
        {"tif_rgb_tiled.tif", RIT_TIF},     {"tif_grey16.tif", RIT_TIF},       {"tif_pal8_tiled_packbits.tif", RIT_TIF},
        {"tif_rgb_tiled_none.tif", RIT_TIF}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const Bytes whole = ReadBytes(kDamagedDir + f.name);
        ASSERT_GT(whole.size(), 100u);
        const std::set<std::string> texts = TextsOf(f.type);
        for (int round = 0; round < 150; ++round) {
            CRasterImage image;
            const BOOL ok = DecodeBytes(
                image, SpoiltCopy(whole, round % 2 ? whole.size() : std::min<size_t>(whole.size(), 200), seed), f.type);
            ASSERT_TRUE(WholeOrEmpty(image, ok));
            ASSERT_TRUE(ok || texts.count(image.GetLastError())) << image.GetLastError();
        }
    }
}
