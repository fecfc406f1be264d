// Seed inputs and the steps after an accepted input.
#include "MutationSeeds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "MutationRun.h"
#include "framework/Exception.h"
#include "framework/MetaFileDC.h"
#include "images/Dib.h"
#include "images/PictureTestUtil.h"
#include "images/RasterImage.h"
#include "model/Component.h"
#include "model/DibCanvas.h"
#include "model/ModelTestSupport.h"
#include "images/EnhMetafileBytes.h"
#include "images/MetafileTestBytes.h"

namespace {

// The canvas of every drawing: large enough for the seeds, small enough that
// drawing costs nothing whatever size an input claims.
const int kCanvasWidth = 400;
const int kCanvasHeight = 300;

// Goes through a file because Save takes a path. Each call overwrites the same file, and a failed
// save gives an empty result, which RasterSeeds leaves out.
MutationBytes Saved(CRasterImage& image, DWORD type)
{
    const char* pszPath = "mutation-seed.bin";
    if (!image.Save(pszPath, type))
        return MutationBytes();
    return ReadBytes(pszPath);
}

void PutLe16(MutationBytes& b, size_t at, unsigned v) { Put16(b, at, v); }

// A BMP with a 40-byte header around rows already encoded, and the extra
// bytes (colour table or masks) between them.
MutationBytes HandMadeBmp(LONG width, LONG height, WORD bpp, DWORD compression, const MutationBytes& extra,
                          const MutationBytes& rows)
{
    // 14 bytes of file header and 40 of picture header. The vector starts zeroed, so fields not
    // set below stay 0.
    MutationBytes b(54);
    b[0] = 'B';
    b[1] = 'M';
    // The file size, then the offset of the rows. The RLE8 seed has 1024 bytes of table and 26 of
    // rows, which gives 1104 and 1078.
    Put32(b, 2, 54 + extra.size() + rows.size());
    Put32(b, 10, 54 + extra.size());
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<unsigned long>(width));
    Put32(b, 22, static_cast<unsigned long>(height));
    PutLe16(b, 26, 1);
    PutLe16(b, 28, bpp);
    Put32(b, 30, compression);
    Put32(b, 34, rows.size());
    Put32(b, 38, 2835);
    Put32(b, 42, 2835);
    b.insert(b.end(), extra.begin(), extra.end());
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// Needs at least two entries, since it divides by nEntries - 1. The second byte runs against the
// other two, so most entries are not neutral grey: entry 5 of 16 is 85, 170, 85, 0.
MutationBytes GreyTable(unsigned nEntries)
{
    MutationBytes table;
    for (unsigned i = 0; i < nEntries; ++i) {
        const unsigned char v = static_cast<unsigned char>(i * 255 / (nEntries - 1));
        table.insert(table.end(), {v, static_cast<unsigned char>(255 - v), v, 0});
    }
    return table;
}

// RLE8 and RLE4 rows with runs, absolute runs, a delta and the end marks,
// and 16-bit rows with 5-6-5 masks: layouts the program's writer never makes.
std::vector<MutationBytes> HandMadeBmps()
{
    std::vector<MutationBytes> seeds;
    // The first row adds up to the width of 8: a run of 4, three single pixels and a run of 1. The
    // three indices take a padding byte because absolute runs end on an even byte. Three of the
    // four rows are coded; the end mark comes before the last.
    const MutationBytes rle8 = {4, 1, 0, 3, 2, 3, 4, 0, 1, 5, 0, 0, // run, absolute run of 3 (padded), run
                                0, 2, 1, 0, 2, 7, 0, 0,             // a delta, then a run
                                8, 6, 0, 0,                         // a whole row
                                0, 1};                              // end of picture
    seeds.push_back(HandMadeBmp(8, 4, 8, BI_RLE8, GreyTable(256), rle8));
    // Each byte holds two pixels: 6, 0x12 draws 1 2 1 2 1 2, and the absolute run adds 3 4 5 6 to
    // fill the width of 10. Its two bytes need no padding. Here too the end mark comes one row
    // early.
    const MutationBytes rle4 = {6,  0x12, 0, 4, 0x34, 0x56, 0, 0, // run, absolute run of 4
                                10, 0x78, 0, 0, 0,    1};
    seeds.push_back(HandMadeBmp(10, 3, 4, BI_RLE4, GreyTable(16), rle4));
    MutationBytes masks(12);
    Put32(masks, 0, 0xF800);
    Put32(masks, 4, 0x07E0);
    Put32(masks, 8, 0x001F);
    MutationBytes rows;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) // 12 bytes a row: no padding needed
            rows.insert(rows.end(), {static_cast<unsigned char>(x * 40 + y), static_cast<unsigned char>(y * 50)});
    seeds.push_back(HandMadeBmp(6, 5, 16, BI_BITFIELDS, masks, rows));
    return seeds;
}

