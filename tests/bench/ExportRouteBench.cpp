// The program's picture export of the scale drawing (ScaleDiagram.h) to a file
// at its own size, whole process and peak memory, each route in a process of
// its own: "one" draws one picture of the whole page (RenderToBitmap), turns
// it into a raster image and writes it (CDib::Export), as the export did;
// "bands" is the viewport's ExportPicture, which draws and writes a band of
// rows at a time. The two files must be the same bytes.
//
// "--open" measures what a user does: the same drawing is saved as a diagram
// file first, outside the timing; then each timed process opens that file
// through the document and exports it with the Export command of a diagram
// viewport's controller (its dialogs answered with the file name, the type
// and the default options), as the program does.
//
//   wine export_route_bench.exe [N [format]]
//   wine export_route_bench.exe --open [N [format]]
// N = 10,000 components by default; the format png (the default), jpg, bmp,
// tga, tif or gif, each also as grey ("png-grey"), fitted to 1280 x 1024
// ("png-fit") or of every component rather than the page ("png-all": the
// whole drawing, where a diagram file opened without a printer has a Letter
// page). A last, untimed run packs the PNG's pixels again with the
// program's own deflate encoder alone and with zlib's alone, as the program
// packs them (the same pieces on as many threads), and with libpng as one
// stream on one thread, for the Export command's ratios:
//   wine export_route_bench.exe open N format library
//   wine export_route_bench.exe --draw [N]
// times the drawing of the bands alone: the saved diagram opened as above,
// then the picture of every component exported to the null device as BMP,
// whose rows cost nothing to write, best of three;
//   wine export_route_bench.exe --svg [N]
//   wine export_route_bench.exe --desktop   (holds Wine's desktop until ended)
// writes the same drawing as export_route_N.svg, page and picture the same
// size, for the peers to export to PNG side by side, e.g.
//   /usr/bin/time -v inkscape --export-type=png --export-filename=i.png export_route_10000.svg
//   /usr/bin/time -v dia --export=d.png --filter=png export_route_10000.svg
// With LORVANE_BENCH_SAMPLES naming a file, a process that opens samples
// the stage named by LORVANE_BENCH_STAGE: "open" (the default), "view" or
// "export" (ThreadSampler.h).
#include <windows.h>

// The memory counters from kernel32 itself: loading psapi.dll for them
// would be the benchmark's own cost inside the measured process.
#define PSAPI_VERSION 2
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <zlib.h>

#include "BenchClock.h"
#include "ScaleDiagram.h"
#include "ThreadSampler.h"
#include "document/DiagramDoc.h"
#include "document/DiagramModel.h"
#include "editing/DiagramViewport.h"
#include "editing/EditingDialogs.h"
#include "editing/ViewportT.h"
#include "framework/MessageBox.h"
#include "framework/Wnd.h"
#include "images/Dib.h"
#include "images/ParallelDeflate.h"
#include "images/DeflateEncoder.h"
#include "images/PngPacking.h"
#include "images/RasterImage.h"
#include "images/RasterType.h"
#include "resources/resource.h"

