// The TIFF reader and writer of CRasterImage, over libtiff. The library works
// on the stdio file the caller opened, through procedures of our own, and
// never reports anything itself: its messages are swallowed and its
// failures come back as results that we turn into our texts.
#include "images/RasterImage.h"
#include "images/TiffRowWriter.h"

#include "framework/OwnedHandle.h"
#include "images/PictureLimits.h"
#include "images/PictureStream.h"

#include <io.h>
#include <tiffio.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

const char kTiffOpen[] = "Error encountered while opening TIFF file";
const char kTiffPage[] = "Error: page not present in TIFF file";
const char kTiffLzw[] = "LZW compression is no longer supported due to Unisys patent enforcement";
const char kTiffNoRaster[] = "No space for raster buffer";
const char kTiffCorrupted[] = "Corrupted TIFF file!";

FILE* FileOf(thandle_t handle) { return reinterpret_cast<FILE*>(handle); }

tmsize_t TiffRead(thandle_t handle, void* buffer, tmsize_t size)
{
    return size > 0 ? static_cast<tmsize_t>(std::fread(buffer, 1, static_cast<size_t>(size), FileOf(handle))) : 0;
}

tmsize_t TiffWrite(thandle_t handle, void* buffer, tmsize_t size)
{
    return size > 0 ? static_cast<tmsize_t>(std::fwrite(buffer, 1, static_cast<size_t>(size), FileOf(handle))) : 0;
}

// Offsets beyond what stdio can address fail rather than wrap.
toff_t TiffSeek(thandle_t handle, toff_t offset, int origin)
{
    const int64_t signedOffset = static_cast<int64_t>(offset);
    if (signedOffset > LONG_MAX || signedOffset < LONG_MIN ||
        std::fseek(FileOf(handle), static_cast<long>(signedOffset), origin) != 0)
        return 0;
    if (origin == SEEK_SET)
        return offset;
    const long here = std::ftell(FileOf(handle));
    return here < 0 ? 0 : static_cast<toff_t>(here);
}

// The caller opened the file and closes it.
int TiffClose(thandle_t) { return 0; }

toff_t TiffSize(thandle_t handle)
{
    FILE* file = FileOf(handle);
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return 0;
    const long size = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return size < 0 ? 0 : static_cast<toff_t>(size);
}

// The file is given to the library as a read-only view when it can be
// mapped: the library reads uncompressed tiles only from such a view (read
// through the procedures above, it takes the 1 KB rounding of its own buffer
// for a tile's size and refuses every tile of another size). A file that
// cannot be mapped is read through the procedures above.
int TiffMap(thandle_t handle, void** base, toff_t* size)
{
    const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(FileOf(handle))));
    LARGE_INTEGER length;
    if (file == INVALID_HANDLE_VALUE || !GetFileSizeEx(file, &length) || length.QuadPart <= 0 ||
        static_cast<unsigned long long>(length.QuadPart) > SIZE_MAX)
        return 0;
    const CKernelHandle mapping(CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr));
    // The view keeps the mapping alive until it is unmapped.
    void* view = mapping ? MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 0) : nullptr;
    if (!view)
        return 0;
    *base = view;
    *size = static_cast<toff_t>(length.QuadPart);
    return 1;
}

void TiffUnmap(thandle_t, void* base, toff_t)
{
    if (base)
        UnmapViewOfFile(base);
}

// Swallows a message of one open TIFF; answering "handled" keeps it from the
// library's process-wide handlers too.
int TiffQuiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

TiffPtr OpenTiff(FILE* file, const char* mode)
{
    // The library's own handlers would print or show a box; they stay off
    // for good, also for messages that belong to no open file.
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaxPictureBytes));
    TIFFOpenOptionsSetErrorHandlerExtR(options, TiffQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, TiffQuiet, nullptr);
    TIFF* tif = TIFFClientOpenExt("TIFF IMAGE", mode, reinterpret_cast<thandle_t>(file), TiffRead, TiffWrite, TiffSeek,
                                  TiffClose, TiffSize, TiffMap, TiffUnmap, options);
    TIFFOpenOptionsFree(options);
    return TiffPtr(tif);
}