// PCX run-length coding of one plane's row.
void PcxRow(MutationBytes& out, const unsigned char* row, size_t n)
{
    // A byte with its two top bits set is a count in the low six bits, followed by the value.
    // Three bytes of 0x10 become C3 10, and a single one stays 10. A single 0xC5 must become C1
    // C5, or a reader would take it for a count.
    for (size_t i = 0; i < n;) {
        size_t run = 1;
        // Six bits hold at most 63, so 70 equal bytes are split into runs of 63 and 7.
        while (i + run < n && run < 63 && row[i + run] == row[i])
            ++run;
        if (run > 1 || row[i] >= 0xC0)
            out.push_back(static_cast<unsigned char>(0xC0 | run));
        out.push_back(row[i]);
        i += run;
    }
}

// A PCX file of planes x bits: 8 bits in one plane with the 256-colour table
// at the end, 8 bits in three planes, or 1 bit in one plane.
MutationBytes HandMadePcx(int nPlanes, int nBits, int width, int height)
{
    // Bytes in one plane's row, rounded up to whole bytes and then to an even number: 13 pixels of
    // 8 bits give 14, and 21 pixels of 1 bit give 3, then 4.
    const int nLine = ((width * nBits + 7) / 8 + 1) & ~1;
    MutationBytes b(128);
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = 1;
    b[3] = static_cast<unsigned char>(nBits);
    // The header holds the last column and row, not the size, hence the minus one.
    PutLe16(b, 8, width - 1);
    PutLe16(b, 10, height - 1);
    PutLe16(b, 12, 72);
    PutLe16(b, 14, 72);
    for (int i = 0; i < 48; ++i)
        b[16 + i] = static_cast<unsigned char>(i * 5);
    b[65] = static_cast<unsigned char>(nPlanes);
    PutLe16(b, 66, nLine);
    PutLe16(b, 68, 1);
    MutationBytes row(nLine);
    // The planes of a row follow one another before the next row starts, and each is coded by
    // itself, so no run crosses from one plane into the next.
    for (int y = 0; y < height; ++y)
        for (int p = 0; p < nPlanes; ++p) {
            // Dividing x by 3 makes short runs in the 8-bit rows. The 1-bit pattern reaches values
            // from 0xC0 up, such as 4 * 0x35 = 0xD4, which take the count of 1 in PcxRow. The
            // padding bytes are filled as well.
            for (int x = 0; x < nLine; ++x)
                row[x] = static_cast<unsigned char>(nBits == 1 ? (x + y) * 0x35 : (x / 3 + y * 7 + p * 60) & 0xFF);
            PcxRow(b, row.data(), row.size());
        }
    if (nPlanes == 1 && nBits == 8) {
        // The marker byte that comes before the 768 bytes of the colour table at the end of the
        // file.
        b.push_back(0x0C);
        for (int i = 0; i < 256; ++i)
            b.insert(b.end(), {static_cast<unsigned char>(i), static_cast<unsigned char>(255 - i),
                               static_cast<unsigned char>(i * 3)});
    }
    return b;
}

} // namespace

