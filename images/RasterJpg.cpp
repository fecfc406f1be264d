// The JPEG reader and writer of CRasterImage, over libjpeg. The library does
// the coding; we turn its top-down RGB (or grey, or CMYK) rows into our
// bottom-up blue-green-red rows and back. JPEG failures set no text.
#include "images/RasterImage.h"
#include "images/JpegRowWriter.h"

#include "images/PictureLimits.h"
#include "images/PictureStream.h"

#include <csetjmp>
#include <cstring>
#include <vector>

// libjpeg's header wants FILE and size_t declared first, and declares its
// entry points without C++ linkage guards of its own.
extern "C" {
#include <jpeglib.h>
#include <jerror.h>
}

// The library's error manager with the way back into our code. A fatal
// error jumps back to the reader or writer; messages are formatted and then
// dropped, so the library never writes to a console or shows a box. Not in
// the unnamed namespace: the row writer's state holds one.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf back;
    // Set while rows are still owed to the picture: running out of data
    // then is a truncated file, not a missing end marker.
    bool rowsPending;
    char message[JMSG_LENGTH_MAX];
};

namespace {

const char kJpegColours[] = "JPEG can save only RGB or GreyScale images";

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo)
{
    JpegErrorManager* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->back, 1);
}

void JpegOutputMessage(j_common_ptr) {}

// Warnings are counted and otherwise ignored, as the library does, except
// that a file whose data ends before its last row fails: the library would
// fill the missing rows with grey and report success.
void JpegEmitMessage(j_common_ptr cinfo, int level)
{
    JpegErrorManager* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    if (level >= 0)
        return;
    ++cinfo->err->num_warnings;
    if (cinfo->err->msg_code == JWRN_JPEG_EOF && err->rowsPending)
        JpegErrorExit(cinfo);
}

void InstallErrorManager(JpegErrorManager& err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = JpegErrorExit;
    err.pub.output_message = JpegOutputMessage;
    err.pub.emit_message = JpegEmitMessage;
    err.rowsPending = false;
    err.message[0] = '\0';
}

// The library works on memory of its own beyond our picture (whole
// coefficient buffers for progressive files); it may use as much again as
// the largest picture we hold, and a file that needs more fails.
void LimitMemory(j_common_ptr cinfo) { cinfo->mem->max_memory_to_use = static_cast<long>(kMaxPictureBytes); }

// The part of the reader between setjmp and the end of the library's work.
// Nothing in it has a destructor, so a jump back from the library skips none.
BOOL DecodeJpeg(CRasterImage& image, FILE* file, unsigned long long fileBytes, jpeg_decompress_struct& cinfo,
                JpegErrorManager& err)
{
    if (setjmp(err.back)) {
        jpeg_destroy_decompress(&cinfo);
        return FALSE;
    }
    jpeg_create_decompress(&cinfo);
    LimitMemory(reinterpret_cast<j_common_ptr>(&cinfo));
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    // The picture is made before the library starts decoding, so that a
    // size we cannot hold fails before the library allocates for it.
    jpeg_calc_output_dimensions(&cinfo);
    const int components = cinfo.output_components;
    if (components != 1 && components != 3 && components != 4)
        ERREXIT(&cinfo, JERR_CONVERSION_NOTIMPL);
    const unsigned long long pixels = static_cast<unsigned long long>(cinfo.output_width) * cinfo.output_height;
    if (!PlausiblePicture(pixels * (components == 1 ? 1 : 3), fileBytes, kJpegBestRatio))
        ERREXIT1(&cinfo, JERR_IMAGE_TOO_BIG, cinfo.output_width);
    if (!image.Create(static_cast<LONG>(cinfo.output_width), static_cast<LONG>(cinfo.output_height), 8 * components,
                      image.GetType()))
        ERREXIT1(&cinfo, JERR_OUT_OF_MEMORY, 0);
    if (components == 1)
        image.SetGrayPalette();
    err.rowsPending = true;
    jpeg_start_decompress(&cinfo);

    const LONG height = image.GetHeight();
    const size_t effWidth = static_cast<size_t>(image.GetEffWidth());
    const JDIMENSION stride = cinfo.output_width * cinfo.output_components;
    JSAMPARRAY buffer = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, stride, 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        const LONG row = height - 1 - static_cast<LONG>(cinfo.output_scanline);
        jpeg_read_scanlines(&cinfo, buffer, 1);
        BYTE* out = image.GetBits(row);
        const JSAMPLE* in = buffer[0];
        if (components == 4) {
            // Inverted CMYK, as Adobe writes it: each colour times black.
            for (JDIMENSION x = 0; x < cinfo.output_width; ++x, in += 4, out += 3) {
                out[0] = static_cast<BYTE>(in[2] * in[3] / 255);
                out[1] = static_cast<BYTE>(in[1] * in[3] / 255);
                out[2] = static_cast<BYTE>(in[0] * in[3] / 255);
            }
        } else {
            std::memcpy(out, in, stride < effWidth ? stride : effWidth);
        }
    }
    err.rowsPending = false;
    jpeg_finish_decompress(&cinfo);
    if (components == 3)
        for (LONG y = 0; y < height; ++y)
            image.SwapRedBlue(image.GetBits(y), image.GetEffWidth());
    jpeg_destroy_decompress(&cinfo);
    return TRUE;
}

} // namespace