namespace {

struct SFormat {
    std::string name; // as named: the extension, and "-grey" or "-fit" after it
    int type;
    int nFilterIndex; // the type's place in the Export command's save dialog
    int grey;
    int cx, cy; // the size asked for, 0 for the picture's own
    int nObjects; // the export dialog's choice: 0 the page, 2 every component
};
const struct {
    const char* pszExtension;
    int type;
    int nFilterIndex;
} kTypes[] = {{"png", RIT_PNG, 3}, {"jpg", RIT_JPG, 2}, {"bmp", RIT_BMP, 1},
              {"tga", RIT_TGA, 6}, {"tif", RIT_TIF, 4}, {"gif", RIT_GIF, 5}};

// The format named ("png", "png-grey", "gif-fit", ...): false when unknown.
// A size asked for is the screen's, 1280 x 1024.
bool FormatNamed(const std::string& name, SFormat* pFormat)
{
    const size_t dash = name.find('-');
    const std::string extension = name.substr(0, dash), option = dash == std::string::npos ? "" : name.substr(dash + 1);
    if (option != "" && option != "grey" && option != "fit" && option != "all")
        return false;
    for (const auto& t : kTypes)
        if (extension == t.pszExtension) {
            *pFormat = SFormat{name,
                               t.type,
                               t.nFilterIndex,
                               option == "grey",
                               option == "fit" ? 1280 : 0,
                               option == "fit" ? 1024 : 0,
                               option == "all" ? 2 : 0};
            return true;
        }
    return false;
}

std::string FileName(const char* route, int n, const SFormat& format)
{
    const size_t dash = format.name.find('-');
    const std::string extension = format.name.substr(0, dash);
    const std::string option = dash == std::string::npos ? "" : "_" + format.name.substr(dash + 1);
    return std::string("export_route_") + route + "_" + std::to_string(n) + option + "." + extension;
}

double PeakMiB(SIZE_T PROCESS_MEMORY_COUNTERS::*field)
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters));
    return counters.*field / 1048576.0;
}

std::string DocumentName(int n) { return "export_route_" + std::to_string(n) + ".lvd"; }

// The Export command's dialogs, answered as a user who picks the file, its
// type and the size asked for, and keeps the other options.
class CAnsweredExportDialogs : public IEditingDialogs {
public:
    CAnsweredExportDialogs(const std::string& path, const SFormat& format) : m_path(path), m_format(format) {}
    BOOL ChooseExportFile(CWnd*, LPCSTR, LPCSTR, CString& strPath, int& nFilterIndex) override
    {
        strPath = m_path.c_str();
        nFilterIndex = m_format.nFilterIndex;
        return TRUE;
    }
    BOOL RunExportOptions(IActiveViewport*, int, CExportOptions* pOptions) override
    {
        pOptions->nObjects = m_format.nObjects;
        pOptions->cx = m_format.cx;
        pOptions->cy = m_format.cy;
        pOptions->bGrey = m_format.grey;
        return TRUE;
    }
    void RunFindReplace(IActiveViewport*, int) override {}
    BOOL RunCustomZoom(IActiveViewport*, int&, int, int) override { return FALSE; }

private:
    std::string m_path;
    SFormat m_format;
};

// The pixels of a PNG file, read by libpng: blue-green-red rows, the top
// row first. A picture too large for a raster image (the 100,000-component
// drawing) is held here.
struct SPixels {
    LONG width = 0, height = 0;
    std::vector<BYTE> bgr;
    const BYTE* Row(LONG y) const { return bgr.data() + 3 * static_cast<size_t>(width) * y; }
};

bool ReadPngPixels(const char* path, SPixels* pPixels)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path))
        return false;
    image.format = PNG_FORMAT_BGR;
    try {
        pPixels->bgr.resize(PNG_IMAGE_SIZE(image));
    } catch (const std::bad_alloc&) {
        png_image_free(&image);
        return false;
    }
    pPixels->width = static_cast<LONG>(image.width);
    pPixels->height = static_cast<LONG>(image.height);
    return png_image_finish_read(&image, nullptr, pPixels->bgr.data(), 0, nullptr) != 0;
}

void CountBytes(png_structp png, png_bytep, png_size_t n) { *static_cast<size_t*>(png_get_io_ptr(png)) += n; }
void NoFlush(png_structp) {}

// libpng alone on a picture's pixels as one stream on one thread, at the
// program's level, filter and strategy, the rows handed over as the writer
// hands them (blue first, top row first): the seconds, best of three, and
// the bytes. Not the program's packing: a figure beside it.
double EncodeOneStream(const SPixels& image, size_t* pBytes)
{
    double best = 1e9;
    for (int r = 0; r < 3; ++r) {
        size_t bytes = 0;
        const double t0 = BenchNow();
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_write_fn(png, &bytes, CountBytes, NoFlush);
        png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        SetPngTrueColourPacking(png);
        png_set_bgr(png);
        png_write_info(png, info);
        for (LONG y = 0; y < image.height; ++y)
            png_write_row(png, image.Row(y));
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        best = std::min(best, BenchNow() - t0);
        *pBytes = bytes;
    }
    return best;
}

