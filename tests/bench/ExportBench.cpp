// Measures the picture export of a large diagram: a 4000 x 3000 true-colour
// picture of about 10,000 flat-coloured boxes with text, connectors and a few
// slanted lines goes from the rendered raster image into a CDib (as the view
// hands it over), from the CDib into the image the writers take, and into a
// PNG file. It prints the time and the process's peak memory of each step,
// then the time and size of PNG filter and compression settings on that
// picture and on a photograph-like one (smooth gradients with noise).
//   wine build/tests/bench/export_bench.exe [repeats]
#include "images/Dib.h"
#include "images/RasterImage.h"

#include <windows.h>

#include <psapi.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// Put, EncodeWith and both painters take the picture's size from these constants and not from the
// image they are given, so an image passed to them must be kWidth x kHeight with 24 bits a pixel.
const LONG kWidth = 4000;
const LONG kHeight = 3000;

// Counter ticks divided by ticks per second give seconds from an arbitrary start, so only the
// difference of two calls means anything.
double Now()
{
    LARGE_INTEGER freq, count;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&count);
    return double(count.QuadPart) / double(freq.QuadPart);
}

// The peak of committed memory since the process started. It never falls, so a step that needs
// less than an earlier one shows the earlier figure again; the order of the steps in main matters
// for this reason.
double PeakMiB()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return double(counters.PeakPagefileUsage) / (1024.0 * 1024.0);
}

// Gives -1 when the file's attributes can't be read. Only the low 32 bits of the size are used,
// which is enough for files below 2 GiB.
long FileBytes(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetFileAttributesExA(path, GetFileExInfoStandard, &data) ? long(data.nFileSizeLow) : -1;
}

void Put(CRasterImage& image, LONG x, LONG y, BYTE r, BYTE g, BYTE b)
{
    // Points outside the picture are dropped, so a caller need not clip its shapes.
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
        return;
    // y counts from the top, while the image keeps its bottom row first, with three bytes a pixel,
    // blue first. The point (10, 0) lands in row 2999 at byte 30.
    BYTE* p = image.GetBits(kHeight - 1 - y) + 3 * x;
    p[0] = b;
    p[1] = g;
    p[2] = r;
}

// 100 x 100 boxes in cells of 40 x 30 pixels: black frames, six fill
// colours, three characters of a ten-glyph font, a connector to the right.
void PaintDiagram(CRasterImage& image)
{
    for (LONG y = 0; y < kHeight; ++y)
        std::memset(image.GetBits(y), 0xFF, static_cast<size_t>(image.GetEffWidth()));
    // The fixed seed makes each call paint the same diagram, so the picture of the export steps
    // and that of the settings table match, and runs can be compared.
    std::mt19937 rng(5);
    unsigned glyphs[10];
    for (unsigned& g : glyphs)
        g = rng() & 0x7FFFFFFF;
    const BYTE fills[6][3] = {{255, 255, 204}, {204, 229, 255}, {255, 204, 204},
                              {204, 255, 204}, {230, 230, 230}, {255, 230, 180}};
    for (LONG i = 0; i < 100; ++i)
        for (LONG j = 0; j < 100; ++j) {
            // The box is inset by 6 in its 40 x 30 cell, which leaves gaps of 12 pixels between
            // neighbours: for i = 1 it covers x 46 to 73, and the next one starts at 86.
            const LONG x0 = i * 40 + 6, y0 = j * 30 + 6, w = 28, h = 18;
            const BYTE* fill = fills[rng() % 6];
            for (LONG y = y0; y < y0 + h; ++y)
                for (LONG x = x0; x < x0 + w; ++x) {
                    if (x == x0 || x == x0 + w - 1 || y == y0 || y == y0 + h - 1)
                        Put(image, x, y, 0, 0, 0);
                    else
                        Put(image, x, y, fill[0], fill[1], fill[2]);
                }
            for (LONG c = 0; c < 3; ++c) {
                const unsigned glyph = glyphs[rng() % 10];
                for (LONG gy = 0; gy < 7; ++gy)
                    for (LONG gx = 0; gx < 5; ++gx)
                        if ((glyph >> (gy * 5 + gx)) & 1)
                            Put(image, x0 + 5 + c * 6 + gx, y0 + 5 + gy, 0, 0, 0);
            }
            // The connector runs six pixels into the next box, which starts at x0 + 40. That box
            // belongs to the next i, is painted later and covers the overlap. The last column has
            // no neighbour to reach.
            if (i < 99)
                for (LONG x = x0 + w; x < x0 + 46; ++x)
                    Put(image, x, y0 + h / 2, 0, 0, 128);
        }
    for (int k = 0; k < 200; ++k) {
        const LONG x0 = rng() % kWidth, y0 = rng() % kHeight, x1 = rng() % kWidth, y1 = rng() % kHeight;
        // The longer of the two extents is the number of steps, so neighbouring points are at most
        // one pixel apart and the line has no holes. From (0, 0) to (10, 4), n is 10 and t = 5
        // gives (5, 2). The minimum of 1 avoids a division by zero when both ends coincide.
        const LONG n = std::max(std::max(std::labs(x1 - x0), std::labs(y1 - y0)), 1L);
        for (LONG t = 0; t <= n; ++t)
            Put(image, x0 + (x1 - x0) * t / n, y0 + (y1 - y0) * t / n, 255, 0, 0);
    }
}

