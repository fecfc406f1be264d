// Each picture library works under Wine: a picture goes out and comes back.
// The files stay in the working folder for the Linux-side oracle.
#include <windows.h>
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include "Pattern.h"

namespace {

using Pixels = std::vector<unsigned char>; // RGB, rows top-down

// Pushes three bytes per pixel, row by row, so pixel (x, y) starts at byte (y * 16 + x) * 3 and
// the whole picture is 576 bytes. The writers below index rows by this layout.
Pixels MakePattern()
{
    Pixels px;
    for (int y = 0; y < pattern::kHeight; ++y)
        for (int x = 0; x < pattern::kWidth; ++x) {
            px.push_back(pattern::R(x, y));
            px.push_back(pattern::G(x, y));
            px.push_back(pattern::B(x, y));
        }
    return px;
}

// Returns the largest difference of one colour byte. Different sizes give 256, which no pair of
// bytes can reach, so a picture of the wrong size fails every tolerance check.
int MaxDifference(const Pixels& a, const Pixels& b)
{
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

// libjpeg reports errors through a callback that must not return; ours jumps
// back into the caller instead of ending the process.
struct JpegError {
    // Must stay the first member: JpegErrorExit gets a pointer to this member and casts it to the
    // whole JpegError.
    jpeg_error_mgr mgr;
    jmp_buf jump;
};
void JpegErrorExit(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }

bool WriteJpeg(const char* path, const Pixels& px)
{
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    // setjmp returns 0 here and 1 when JpegErrorExit jumps back, so this block is the cleanup for
    // every library error below. It has to come before the first call that can fail.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::fclose(f);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = pattern::kWidth;
    cinfo.image_height = pattern::kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. They also fill in the quality
    // tables and sampling factors, so the two settings below must follow this call.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    // No chroma subsampling: the blue ramp keeps its resolution.
    cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline itself; row 2, for example, starts at byte 2 *
    // 16 * 3 = 96.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(&px[cinfo.next_scanline * pattern::kWidth * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Buffered bytes may reach the disk only at the close, so a failed close counts as a failed
    // write.
    return std::fclose(f) == 0;
}

// Sizes px from the decoded picture, not from the pattern, so that MaxDifference can notice wrong
// dimensions. After a failure px may hold a partly decoded picture.
bool ReadJpeg(const char* path, Pixels& px)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::fclose(f);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    // Reading the header picks a default output colour space, so the override goes after it and
    // before decompression starts. The output dimensions used below are set by
    // jpeg_start_decompress.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    px.assign(cinfo.output_width * cinfo.output_height * 3, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = &px[cinfo.output_scanline * cinfo.output_width * 3];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return true;
}

bool WritePng(const char* path, const Pixels& px)
{
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    // With no error callbacks given, libpng's own handler jumps to png_jmpbuf, so no counterpart
    // of JpegErrorExit is needed.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The null test comes first, because without a write struct there is no jump buffer to set.
    // The destroy call copes with either pointer being null, so one block serves failed creation
    // and later errors alike.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, pattern::kWidth, pattern::kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < pattern::kHeight; ++y)
        png_write_row(png, &px[y * pattern::kWidth * 3]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

bool ReadPng(const char* path, Pixels& px)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // ReadPng sets no conversions, and the three-bytes-per-pixel buffer fits only 8-bit RGB. Other
    // formats take the same cleanup path as a library error.
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB || png_get_bit_depth(png, info) != 8)
        longjmp(png_jmpbuf(png), 1);
    px.assign(w * h * 3, 0);
    for (png_uint_32 y = 0; y < h; ++y)
        png_read_row(png, &px[y * w * 3], nullptr);
    // Reads on past the last row to the end chunk, so damage after the pixels also makes the read
    // fail.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

bool WriteTiff(const char* path, const Pixels& px, uint16_t compression)
{
    TIFF* tif = TIFFOpen(path, "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, pattern::kWidth);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, pattern::kHeight);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    // The quality tag belongs to the JPEG codec and is known only once the compression tag has
    // selected it, hence the order.
    if (compression == COMPRESSION_JPEG)
        TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 95);
    // JPEG strips need a multiple of 8 rows. With 16, all 12 rows of the picture fit in one strip.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
    bool ok = true;
    // TIFFWriteScanline returns -1 on an error, which stops the loop; the file is still closed
    // below.
    for (int y = 0; y < pattern::kHeight && ok; ++y)
        ok = TIFFWriteScanline(tif, const_cast<unsigned char*>(&px[y * pattern::kWidth * 3]), y, 0) >= 0;
    TIFFClose(tif);
    return ok;
}

bool ReadTiff(const char* path, Pixels& px)
{
    TIFF* tif = TIFFOpen(path, "r");
    if (!tif)
        return false;
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    std::vector<uint32_t> rgba(size_t(w) * h);
    // The RGBA reader decodes whichever compression the file uses. Asking for top-left orientation
    // gives rows top-down as in Pixels; the plain call would put the bottom row first.
    const bool ok = TIFFReadRGBAImageOriented(tif, w, h, rgba.data(), ORIENTATION_TOPLEFT, 0) != 0;
    TIFFClose(tif);
    // px is replaced even when decoding failed, so only the return value tells whether it is
    // usable. The alpha byte of each pixel is dropped.
    px.clear();
    for (uint32_t v : rgba) {
        px.push_back(TIFFGetR(v));
        px.push_back(TIFFGetG(v));
        px.push_back(TIFFGetB(v));
    }
    return ok;
}

TEST(Libraries, JpegRoundTripStaysClose)
{
    const Pixels px = MakePattern();
    ASSERT_TRUE(WriteJpeg("platform.jpg", px));
    Pixels back;
    ASSERT_TRUE(ReadJpeg("platform.jpg", back));
    EXPECT_LE(MaxDifference(px, back), 8);
}

// The file opens normally, so the failure comes from the header check and runs through
// JpegErrorExit and the setjmp branch of ReadJpeg.
TEST(Libraries, JpegErrorReturnsIntoCaller)
{
    FILE* f = std::fopen("broken.jpg", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a jpeg at all", f);
    std::fclose(f);
    Pixels back;
    EXPECT_FALSE(ReadJpeg("broken.jpg", back));
}

TEST(Libraries, PngRoundTripIsExact)
{
    const Pixels px = MakePattern();
    ASSERT_TRUE(WritePng("platform.png", px));
    Pixels back;
    ASSERT_TRUE(ReadPng("platform.png", back));
    EXPECT_EQ(back, px);
}

TEST(Libraries, TiffDeflateIsExactAndJpegInsideTiffWorks)
{
    // Codecs are optional when libtiff is built, so a missing one is reported here and not as a
    // puzzling write failure.
    ASSERT_TRUE(TIFFIsCODECConfigured(COMPRESSION_ADOBE_DEFLATE));
    ASSERT_TRUE(TIFFIsCODECConfigured(COMPRESSION_JPEG));
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    const Pixels px = MakePattern();
    ASSERT_TRUE(WriteTiff("platform.tif", px, COMPRESSION_ADOBE_DEFLATE));
    Pixels back;
    ASSERT_TRUE(ReadTiff("platform.tif", back));
    EXPECT_EQ(back, px);

    ASSERT_TRUE(WriteTiff("platform_jpeg.tif", px, COMPRESSION_JPEG));
    ASSERT_TRUE(ReadTiff("platform_jpeg.tif", back));
    EXPECT_LE(MaxDifference(px, back), 8);
}

TEST(Libraries, ZlibRoundTrip)
{
    std::vector<unsigned char> data(10000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>((i * 7) % 13);
    // packedLen goes in as the buffer's capacity and comes back as the number of bytes used.
    // compressBound gives the worst case, so the buffer cannot be too small.
    uLongf packedLen = compressBound(data.size());
    std::vector<unsigned char> packed(packedLen);
    ASSERT_EQ(compress2(packed.data(), &packedLen, data.data(), data.size(), 9), Z_OK);
    // The data repeats every 13 bytes (0, 7, 1, 8, ...), so 10000 bytes must pack into fewer than
    // 2500.
    EXPECT_LT(packedLen, data.size() / 4);
    uLongf outLen = data.size();
    std::vector<unsigned char> out(outLen);
    ASSERT_EQ(uncompress(out.data(), &outLen, packed.data(), packedLen), Z_OK);
    EXPECT_EQ(out, data);
    // A damaged stream is reported, not crashed on.
    packed[packedLen / 2] ^= 0x55;
    // The earlier call overwrote outLen, so the capacity is set again. Damage that still decodes
    // is caught by the checksum at the stream's end.
    outLen = data.size();
    EXPECT_NE(uncompress(out.data(), &outLen, packed.data(), packedLen), Z_OK);
}

} // namespace