// An encoder alone on the picture's rows packed as the program packs them:
// the rows "up"-filtered (red first), cut into pieces of whole rows of the
// program's size, each deflated with the 32 KB of rows before it as its
// dictionary, on as many threads as the program uses, the outputs joined
// behind one header and closed by the Adler-32 of the whole. Each thread
// filters the rows of its own pieces. bOwn: the program's own encoder,
// whose stream must be the file's image data byte for byte; otherwise
// zlib's deflate at the program's level. The seconds, best of three, and
// the stream.
double DeflateAlone(const SPixels& image, bool bOwn, std::vector<BYTE>* pStream, int* pThreads)
{
    const LONG width = image.width, height = image.height;
    const size_t line = 1 + 3 * static_cast<size_t>(width);
    const LONG pieceRows = static_cast<LONG>(std::max<size_t>(1, kPngPieceBytes / line));
    const LONG nPieces = (height + pieceRows - 1) / pieceRows;
    const LONG dictRows = static_cast<LONG>((32768 + line - 1) / line);
    const int nThreads = CParallelDeflate::WorkersAvailable();
    *pThreads = nThreads;
    struct SOut {
        std::vector<BYTE> bytes;
        uLong adler = 1;
        size_t nIn = 0;
    };
    std::vector<SOut> outs(nPieces);
    double best = 1e9;
    for (int r = 0; r < 3; ++r) {
        const double t0 = BenchNow();
        const auto work = [&](int nThread) {
            z_stream z = {};
            CDeflateEncoder own;
            if (!bOwn)
                deflateInit2(&z, kPngTrueColourLevel, Z_DEFLATED, -15, 8, kPngTrueColourStrategy);
            std::vector<BYTE> in;
            for (LONG k = nThread; k < nPieces; k += nThreads) {
                const LONG top = k * pieceRows, bottom = std::min(height, top + pieceRows);
                const LONG first = std::max<LONG>(0, top - dictRows);
                in.resize(line * static_cast<size_t>(bottom - first));
                BYTE* p = in.data();
                for (LONG y = first; y < bottom; ++y) {
                    const BYTE* row = image.Row(y);
                    const BYTE* above = y ? image.Row(y - 1) : nullptr;
                    *p++ = 2;
                    for (LONG x = 0; x < width; ++x, p += 3)
                        for (int c = 0; c < 3; ++c)
                            p[c] = static_cast<BYTE>(row[3 * x + 2 - c] - (above ? above[3 * x + 2 - c] : 0));
                }
                const size_t nDict = std::min<size_t>(32768, line * static_cast<size_t>(top - first));
                const BYTE* data = in.data() + line * static_cast<size_t>(top - first);
                SOut& out = outs[k];
                out.nIn = line * static_cast<size_t>(bottom - top);
                if (bOwn) {
                    uint32_t adler = 1;
                    own.Deflate(data, nDict, out.nIn, k == nPieces - 1, &out.bytes, &adler);
                    out.adler = adler;
                } else {
                    deflateReset(&z);
                    if (nDict)
                        deflateSetDictionary(&z, data - nDict, static_cast<uInt>(nDict));
                    out.bytes.resize(deflateBound(&z, static_cast<uLong>(out.nIn)) + 64);
                    z.next_in = const_cast<BYTE*>(data);
                    z.avail_in = static_cast<uInt>(out.nIn);
                    z.next_out = out.bytes.data();
                    z.avail_out = static_cast<uInt>(out.bytes.size());
                    deflate(&z, k == nPieces - 1 ? Z_FINISH : Z_SYNC_FLUSH);
                    out.bytes.resize(out.bytes.size() - z.avail_out);
                    out.adler = adler32(1L, data, static_cast<uInt>(out.nIn));
                }
            }
            if (!bOwn)
                deflateEnd(&z);
        };
        std::vector<std::thread> threads;
        for (int i = 1; i < nThreads; ++i)
            threads.emplace_back(work, i);
        work(0);
        for (std::thread& t : threads)
            t.join();
        std::vector<BYTE>& stream = *pStream;
        stream.assign({0x78, 0x9C});
        uLong adler = 1;
        for (const SOut& out : outs) {
            stream.insert(stream.end(), out.bytes.begin(), out.bytes.end());
            adler = adler32_combine(adler, out.adler, static_cast<z_off_t>(out.nIn));
        }
        for (int i = 3; i >= 0; --i)
            stream.push_back(static_cast<BYTE>(adler >> (8 * i)));
        best = std::min(best, BenchNow() - t0);
    }
    return best;
}