// Builds a picture whose pixels follow from their position alone, so each run starts from the same
// seeds. The pointer is never null, but the image may be invalid, in which case it comes back
// unfilled.
std::unique_ptr<CRasterImage> MakeSeedImage(WORD bpp, bool bAlpha, LONG width, LONG height)
{
    std::unique_ptr<CRasterImage> image(new CRasterImage(width, height, bpp, RIT_BMP));
    if (!image->IsValid())
        return image;
    if (bpp <= 8) {
        const unsigned nColours = 1u << bpp;
        // The casts wrap at 256, so entry 3 gets 35, 199 and 162. As 97 is odd, the first of the
        // three values differs for each of up to 256 entries.
        for (unsigned i = 0; i < nColours; ++i)
            image->SetPaletteColor(static_cast<BYTE>(i), static_cast<BYTE>(i * 97), static_cast<BYTE>(i * 53 + 40),
                                   static_cast<BYTE>(255 - i * 31));
    }
    if (bAlpha)
        image->AlphaCreate();
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x) {
            // The remainder keeps the index inside the palette: at 4 bits, x = 7 and y = 4 give 2
            // + 10 = 12, and larger sums wrap at 16.
            if (bpp <= 8)
                image->SetPixelIndex(x, y, static_cast<BYTE>(((x / 3) + (y / 2) * 5) % (1u << bpp)));
            else
                image->SetPixelColor(x, y,
                                     RGBQUAD{static_cast<BYTE>(x * 11), static_cast<BYTE>(y * 15),
                                             static_cast<BYTE>((x * 7 + y * 13) & 0xFF), 0});
            // A ramp from 0 at the left edge to just under 255 at the right, so that partly
            // transparent pixels occur too.
            if (bAlpha)
                image->AlphaSetPixel(x, y, static_cast<BYTE>((x * 255) / width));
        }
    return image;
}

std::vector<MutationBytes> RasterSeeds(DWORD type)
{
    std::vector<MutationBytes> seeds;
    if (type == RIT_PCX) {
        // The widths are odd, so that the rows carry padding: 13 pixels in 14 bytes, 9 in 10, and
        // 21 bits in 4 bytes.
        seeds.push_back(HandMadePcx(1, 8, 13, 7));
        seeds.push_back(HandMadePcx(3, 8, 9, 5));
        seeds.push_back(HandMadePcx(1, 1, 21, 6));
        return seeds;
    }
    struct Depth {
        WORD bpp;
        bool bAlpha;
    };
    static const Depth kDepths[] = {{1, false}, {4, false}, {8, false}, {24, false}, {24, true}};
    for (const Depth& d : kDepths) {
        // The writers that take the depth; a JPEG of 1 or 4 bits says nothing new.
        if (type == RIT_JPG && d.bpp < 8)
            continue;
        if (d.bAlpha && type != RIT_PNG && type != RIT_ICO && type != RIT_TGA)
            continue;
        std::unique_ptr<CRasterImage> image = MakeSeedImage(d.bpp, d.bAlpha);
        if (type == RIT_GIF && d.bpp == 8)
            image->SetTransparentIndex(3);
        // Replaces the coloured palette that MakeSeedImage has just set.
        if (type == RIT_JPG && d.bpp == 8)
            image->SetGrayPalette();
        MutationBytes bytes = Saved(*image, type);
        // A depth that the writer turns down is skipped without a failure. Should none be left,
        // the list is empty and RunMutations fails on it.
        if (!bytes.empty())
            seeds.push_back(bytes);
    }
    if (type == RIT_BMP) {
        const std::vector<MutationBytes> more = HandMadeBmps();
        seeds.insert(seeds.end(), more.begin(), more.end());
    }
    return seeds;
}

// At 8 bits a width of 19 is no multiple of four, so the rows are padded to 20 bytes. A failed
// conversion is reported, but the object is still returned.
std::unique_ptr<CDib> MakeSeedDib(WORD bpp)
{
    std::unique_ptr<CRasterImage> image = MakeSeedImage(bpp, false, 19, 11);
    std::unique_ptr<CDib> dib(new CDib);
    EXPECT_TRUE(dib->FromRasterImage(image.get()));
    return dib;
}

