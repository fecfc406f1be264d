// CDib: its archive image, its conversions and loading, and what it draws.
#include "PictureTestUtil.h"

#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "framework/Bitmap.h"
#include "framework/DC.h"
#include "framework/FileException.h"
#include "framework/MemFile.h"
#include "framework/MessageBoxRecorder.h"
#include "framework/Resource.h"
#include "images/Dib.h"
#include "images/TransparencyMask.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

namespace {

// A raster picture of the given depth with a fixed pattern and palette.
void FillRaster(CRasterImage& image)
{
    // A true-colour picture has no palette, so the count also chooses below between writing
    // indices and writing colours, and it is never a zero divisor.
    const DWORD entries = image.GetPaletteSize();
    // The casts keep the low byte of values that leave the byte range: entry 7 gets 287 - 256 = 31
    // from i * 41, and entry 20 gets 251 from 255 - 260.
    for (DWORD i = 0; i < entries; ++i)
        image.SetPaletteColor(static_cast<BYTE>(i), static_cast<BYTE>(i * 41), static_cast<BYTE>(255 - i * 13),
                              static_cast<BYTE>(i * 7 + 100));
    // With 16 entries the pixel at x 3, y 2 gets index 7. With two entries 2 * y drops out, so all
    // rows of a 1-bit picture are alike.
    for (LONG y = 0; y < image.GetHeight(); ++y)
        for (LONG x = 0; x < image.GetWidth(); ++x)
            if (entries)
                image.SetPixelIndex(x, y, static_cast<BYTE>((x + 2 * y) % entries));
            else
                image.SetPixelColor(x, y, RGBQUAD{static_cast<BYTE>(x * 20), static_cast<BYTE>(y * 30), 77, 0});
}

// The raster image dies when this returns, so the picture has to live on without it. The tests
// read its rows long afterwards.
bool MakeDib(CDib& dib, LONG width, LONG height, WORD bpp)
{
    CRasterImage image(width, height, bpp, RIT_BMP);
    FillRaster(image);
    return dib.FromRasterImage(&image) != FALSE;
}

Bytes Store(CDib& dib)
{
    CMemFile file;
    {
        // The archive buffers what it is given. It is closed and gone before the length is taken,
        // since bytes still in its buffer would be missing from the file.
        CArchive ar(&file, CArchive::store);
        dib.Serialize(ar);
        ar.Close();
    }
    const DWORD n = file.GetLength();
    Bytes out(n);
    // The file position stands at the end after storing; without the seek the read would deliver
    // nothing.
    file.SeekToBegin();
    file.Read(out.data(), n);
    return out;
}

// Loads an archive image; answers the archive exception's cause, or -1.
int LoadFrom(CDib& dib, Bytes bytes)
{
    // The file reads from the vector in place. The vector is this function's own copy and is
    // declared first, so it outlives both the file and the archive.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        dib.Serialize(ar);
    } catch (CArchiveException* e) {
        // The cause is copied out first because Delete frees the exception object. Exceptions of
        // other types are not caught here and reach the test.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

DWORD Le32At(const Bytes& b, size_t at)
{
    // The top byte is widened before its shift, since 0x80 or more shifted by 24 as an int would
    // run into the sign bit. Bytes 36 04 00 00 give 0x436 = 1078. The caller must make sure that
    // four bytes exist at the offset.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<DWORD>(b[at + 3]) << 24;
}

// A 24-bit DIB section selected into a memory DC, to draw on and read back.
struct Canvas {
    // As the first member the DC is destroyed after the destructor's body has run, so it is still
    // there when the bitmap is taken out of it.
    CDC dc;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    // Points into the section's own memory: it becomes invalid with DeleteObject and is not freed
    // separately.
    BYTE* pixels = nullptr;
    int width, height;
    Canvas(int w, int h, COLORREF background) : width(w), height(h)
    {
        dc.CreateCompatibleDC(nullptr);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        // A negative height asks for rows stored top first, which lets At use y directly as the
        // row number.
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 24;
        void* p = nullptr;
        bitmap = CreateDIBSection(dc.m_hDC, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        pixels = static_cast<BYTE*>(p);
        old = SelectObject(dc.m_hDC, bitmap);
        dc.FillSolidRect(0, 0, w, h, background);
        // GDI may queue drawing calls. The flush makes the background reach the memory before
        // anyone reads it directly; At flushes again for later drawing.
        GdiFlush();
    }
    ~Canvas()
    {
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back in
        // first.
        SelectObject(dc.m_hDC, old);
        DeleteObject(bitmap);
    }
    COLORREF At(int x, int y)
    {
        GdiFlush();
        // Rows are padded to a multiple of four bytes: 37 pixels take 111 bytes and start 112
        // apart. Each pixel is stored blue, green, red, hence the reversed order below.
        const BYTE* p = pixels + y * ((width * 3 + 3) & ~3) + 3 * x;
        return RGB(p[2], p[1], p[0]);
    }
};

} // namespace

TEST(Dib, ArchiveImageIsACompleteBmpFile)
{
    struct Case {
        WORD bpp;
        DWORD colours;
    } cases[] = {{1, 2}, {4, 16}, {8, 256}, {24, 0}};
    std::ofstream list("archived.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bpp);
        CDib dib;
        ASSERT_TRUE(MakeDib(dib, 37, 5, c.bpp));
        const Bytes b = Store(dib);
        // Bits are rounded up to whole 32-bit words: 37 pixels take 8, 20, 40 and 112 bytes at 1,
        // 4, 8 and 24 bits.
        const DWORD rowSize = (37 * c.bpp + 31) / 32 * 4;
        // For 8 bits this is 14 + 40 + 1024 + 200 = 1278 bytes. It is an ASSERT because the checks
        // below index into the bytes.
        ASSERT_EQ(b.size(), 14 + 40 + 4 * c.colours + rowSize * 5);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(Le32At(b, 2), b.size()) << "bfSize counts the whole image";
        EXPECT_EQ(Le32At(b, 6), 0u);
        EXPECT_EQ(Le32At(b, 10), 14 + 40 + 4 * c.colours);
        EXPECT_EQ(Le32At(b, 14), 40u);

        // The archive image is a BMP file that outside readers take as is.
        const std::string name = "archived" + std::to_string(c.bpp) + ".bmp";
        ASSERT_TRUE(WriteBytes(name, b));
        CRasterImage reference;
        ASSERT_TRUE(reference.Load(name.c_str(), false));
        ASSERT_TRUE(WriteDump(name + ".rgb", DumpOf(reference)));
        list << name << "\n";

        CDib back;
        // -1 means that no archive exception was thrown.
        ASSERT_EQ(LoadFrom(back, b), -1);
        EXPECT_EQ(back.GetWidth(), 37);
        EXPECT_EQ(back.GetBitsPerPixel(), c.bpp);
        EXPECT_EQ(std::memcmp(back.GetBits(), dib.GetBits(), rowSize * 5), 0);
        // At 24 bits the length is 0 and nothing is compared.
        EXPECT_EQ(std::memcmp(back.GetColorTable(), dib.GetColorTable(), 4 * c.colours), 0);
        // Storing the loaded picture again must give the same bytes, so header fields and row
        // padding have to survive as well as the pixels.
        EXPECT_EQ(Store(back), b);
    }
}

TEST(Dib, ArchiveWritesTheFullColourTableWhateverTheHeaderSays)
{
    CDib dib;
    ASSERT_TRUE(MakeDib(dib, 4, 2, 8));
    // The header now claims 16 colours while the picture still has a table of 256. Trusting it
    // when storing would shift the rows to offset 118 instead of 1078.
    dib.GetInfo()->biClrUsed = 16;
    const Bytes b = Store(dib);
    EXPECT_EQ(Le32At(b, 10), 14u + 40 + 1024);
    EXPECT_EQ(b.size(), 14u + 40 + 1024 + 8);
    // Through the object format the class is stored under its archive name.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // The cast picks the object operator, which writes the runtime class ahead of the picture,
        // so that loading can create the object itself.
        ar << static_cast<CObject*>(&dib);
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CObject* loaded = nullptr;
    ar >> loaded;
    // Takes ownership before the assertion, which would otherwise return from the test without
    // deleting the object.
    std::unique_ptr<CObject> owner(loaded);
    ASSERT_NE(loaded, nullptr);
    // The name is part of the stored format: archives that carry it could not be loaded if the
    // class were registered under another.
    EXPECT_STREQ(loaded->GetRuntimeClass()->m_lpszClassName, "c1b");
    EXPECT_EQ(static_cast<CDib*>(loaded)->GetHeight(), 2);
}

TEST(Dib, DamagedArchiveImagesThrowAndLeaveThePictureEmpty)
{
    // Two rows' worth of words matter for the offsets below: headers 54 bytes, 16 colours 64, four
    // rows of 8 bytes 32. The rows start at 118 and the image is 150 bytes long.
    CDib dib;
    ASSERT_TRUE(MakeDib(dib, 9, 4, 4));
    const Bytes good = Store(dib);

    Bytes notBmp = good;
    notBmp[0] = 'X';
    CDib target;
    EXPECT_EQ(LoadFrom(target, notBmp), CArchiveException::genericException);
    EXPECT_TRUE(target.IsEmpty());

    struct Spoil {
        const char* what;
        size_t at;
        DWORD value;
    } spoils[] = {
        {"offset inside the header", 10, 20},
        {"offset past any colour table", 10, 5000},
        {"header size 12", 14, 12},
        {"negative width", 18, 0xFFFFFFF0},
        {"negative height", 22, 0xFFFFFFF0},
        {"3 bits a pixel", 28, 0x00000003},
        {"compressed rows", 30, 1},
        {"rows for gigabytes", 18, 0x7FFFFFFF},
        {"rows beyond the archive", 22, 1000},
    };
    // Only a failure is asked for here, not its cause. The width 0x7FFFFFFF is a special case: at
    // 4 bits a row takes 2^30 bytes and four rows 2^32, which is 0 in 32-bit arithmetic and would
    // pass for no rows at all.
    for (const Spoil& s : spoils) {
        SCOPED_TRACE(s.what);
        Bytes b = good;
        // Four bytes are written even where the field has two. At offset 28 the value 3 sets the
        // bit count and puts zeros over the low half of the compression field, which was zero
        // already for plain rows.
        for (int i = 0; i < 4; ++i)
            b[s.at + i] = static_cast<BYTE>(s.value >> (8 * i));
        CDib d;
        EXPECT_NE(LoadFrom(d, b), -1);
        EXPECT_TRUE(d.IsEmpty());
    }
    // A colour count beyond the table is taken as the table's size.
    Bytes manyColours = good;
    // Offset 46 is the colour count, 14 bytes of file header plus 32, which becomes 0xFFFFFFFF.
    for (int i = 0; i < 4; ++i)
        manyColours[46 + i] = 0xFF;
    CDib counted, copied;
    ASSERT_EQ(LoadFrom(counted, manyColours), -1);
    // Copying is checked as well as loading, since a palette built for the copy must also stop at
    // the 16 entries that 4 bits can address.
    ASSERT_TRUE(copied.CopyFrom(counted));
    ASSERT_NE(copied.GetPalette(), nullptr);
    EXPECT_EQ(copied.GetPalette()->GetEntryCount(), 16);

    // Runs from an empty archive to one that lacks just the last byte. A cut image must report the
    // end of the file, unlike a wrong signature, which is a generic failure.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        CDib d;
        EXPECT_EQ(LoadFrom(d, Bytes(good.begin(), good.begin() + cut)), CArchiveException::endOfFile) << cut;
        EXPECT_TRUE(d.IsEmpty());
    }
}

TEST(Dib, LoadsPlainBmpsItselfAndTheRestThroughTheCodecs)
{
    for (const char* name : {"bmp8.bmp", "bmp8_rle.bmp", "os2_4.bmp", "topdown24.bmp", "ico8_48.ico"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string("fixtures/") + name;
        std::unique_ptr<CDib> dib(CDib::Load(path.c_str(), TRUE));
        ASSERT_NE(dib, nullptr);
        CRasterImage reference;
        ASSERT_TRUE(reference.Load(path.c_str(), false));
        EXPECT_EQ(dib->GetWidth(), reference.GetWidth());
        EXPECT_EQ(dib->GetBitsPerPixel(), reference.GetBpp());
        EXPECT_EQ(std::memcmp(dib->GetBits(), reference.GetBits(), reference.GetHeader().biSizeImage), 0);
    }

    // 64 bytes are enough for both BMP headers, so it is the content and not the length that makes
    // this fail.
    ASSERT_TRUE(WriteBytes("not_a_picture.bmp", Bytes(64, 'x')));
    {
        CMessageBoxRecorder boxes;
        EXPECT_EQ(CDib::Load("not_a_picture.bmp", TRUE), nullptr);
        EXPECT_EQ(boxes.GetCount(), 0) << "quiet";
        // The last argument decides whether a failure is shown: TRUE left the count at 0 above, so
        // the single box found below comes from this call.
        EXPECT_EQ(CDib::Load("not_a_picture.bmp", FALSE), nullptr);
        ASSERT_EQ(boxes.GetCount(), 1);
        EXPECT_STREQ(boxes.GetLastText(), "Not a BMP");
        EXPECT_TRUE(boxes.GetBoxes()[0].nType & MB_ICONERROR);
    }
    bool thrown = false;
    // A file that cannot be opened is told apart from one with bad content: it throws even when
    // the call is quiet, and the catcher must delete the exception.
    try {
        CDib::Load("no_such_file.bmp", TRUE);
    } catch (CFileException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);

    CDib target, self;
    // With a target given, the picture goes there and the called object stays empty; with null it
    // goes into the called object.
    EXPECT_TRUE(self.LoadImageFile("fixtures/bmp4.bmp", &target, TRUE));
    EXPECT_EQ(target.GetBitsPerPixel(), 4);
    EXPECT_TRUE(self.IsEmpty());
    EXPECT_TRUE(self.LoadImageFile("fixtures/bmp1.bmp", nullptr, TRUE));
    EXPECT_EQ(self.GetBitsPerPixel(), 1);
    // The object still holds the 1-bit picture from the load before, so this also shows that a
    // failed resource load empties it.
    EXPECT_FALSE(self.LoadResource(MAKEINTRESOURCEA(31999)));
    EXPECT_TRUE(self.IsEmpty());
}

TEST(Dib, LoadsBitmapResources)
{
    // The system's own bitmaps stand in for ours: the close-box bitmap of
    // the window manager's module.
    HINSTANCE previous = AfxGetResourceHandle();
    // The resource handle is shared state. It is put back before the result is asserted, because a
    // failing ASSERT returns at once and would leave later tests with the wrong module.
    AfxSetResourceHandle(GetModuleHandleA("user32.dll"));
    CDib dib;
    const BOOL loaded = dib.LoadResource(MAKEINTRESOURCEA(32754));
    AfxSetResourceHandle(previous);
    ASSERT_TRUE(loaded);
    // The system's copy of the same bitmap supplies the expected size, so no dimensions are fixed
    // here.
    HBITMAP system = LoadBitmapA(nullptr, MAKEINTRESOURCEA(32754));
    BITMAP bm;
    GetObject(system, sizeof bm, &bm);
    DeleteObject(system);
    EXPECT_EQ(dib.GetWidth(), bm.bmWidth);
    EXPECT_EQ(dib.GetHeight(), bm.bmHeight);
    EXPECT_TRUE(dib.GetBits() && dib.GetInfo());
    if (dib.GetBitsPerPixel() <= 8) {
        EXPECT_NE(dib.GetPalette(), nullptr);
    }

    // A bitmap with the 124-byte header that current tools write, in a
    // module made for the test: its colour table lies behind that header.
    BITMAPV5HEADER v5{};
    v5.bV5Size = sizeof v5;
    v5.bV5Width = 3;
    v5.bV5Height = 2;
    v5.bV5Planes = 1;
    v5.bV5BitCount = 8;
    v5.bV5Compression = BI_RGB;
    // The table has two entries, not the 256 that 8 bits allow, so the rows start at 124 + 8
    // bytes. Assuming a full table would read past the resource.
    v5.bV5ClrUsed = 2;
    Bytes res(reinterpret_cast<const BYTE*>(&v5), reinterpret_cast<const BYTE*>(&v5) + sizeof v5);
    // Two colours stored blue, green, red, zero, then two rows of three indices and a padding
    // byte. Byte 5 of the rows is thus the second pixel of the second row.
    res.insert(res.end(), {0x30, 0x20, 0x10, 0, 0xC0, 0xB0, 0xA0, 0, 1, 0, 1, 0, 0, 1, 0, 0});
    HMODULE module = MakeResourceModule("bitmaps.dll", {{RT_BITMAP, 7, res}});
    ASSERT_NE(module, nullptr);
    AfxSetResourceHandle(module);
    CDib v5dib;
    const BOOL v5loaded = v5dib.LoadResource(MAKEINTRESOURCEA(7));
    AfxSetResourceHandle(previous);
    // The module is unloaded before the picture is looked at, so the header, table and rows must
    // be the picture's own memory.
    FreeLibrary(module);
    ASSERT_TRUE(v5loaded);
    EXPECT_EQ(v5dib.GetWidth(), 3);
    // The long header is reduced to the plain 40-byte one, so users of the picture find the colour
    // table right behind it.
    EXPECT_EQ(v5dib.GetInfo()->biSize, 40u);
    const RGBQUAD* table = v5dib.GetColorTable();
    EXPECT_EQ(RGB(table[0].rgbRed, table[0].rgbGreen, table[0].rgbBlue), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(RGB(table[1].rgbRed, table[1].rgbGreen, table[1].rgbBlue), RGB(0xA0, 0xB0, 0xC0));
    EXPECT_EQ(v5dib.GetBits()[0], 1);
    EXPECT_EQ(v5dib.GetBits()[5], 1);
}

TEST(Dib, ConvertsFromBitmapsHandlesAndCopies)
{
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    HDC hScreen = GetDC(nullptr);
    // Made compatible with the real screen DC. The one called screen is a new memory DC holding a
    // monochrome bitmap, and a bitmap compatible with it would have 1 bit a pixel.
    bitmap.Attach(CreateCompatibleBitmap(hScreen, 5, 4));
    ReleaseDC(nullptr, hScreen);
    HGDIOBJ old = SelectObject(screen.m_hDC, bitmap.m_hObject);
    screen.FillSolidRect(0, 0, 5, 4, RGB(10, 200, 30));
    SetPixel(screen.m_hDC, 4, 0, RGB(250, 0, 5));
    // The bitmap is taken out of the DC before the conversion, since GDI does not let a selected
    // bitmap be read with GetDIBits or selected into another DC.
    SelectObject(screen.m_hDC, old);

    CDib dib;
    ASSERT_TRUE(dib.FromBitmap(&screen, &bitmap));
    EXPECT_EQ(dib.GetBitsPerPixel(), 24);
    // Five pixels take 16 bytes a row, so the last of the four stored rows starts at 48 and its
    // fifth pixel at 60.
    const BYTE* topRight = dib.GetBits() + 3 * dib.GetRowSize() + 12; // rows bottom first
    EXPECT_EQ(RGB(topRight[2], topRight[1], topRight[0]), RGB(250, 0, 5));

    CBitmap mono;
    const WORD monoBits[2] = {0x8000, 0x0000};
    mono.CreateBitmap(3, 2, 1, 1, monoBits);
    CDib oneBit;
    ASSERT_TRUE(oneBit.FromBitmap(nullptr, &mono));
    EXPECT_EQ(oneBit.GetBitsPerPixel(), 1);
    EXPECT_NE(oneBit.GetPalette(), nullptr);

    // A packed 8-bit DIB from the clipboard or a scanner.
    CRasterImage image(6, 3, 8, RIT_BMP);
    FillRaster(image);
    // The resolution has a place in the packed header and must arrive; the transparent index has
    // none and must not.
    image.SetDpiX(300);
    image.SetTransparentIndex(2);
    HGLOBAL h = image.CopyToHandle();
    CDib fromHandle;
    ASSERT_TRUE(fromHandle.FromGlobalDib(h));
    // The handle remains the caller's to free. The comparison afterwards needs the picture to have
    // its own rows.
    GlobalFree(h);
    EXPECT_EQ(fromHandle.GetDpiX(), 300);
    EXPECT_EQ(std::memcmp(fromHandle.GetBits(), image.GetBits(), image.GetHeader().biSizeImage), 0);
    EXPECT_FALSE(fromHandle.transparent) << "a global DIB has no colour key";
    CDib keyed;
    ASSERT_TRUE(keyed.FromRasterImage(&image));
    EXPECT_TRUE(keyed.transparent);
    const RGBQUAD key = image.GetPaletteColor(2);
    // The picture keeps its key as a colour, while the raster image names it by palette index.
    EXPECT_EQ(keyed.transparentColor, RGB(key.rgbRed, key.rgbGreen, key.rgbBlue));
    EXPECT_FALSE(keyed.FromRasterImage(nullptr));

    CDib copy;
    ASSERT_TRUE(copy.CopyFrom(keyed));
    EXPECT_TRUE(copy.transparent);
    // Different addresses with equal contents show a real copy, so either picture can change or go
    // without the other.
    EXPECT_NE(copy.GetBits(), keyed.GetBits());
    EXPECT_EQ(std::memcmp(copy.GetBits(), keyed.GetBits(), keyed.GetRowSize() * 3), 0);
    EXPECT_NE(copy.GetPalette(), nullptr);
    CDib taker;
    // The address is noted first: finding it again in the taker shows that the rows were moved.
    // The source must end up empty, or both would own the same memory.
    const BYTE* rows = copy.GetBits();
    ASSERT_TRUE(taker.TakeOver(copy));
    EXPECT_EQ(taker.GetBits(), rows);
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(copy.GetPalette(), nullptr);
}

TEST(Dib, DrawsStretchedAndWithAColourKey)
{
    CRasterImage image(2, 2, 24, RIT_BMP);
    image.SetPixelColor(0, 1, RGBQUAD{0, 0, 255, 0});     // top-left red
    image.SetPixelColor(1, 1, RGBQUAD{0, 255, 0, 0});     // top-right green
    image.SetPixelColor(0, 0, RGBQUAD{255, 255, 255, 0}); // bottom-left white: the key
    image.SetPixelColor(1, 0, RGBQUAD{255, 0, 0, 0});     // bottom-right blue
    CDib dib;
    ASSERT_TRUE(dib.FromRasterImage(&image));

    Canvas plain(8, 8, RGB(50, 50, 50));
    // Each source pixel becomes a 4 x 4 block. The probes at 1 and 6 lie inside the blocks, away
    // from the edges.
    EXPECT_TRUE(dib.Draw(&plain.dc, 0, 0, 8, 8));
    EXPECT_EQ(plain.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(plain.At(6, 1), RGB(0, 255, 0));
    EXPECT_EQ(plain.At(1, 6), RGB(255, 255, 255));
    EXPECT_EQ(plain.At(6, 6), RGB(0, 0, 255));

    dib.transparent = TRUE;
    dib.transparentColor = RGB(255, 255, 255);
    Canvas keyed(8, 8, RGB(50, 60, 70));
    EXPECT_TRUE(dib.Draw(&keyed.dc, 0, 0, 8, 8, SRCCOPY)); // the key wins over the asked operation
    EXPECT_EQ(keyed.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(keyed.At(6, 1), RGB(0, 255, 0));
    EXPECT_EQ(keyed.At(1, 6), RGB(50, 60, 70)) << "key-coloured pixels are not drawn";
    EXPECT_EQ(keyed.At(6, 6), RGB(0, 0, 255));

    Canvas unscaled(4, 4, RGB(0, 0, 0));
    dib.DrawUnscaled(&unscaled.dc, 1, 1, 2, 2, 0, 0);
    EXPECT_EQ(unscaled.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(unscaled.At(0, 0), RGB(0, 0, 0));
    // The caller owns the bitmap that is made.
    std::unique_ptr<CBitmap> bitmap(dib.CreateBitmap(nullptr));
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm;
    bitmap->GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 2);
}

TEST(Dib, MaskRegionCoversTheZeroPixelsInBatches)
{
    // 32 x 32 icon mask: every pixel 0 but the top-left one.
    CRasterImage mask(32, 32, 1, RIT_BMP);
    // Raster rows count from the bottom and region rows from the top, so y 31 here is the region's
    // row 0.
    mask.SetPixelIndex(0, 31, 1);
    CDib dib;
    ASSERT_TRUE(dib.FromRasterImage(&mask));
    HRGN rgn = dib.CreateMaskRegion();
    ASSERT_NE(rgn, nullptr);
    EXPECT_FALSE(PtInRegion(rgn, 0, 0));
    EXPECT_TRUE(PtInRegion(rgn, 1, 0));
    EXPECT_TRUE(PtInRegion(rgn, 0, 1));
    EXPECT_TRUE(PtInRegion(rgn, 31, 31));
    RECT box;
    GetRgnBox(rgn, &box);
    // Region edges are exclusive, so 32 means that column 31 is covered.
    EXPECT_EQ(box.right, 32);
    EXPECT_EQ(box.bottom, 32);
    DeleteObject(rgn);

    // A checkerboard of 80 x 60 holds 40 runs a row, 2400 in all: more than
    // one batch, and the union must still be exact.
    CRasterImage board(80, 60, 1, RIT_BMP);
    for (LONG y = 0; y < 60; ++y)
        for (LONG x = 0; x < 80; ++x)
            board.SetPixelIndex(x, y, static_cast<BYTE>((x + y) & 1));
    CDib checker;
    ASSERT_TRUE(checker.FromRasterImage(&board));
    rgn = checker.CreateMaskRegion();
    ASSERT_NE(rgn, nullptr);
    int wrong = 0;
    // Both directions are tested: a point must be inside exactly when its index is 0. The row is
    // turned over with 59 - y.
    for (LONG y = 0; y < 60; ++y)
        for (LONG x = 0; x < 80; ++x)
            wrong += (PtInRegion(rgn, x, 59 - y) != 0) != (board.GetPixelIndex(x, y) == 0);
    EXPECT_EQ(wrong, 0);
    DeleteObject(rgn);

    CDib deep;
    ASSERT_TRUE(MakeDib(deep, 4, 4, 8));
    EXPECT_EQ(deep.CreateMaskRegion(), nullptr);
}

TEST(Dib, TransparentDrawingOfEveryDepthAcrossBands)
{
    // 700 x 1300 pixels: rows of 2100 bytes at 24 bits, so that drawing
    // takes several bands; every seventh pixel has the key colour.
    const COLORREF key = RGB(255, 0, 255), background = RGB(20, 40, 60);
    const LONG w = 700, h = 1300;
    for (WORD bpp : {1, 4, 8, 24}) {
        SCOPED_TRACE(bpp);
        CRasterImage image(w, h, bpp, RIT_BMP);
        if (bpp <= 8) {
            image.SetPaletteColor(0, 255, 0, 255);
            // A green of 100 keeps these entries apart from the key, whose green is 0, and from
            // the background, whose green is 40.
            for (DWORD i = 1; i < image.GetPaletteSize(); ++i)
                image.SetPaletteColor(static_cast<BYTE>(i), static_cast<BYTE>(i * 9), 100, static_cast<BYTE>(255 - i));
        }
        // Rows count from the bottom, as in the raster image. Row 1 has its first key pixel at x
        // 4, since 4 + 3 = 7. The other pixels use entries from 1 up, which at 1 bit is always
        // entry 1.
        auto colourAt = [&](LONG x, LONG y) -> COLORREF {
            if ((x + 3 * y) % 7 == 0)
                return key;
            if (bpp <= 8) {
                const RGBQUAD c = image.GetPaletteColor(static_cast<BYTE>(1 + (x + y) % (image.GetPaletteSize() - 1)));
                return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
            }
            // The constant blue of 7 can match neither the key nor the background, which the
            // counting further down depends on.
            return RGB(x % 251, y % 241, 7);
        };
        for (LONG y = 0; y < h; ++y)
            for (LONG x = 0; x < w; ++x) {
                const COLORREF c = colourAt(x, y);
                if (bpp <= 8)
                    image.SetPixelIndex(x, y,
                                        c == key ? 0 : static_cast<BYTE>(1 + (x + y) % (image.GetPaletteSize() - 1)));
                else
                    image.SetPixelColor(x, y, RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0});
            }
        CDib dib;
        ASSERT_TRUE(dib.FromRasterImage(&image));
        dib.transparent = TRUE;
        dib.transparentColor = key;
        Canvas canvas(w, h, background);
        ASSERT_TRUE(dib.Draw(&canvas.dc, 0, 0, w, h));
        // Mistakes are counted and compared once, as 910,000 separate expectations would flood the
        // output on a failure.
        int wrong = 0;
        for (LONG y = 0; y < h; ++y)
            for (LONG x = 0; x < w; ++x) {
                // The canvas counts rows from the top and the picture from the bottom.
                const COLORREF want = colourAt(x, h - 1 - y);
                wrong += canvas.At(x, y) != (want == key ? background : want);
            }
        EXPECT_EQ(wrong, 0);

        // Stretched to twice the size and shrunk to half, the key still lets
        // the background through and nothing else is lost.
        Canvas twice(40, 40, background);
        // The drawing is 1400 x 2600 pixels and the canvas shows only its top-left 40 x 40.
        ASSERT_TRUE(dib.Draw(&twice.dc, 0, 0, 2 * w, 2 * h));
        // The top row is 1299, where the key falls on x 2, 9 and 16. The odd canvas column and row
        // 1 are the second copy of each doubled pixel, so a mask scaled differently from the
        // picture would show.
        for (LONG x = 0; x < 20; ++x) {
            const COLORREF want = colourAt(x, h - 1);
            EXPECT_EQ(twice.At(2 * x + 1, 1), want == key ? background : want) << x;
        }
        Canvas half(w / 2, h / 2, background);
        ASSERT_TRUE(dib.Draw(&half.dc, 0, 0, w / 2, h / 2));
        int drawn = 0;
        for (LONG y = 0; y < h / 2; ++y)
            for (LONG x = 0; x < w / 2; ++x)
                drawn += half.At(x, y) != background;
        // Which source pixels survive the shrinking is left open, so this is a lower bound: 162500
        // - 700 = 161800 of 227500 pixels, where a share of six sevenths would be 195000.
        EXPECT_GT(drawn, w * h / 4 * 5 / 7 - w);
    }
}

TEST(Dib, TransparentDrawingHoldsNoCopyOfThePictureSize)
{
    // A 1-bit picture of 24000 x 32000 pixels (96 MB) whose copies at the
    // depth of the canvas would take 2.3 GB each, more than the system
    // makes a bitmap of: drawn at 100 % with its bottom-right corner on a
    // small canvas.
    const LONG w = 24000, h = 32000;
    // 24000 pixels take 750 words, or 3000 bytes, and 32000 such rows make the 96 MB.
    const DWORD rowSize = (w + 31) / 32 * 4;
    Bytes bmp(14 + 40 + 8);
    bmp[0] = 'B';
    bmp[1] = 'M';
    Put32(bmp, 10, 14 + 40 + 8);
    Put32(bmp, 14, 40);
    Put32(bmp, 18, w);
    Put32(bmp, 22, h);
    Put16(bmp, 26, 1);
    Put16(bmp, 28, 1);
    bmp[54 + 2] = 255; // entry 0 red, the key
    bmp[58] = 255;     // entry 1 blue
    const size_t rowsAt = bmp.size();
    bmp.resize(rowsAt + static_cast<size_t>(rowSize) * h, 0);
    // The bottom row (stored first): its last 8 pixels alternate.
    bmp[rowsAt + (w - 8) / 8] = 0x55;
    CMemFile file(bmp.data(), static_cast<UINT>(bmp.size()));
    CDib dib;
    ASSERT_TRUE(dib.ReadBmp(&file));
    // Swapping with an empty vector gives the memory back, which clear would not. The file still
    // points at it and must not be read again.
    Bytes().swap(bmp);
    dib.transparent = TRUE;
    dib.transparentColor = RGB(255, 0, 0);
    Canvas canvas(8, 8, RGB(0, 200, 0));
    // The picture starts at -23992, -31992, so only its last eight columns and rows fall on the
    // canvas.
    ASSERT_TRUE(dib.Draw(&canvas.dc, 8 - w, 8 - h, w, h));
    // The highest bit is the leftmost pixel: 0x55 gives 0, 1, 0, 1 and so on. Even columns have
    // the key and keep the background; odd ones are blue.
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(canvas.At(x, 7), x % 2 ? RGB(0, 0, 255) : RGB(0, 200, 0)) << x;
    EXPECT_EQ(canvas.At(3, 6), RGB(0, 200, 0));

    // The image component's mask of the same picture is made from its rows
    // too, at the picture's depth.
    CTransparencyMask mask(&dib, RGB(255, 0, 0));
    ASSERT_NE(mask.GetMask(), nullptr);
    EXPECT_EQ(mask.GetMaskedImage()->GetBitsPerPixel(), 1);
    Canvas masked(8, 8, RGB(0, 200, 0));
    mask.Draw(&masked.dc, 8 - w, 8 - h, w, h, 0, 0);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(masked.At(x, 7), x % 2 ? RGB(0, 0, 255) : RGB(0, 200, 0)) << x;
}

TEST(Dib, MaskRegionWorkIsBounded)
{
    auto checker = [](LONG w, LONG h) {
        CRasterImage board(w, h, 1, RIT_BMP);
        for (LONG y = 0; y < h; ++y)
            for (LONG x = 0; x < w; ++x)
                board.SetPixelIndex(x, y, static_cast<BYTE>((x + y) & 1));
        auto dib = std::make_unique<CDib>();
        // EXPECT is used because ASSERT returns without a value, which a lambda that returns the
        // picture cannot do.
        EXPECT_TRUE(dib->FromRasterImage(&board));
        return dib;
    };
    // 600 x 600 alternating pixels: 180,000 runs, still exact.
    std::unique_ptr<CDib> fine = checker(600, 600);
    HRGN rgn = fine->CreateMaskRegion();
    ASSERT_NE(rgn, nullptr);
    int wrong = 0;
    // Both steps are odd, so the 86 x 200 probes meet both colours of the board; with even steps
    // each probed pixel would have the same one.
    for (LONG y = 0; y < 600; y += 7)
        for (LONG x = 0; x < 600; x += 3)
            wrong += (PtInRegion(rgn, x, y) != 0) != (((x + 599 - y) & 1) == 0);
    EXPECT_EQ(wrong, 0);
    DeleteObject(rgn);
    // 1500 x 1500 of them, 1.1 million runs, is more than a region is made
    // of: none, at once.
    EXPECT_EQ(checker(1500, 1500)->CreateMaskRegion(), nullptr);
}