// Writes every pixel, so unlike PaintDiagram it needs no clearing first and can reuse an image
// that holds another picture.
void PaintPhoto(CRasterImage& image)
{
    std::mt19937 rng(9);
    auto clamp = [](int v) { return static_cast<BYTE>(std::min(255, std::max(0, v))); };
    for (LONG y = 0; y < kHeight; ++y)
        for (LONG x = 0; x < kWidth; ++x) {
            // One value from -12 to 11 is shared by the three colours of a pixel, halved for
            // green. Clamping matters at the dark edges: at y = 0 a noise of -12 would make blue
            // negative.
            const int noise = int(rng() % 24) - 12;
            const double wave = std::sin(x * 0.01) * std::cos(y * 0.013);
            Put(image, x, y, clamp(int(128 + 100 * wave) + noise), clamp(int(x * 255 / kWidth) + noise / 2),
                clamp(int(y * 255 / kHeight) + noise));
        }
}

// One PNG setting, written the way the PNG writer writes true-colour rows.
struct Setting {
    const char* name;
    // Otherwise a mask of PNG_FILTER_ bits; given several, libpng chooses among them for each row.
    int filters; // -1: the library's default
    int level;   // -1: the library's default
    // -1 leaves the choice to libpng, which takes Z_FILTERED for filtered rows. That differs from
    // Z_DEFAULT_STRATEGY, which is 0 and is therefore set explicitly.
    int strategy;
};

// Stands in for the output file: Count adds up the lengths and drops the data, so no disk time
// enters the settings' figures.
struct Sink {
    size_t bytes = 0;
};

void Count(png_structp png, png_bytep, png_size_t n) { static_cast<Sink*>(png_get_io_ptr(png))->bytes += n; }
void Flush(png_structp) {}

size_t EncodeWith(const CRasterImage& image, const Setting& s)
{
    Sink sink;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &sink, Count, Flush);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // These calls must come before the first row is written, as libpng sets up its filters and its
    // deflate stream from them.
    if (s.filters >= 0)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, s.filters);
    if (s.level >= 0)
        png_set_compression_level(png, s.level);
    if (s.strategy >= 0)
        png_set_compression_strategy(png, s.strategy);
    // The image's rows are blue first and PNG stores red first; libpng swaps them while writing.
    png_set_bgr(png);
    png_write_info(png, info);
    // PNG wants the top row first, which is the image's last.
    for (LONG y = kHeight - 1; y >= 0; --y)
        png_write_row(png, image.GetBits(y));
    // Writes out the end of the file, so the byte count is complete only after this call.
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return sink.bytes;
}