// The fields of a picture written by WriteTif, but for its colour map and
// its coding.
void SetPictureFields(TIFF* t, LONG width, LONG height, WORD bpp, uint16_t samples, uint16_t photometric, LONG dpiX,
                      LONG dpiY)
{
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(bpp / samples));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 1u);
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, static_cast<float>(dpiX));
    TIFFSetField(t, TIFFTAG_YRESOLUTION, static_cast<float>(dpiY));
    TIFFSetField(t, TIFFTAG_SUBFILETYPE, 0u);
}

// The coding of each depth: fax for 1 bit, PackBits for 8, JPEG in strips
// of 8 rows for true colour.
void SetCompressionFields(TIFF* t, WORD bpp, int jpegQuality)
{
    switch (bpp) {
    case 1:
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX3);
        break;
    case 8:
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
        break;
    case 24:
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
        TIFFSetField(t, TIFFTAG_JPEGQUALITY, jpegQuality);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 8u);
        break;
    default:
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        break;
    }
}

// The most bytes of samples that one byte of the file can stand for under a
// coding, for the rows of rowBytes bytes of a directory.
unsigned long long BestRatio(uint16_t compression, unsigned long long rowBytes)
{
    switch (compression) {
    case COMPRESSION_NONE:
        return 1;
    case COMPRESSION_PACKBITS:
        return 64; // two bytes repeat a byte 128 times
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
        return 8 * rowBytes; // a row takes one bit at the least
    case COMPRESSION_JPEG:
    case COMPRESSION_OJPEG:
        return kJpegBestRatio;
    default:
        return kDeflateBestRatio; // and other codings alike
    }
}

// The resolution fields as whole dots per inch; nonsense keeps the default.
bool TakeDpi(TIFF* tif, ttag_t tag, LONG& dpi)
{
    float value = 0;
    if (!TIFFGetField(tif, tag, &value) || !(value >= 1 && value < 1e6f))
        return false;
    dpi = static_cast<LONG>(value);
    return true;
}

} // namespace

