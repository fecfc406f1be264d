// The picture variants: pictures made from icons and metafiles, and the
// transparency masks and shadows drawn from pictures.
#include "PictureTestUtil.h"

#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "framework/MemFile.h"
#include "framework/Resource.h"
#include "images/PictureDib.h"
#include "images/ShadowImage.h"
#include "images/TransparencyMask.h"
#include "model/DibCanvas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include "common/TestColors.h"

namespace {

// Pictures here are built from a colour function or loaded from icons, icon resources and
// metafiles, then drawn onto canvases filled with one known colour and compared pixel by pixel
// with values worked out by hand. Drawn turns a picture into a dump with the top row first and At
// reads single colours from it, while Sample supplies the small picture used by the mask, shadow
// and archive tests. Loaders are also fed damaged input and must fail without disturbing the
// picture they were called on. The archive test goes through StoreObject and LoadObject and checks
// exact bytes against a hand-made ClassRecord. Fixtures are read by relative path, and scratch
// files land in the working directory.
const COLORREF kBackground = RGB(10, 20, 30);

// A 24-bit picture whose pixel (x, y), counted from the top row, is colour(x, y).
bool MakePicture(CDib& dib, LONG width, LONG height, const std::function<COLORREF(LONG, LONG)>& colour)
{
    CRasterImage image(width, height, 24, RIT_BMP);
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x) {
            const COLORREF c = colour(x, y);
            // The raster image counts rows from the bottom, so the row is turned over: with height
            // 3, y = 0 goes to row 2. RGBQUAD lists blue first, hence the swapped order.
            image.SetPixelColor(x, height - 1 - y, RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0});
        }
    return dib.FromRasterImage(&image) != FALSE;
}

// 4 x 3 with the key colour on a diagonal and in the bottom-right corner.
COLORREF Sample(LONG x, LONG y)
{
    // In the 4 x 3 picture this makes (0,0), (1,1), (2,2) and (3,2) key-coloured. The extra corner
    // breaks the symmetry, so a picture drawn mirrored or upside down does not match.
    if (x == y || (x == 3 && y == 2))
        return kMagenta;
    // Green is at least 10 and red at most 140, so no other pixel can equal the key colour; (1,0)
    // gives RGB(60, 10, 170).
    return RGB(40 * x + 20, 60 * y + 10, 200 - 30 * x);
}