// The caller owns the returned handle and must free it with DeleteEnhMetaFile. It is null when
// recording cannot start.
HENHMETAFILE MakeSeedMetafile(int nKind)
{
    CMetaFileDC dc;
    // The frame is in hundredths of a millimetre: 20 by 15 mm.
    const RECT frame = {0, 0, 2000, 1500};
    if (!dc.CreateEnhanced(nullptr, nullptr, &frame, nullptr))
        return nullptr;
    const HDC hdc = dc.GetSafeHdc();
    if (nKind == 0) {
        // Shapes through pens, brushes and paths.
        LOGBRUSH lb = {BS_SOLID, RGB(200, 0, 0), 0};
        // A geometric pen, because a cosmetic one is limited to a width of 1 and takes no end
        // caps.
        HPEN hPen = ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_ROUND, 3, &lb, 0, nullptr);
        HBRUSH hHatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 200));
        HGDIOBJ hOldPen = SelectObject(hdc, hPen);
        HGDIOBJ hOldBrush = SelectObject(hdc, hHatch);
        Rectangle(hdc, 5, 5, 60, 40);
        Ellipse(hdc, 20, 20, 90, 70);
        // Four points serve both calls: PolyBezier reads them as a start, two control points and
        // an end.
        const POINT line[] = {{0, 0}, {30, 50}, {60, 10}, {90, 60}};
        Polyline(hdc, line, 4);
        PolyBezier(hdc, line, 4);
        // Calls up to EndPath draw nothing themselves; they collect the outline that
        // StrokeAndFillPath then paints and uses up.
        BeginPath(hdc);
        MoveToEx(hdc, 10, 60, nullptr);
        LineTo(hdc, 50, 70);
        LineTo(hdc, 30, 90);
        CloseFigure(hdc);
        EndPath(hdc);
        StrokeAndFillPath(hdc);
        HRGN hRgn = CreateEllipticRgn(40, 40, 80, 80);
        FillRgn(hdc, hRgn, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        // The context keeps its own copy of the region, so hRgn may be deleted afterwards. The
        // null region further down lifts the clipping again.
        SelectClipRgn(hdc, hRgn);
        RoundRect(hdc, 0, 0, 100, 100, 20, 20);
        SelectClipRgn(hdc, nullptr);
        DeleteObject(hRgn);
        // The old pen and brush go back first, since GDI objects must not be deleted while
        // selected into a context.
        SelectObject(hdc, hOldPen);
        SelectObject(hdc, hOldBrush);
        DeleteObject(hPen);
        DeleteObject(hHatch);
    } else {
        // Text in a font of its own and a picture of 8 bits.
        LOGFONTA lf = {};
        // A negative height asks for the height of the characters rather than of the whole cell.
        lf.lfHeight = -14;
        std::strcpy(lf.lfFaceName, "Arial");
        HFONT hFont = CreateFontIndirectA(&lf);
        HGDIOBJ hOldFont = SelectObject(hdc, hFont);
        SetTextColor(hdc, RGB(0, 120, 0));
        TextOutA(hdc, 4, 4, "Mutation", 8);
        SelectObject(hdc, hOldFont);
        DeleteObject(hFont);
        std::unique_ptr<CDib> dib = MakeSeedDib(8);
        // Draws the 19 by 11 picture at twice its size, so the record holds a colour table, pixels
        // and a scale.
        StretchDIBits(hdc, 10, 30, 38, 22, 0, 0, dib->GetWidth(), dib->GetHeight(), dib->GetBits(),
                      reinterpret_cast<BITMAPINFO*>(dib->GetInfo()), DIB_RGB_COLORS, SRCCOPY);
    }
    return dc.CloseEnhanced();
}

std::vector<MutationBytes> MetafileSeeds()
{
    std::vector<MutationBytes> seeds;
    for (int nKind = 0; nKind < 2; ++nKind) {
        HENHMETAFILE hMetafile = MakeSeedMetafile(nKind);
        if (hMetafile) {
            // The bytes are taken before the handle is deleted. A kind that could not be recorded
            // is left out.
            seeds.push_back(GetEnhMetafileBytes(hMetafile));
            DeleteEnhMetaFile(hMetafile);
        }
    }
    return seeds;
}

std::vector<MutationBytes> FoundMetafileInputs()
{
    std::vector<MutationBytes> inputs;
    const std::vector<BYTE> square = MakeRedSquareBytes();
    // As a signed 32-bit number 0x80000000 is -2147483648, the lowest there is. The first input
    // saves one state before this restore, the second saves none.
    inputs.push_back(WithRecords(square, {{EMR_SAVEDC, 0}, {EMR_RESTOREDC, 0, 0x80000000u}}));
    inputs.push_back(WithRecords(square, {{EMR_RESTOREDC, 0, 0x80000000u}}));
    for (const NamedPicture& picture : PicturesWithRecordsLeftOut())
        inputs.push_back(picture.bytes);
    return inputs;
}

