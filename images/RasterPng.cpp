// The PNG reader and writer of CRasterImage. libpng reads every file and
// writes palette pictures; we turn its top-down rows into our bottom-up
// blue-green-red rows, the alpha plane and the palette's alpha, and back.
// True-colour pictures are written by CPngStreamWriter, which deflates their
// rows on several threads.
#include "images/RasterImage.h"

#include "images/ParallelDeflate.h"
#include "images/PictureLimits.h"
#include "images/PngRowWriter.h"
#include "images/PngStreamWriter.h"
#include "images/PictureStream.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The structures of one write, destroyed however it ends.
struct PngWrite {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWrite() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

const char kNoPngStruct[] = "Failed to create PNG structure";
const char kNoPngInfo[] = "Failed to initialize PNG info structure";
const char kPngReadError[] = "Error reading PNG file";
const char kPngSaveError[] = "Error saving PNG file";

// What the library may allocate for one ancillary chunk (a text, a colour
// profile, the palette's alpha): the ones a picture is drawn with take a few
// kilobytes, and profiles and texts go with a picture, not beside it, so a
// picture of the largest accepted size needs no chunk larger than a
// thousandth of it.
const png_alloc_size_t kMaxPngChunkBytes = kMaxPictureBytes / 1024;
// The ancillary chunks (and unknown ones kept) the library holds at most.
const png_uint_32 kMaxPngChunks = 1000;
// The chunks of a length of their own that the reader has no use for
// (texts, colour profiles, suggested palettes, Exif, calibrations), each
// name followed by a zero: skipped unread. The library allocates what such a
// chunk claims before it reads it, and a file of a few hundred bytes whose
// text claimed a gigabyte took 18 seconds and a gigabyte.
const png_byte kSkippedPngChunks[] = "iTXt\0tEXt\0zTXt\0iCCP\0sPLT\0eXIf\0pCAL\0sCAL";
const int kSkippedPngChunkCount = 8;
static_assert(sizeof kSkippedPngChunks == 5 * kSkippedPngChunkCount, "each skipped chunk takes five bytes");

// The widest and tallest picture read: the library's own default, set here
// so that a build of the library with other defaults reads the same files.
const png_uint_32 kMaxPngSide = 1000000;

// The library's errors come back to the reader or writer through its jump
// buffer; neither errors nor warnings are printed anywhere.
[[noreturn]] void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void PngWarning(png_structp, png_const_charp) {}

// The structures of one read, destroyed however it ends.
struct PngRead {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngRead() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Adds the info structure to a new read or write structure; either failing
// to appear fails the reader or writer with its own text.
template <class Structs>
bool CompleteStructs(CRasterImage& image, Structs& s)
{
    if (!s.png) {
        image.SetLastError(kNoPngStruct);
        return false;
    }
    s.info = png_create_info_struct(s.png);
    if (!s.info) {
        image.SetLastError(kNoPngInfo);
        return false;
    }
    return true;
}

// 2-bit rows widened to the 4 bits a pixel that a picture can hold.
void WidenTwoBitRow(const BYTE* in, BYTE* out, size_t width)
{
    for (size_t x = 0; x < width; ++x) {
        const BYTE v = static_cast<BYTE>((in[x / 4] >> (6 - 2 * (x % 4))) & 3);
        if (x % 2)
            out[x / 2] = static_cast<BYTE>(out[x / 2] | v);
        else
            out[x / 2] = static_cast<BYTE>(v << 4);
    }
}

} // namespace

BOOL CRasterImage::ReadPng(FILE* file)
{
    if (!file)
        return FALSE;
    PngRead r;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!CompleteStructs(*this, r))
        return FALSE;
    // Buffers live out here: the jump back from the library must skip no
    // destructor.
    std::vector<BYTE> buffer, wide;
    bool failed = false, tooLarge = false;
    const unsigned long long fileBytes = static_cast<unsigned long long>(CPictureStream(file).Remaining());
    auto decode = [&]() -> bool {
        png_structp png = r.png;
        png_infop info = r.info;
        if (setjmp(png_jmpbuf(png)))
            return false;
        png_init_io(png, file);
        png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
        png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
        png_set_chunk_cache_max(png, kMaxPngChunks);
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedPngChunks, kSkippedPngChunkCount);
        png_read_info(png, info);
        png_uint_32 width = 0, height = 0;
        int bitDepth = 0, colourType = 0, interlace = 0;
        png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
        const int pixelDepth = bitDepth * png_get_channels(png, info);
        const int depth = pixelDepth > 16 ? 24 : pixelDepth == 16 ? 8 : pixelDepth;
        // A picture beyond what we hold is refused by its size, whatever its file.
        if (RefuseTooLarge(static_cast<LONG>(width), static_cast<LONG>(height), depth)) {
            tooLarge = true;
            png_error(png, "picture too large");
        }
        // The rows must fit in what the file holds, deflated, before they get memory.
        if (!PlausiblePicture((static_cast<unsigned long long>(width) * pixelDepth + 7) / 8 * height, fileBytes,
                              kDeflateBestRatio))
            png_error(png, "picture larger than its file");