BOOL CRasterImage::ReadTif(FILE* file)
{
    if (!file)
        return FALSE;
    try {
        TiffPtr tif = OpenTiff(file, "rb");
        if (!tif)
            throw CPictureError{kTiffOpen};
        TIFF* t = tif.get();
        LONG pages = 1;
        while (TIFFReadDirectory(t))
            ++pages;
        settings.frameCount = pages;
        if (settings.frame < 0 || settings.frame >= pages || !TIFFSetDirectory(t, static_cast<tdir_t>(settings.frame)))
            throw CPictureError{kTiffPage};

        uint16_t compression = COMPRESSION_NONE;
        TIFFGetField(t, TIFFTAG_COMPRESSION, &compression);
        if (compression == COMPRESSION_LZW)
            throw CPictureError{kTiffLzw};

        uint32_t width = 0, height = 0, rowsPerStrip = 0;
        uint16_t samples = 1, bitsPerSample = 1, photometric = 0;
        TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height);
        TIFFGetField(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetField(t, TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
        TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
        TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
        LONG dpi = 0;
        if (TakeDpi(t, TIFFTAG_XRESOLUTION, dpi))
            SetDpiX(dpi);
        if (TakeDpi(t, TIFFTAG_YRESOLUTION, dpi))
            SetDpiY(dpi);
        if (width == 0 || height == 0 || width > LONG_MAX || height > LONG_MAX)
            throw CPictureError{kTiffCorrupted};

        const bool grey = photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK;
        WORD depth;
        if ((bitsPerSample > 7 && photometric == PHOTOMETRIC_RGB) || photometric == PHOTOMETRIC_SEPARATED ||
            photometric == PHOTOMETRIC_YCBCR || photometric == PHOTOMETRIC_LOGLUV)
            depth = 24;
        else if (grey && bitsPerSample == 1)
            depth = 1;
        else if (bitsPerSample == 4)
            depth = 4;
        else
            depth = 8;
        // The samples of the directory, as the file codes them, must fit in
        // what the file can hold before the picture gets memory.
        const unsigned long long rowBytes = (static_cast<unsigned long long>(samples) * bitsPerSample * width + 7) / 8;
        const unsigned long long pictureRow = (static_cast<unsigned long long>(width) * depth + 31) / 32 * 4;
        if (pictureRow * height > kMaxPictureBytes || (depth == 24 && 4ull * width * height > kMaxPictureBytes))
            throw CPictureError{kTiffNoRaster};
        if (!PlausiblePicture(rowBytes * height, static_cast<unsigned long long>(CPictureStream(file).Length()),
                              BestRatio(compression, rowBytes)))
            throw CPictureError{kTiffCorrupted};
        settings.transparentIndex = -1;
        if (!Create(static_cast<LONG>(width), static_cast<LONG>(height), depth, settings.type))
            throw CPictureError{kTiffNoRaster};

        if (depth == 24) {
            // The library's raster holds its bottom row first, like ours.
            std::vector<uint32_t> raster;
            try {
                raster.resize(static_cast<size_t>(width) * height);
            } catch (const std::bad_alloc&) {
                throw CPictureError{kTiffNoRaster};
            }
            if (!TIFFReadRGBAImage(t, width, height, raster.data(), 1))
                throw CPictureError{kTiffCorrupted};
            for (uint32_t y = 0; y < height; ++y) {
                BYTE* out = GetBits(static_cast<LONG>(y));
                const uint32_t* in = raster.data() + static_cast<size_t>(y) * width;
                for (uint32_t x = 0; x < width; ++x) {
                    out[3 * x] = static_cast<BYTE>(TIFFGetB(in[x]));
                    out[3 * x + 1] = static_cast<BYTE>(TIFFGetG(in[x]));
                    out[3 * x + 2] = static_cast<BYTE>(TIFFGetR(in[x]));
                }
            }
            return TRUE;
        }

        const DWORD entries = header.biClrUsed;
        if (grey && bitsPerSample == 1) {
            const BYTE white = 255;
            const BYTE index = photometric == PHOTOMETRIC_MINISBLACK ? 1 : 0;
            SetPaletteColor(index, white, white, white);
        } else if (grey) {
            // As many even steps as the samples have values: samples of 2
            // bits held one a byte still run from black to white.
            const DWORD levels = bitsPerSample < 8 ? std::min<DWORD>(1u << bitsPerSample, entries) : entries;
            const BYTE flip = photometric == PHOTOMETRIC_MINISWHITE ? 0xFF : 0;
            for (DWORD i = 0; i < levels; ++i) {
                const BYTE v = static_cast<BYTE>((i * (255 / (levels - 1))) ^ flip);
                SetPaletteColor(static_cast<BYTE>(i), v, v, v);
            }
        } else if (photometric == PHOTOMETRIC_PALETTE) {
            uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
            if (!TIFFGetField(t, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue)
                throw CPictureError{kTiffCorrupted};
            // The map holds 2 to the power of the bits entries, 16 bits each,
            // though some writers put 8-bit values in it.
            const DWORD n = std::min<DWORD>(bitsPerSample < 9 ? 1u << bitsPerSample : 256, entries);
            bool wide = false;
            for (DWORD i = 0; i < n; ++i)
                wide = wide || red[i] > 255 || green[i] > 255 || blue[i] > 255;
            for (DWORD i = 0; i < n; ++i) {
                if (wide)
                    SetPaletteColor(static_cast<BYTE>(i), static_cast<BYTE>(red[i] * 255u / 65535u),
                                    static_cast<BYTE>(green[i] * 255u / 65535u),
                                    static_cast<BYTE>(blue[i] * 255u / 65535u));
                else
                    SetPaletteColor(static_cast<BYTE>(i), static_cast<BYTE>(red[i]), static_cast<BYTE>(green[i]),
                                    static_cast<BYTE>(blue[i]));
            }
        }

        // The rows, top row first, strip by strip or, from a tiled file, one
        // row of tiles at a time put together into a band of whole rows.
        const bool tiled = TIFFIsTiled(t) != 0;
        uint32_t bandRows = std::min(rowsPerStrip, height);
        uint32_t tileWidth = 0;
        tmsize_t tileRowBytes = 0;
        tmsize_t chunkSize;
        if (tiled) {
            uint32_t tileLength = 0;
            TIFFGetField(t, TIFFTAG_TILEWIDTH, &tileWidth);
            TIFFGetField(t, TIFFTAG_TILELENGTH, &tileLength);
            bandRows = std::min(tileLength, height);
            chunkSize = TIFFTileSize(t);
            tileRowBytes = TIFFTileRowSize(t);
            if (tileWidth == 0 || tileRowBytes <= 0 ||
                static_cast<unsigned long long>(tileRowBytes) * bandRows > static_cast<unsigned long long>(chunkSize))
                throw CPictureError{kTiffCorrupted};
        } else {
            chunkSize = TIFFStripSize(t);
        }
        if (chunkSize <= 0 || bandRows == 0 ||
            (!tiled && rowBytes * bandRows > static_cast<unsigned long long>(chunkSize)))
            throw CPictureError{kTiffCorrupted};
        if (static_cast<unsigned long long>(chunkSize) > kMaxPictureBytes || rowBytes * bandRows > kMaxPictureBytes)
            throw CPictureError{kTiffNoRaster};
        std::vector<BYTE> chunk, band;
        try {
            chunk.resize(static_cast<size_t>(chunkSize));
            if (tiled)
                band.resize(static_cast<size_t>(rowBytes * bandRows));
        } catch (const std::bad_alloc&) {
            throw CPictureError{kTiffNoRaster};
        }
        const size_t effWidth = static_cast<size_t>(settings.effWidth);
        // Samples narrower than the picture's pixels (2 bits, or 1 bit of a
        // colour map) are spread one a byte.
        const bool spread = samples == 1 && bitsPerSample < 8 && bitsPerSample != header.biBitCount;
        for (uint32_t y = 0; y < height; y += bandRows) {
            const uint32_t n = std::min(bandRows, height - y);
            if (!tiled) {
                if (TIFFReadEncodedStrip(t, TIFFComputeStrip(t, y, 0), chunk.data(), chunkSize) == -1)
                    throw CPictureError{kTiffCorrupted};
            } else {
                for (uint32_t x = 0; x < width; x += tileWidth) {
                    if (TIFFReadEncodedTile(t, TIFFComputeTile(t, x, y, 0, 0), chunk.data(), chunkSize) == -1)
                        throw CPictureError{kTiffCorrupted};
                    // Tiles are a multiple of 16 pixels wide, so each starts on a byte.
                    const size_t at =
                        static_cast<size_t>(static_cast<unsigned long long>(x) * samples * bitsPerSample / 8);
                    const size_t part = std::min<size_t>(static_cast<size_t>(tileRowBytes), rowBytes - at);
                    for (uint32_t i = 0; i < n; ++i)
                        std::memcpy(&band[i * rowBytes + at], &chunk[i * static_cast<size_t>(tileRowBytes)], part);
                    if (x > UINT32_MAX - tileWidth)
                        break;
                }
            }
            const BYTE* rowsRead = tiled ? band.data() : chunk.data();
            for (uint32_t i = 0; i < n; ++i) {
                const BYTE* in = rowsRead + static_cast<size_t>(i) * rowBytes;
                BYTE* out = GetBits(static_cast<LONG>(height - 1 - (y + i)));
                if (spread) {
                    for (uint32_t x = 0; x < width; ++x) {
                        const size_t bit = static_cast<size_t>(x) * bitsPerSample;
                        const unsigned pair = (in[bit / 8] << 8) | (bit / 8 + 1 < rowBytes ? in[bit / 8 + 1] : 0);
                        out[x] =
                            static_cast<BYTE>((pair >> (16 - bitsPerSample - bit % 8)) & ((1u << bitsPerSample) - 1));
                    }
                } else if (bitsPerSample == 16) {
                    const size_t count = std::min<size_t>(rowBytes / 2, effWidth);
                    for (size_t k = 0; k < count; ++k)
                        out[k] = in[2 * k + 1]; // the high byte of each sample
                } else {
                    std::memcpy(out, in, std::min<size_t>(rowBytes, effWidth));
                }
            }
        }
        return TRUE;
    } catch (const CPictureError& e) {
        SetLastError(e.text);
        return FALSE;
    }
}

BOOL CRasterImage::WriteTif(FILE* file)
{
    if (!file || !dib)
        return FALSE;
    TiffPtr tif = OpenTiff(file, "wb");
    if (!tif)
        return FALSE;
    TIFF* t = tif.get();
    const WORD bpp = header.biBitCount;
    const DWORD entries = header.biClrUsed;
    const RGBQUAD* pal = GetPalette();
    const uint16_t samples = bpp == 24 ? 3 : 1;

    uint16_t photometric = PHOTOMETRIC_RGB;
    if (bpp == 1) {
        auto greyOf = [&](int i) { return (30 * pal[i].rgbRed + 59 * pal[i].rgbGreen + 11 * pal[i].rgbBlue) / 100; };
        photometric = greyOf(0) < greyOf(1) ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_MINISWHITE;
    } else if (entries) {
        // Grey when the palette is the even ramp that a grey TIFF of this
        // depth stands for (the identity at 8 bits); anything else needs the
        // colour map.
        bool ramp = true;
        for (DWORD i = 0; i < entries && ramp; ++i) {
            const DWORD v = i * (255 / (entries - 1));
            ramp = pal[i].rgbRed == v && pal[i].rgbGreen == v && pal[i].rgbBlue == v;
        }
        photometric = ramp ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_PALETTE;
    }

    SetPictureFields(t, header.biWidth, header.biHeight, bpp, samples, photometric, settings.dpiX, settings.dpiY);
    uint16_t red[256] = {}, green[256] = {}, blue[256] = {};
    if (photometric == PHOTOMETRIC_PALETTE) {
        for (DWORD i = 0; i < entries; ++i) {
            red[i] = static_cast<uint16_t>(pal[i].rgbRed * 257);
            green[i] = static_cast<uint16_t>(pal[i].rgbGreen * 257);
            blue[i] = static_cast<uint16_t>(pal[i].rgbBlue * 257);
        }
        TIFFSetField(t, TIFFTAG_COLORMAP, red, green, blue);
    }
    SetCompressionFields(t, bpp, settings.jpegQuality);

    // The library may change the row it is given, so it gets a copy.
    std::vector<BYTE> row(static_cast<size_t>(settings.effWidth));
    bool ok = true;
    for (LONG line = 0; line < header.biHeight && ok; ++line) {
        std::memcpy(row.data(), GetBits(header.biHeight - 1 - line), row.size());
        SwapRedBlue(row.data(), settings.effWidth);
        ok = TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(line), 0) >= 0;
    }
    ok = ok && TIFFFlush(t);
    tif.reset();
    if (!ok || std::fflush(file) != 0) {
        SetLastError(kPictureWriteFailed);
        return FALSE;
    }
    return TRUE;
}

// ---- Rows a band at a time ----

struct CTiffRowWriter::SState {
    FILE* file = nullptr;
    TiffPtr tif;
    LONG width = 0, height = 0, line = 0;
    std::vector<BYTE> row;
    bool failed = false;
};

CTiffRowWriter::CTiffRowWriter() : m(new SState) {}

CTiffRowWriter::~CTiffRowWriter()
{
    m->tif.reset();
    if (m->file)
        std::fclose(m->file);
}

BOOL CTiffRowWriter::Open(const char* path, LONG width, LONG height, LONG dpiX, LONG dpiY)
{
    if (m->file || !path || width <= 0 || height <= 0)
        return FALSE;
    m->file = std::fopen(path, "wb");
    if (!m->file)
        return FALSE;
    m->tif = OpenTiff(m->file, "wb");
    if (!m->tif)
        return FALSE;
    SetPictureFields(m->tif.get(), width, height, 24, 3, PHOTOMETRIC_RGB, dpiX, dpiY);
    // The quality a picture that nobody set one for has.
    SetCompressionFields(m->tif.get(), 24, CRasterImage().GetJpegQuality());
    m->width = width;
    m->height = height;
    m->row.resize(static_cast<size_t>(width) * 3);
    return TRUE;
}

BOOL CTiffRowWriter::WriteRow(const BYTE* row)
{
    if (!m->tif || m->failed || m->line >= m->height || !row)
        return FALSE;
    // The library may change the row it is given, so it gets a copy, in
    // the red, green, blue order of the file.
    BYTE* out = m->row.data();
    for (LONG x = 0; x < m->width; ++x, row += 3, out += 3) {
        out[0] = row[2];
        out[1] = row[1];
        out[2] = row[0];
    }
    m->failed = TIFFWriteScanline(m->tif.get(), m->row.data(), static_cast<uint32_t>(m->line++), 0) < 0;
    return m->failed ? FALSE : TRUE;
}

BOOL CTiffRowWriter::Close()
{
    if (!m->file)
        return FALSE;
    bool ok = m->tif && !m->failed && m->line == m->height && TIFFFlush(m->tif.get());
    m->tif.reset();
    ok = std::fflush(m->file) == 0 && ok;
    ok = std::fclose(m->file) == 0 && ok;
    m->file = nullptr;
    return ok ? TRUE : FALSE;
}