// The result points into a static buffer that the next call overwrites, and equal extensions share
// one file, so finish with one input before writing the next. The extension must bring its own
// dot.
const char* WriteInputFile(const MutationBytes& bytes, const char* pszExtension)
{
    static char szPath[64];
    std::snprintf(szPath, sizeof szPath, "mutation-input%s", pszExtension);
    EXPECT_TRUE(WriteBytes(szPath, bytes)) << szPath;
    return szPath;
}

// Only framework exceptions count as a refusal. Others pass through to the caller, and under
// RunOne they become failures.
bool LoadRefused(const MutationBytes& bytes, const std::function<void(CArchive&)>& load)
{
    try {
        LoadFromBytes(bytes, load);
    } catch (CException* e) {
        e->Delete();
        return true;
    }
    return false;
}

namespace {

// Stored copies that the same reader then refused: data lost, though
// neither a crash, a hang nor a runaway allocation; counted and named.
unsigned g_nUnreadableCopies = 0;

void NoteUnreadableCopy(const char* pszWhat)
{
    // The counter goes on past 20 while the printing stops, so a long run does not flood the
    // output. A copy that does not read back is noted and does not fail the test.
    if (g_nUnreadableCopies++ < 20)
        std::printf("[mutation] note: the stored %s does not read back\n", pszWhat);
}

} // namespace

// Each step sets its stage first, so that a crash, hang or exception is reported under the step
// that caused it.
void DrawStoreAndCopy(CDib& dib)
{
    SetMutationStage("drawing");
    {
        CDibCanvas canvas(kCanvasWidth, kCanvasHeight);
        // The picture is drawn both without and with its colour key, whatever the input asked for.
        // The flag is put back afterwards, so the steps below store and copy the value that was
        // loaded.
        const BOOL bTransparent = dib.transparent;
        dib.transparent = FALSE;
        dib.Draw(canvas.DC(), 0, 0, dib.GetWidth(), dib.GetHeight());
        SetMutationStage("drawing with a colour key");
        dib.transparent = TRUE;
        dib.Draw(canvas.DC(), 0, 0, dib.GetWidth(), dib.GetHeight());
        dib.transparent = bTransparent;
        SetMutationStage("making the mask region");
        // The region belongs to the caller, so it is deleted here; a null result is accepted.
        if (HRGN hMask = dib.CreateMaskRegion())
            DeleteObject(hMask);
    }
    SetMutationStage("storing");
    const MutationBytes stored = Stored([&](CArchive& ar) { dib.Serialize(ar); });
    SetMutationStage("reading the stored copy");
    CDib back;
    if (LoadRefused(stored, [&](CArchive& ar) { back.Serialize(ar); }))
        NoteUnreadableCopy("picture");
    SetMutationStage("copying");
    CDib copy;
    // Nothing is compared: the step is there to show that copying and then destroying the copy run
    // through.
    copy.CopyFrom(dib);
}

void DrawStoreAndCopy(CComponent* pComponent)
{
    SetMutationStage("drawing");
    {
        CDibCanvas canvas(kCanvasWidth, kCanvasHeight);
        pComponent->UpdateDeviceSizes(canvas.DC());
        pComponent->DrawShadow(canvas.DC());
        pComponent->GetGraphicInterface()->Draw(canvas.DC());
    }
    SetMutationStage("storing");
    // WriteObject stores the object through the archive's own object mechanism, which ReadObject
    // below depends on; a plain Serialize call would not match it.
    const MutationBytes stored = StoreToBytes([&](CArchive& ar) { ar.WriteObject(pComponent); });
    SetMutationStage("reading the stored copy");
    if (LoadRefused(stored, [&](CArchive& ar) {
            CComponent* pBack = static_cast<CComponent*>(ar.ReadObject(RUNTIME_CLASS(CComponent)));
            if (pBack) {
                // The object is let go through its reference count and not by delete: AddRef takes
                // a reference and Release gives it back. The clone below is treated the same way.
                pBack->AddRef();
                pBack->Release();
            }
        }))
        NoteUnreadableCopy("component");
    SetMutationStage("copying");
    CComponent* pCopy = pComponent->Clone();
    if (pCopy) {
        pCopy->AddRef();
        pCopy->Release();
    }
}