// What the picture looks like drawn unscaled onto a canvas of one colour.
PixelDump Drawn(CDib& picture, COLORREF background)
{
    // The canvas has exactly the picture's size, so the draw is unscaled, and any pixel the draw
    // leaves alone keeps the background.
    CDibCanvas canvas(picture.GetWidth(), picture.GetHeight(), background);
    picture.Draw(canvas.DC(), 0, 0, picture.GetWidth(), picture.GetHeight());
    PixelDump d;
    d.width = picture.GetWidth();
    d.height = picture.GetHeight();
    // Rows go in from the top, the order At and WriteDump rely on.
    for (LONG y = 0; y < picture.GetHeight(); ++y)
        for (LONG x = 0; x < picture.GetWidth(); ++x) {
            const COLORREF c = canvas.Pixel(x, y);
            d.rgb.insert(d.rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
        }
    return d;
}

COLORREF At(const PixelDump& d, unsigned x, unsigned y)
{
    // Three bytes a pixel, row after row: in a dump 200 wide, (30,100) starts at byte 3 * (100 *
    // 200 + 30) = 60090. There is no range check, so x and y must lie within the dump.
    const BYTE* p = &d.rgb[3 * (y * d.width + x)];
    return RGB(p[0], p[1], p[2]);
}

Bytes StoreObject(const CObject* object)
{
    // WriteObject puts the class record before the object's own data, which is why the expected
    // bytes begin with ClassRecord.
    return Stored([&](CArchive& ar) { ar.WriteObject(object); });
}

// Reads one object; answers the archive exception's cause, or -1.
int LoadObject(Bytes bytes, std::unique_ptr<CObject>& loaded)
{
    // The bytes are taken by value, which gives the file a writable buffer that outlives both it
    // and the archive.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        // When ReadObject throws, reset is never reached and the caller's pointer stays as it was.
        loaded.reset(ar.ReadObject(nullptr));
    } catch (CArchiveException* e) {
        // The cause is copied out first because Delete ends the exception object, which the
        // catcher has to dispose of.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// The class record of a first object: new-class tag, schema 1, the name.
Bytes ClassRecord(const char* name)
{
    const std::string text(name);
    // The vector starts out zeroed, which supplies the high bytes of the schema and of the name
    // length. "c92" gives FF FF 01 00 03 00 and then the three letters, nine bytes without a
    // terminator. The length is written as one byte, so names must stay below 256 characters.
    Bytes b(6 + text.size());
    b[0] = b[1] = 0xFF;
    b[2] = 1;
    b[4] = static_cast<BYTE>(text.size());
    std::copy(text.begin(), text.end(), b.begin() + 6);
    return b;
}

} // namespace

// Each icon is loaded with magenta behind its transparent parts, checked for size and dumped for
// the outside comparison. One icon with a known hole pattern is then checked here, both directly
// and through a mask.
TEST(PictureDib, IconFilesDrawTheirFirstImageOverTheBackground)
{
    struct Icon {
        const char* name;
        // Expected width and height alike.
        LONG size;
    } icons[] = {{"ico4_16.ico", 16},  {"ico8_48.ico", 48},    {"ico24_32.ico", 32},
                 {"ico32_16.ico", 16}, {"ico24_256.ico", 256}, {"ico_two.ico", 16}};
    // What each became is left for the outside reader to compare with the
    // icon laid over the same background.
    std::ofstream list("icons_over.txt");
    for (const Icon& icon : icons) {
        SCOPED_TRACE(icon.name);
        CPictureDib picture;
        ASSERT_TRUE(picture.LoadIconFile((std::string("fixtures/") + icon.name).c_str(), kMagenta));
        EXPECT_EQ(picture.GetWidth(), icon.size);
        EXPECT_EQ(picture.GetHeight(), icon.size);
        const PixelDump drawn = Drawn(picture, kBackground);
        ASSERT_TRUE(WriteDump(std::string(icon.name) + ".over.rgb", drawn));
        // A name is listed only once its dump is written, since a failed ASSERT leaves the test.
        list << icon.name << "\n";
    }

    // Every seventh pixel of this icon is a hole: the background shows there
    // and nowhere else, ready for a mask with that key colour.
    CPictureDib holes;
    ASSERT_TRUE(holes.LoadIconFile("fixtures/ico24_32.ico", kMagenta));
    const PixelDump drawn = Drawn(holes, kBackground);
    int wrong = 0;
    // Holes lie where x + 2y is a multiple of 7, such as (0,0), (7,0) and (5,1). Comparing the two
    // conditions counts a hole that is not magenta as well as magenta outside a hole.
    for (unsigned y = 0; y < 32; ++y)
        for (unsigned x = 0; x < 32; ++x)
            wrong += ((x + 2 * y) % 7 == 0) != (At(drawn, x, y) == kMagenta);
    EXPECT_EQ(wrong, 0);
    CTransparencyMask mask(&holes, kMagenta);
    CDibCanvas canvas(32, 32, kBackground);
    mask.Draw(canvas.DC(), 0, 0, 32, 32, 0, 0);
    // (0,0) is a hole and (1,0) is not, so the mask must let the canvas through at the first and
    // paint the icon at the second.
    EXPECT_EQ(canvas.Pixel(0, 0), kBackground);
    EXPECT_EQ(canvas.Pixel(1, 0), At(drawn, 1, 0));
}

// One small picture goes through every failing load, and its pixels are compared with those drawn
// beforehand, so a loader that changes the picture before it has checked the file is caught.
TEST(PictureDib, FilesThatAreNoIconsLeaveThePictureAsItWas)
{
    const Bytes good = ReadBytes("fixtures/ico8_48.ico");
    ASSERT_GT(good.size(), 100u);
    // An icon file has a 6-byte header followed by 16-byte directory entries. The first entry
    // starts at 6, with its byte count at 6 + 8 = 14 and its image offset at 6 + 12 = 18. The low
    // two bytes of the offset are enough for this fixture.
    const size_t image = good[18] | good[19] << 8;
    // One field to overwrite in a good file. Small offsets lie in the icon header or first
    // directory entry; those from image on lie in the bitmap header: width at 4, height at 8,
    // planes at 12, bit count at 14, compression at 16, colours used at 32. As a signed 32-bit
    // width, 0xFFFFFFF0 is -16.
    struct Spoil {
        const char* what;
        size_t at;
        int width; // 2 or 4 bytes
        unsigned long value;
    } spoils[] = {
        {"a cursor file", 2, 2, 2},
        {"reserved word set", 0, 2, 1},
        {"no images", 4, 2, 0},
        {"a directory beyond the file", 4, 2, 500},
        {"an image beyond the file", 18, 4, 0x7FFFFFF0},
        {"more bytes than the file", 14, 4, 0x7FFFFFF0},
        {"a core header", image, 4, 12},
        {"a header larger than the image", image, 4, 0x10000},
        {"negative width", image + 4, 4, 0xFFFFFFF0},
        {"a height of rows the image lacks", image + 8, 4, 0x7FFFFFFE},
        {"two planes", image + 12, 2, 2},
        {"3 bits a pixel", image + 14, 2, 3},
        {"compressed rows", image + 16, 4, BI_RLE8},
        {"a colour table of a million", image + 32, 4, 1000000},
    };
    CPictureDib picture;
    ASSERT_TRUE(MakePicture(picture, 3, 2, Sample));
    const PixelDump before = Drawn(picture, kBackground);
    auto unchanged = [&] {
        // WorstDifference answers 256 for dumps of different sizes, so 0 means the same size and
        // the same pixels.
        return picture.GetWidth() == 3 && WorstDifference(Drawn(picture, kBackground), before) == 0;
    };
    for (const Spoil& s : spoils) {
        SCOPED_TRACE(s.what);
        // A fresh copy each time keeps exactly one field wrong per load.
        Bytes b = good;
        if (s.width == 2)
            Put16(b, s.at, s.value);
        else
            Put32(b, s.at, s.value);
        ASSERT_TRUE(WriteBytes("spoiled.ico", b));
        EXPECT_FALSE(picture.LoadIconFile("spoiled.ico", kMagenta));
        EXPECT_TRUE(unchanged());
    }
    // Every length from 0 to 64 is tried, covering cuts inside the headers, then every 61st: 125,
    // 186 and so on. The full length is left out, since that file is good.
    for (size_t cut = 0; cut < good.size(); cut += cut < 64 ? 1 : 61) {
        ASSERT_TRUE(WriteBytes("cut.ico", Bytes(good.begin(), good.begin() + cut)));
        EXPECT_FALSE(picture.LoadIconFile("cut.ico", kMagenta)) << cut;
    }
    EXPECT_TRUE(unchanged());
    EXPECT_FALSE(picture.LoadIconFile("no_such_icon.ico", kMagenta));
    EXPECT_FALSE(picture.LoadIconFile("fixtures/bmp8.bmp", kMagenta));
    EXPECT_TRUE(unchanged());
    // The colour key of the picture survives a new icon.
    picture.transparent = TRUE;
    picture.transparentColor = kMagenta;
    ASSERT_TRUE(picture.LoadIconFile("fixtures/ico4_16.ico", kMagenta));
    EXPECT_TRUE(picture.transparent);
    EXPECT_EQ(picture.GetWidth(), 16);
}

// The module's handle stands in as the resource handle only while the four loads run. The results
// are kept and judged afterwards.
TEST(PictureDib, GroupIconResourcesDrawLikeTheirFiles)
{
    // A module made for the test holds the images of two icon files under
    // one group, a group naming a missing icon and a group cut short.
    auto imageOf = [](const Bytes& ico) {
        // Takes the first directory entry's byte count and offset, three bytes of each, and
        // returns the bare image, which is what an RT_ICON resource holds.
        const size_t bytes = ico[14] | ico[15] << 8 | ico[16] << 16;
        const size_t at = ico[18] | ico[19] << 8 | ico[20] << 16;
        return Bytes(ico.begin() + at, ico.begin() + at + bytes);
    };
    const Bytes first = imageOf(ReadBytes("fixtures/ico24_32.ico"));
    const Bytes second = imageOf(ReadBytes("fixtures/ico4_16.ico"));
    auto group = [](std::initializer_list<WORD> ids) {
        // A group resource has the same 6-byte header as an icon file, but its entries are 14
        // bytes and end in the id of an RT_ICON resource instead of a file offset. Two ids give 6
        // + 2 * 14 = 34 bytes. The other entry fields stay zero.
        Bytes g = {0, 0, 1, 0, static_cast<BYTE>(ids.size()), 0};
        for (WORD id : ids) {
            Bytes entry(14);
            Put16(entry, 12, id);
            g.insert(g.end(), entry.begin(), entry.end());
        }
        return g;
    };
    // The cut group announces three images, which would need 42 more bytes, but only two follow.
    const Bytes both = group({11, 12}), missing = group({99}), cut = {0, 0, 1, 0, 3, 0, 1, 2};

    HMODULE module = MakeResourceModule("icons.dll", {{RT_ICON, 11, first},
                                                      {RT_ICON, 12, second},
                                                      {RT_GROUP_ICON, 5, both},
                                                      {RT_GROUP_ICON, 6, missing},
                                                      {RT_GROUP_ICON, 7, cut}});
    ASSERT_NE(module, nullptr);
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(module);
    CPictureDib fromResource, missingIcon, cutGroup, noGroup;
    // No ASSERT may stand between here and FreeLibrary: a failing one would leave the test with
    // the resource handle still on this module and the module still loaded.
    const BOOL loaded = fromResource.LoadIconResource(5, kMagenta);
    const BOOL loadedMissing = missingIcon.LoadIconResource(6, kMagenta);
    const BOOL loadedCut = cutGroup.LoadIconResource(7, kMagenta);
    const BOOL loadedNone = noGroup.LoadIconResource(4242, kMagenta);
    // The old handle goes back before the module is freed, so it never refers to an unloaded
    // module.
    AfxSetResourceHandle(previous);
    FreeLibrary(module);

    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loadedMissing);
    EXPECT_FALSE(loadedCut);
    EXPECT_FALSE(loadedNone);
    EXPECT_TRUE(missingIcon.IsEmpty());
    CPictureDib fromFile;
    ASSERT_TRUE(fromFile.LoadIconFile("fixtures/ico24_32.ico", kMagenta));
    EXPECT_EQ(fromResource.GetWidth(), 32);
    // The module is already freed at this point, so the picture must hold its own pixels. It
    // matches the file behind id 11, the first entry of the group.
    EXPECT_EQ(WorstDifference(Drawn(fromResource, kBackground), Drawn(fromFile, kBackground)), 0);
}