        // Pictures without a full alpha channel are laid on a background.
        int rowType = colourType;
        png_color_16p fileBackground = nullptr;
        const bool hasBackground = png_get_bKGD(png, info, &fileBackground) != 0;
        if (pixelDepth != 32) {
            if (hasBackground) {
                png_set_background(png, fileBackground, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
            } else {
                png_color_16 grey = {0, 192, 192, 192, 192};
                png_set_background(png, &grey, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
            }
            if (pixelDepth > 16)
                rowType = PNG_COLOR_TYPE_RGB;
        } else if (hasBackground) {
            const int shift = bitDepth == 16 ? 8 : 0;
            settings.transparentColor.rgbRed = static_cast<BYTE>(fileBackground->red >> shift);
            settings.transparentColor.rgbGreen = static_cast<BYTE>(fileBackground->green >> shift);
            settings.transparentColor.rgbBlue = static_cast<BYTE>(fileBackground->blue >> shift);
        }
        if (bitDepth == 16)
            png_set_strip_16(png);

        if (!Create(static_cast<LONG>(width), static_cast<LONG>(height), depth, settings.type))
            png_error(png, "picture too large");

        png_colorp palette = nullptr;
        int paletteEntries = 0;
        if (png_get_PLTE(png, info, &palette, &paletteEntries) && paletteEntries > 0) {
            for (DWORD i = 0; i < std::min<DWORD>(paletteEntries, header.biClrUsed); ++i)
                SetPaletteColor(static_cast<BYTE>(i), palette[i].red, palette[i].green, palette[i].blue);
        } else if (bitDepth != 2) {
            SetGrayPalette();
        } else {
            for (BYTE i = 0; i < 4; ++i)
                SetPaletteColor(i, static_cast<BYTE>(85 * i), static_cast<BYTE>(85 * i), static_cast<BYTE>(85 * i));
        }

        png_bytep transAlpha = nullptr;
        int transEntries = 0;
        png_color_16p transColour = nullptr;
        if (colourType == PNG_COLOR_TYPE_PALETTE && png_get_tRNS(png, info, &transAlpha, &transEntries, &transColour) &&
            transEntries > 0 && transAlpha) {
            RGBQUAD* pal = GetPalette();
            const DWORD n = std::min<DWORD>(transEntries, header.biClrUsed);
            for (DWORD i = 0; i < n; ++i)
                pal[i].rgbReserved = transAlpha[i];
            if (transEntries == 1 && transAlpha[0] == 0) {
                settings.transparentIndex = 0;
            } else {
                settings.paletteAlpha = 1;
                for (DWORD i = n; i < header.biClrUsed; ++i)
                    pal[i].rgbReserved = 255;
            }
        }

        const bool withAlpha =
            colourType == PNG_COLOR_TYPE_RGB_ALPHA || (colourType == PNG_COLOR_TYPE_GRAY_ALPHA && pixelDepth == 32);
        if (withAlpha) {
            if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
                png_set_gray_to_rgb(png);
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
            if (!AlphaCreate())
                png_error(png, "no alpha plane");
        }

        const int passes = interlace != PNG_INTERLACE_NONE ? png_set_interlace_handling(png) : 1;
        png_read_update_info(png, info);
        // The rows the library will deliver must be the rows we expect.
        const int outDepth = png_get_bit_depth(png, info) * png_get_channels(png, info);
        const int expected = withAlpha ? 32 : depth == 24 ? 24 : pixelDepth == 16 ? 8 : pixelDepth;
        if (outDepth != expected)
            png_error(png, "unexpected row format");

        const size_t rowBytes = png_get_rowbytes(png, info);
        const size_t effWidth = static_cast<size_t>(settings.effWidth);
        buffer.assign(std::max<size_t>((pixelDepth + 7) / 8 * static_cast<size_t>(width) + 10, rowBytes), 0);
        wide.assign(effWidth, 0);
        BYTE* buf = buffer.data();
        for (int pass = 0; pass < passes; ++pass) {
            const bool last = pass == passes - 1;
            for (png_uint_32 r = 0; r < height; ++r) {
                const LONG y = static_cast<LONG>(height - 1 - r);
                BYTE* row = GetBits(y);
                if (withAlpha) {
                    // An interlaced pass adds pixels to the row read so far.
                    BYTE* a = alpha + static_cast<size_t>(y) * width;
                    if (pass > 0)
                        for (png_uint_32 x = 0; x < width; ++x) {
                            buf[4 * x] = row[3 * x + 2];
                            buf[4 * x + 1] = row[3 * x + 1];
                            buf[4 * x + 2] = row[3 * x];
                            buf[4 * x + 3] = a[x];
                        }
                    png_read_row(png, buf, nullptr);
                    for (png_uint_32 x = 0; x < width; ++x) {
                        row[3 * x] = buf[4 * x + 2];
                        row[3 * x + 1] = buf[4 * x + 1];
                        row[3 * x + 2] = buf[4 * x];
                        a[x] = buf[4 * x + 3];
                    }
                    continue;
                }
                if (pass > 0)
                    std::memcpy(buf, row, std::min(effWidth, buffer.size()));
                png_read_row(png, buf, nullptr);
                const BYTE* out = buf;
                if (last && rowType == PNG_COLOR_TYPE_RGB)
                    for (png_uint_32 x = 0; x < width; ++x)
                        std::swap(buf[3 * x], buf[3 * x + 2]);
                if (last && bitDepth == 2) {
                    WidenTwoBitRow(buf, wide.data(), width);
                    out = wide.data();
                }
                std::memcpy(row, out, std::min(effWidth, out == buf ? buffer.size() : wide.size()));
            }
        }
        return true;
    };
    try {
        failed = !decode();
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    if (failed) {
        if (!tooLarge)
            SetLastError(kPngReadError);
        return FALSE;
    }
    return TRUE;
}

BOOL CRasterImage::WritePng(FILE* file)
{
    if (!file || !dib)
        return FALSE;
    const LONG width = header.biWidth;
    const LONG height = header.biHeight;
    const DWORD entries = header.biClrUsed;
    if (!entries) {
        if (!WriteTrueColourPng(file)) {
            SetLastError(kPngSaveError);
            return FALSE;
        }
        return TRUE;
    }
    PngWrite w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!CompleteStructs(*this, w))
        return FALSE;
    std::vector<png_color> palette(entries);
    std::vector<png_byte> trans(entries);

    auto encode = [&]() -> bool {
        png_structp png = w.png;
        png_infop info = w.info;
        if (setjmp(png_jmpbuf(png)))
            return false;
        png_init_io(png, file);
        const int channels = header.biBitCount <= 8 ? 1 : 3;
        png_set_IHDR(png, info, width, height, header.biBitCount / channels, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        int transEntries = 0;
        if (settings.transparentIndex >= 0 && static_cast<DWORD>(settings.transparentIndex) < entries) {
            // The transparent colour moves to index 0, in the picture too.
            SwapIndex(static_cast<BYTE>(settings.transparentIndex), 0);
            settings.transparentIndex = 0;
            if (ghostOf)
                ghostOf->settings.transparentIndex = 0;
            trans[0] = 0;
            transEntries = 1;
        }
        const RGBQUAD* pal = GetPalette();
        if (settings.paletteAlpha) {
            for (DWORD i = 0; i < entries; ++i)
                trans[i] = pal[i].rgbReserved;
            transEntries = static_cast<int>(entries);
        }
        if (transEntries)
            png_set_tRNS(png, info, trans.data(), transEntries, nullptr);
        for (DWORD i = 0; i < entries; ++i)
            palette[i] = png_color{pal[i].rgbRed, pal[i].rgbGreen, pal[i].rgbBlue};
        png_set_PLTE(png, info, palette.data(), static_cast<int>(entries));
        png_write_info(png, info);
        for (LONG y = height - 1; y >= 0; --y)
            png_write_row(png, GetBits(y));
        png_write_end(png, info);
        return true;
    };
    if (!encode()) {
        SetLastError(kPngSaveError);
        return FALSE;
    }
    return TRUE;
}

bool CRasterImage::WriteTrueColourPng(FILE* file)
{
    const LONG width = header.biWidth;
    const LONG height = header.biHeight;
    // A picture with a transparent colour is written with alpha, made row
    // by row: the picture itself keeps the alpha plane it has, or none.
    const bool keyed = settings.transparentIndex >= 0;
    const bool withAlpha = alpha || keyed;
    std::vector<BYTE> row;
    try {
        if (withAlpha)
            row.assign(4 * static_cast<size_t>(width), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    CPngStreamWriter writer;
    if (!writer.Begin(file, width, height, withAlpha, CParallelDeflate::WorkersAvailable()))
        return false;
    const RGBQUAD key = GetTransparentColor();
    BYTE* out = row.data();
    for (LONG y = height - 1; y >= 0; --y) {
        const BYTE* in = GetBits(y);
        if (withAlpha) {
            const BYTE* a = alpha ? alpha + static_cast<size_t>(y) * width : nullptr;
            for (LONG x = 0; x < width; ++x) {
                const BYTE* p = in + 3 * x;
                BYTE level = a ? a[x] : 255;
                if (keyed && p[0] == key.rgbBlue && p[1] == key.rgbGreen && p[2] == key.rgbRed)
                    level = 0;
                out[4 * x] = p[2];
                out[4 * x + 1] = p[1];
                out[4 * x + 2] = p[0];
                out[4 * x + 3] = static_cast<BYTE>(level * settings.alphaMax / 255);
            }
            in = out;
        }
        if (!writer.WriteRow(in))
            return false;
    }
    return writer.End();
}

struct CPngRowWriter::SState {
    FILE* file = nullptr;
    CPngStreamWriter writer;
    bool bFailed = false;
};

CPngRowWriter::CPngRowWriter() = default;

CPngRowWriter::~CPngRowWriter()
{
    if (m && m->file)
        std::fclose(m->file);
}

BOOL CPngRowWriter::Open(const char* path, LONG width, LONG height, int nWorkers)
{
    if (m || !path || width <= 0 || height <= 0)
        return FALSE;
    m.reset(new (std::nothrow) SState);
    if (!m)
        return FALSE;
    m->bFailed = true;
    m->file = std::fopen(path, "wb");
    if (!m->file)
        return FALSE;
    m->bFailed = !m->writer.Begin(m->file, width, height, false,
                                  nWorkers > 0 ? nWorkers : CParallelDeflate::WorkersAvailable());
    return !m->bFailed;
}

BOOL CPngRowWriter::WriteRow(const BYTE* row)
{
    if (!m || m->bFailed)
        return FALSE;
    return m->writer.WriteRow(row) ? TRUE : FALSE;
}

BOOL CPngRowWriter::Close()
{
    if (!m)
        return FALSE;
    bool ok = !m->bFailed && m->writer.End();
    if (m->file && std::fclose(m->file) != 0)
        ok = false;
    m->file = nullptr;
    m.reset();
    return ok ? TRUE : FALSE;
}