BOOL CRasterImage::ReadJpg(FILE* file)
{
    if (!file)
        return FALSE;
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    JpegErrorManager err;
    InstallErrorManager(err);
    cinfo.err = &err.pub;
    return DecodeJpeg(*this, file, static_cast<unsigned long long>(CPictureStream(file).Remaining()), cinfo, err);
}

namespace {

// The writer's part under the library; `row` is sized by the caller.
BOOL EncodeJpeg(const CRasterImage& image, FILE* file, jpeg_compress_struct& cinfo, JpegErrorManager& err, BYTE* row)
{
    if (setjmp(err.back)) {
        jpeg_destroy_compress(&cinfo);
        return FALSE;
    }
    const bool grey = image.GetPaletteSize() != 0;
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(image.GetWidth());
    cinfo.image_height = static_cast<JDIMENSION>(image.GetHeight());
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    cinfo.smoothing_factor = image.GetJpegSmoothing();
    jpeg_set_quality(&cinfo, image.GetJpegQuality(), TRUE);
    jpeg_start_compress(&cinfo, TRUE);

    const LONG width = image.GetWidth();
    const size_t effWidth = static_cast<size_t>(image.GetEffWidth());
    JSAMPROW rows[1] = {row};
    for (LONG y = image.GetHeight() - 1; y >= 0; --y) {
        if (grey && image.GetBpp() < 8) {
            // Packed grey rows become one sample a pixel: the palette is the
            // identity, so the index is the grey value.
            for (LONG x = 0; x < width; ++x)
                row[x] = image.GetPixelIndex(x, y);
        } else {
            std::memcpy(row, image.GetBits(y), effWidth);
            image.SwapRedBlue(row, image.GetEffWidth());
        }
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return TRUE;
}

} // namespace

BOOL CRasterImage::WriteJpg(FILE* file)
{
    if (!file || !dib)
        return FALSE;
    if (header.biClrUsed && !IsGrayScale()) {
        SetLastError(kJpegColours);
        return FALSE;
    }
    std::vector<BYTE> row(static_cast<size_t>(settings.effWidth) + 8 + static_cast<size_t>(header.biWidth));
    jpeg_compress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    JpegErrorManager err;
    InstallErrorManager(err);
    cinfo.err = &err.pub;
    return EncodeJpeg(*this, file, cinfo, err, row.data());
}

struct CJpegRowWriter::SState {
    FILE* file = nullptr;
    jpeg_compress_struct cinfo;
    JpegErrorManager err;
    bool started = false;
    bool failed = false;
    LONG width = 0, height = 0, written = 0;
    std::vector<BYTE> row;

    // Ends the library's work and the file after a failure.
    void Abandon()
    {
        if (started)
            jpeg_destroy_compress(&cinfo);
        started = false;
        failed = true;
        if (file)
            std::fclose(file);
        file = nullptr;
    }
};

CJpegRowWriter::CJpegRowWriter() = default;

CJpegRowWriter::~CJpegRowWriter()
{
    if (m)
        m->Abandon();
}

BOOL CJpegRowWriter::Open(const char* path, LONG width, LONG height, BYTE quality, BYTE smoothing)
{
    if (m || !path || width <= 0 || height <= 0)
        return FALSE;
    m.reset(new SState);
    SState& s = *m;
    s.file = std::fopen(path, "wb");
    if (!s.file) {
        s.failed = true;
        return FALSE;
    }
    s.width = width;
    s.height = height;
    s.row.resize(static_cast<size_t>(width) * 3);
    std::memset(&s.cinfo, 0, sizeof s.cinfo);
    InstallErrorManager(s.err);
    s.cinfo.err = &s.err.pub;
    if (setjmp(s.err.back)) {
        s.Abandon();
        return FALSE;
    }
    jpeg_create_compress(&s.cinfo);
    s.started = true;
    jpeg_stdio_dest(&s.cinfo, s.file);
    s.cinfo.image_width = static_cast<JDIMENSION>(width);
    s.cinfo.image_height = static_cast<JDIMENSION>(height);
    s.cinfo.input_components = 3;
    s.cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&s.cinfo);
    s.cinfo.smoothing_factor = smoothing;
    jpeg_set_quality(&s.cinfo, quality, TRUE);
    jpeg_start_compress(&s.cinfo, TRUE);
    return TRUE;
}

BOOL CJpegRowWriter::WriteRow(const BYTE* row)
{
    if (!m || m->failed || !m->started || m->written >= m->height)
        return FALSE;
    SState& s = *m;
    BYTE* out = s.row.data();
    for (LONG x = 0; x < s.width; ++x, row += 3, out += 3) {
        out[0] = row[2];
        out[1] = row[1];
        out[2] = row[0];
    }
    if (setjmp(s.err.back)) {
        s.Abandon();
        return FALSE;
    }
    JSAMPROW rows[1] = {s.row.data()};
    jpeg_write_scanlines(&s.cinfo, rows, 1);
    ++s.written;
    return TRUE;
}

BOOL CJpegRowWriter::Close()
{
    if (!m || m->failed || !m->started)
        return FALSE;
    SState& s = *m;
    if (s.written != s.height) {
        s.Abandon();
        return FALSE;
    }
    if (setjmp(s.err.back)) {
        s.Abandon();
        return FALSE;
    }
    jpeg_finish_compress(&s.cinfo);
    jpeg_destroy_compress(&s.cinfo);
    s.started = false;
    const bool closed = std::fclose(s.file) == 0;
    s.file = nullptr;
    s.failed = !closed;
    return closed;
}