// The shortest run is kept because other load on the machine can only lengthen one. With repeats
// below 1 nothing would run and the start value 1e9 would come back; main ensures at least 1.
template <class F>
double Best(int repeats, F f)
{
    double best = 1e9;
    for (int r = 0; r < repeats; ++r) {
        const double t0 = Now();
        f();
        best = std::min(best, Now() - t0);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is no number, which is raised to one run.
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::printf("picture %ld x %ld, 24 bits, best of %d\n", kWidth, kHeight, repeats);
    std::unique_ptr<CRasterImage> rendered(new CRasterImage(kWidth, kHeight, 24, RIT_BMP));
    PaintDiagram(*rendered);
    std::printf("%-44s %8s %12s\n", "step", "seconds", "peak MiB");
    std::printf("%-44s %8s %12.1f\n", "start (rendered image held)", "", PeakMiB());

    // What one copy of the rows costs here: fresh memory, written once.
    const double copy = Best(repeats, [&] {
        // Allocating and freeing are part of the timed step. The array is left uninitialised, so
        // the copy is the first to touch its memory.
        const size_t bytes = static_cast<size_t>(rendered->GetEffWidth()) * kHeight;
        std::unique_ptr<BYTE[]> rows(new BYTE[bytes]);
        // Called through a variable, so that the copy nobody reads is made.
        void* (*volatile copyRows)(void*, const void*, size_t) = std::memcpy;
        copyRows(rows.get(), rendered->GetBits(), bytes);
    });
    std::printf("%-44s %8.3f\n", "one copy of the rows (for comparison)", copy);

    CDib dib;
    const double fromImage = Best(repeats, [&] { dib.FromRasterImage(rendered.get()); });
    std::printf("%-44s %8.3f %12.1f\n", "CDib::FromRasterImage", fromImage, PeakMiB());
    // The later steps start from the CDib alone; freeing the source keeps it from adding to their
    // peak.
    rendered.reset();

    std::unique_ptr<CRasterImage> image;
    const double make = Best(repeats, [&] {
        // Without this, every repeat after the first would hold the old image while making the new
        // one and raise the peak by a whole picture.
        image.reset();
        image = dib.MakeRasterImage(RIT_PNG);
    });
    std::printf("%-44s %8.3f %12.1f\n", "CDib::MakeRasterImage", make, PeakMiB());
    if (!image)
        return 1;
    const double save = Best(repeats, [&] { image->Save("export_bench.png", RIT_PNG); });
    std::printf("%-44s %8.3f %12.1f   %ld bytes\n", "CRasterImage::Save as PNG", save, PeakMiB(),
                FileBytes("export_bench.png"));
    // Freed so that this image does not count on top of what Export needs itself.
    image.reset();
    const double total = Best(repeats, [&] { dib.Export("export_bench.png", RIT_PNG, 96, 96, 0, -1, -1); });
    std::printf("%-44s %8.3f %12.1f\n", "CDib::Export as PNG (all of it)", total, PeakMiB());
    DeleteFileA("export_bench.png");

    const Setting settings[] = {
        {"library default (all filters, level 6)", -1, -1, -1},
        {"none, level 6", PNG_FILTER_NONE, 6, -1},
        {"none, level 1", PNG_FILTER_NONE, 1, -1},
        {"sub, level 1", PNG_FILTER_SUB, 1, -1},
        {"up, level 1", PNG_FILTER_UP, 1, -1},
        {"up, level 2", PNG_FILTER_UP, 2, -1},
        {"up, level 3", PNG_FILTER_UP, 3, -1},
        {"up, run-length", PNG_FILTER_UP, 6, Z_RLE},
        {"sub, run-length", PNG_FILTER_SUB, 6, Z_RLE},
        {"sub + up, level 2", PNG_FILTER_SUB | PNG_FILTER_UP, 2, -1},
        {"paeth, level 2", PNG_FILTER_PAETH, 2, -1},
        {"up, level 6", PNG_FILTER_UP, 6, -1},
        {"up, level 6, default strategy", PNG_FILTER_UP, 6, Z_DEFAULT_STRATEGY},
        {"up + paeth, level 6", PNG_FILTER_UP | PNG_FILTER_PAETH, 6, -1},
        {"sub + up + paeth, level 6", PNG_FILTER_SUB | PNG_FILTER_UP | PNG_FILTER_PAETH, 6, -1},
        {"paeth, level 6", PNG_FILTER_PAETH, 6, -1},
    };
    // One image serves both kinds, since each painter overwrites whatever the image held.
    CRasterImage picture(kWidth, kHeight, 24, RIT_PNG);
    for (int kind = 0; kind < 2; ++kind) {
        if (kind == 0)
            PaintDiagram(picture);
        else
            PaintPhoto(picture);
        std::printf("\n%s: %-38s %8s %12s\n", kind == 0 ? "diagram" : "photo  ", "PNG setting", "seconds", "bytes");
        for (const Setting& s : settings) {
            size_t bytes = 0;
            // Each repeat encodes the same pixels with the same setting, so the size kept from the
            // last run holds for all of them.
            const double t = Best(repeats, [&] { bytes = EncodeWith(picture, s); });
            std::printf("         %-38s %8.3f %12lu\n", s.name, t, static_cast<unsigned long>(bytes));
        }
    }
    return 0;
}