std::vector<BYTE> ReadAll(const std::string& path)
{
    std::vector<BYTE> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        BYTE buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
    }
    return bytes;
}

// The image data of a PNG file: its IDAT chunks' bytes, one after another.
std::vector<BYTE> ImageDataOf(const std::vector<BYTE>& file)
{
    std::vector<BYTE> data;
    for (size_t at = 8; at + 12 <= file.size();) {
        const size_t length = (size_t(file[at]) << 24) | (file[at + 1] << 16) | (file[at + 2] << 8) | file[at + 3];
        if (at + 12 + length > file.size())
            break;
        if (std::memcmp(&file[at + 4], "IDAT", 4) == 0)
            data.insert(data.end(), file.begin() + at + 8, file.begin() + at + 8 + length);
        at += 12 + length;
    }
    return data;
}

// Opens the saved diagram file and runs the Export command on it in this
// process; prints the stages and peak memory. With bLibrary the PNG is then
// packed again by the library alone, which a whole-process time must not hold.
int OpenAndExport(int n, const SFormat& format, bool bLibrary)
{
    const char* pszStage = std::getenv("LORVANE_BENCH_STAGE");
    const std::string stage = pszStage && *pszStage ? pszStage : "open";
    const double t0 = BenchNow();
    std::unique_ptr<CDiagramDoc> pDoc(new CDiagramDoc);
    {
        const CSampledScope sampled(stage == "open");
        if (!pDoc->OnOpenDocument(DocumentName(n).c_str()))
            return 3;
    }
    const double tOpened = BenchNow();
    const int nComponents = pDoc->GetDiagram()->GetChildCount();
    const std::string path = FileName("open", n, format);
    ::DeleteFileA(path.c_str());
    double tCommand = tOpened;
    {
        // The controller takes commands only in a window, as in a view.
        CWnd host;
        if (!host.CreateEx(0, nullptr, "export", WS_POPUP, 0, 0, 1280, 1024, nullptr, nullptr))
            return 5;
        CViewportT viewport;
        {
            const CSampledScope sampled(stage == "view");
            viewport.Attach(&host, nullptr);
            viewport.SetModel(pDoc->GetDiagram());
            const RECT screen = {0, 0, 1280, 1024};
            viewport.SetBounds(&screen);
            viewport.OnInitialUpdate();
        }
        tCommand = BenchNow();
        CAnsweredExportDialogs dialogs(path, format);
        IEditingDialogs* pOld = SetEditingDialogs(&dialogs);
        {
            const CSampledScope sampled(stage == "export");
            viewport.RouteCommand(ID_FILE_EXPORT, CN_COMMAND, nullptr, nullptr);
        }
        SetEditingDialogs(pOld);
    }
    const double tExported = BenchNow();
    pDoc.reset();
    const bool bWritten = ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    // The export's time holds the view's (its window, first layout and
    // paint into the back buffer) and the Export command's own.
    std::printf("open: %d components opened in %.0f ms; export %.0f ms (view %.0f ms, Export command %.0f ms); closed "
                "in %.0f ms; peak working set %.1f MiB, peak pagefile %.1f MiB\n",
                nComponents, (tOpened - t0) * 1000, (tExported - tOpened) * 1000, (tCommand - tOpened) * 1000,
                (tExported - tCommand) * 1000, (BenchNow() - tExported) * 1000,
                PeakMiB(&PROCESS_MEMORY_COUNTERS::PeakWorkingSetSize),
                PeakMiB(&PROCESS_MEMORY_COUNTERS::PeakPagefileUsage));
    // The PNG written, read back and packed again by the library alone:
    // what the Export command costs beyond the compression it cannot skip.
    if (bLibrary && bWritten && format.type == RIT_PNG && !format.grey && format.cx == 0) {
        SPixels written;
        if (!ReadPngPixels(path.c_str(), &written)) {
            std::printf("the PNG written could not be read back whole for the library alone\n");
        } else {
            // The encoder the program ships, then zlib's deflate at the
            // same level, each alone on the same pieces.
            const std::vector<BYTE> file = ImageDataOf(ReadAll(path));
            for (bool bOwn : {true, false}) {
                std::vector<BYTE> stream;
                int nThreads = 0;
                const double alone = DeflateAlone(written, bOwn, &stream, &nThreads);
                std::printf("the library alone (%s) on the same %ld x %ld pixels, same packing (pieces of %u bytes, "
                            "%d threads): %.0f ms, %u bytes of image data, %s; Export command / it %.2f\n",
                            bOwn ? "our deflate encoder, as shipped" : "zlib level 6", written.width, written.height,
                            unsigned(kPngPieceBytes), nThreads, alone * 1000, unsigned(stream.size()),
                            stream == file ? "the file's own" : "not the file's", (tExported - tCommand) / alone);
            }
            size_t bytes = 0;
            const double single = EncodeOneStream(written, &bytes);
            std::printf("the library alone (libpng) as one stream on one thread: %.0f ms, %u bytes; "
                        "Export command / it %.2f\n",
                        single * 1000, unsigned(bytes), (tExported - tCommand) / single);
        }
    }
    return bWritten ? 0 : 4;
}