// Records a metafile on disk, loads it and samples one point in each band.
TEST(PictureDib, MetafilesPlayIntoTwoHundredPixelsOverWhite)
{
    // Red on the left half, blue on the right, a white gap in the middle.
    HDC recorder = CreateEnhMetaFileA(nullptr, "halves.emf", nullptr, nullptr);
    ASSERT_NE(recorder, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
    // The drawing spans 100 x 100 units, and without a given frame the metafile takes its extent
    // from what is drawn. Played into 200 x 200 pixels everything doubles: the gap from 40 to 60
    // becomes 80 to 120, so x = 30, 100 and 170 fall on red, gap and blue.
    const RECT left = {0, 0, 40, 100}, right = {60, 0, 100, 100};
    FillRect(recorder, &left, red);
    FillRect(recorder, &right, blue);
    DeleteObject(red);
    DeleteObject(blue);
    // Closing ends the recording; deleting the handle releases it but leaves the file on disk for
    // the load below.
    DeleteEnhMetaFile(CloseEnhMetaFile(recorder));

    CPictureDib picture;
    ASSERT_TRUE(picture.LoadMetafile("halves.emf"));
    EXPECT_EQ(picture.GetWidth(), 200);
    EXPECT_EQ(picture.GetHeight(), 200);
    const PixelDump drawn = Drawn(picture, kBackground);
    EXPECT_EQ(At(drawn, 30, 100), RGB(255, 0, 0));
    EXPECT_EQ(At(drawn, 100, 100), RGB(255, 255, 255));
    EXPECT_EQ(At(drawn, 170, 100), RGB(0, 0, 255));

    EXPECT_FALSE(picture.LoadMetafile("fixtures/bmp8.bmp"));
    EXPECT_FALSE(picture.LoadMetafile("no_such.emf"));
    // The failed loads must leave the earlier picture in place.
    EXPECT_EQ(picture.GetWidth(), 200);
}

// Draws the sample through a mask unscaled and stretched, looks at the mask's two inner pictures,
// then tries a picture without the key colour, a palette picture and an empty mask.
TEST(TransparencyMask, KeyColouredPixelsShowWhatLiesBeneath)
{
    CDib picture;
    ASSERT_TRUE(MakePicture(picture, 4, 3, Sample));
    CTransparencyMask mask(&picture, kMagenta);
    ASSERT_NE(mask.GetMask(), nullptr);
    EXPECT_EQ(mask.GetMask()->GetBitsPerPixel(), 1);

    // The unscaled canvas leaves a margin of one pixel around the picture, so painting outside the
    // rectangle shows. The other one is exactly twice the picture's size.
    CDibCanvas unscaled(6, 5, kBackground), stretched(8, 6, kBackground);
    mask.Draw(unscaled.DC(), 1, 1, 4, 3, 0, 0);
    const RECT dst = {0, 0, 8, 6}, src = {0, 0, 4, 3};
    mask.DrawStretched(stretched.DC(), &dst, &src);
    int wrong = 0;
    for (LONG y = 0; y < 3; ++y)
        for (LONG x = 0; x < 4; ++x) {
            const COLORREF want = Sample(x, y) == kMagenta ? kBackground : Sample(x, y);
            wrong += unscaled.Pixel(x + 1, y + 1) != want;
            // Each source pixel covers a 2 x 2 block: k % 2 steps across and k / 2 down. For (3,2)
            // and k = 3 that is (7,5), the last pixel of the canvas.
            for (int k = 0; k < 4; ++k)
                wrong += stretched.Pixel(2 * x + k % 2, 2 * y + k / 2) != want;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(unscaled.Pixel(0, 0), kBackground) << "nothing outside the rectangle";
    EXPECT_EQ(unscaled.Pixel(5, 4), kBackground);

    // The mask is white (1) under the key colour, the masked copy black there.
    CDibCanvas maskPixels(4, 3, kBackground), maskedPixels(4, 3, kBackground);
    // The mask hands out const pictures, while Draw is not a const method, hence the casts.
    const_cast<CDib*>(mask.GetMask())->Draw(maskPixels.DC(), 0, 0, 4, 3);
    const_cast<CDib*>(mask.GetMaskedImage())->Draw(maskedPixels.DC(), 0, 0, 4, 3);
    EXPECT_EQ(maskPixels.Pixel(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(maskPixels.Pixel(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(maskedPixels.Pixel(3, 2), RGB(0, 0, 0));
    EXPECT_EQ(maskedPixels.Pixel(1, 0), Sample(1, 0));

    // Without a key-coloured pixel the picture is drawn unchanged.
    CDib plain;
    // Blue is 90 throughout, so no pixel can match magenta.
    ASSERT_TRUE(MakePicture(plain, 4, 3, [](LONG x, LONG y) { return RGB(50 * x, 70 * y, 90); }));
    CTransparencyMask none(&plain, kMagenta);
    CDibCanvas viaMask(4, 3, kBackground);
    none.Draw(viaMask.DC(), 0, 0, 4, 3, 0, 0);
    CDibCanvas direct(4, 3, kBackground);
    plain.Draw(direct.DC(), 0, 0, 4, 3);
    EXPECT_EQ(viaMask.Pixels(), direct.Pixels());

    // A palette picture keys on the colour of its palette entry.
    CRasterImage indexed(3, 1, 8, RIT_BMP);
    // Entry 0 is the key colour and entry 1 green. The row's indices are 1, 0, 1, so only the
    // middle pixel may show the background.
    indexed.SetPaletteColor(0, 255, 0, 255);
    indexed.SetPaletteColor(1, 0, 128, 0);
    indexed.SetPixelIndex(0, 0, 1);
    indexed.SetPixelIndex(1, 0, 0);
    indexed.SetPixelIndex(2, 0, 1);
    CDib eightBit;
    ASSERT_TRUE(eightBit.FromRasterImage(&indexed));
    CTransparencyMask paletted(&eightBit, kMagenta);
    CDibCanvas row(3, 1, kBackground);
    paletted.Draw(row.DC(), 0, 0, 3, 1, 0, 0);
    EXPECT_EQ(row.Pixel(0, 0), RGB(0, 128, 0));
    EXPECT_EQ(row.Pixel(1, 0), kBackground);
    EXPECT_EQ(row.Pixel(2, 0), RGB(0, 128, 0));

    // Made without a picture it holds nothing and draws nothing.
    CTransparencyMask empty;
    EXPECT_EQ(empty.GetMask(), nullptr);
    EXPECT_EQ(empty.GetKeyColor(), kMagenta);
    CDibCanvas untouched(4, 3, kBackground);
    empty.Draw(untouched.DC(), 0, 0, 4, 3, 0, 0);
    EXPECT_EQ(untouched.Pixel(2, 1), kBackground);
}

// Draw must fill the whole rectangle with the shadow colour, while Render paints only where the
// picture is not key-coloured.
TEST(ShadowImage, SolidRectangleOrSilhouetteInTheShadowColour)
{
    const COLORREF shade = RGB(0, 0, 128);
    CDib picture;
    ASSERT_TRUE(MakePicture(picture, 4, 3, Sample));
    CShadowImage shadow(&picture, shade, kMagenta);

    CDibCanvas solid(8, 6, kBackground);
    shadow.Draw(solid.DC(), 0, 0, 8, 6, SRCCOPY);
    CDibCanvas outline(8, 6, kBackground), again(8, 6, kBackground);
    shadow.Render(outline.DC(), 0, 0, 8, 6);
    shadow.Render(again.DC(), 0, 0, 8, 6); // the silhouette made the first time
    int wrong = 0;
    for (LONG y = 0; y < 6; ++y)
        for (LONG x = 0; x < 8; ++x) {
            wrong += solid.Pixel(x, y) != shade;
            // The 4 x 3 picture is doubled, so halving the coordinates finds the source pixel:
            // (7,5) comes from the key-coloured (3,2), and (2,0) from (1,0), which is shaded.
            wrong += outline.Pixel(x, y) != (Sample(x / 2, y / 2) == kMagenta ? kBackground : shade);
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(outline.Pixels(), again.Pixels());

    CDibCanvas offset(6, 5, kBackground);
    // Unscaled at (2,2), canvas pixel (3,2) is source (1,0) and (2,2) is source (0,0), while (1,1)
    // lies outside the rectangle.
    shadow.Render(offset.DC(), 2, 2, 4, 3);
    EXPECT_EQ(offset.Pixel(1, 1), kBackground);
    EXPECT_EQ(offset.Pixel(3, 2), shade);
    EXPECT_EQ(offset.Pixel(2, 2), kBackground) << "the key colour on the diagonal";

    CShadowImage empty;
    // The colours of a shadow made without a picture; drawing it either way must leave the canvas
    // alone.
    EXPECT_EQ(empty.GetShadowColor(), RGB(255, 255, 255));
    EXPECT_EQ(empty.GetKeyColor(), kMagenta);
    CDibCanvas untouched(4, 3, kBackground);
    empty.Draw(untouched.DC(), 0, 0, 4, 3, SRCCOPY);
    empty.Render(untouched.DC(), 0, 0, 4, 3);
    EXPECT_EQ(untouched.Pixel(1, 1), kBackground);
}

// Fixes the stored bytes of the three classes, so a change of class name, field order or field
// size fails here even if storing and loading still agree with each other.
TEST(PictureVariants, ArchiveLayouts)
{
    CDib source;
    ASSERT_TRUE(MakePicture(source, 4, 3, Sample));
    // Every channel has a different value, so swapped channels or swapped colours show up in the
    // bytes.
    CShadowImage shadow(&source, RGB(1, 2, 3), RGB(4, 5, 6));
    CTransparencyMask mask(&source, RGB(7, 8, 9));

    struct Case {
        // Points to a local object of this test and does not own it.
        const CObject* object;
        Bytes expected;
    } cases[] = {
        {&shadow, ClassRecord("c92")},
        {&mask, ClassRecord("c27")},
    };
    // A COLORREF is stored as four little-endian bytes: RGB(1, 2, 3) is 0x00030201 and becomes 1,
    // 2, 3, 0. The shadow colour comes before the key colour, and no pixels follow, so the source
    // picture is not part of the archive.
    for (BYTE v : {1, 2, 3, 0, 4, 5, 6, 0})
        cases[0].expected.push_back(v);
    for (BYTE v : {7, 8, 9, 0})
        cases[1].expected.push_back(v);
    for (const Case& c : cases) {
        const Bytes b = StoreObject(c.object);
        EXPECT_EQ(b, c.expected);
        std::unique_ptr<CObject> loaded;
        ASSERT_EQ(LoadObject(b, loaded), -1);
        EXPECT_EQ(StoreObject(loaded.get()), b) << "loads what it stored";
        // Every shorter length, the empty archive included, must end in the end-of-file exception,
        // whether the cut falls in the class record or in the colours.
        for (size_t cut = 0; cut < b.size(); ++cut) {
            std::unique_ptr<CObject> partial;
            EXPECT_EQ(LoadObject(Bytes(b.begin(), b.begin() + cut), partial), CArchiveException::endOfFile) << cut;
        }
    }
    std::unique_ptr<CObject> loadedShadow;
    ASSERT_EQ(LoadObject(StoreObject(&shadow), loadedShadow), -1);
    EXPECT_EQ(static_cast<CShadowImage*>(loadedShadow.get())->GetShadowColor(), RGB(1, 2, 3));
    EXPECT_EQ(static_cast<CShadowImage*>(loadedShadow.get())->GetKeyColor(), RGB(4, 5, 6));

    // A picture is stored under its own class, as a CDib stores itself.
    CPictureDib picture;
    ASSERT_TRUE(picture.CopyFrom(source));
    Bytes expected = ClassRecord("c26");
    // Calling Serialize directly writes the picture's data without a class record, so it can be
    // appended to the record made by hand.
    const Bytes dibBytes = Stored([&](CArchive& ar) { source.Serialize(ar); });
    expected.insert(expected.end(), dibBytes.begin(), dibBytes.end());
    EXPECT_EQ(StoreObject(&picture), expected);
    std::unique_ptr<CObject> loadedPicture;
    ASSERT_EQ(LoadObject(expected, loadedPicture), -1);
    // The class is confirmed before the static_cast below depends on it.
    ASSERT_TRUE(loadedPicture->IsKindOf(RUNTIME_CLASS(CPictureDib)));
    EXPECT_EQ(static_cast<CPictureDib*>(loadedPicture.get())->GetWidth(), 4);
}