// Opens the saved diagram and draws the bands of every component's picture
// three times, the rows going to the null device: the drawing's own cost,
// which the Export command's compression otherwise hides.
int OpenAndDraw(int n)
{
    std::unique_ptr<CDiagramDoc> pDoc(new CDiagramDoc);
    if (!pDoc->OnOpenDocument(DocumentName(n).c_str()))
        return 3;
    CWnd host;
    if (!host.CreateEx(0, nullptr, "draw", WS_POPUP, 0, 0, 1280, 1024, nullptr, nullptr))
        return 5;
    CViewportT viewport;
    viewport.Attach(&host, nullptr);
    viewport.SetModel(pDoc->GetDiagram());
    const RECT screen = {0, 0, 1280, 1024};
    viewport.SetBounds(&screen);
    viewport.OnInitialUpdate();
    std::vector<double> runs;
    for (int i = 0; i < 3; ++i) {
        const double t0 = BenchNow();
        if (!viewport.ExportPicture("NUL", RIT_BMP, nullptr, 2, 0, 0, 96, 96, 0, -1, -1))
            return 4;
        runs.push_back(BenchNow() - t0);
    }
    std::printf("draw: %d components, the bands of every component's picture to the null device: %.0f, %.0f, %.0f ms "
                "(best %.0f ms)\n",
                pDoc->GetDiagram()->GetChildCount(), runs[0] * 1000, runs[1] * 1000, runs[2] * 1000,
                *std::min_element(runs.begin(), runs.end()) * 1000);
    return 0;
}

// One export in this process; prints its stages and peak memory.
int Export(const std::string& route, int n, const SFormat& format)
{
    const double t0 = BenchNow();
    SScaleLayout layout(2);
    CDiagramModel* pDiagram = NewScaleDiagram(n, &layout);
    int nExit = 0;
    double tRender = 0, tWrite = 0;
    const double tBuilt = BenchNow();
    {
        CDiagramViewport viewport;
        viewport.SetModel(pDiagram);
        const RECT screen = {0, 0, 1280, 1024};
        viewport.SetBounds(&screen);
        viewport.OnInitialUpdate();
        const std::string path = FileName(route.c_str(), n, format);
        if (route == "one") {
            CDib picture;
            if (!viewport.RenderToBitmap(&picture, nullptr, format.nObjects, format.cx, format.cy))
                nExit = 3;
            tRender = BenchNow() - tBuilt;
            if (!nExit && !picture.Export(path.c_str(), format.type, 96, 96, format.grey, -1, -1))
                nExit = 4;
            std::printf("one picture %ld x %ld\n", picture.GetWidth(), picture.GetHeight());
        } else if (!viewport.ExportPicture(path.c_str(), format.type, nullptr, format.nObjects, format.cx, format.cy, 96, 96,
                                           format.grey, -1, -1)) {
            nExit = 4;
        }
        tWrite = BenchNow() - tBuilt - tRender;
    }
    pDiagram->Release();
    std::printf("%s: %d components built in %.0f ms; %s%.0f ms%s; peak working set %.1f MiB, peak pagefile %.1f MiB\n",
                route.c_str(), n, (tBuilt - t0) * 1000, route == "one" ? "render " : "",
                (route == "one" ? tRender : tWrite) * 1000,
                route == "one" ? (", convert and write " + std::to_string(int(tWrite * 1000)) + " ms").c_str() : "",
                PeakMiB(&PROCESS_MEMORY_COUNTERS::PeakWorkingSetSize),
                PeakMiB(&PROCESS_MEMORY_COUNTERS::PeakPagefileUsage));
    return nExit;
}

// The boxes and the lines between them as an SVG picture of the page's
// size in pixels, black one-pixel lines on white as the export draws them.
int WriteSvg(int n)
{
    const SScaleLayout layout = ScaleLayoutOf(n);
    const std::string path = "export_route_" + std::to_string(n) + ".svg";
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return 4;
    std::fprintf(f,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">\n"
                 "<rect x=\"0\" y=\"0\" width=\"%d\" height=\"%d\" fill=\"white\"/>\n"
                 "<g fill=\"white\" stroke=\"black\" stroke-width=\"1\">\n",
                 layout.PageWidth(), layout.PageHeight(), layout.PageWidth(), layout.PageHeight(), layout.PageWidth(),
                 layout.PageHeight());
    for (int i = 0; i < layout.nBoxes; ++i) {
        const RECT r = layout.Box(i);
        std::fprintf(f, "<rect x=\"%ld.5\" y=\"%ld.5\" width=\"%ld\" height=\"%ld\"/>\n", r.left, r.top,
                     r.right - r.left, r.bottom - r.top);
        if (i % 2 == 1) {
            const POINT a = layout.RightPort(i - 1), b = layout.LeftPort(i);
            std::fprintf(f, "<line x1=\"%ld\" y1=\"%ld.5\" x2=\"%ld\" y2=\"%ld.5\"/>\n", a.x, a.y, b.x, b.y);
        }
    }
    std::fprintf(f, "</g>\n</svg>\n");
    const bool bClosed = std::fclose(f) == 0;
    std::printf("%s: %d boxes, %d lines, %d x %d\n", path.c_str(), layout.nBoxes, layout.nBoxes / 2,
                layout.PageWidth(), layout.PageHeight());
    return bClosed ? 0 : 4;
}

// The user's route: the diagram file written once, then opened and exported
// in a process of its own, kRuns times; Wine's empty start beside.
int RunOpenRoute(int n, const char* pszFormat)
{
    SFormat format;
    if (!FormatNamed(pszFormat, &format)) {
        std::printf("unknown format %s\n", pszFormat);
        return 2;
    }
    double seconds = 0;
    if (RunChild("make " + std::to_string(n), &seconds) != 0) {
        std::printf("the diagram file could not be written\n");
        return 2;
    }
    const double empty = EmptyProcessSeconds();
    std::printf("an empty process (Wine's start): %.0f ms\n", empty * 1000);
    const int kRuns = 3;
    std::vector<double> runs;
    int nFailed = 0;
    for (int i = 0; i < kRuns; ++i) {
        std::fflush(stdout);
        const int nExit = RunChild("open " + std::to_string(n) + " " + format.name, &seconds);
        std::printf("open and export: whole process %.0f ms, without Wine's start %.0f ms%s\n", seconds * 1000,
                    (seconds - empty) * 1000, nExit == 0 ? "" : " (failed)");
        nFailed += nExit != 0;
        runs.push_back(seconds);
    }
    std::sort(runs.begin(), runs.end());
    std::printf("median of %d: %.0f ms, without Wine's start %.0f ms\n", kRuns, runs[kRuns / 2] * 1000,
                (runs[kRuns / 2] - empty) * 1000);
    // Once more, untimed, for the library alone on the PNG's pixels.
    std::fflush(stdout);
    nFailed += RunChild("open " + std::to_string(n) + " " + format.name + " library", &seconds) != 0;
    return nFailed;
}

} // namespace

int main(int argc, char** argv)
{
    if (IsEmptyRun(argc, argv))
        return 0;
    if (IsDesktopRun(argc, argv))
        return HoldDesktop();
    AfxSetMessageBoxHook([](LPCSTR lpszText, UINT, UINT) {
        std::fprintf(stderr, "message: %s\n", lpszText);
        return IDOK;
    });
    if (argc >= 2 && std::string(argv[1]) == "--svg")
        return WriteSvg(argc > 2 ? std::atoi(argv[2]) : 10000);
    if (argc >= 2 && std::string(argv[1]) == "--draw") {
        const int n = argc > 2 ? std::atoi(argv[2]) : 10000;
        double seconds = 0;
        if (RunChild("make " + std::to_string(n), &seconds) != 0)
            return 2;
        std::fflush(stdout);
        return RunChild("drawonly " + std::to_string(n), &seconds);
    }
    if (argc == 3 && std::string(argv[1]) == "drawonly")
        return OpenAndDraw(std::atoi(argv[2]));
    if (argc >= 2 && std::string(argv[1]) == "--open")
        return RunOpenRoute(argc > 2 ? std::atoi(argv[2]) : 10000, argc > 3 ? argv[3] : "png");
    if (argc == 3 && std::string(argv[1]) == "make")
        return SaveScaleDocument(ScaleLayoutOf(std::atoi(argv[2])), DocumentName(std::atoi(argv[2])).c_str()) ? 0 : 2;
    SFormat format;
    if ((argc == 4 || (argc == 5 && std::string(argv[4]) == "library")) && std::string(argv[1]) == "open")
        return FormatNamed(argv[3], &format) ? OpenAndExport(std::atoi(argv[2]), format, argc == 5) : 2;
    if (argc == 4)
        return FormatNamed(argv[3], &format) ? Export(argv[1], std::atoi(argv[2]), format) : 2;
    const int n = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (!FormatNamed(argc > 2 ? argv[2] : "png", &format)) {
        std::printf("unknown format %s\n", argv[2]);
        return 2;
    }
    const SFormat* pFormat = &format;
    double seconds[2] = {0, 0};
    const char* routes[2] = {"one", "bands"};
    int nFailed = 0;
    std::printf("an empty process (Wine's start): %.0f ms\n", EmptyProcessSeconds() * 1000);
    for (int i = 0; i < 2; ++i) {
        std::fflush(stdout);
        const int nExit = RunChild(std::string(routes[i]) + " " + std::to_string(n) + " " + pFormat->name, &seconds[i]);
        std::printf("%s: whole process %.0f ms%s\n", routes[i], seconds[i] * 1000, nExit == 0 ? "" : " (failed)");
        nFailed += nExit != 0;
    }
    const std::vector<BYTE> one = ReadAll(FileName("one", n, *pFormat));
    const bool bSame = !one.empty() && one == ReadAll(FileName("bands", n, *pFormat));
    std::printf("bands / one picture, whole process: %.2f (goal at most 0.3); files %s (%u bytes)\n",
                seconds[1] / seconds[0], bSame ? "the same" : "DIFFER", unsigned(one.size()));
    return nFailed + (bSame ? 0 : 1);
}
