// Times a large drawing through the way a picture export takes it: N boxes
// joined in pairs (ScaleDrawing.h) are stored with the archive into a file,
// then loaded, drawn a band of rows at a time into a raster band canvas (one
// DIB section of a band, used again for every band) and streamed to a PNG
// file. The file is made first; then each N is loaded and drawn in a process
// of its own, so that the whole process's time and its peak memory belong to
// that N alone. A second process per N checks the pixels.
//
//   wine scale_bench.exe               the table for N = 1,000, 10,000, 100,000
//   wine scale_bench.exe N [N...]      the table for those N
//   wine scale_bench.exe --run N       one row's times (used by the table)
//   wine scale_bench.exe --check N     one row's pixel hash and plain drawing
//   wine scale_bench.exe --redraw N    the fastest of ten drawings of N into
//                                      one canvas, which a busy machine
//                                      slows less than a single one
//
// Pictures larger than kMaxPixels are drawn at a reduced scale, so that the
// 32-bit address space holds the picture. "draw" is the drawing of every
// band, "convert" the band canvas (its memory and DIB section), "PNG" the
// rest of the export: each band made white, its rows handed to the writer
// and coded. The hash column is a hash of the pixels drawn whole into a
// raster canvas: a change to the drawing or export code must leave it as it
// was. "ref" says whether the same rectangles, lines and port rings drawn
// with plain GDI calls into a bitmap compatible with the screen give the same
// pixels, "bands" whether the file exported in bands holds them; "gdi" is the
// time that plain drawing takes.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ProgramIdle.h"
#include "ScaleDrawing.h"
#include "framework/Archive.h"
#include "framework/Exception.h"
#include "framework/File.h"
#include "framework/MessageBox.h"
#include "images/RasterBandCanvas.h"
#include "images/RasterCanvas.h"
#include "model/DrawingBand.h"
#include "images/RasterImage.h"

namespace {

const long long kMaxPixels = 24LL * 1000 * 1000;

double Now()
{
    LARGE_INTEGER freq, count;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&count);
    return double(count.QuadPart) / double(freq.QuadPart);
}

// The diagram mapped onto the DC's pixels at 1/nDivisor.
void MapLayout(CDC* pDC, const SScaleLayout& layout, int nDivisor)
{
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(layout.PageWidth(), layout.PageHeight());
    pDC->SetViewportExt(layout.PageWidth() / nDivisor, layout.PageHeight() / nDivisor);
}

const unsigned long long kHashStart = 1469598103934665603ULL;

// FNV-1a over one pixel, blue in the low byte as GetDIBits gives it.
inline void HashPixel(unsigned long long& h, DWORD rgb)
{
    h ^= rgb & 0xFFFFFF;
    h *= 1099511628211ULL;
}

// The same hash over a 24-bit raster image's rows, bottom first.
unsigned long long HashImage(const CRasterImage& image)
{
    unsigned long long h = kHashStart;
    for (LONG y = 0; y < image.GetHeight(); ++y) {
        const BYTE* p = image.GetBits(y);
        for (LONG x = 0; x < image.GetWidth(); ++x, p += 3)
            HashPixel(h, p[0] | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16));
    }
    return h;
}

// A memory DC compatible with the screen holding a bitmap of that depth,
// white, with the diagram mapped onto it at 1/nDivisor: where the plain
// reference drawing goes.
class CBitmapCanvas {
public:
    CBitmapCanvas(int width, int height, const SScaleLayout& layout, int nDivisor) : m_width(width), m_height(height)
    {
        CDC screen;
        screen.Attach(::GetDC(nullptr));
        m_dc.CreateCompatibleDC(&screen);
        m_ok = m_bitmap.CreateCompatibleBitmap(&screen, width, height) != FALSE;
        ::ReleaseDC(nullptr, screen.Detach());
        if (!m_ok)
            return;
        m_hOld = ::SelectObject(m_dc.m_hDC, m_bitmap.GetSafeHandle());
        ::PatBlt(m_dc.m_hDC, 0, 0, width, height, WHITENESS);
        MapLayout(&m_dc, layout, nDivisor);
    }
    ~CBitmapCanvas() { Release(); }
    bool IsValid() const { return m_ok; }
    CDC* DC() { return &m_dc; }
    // Takes the bitmap out of the DC, as GetDIBits wants it.
    void Release()
    {
        if (m_hOld)
            ::SelectObject(m_dc.m_hDC, m_hOld);
        m_hOld = nullptr;
    }

    // FNV-1a over the rows as 32-bit pixels, read a band at a time.
    unsigned long long Hash()
    {
        Release();
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = m_width;
        bmi.bmiHeader.biHeight = m_height;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        unsigned long long h = kHashStart;
        const int kBand = 64;
        std::vector<DWORD> rows(static_cast<size_t>(m_width) * kBand);
        for (int y = 0; y < m_height; y += kBand) {
            const int n = std::min(kBand, m_height - y);
            // Bottom-up bands: scan line y counts from the bottom row.
            if (::GetDIBits(m_dc.m_hDC, static_cast<HBITMAP>(m_bitmap.GetSafeHandle()), static_cast<UINT>(y),
                            static_cast<UINT>(n), rows.data(), &bmi, DIB_RGB_COLORS) != n)
                return 0;
            for (size_t i = 0; i < static_cast<size_t>(m_width) * n; ++i)
                HashPixel(h, rows[i]);
        }
        return h;
    }

private:
    int m_width, m_height;
    bool m_ok = false;
    CDC m_dc;
    CBitmap m_bitmap;
    HGDIOBJ m_hOld = nullptr;
};

struct SRow {
    int n = 0;
    int divisor = 1;
    int width = 0, height = 0;
    double load = 0, draw = 0, convert = 0, encode = 0, gdi = 0, whole = 0;
    double peakWorkingSet = 0, peakPagefile = 0; // MiB
    unsigned long long hash = 0;
    int sameAsReference = 0;
    int sameInBands = 0;
    int ok = 0;
};

void PeakMemory(SRow& row)
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) {
        row.peakWorkingSet = counters.PeakWorkingSetSize / 1048576.0;
        row.peakPagefile = counters.PeakPagefileUsage / 1048576.0;
    }
}

void FilePaths(int n, char (&archive)[MAX_PATH], char (&png)[MAX_PATH])
{
    std::snprintf(archive, sizeof archive, "scale_%d.lvd", n);
    std::snprintf(png, sizeof png, "scale_%d.png", n);
}

// Builds the drawing for N and stores it with the archive.
bool MakeFile(int n)
{
    char path[MAX_PATH], png[MAX_PATH];
    FilePaths(n, path, png);
    CComponent* pBuilt = BuildScaleDrawing(SScaleLayout(n));
    bool ok = true;
    try {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(pBuilt);
        ar.Close();
        file.Close();
    } catch (CException* e) {
        e->Delete();
        ok = false;
    }
    pBuilt->Release();
    IdleAsTheProgram();
    return ok;
}

// The divisor of the scale at which the drawing of the layout fits.
int ScaleDivisor(const SScaleLayout& layout)
{
    const long long pixels = 1LL * layout.PageWidth() * layout.PageHeight();
    int divisor = 1;
    while (pixels / (1LL * divisor * divisor) > kMaxPixels)
        ++divisor;
    return divisor;
}

// Rows a band of the export holds: a few megabytes, which the first touch
// of fresh memory fills quickly and the drawing of a band then keeps warm.
const LONG kBandRows = 256;
// What the drawing's components reach beyond their bounds, in pixels: the
// port rings and the pens.
const int kBandMargin = 8;

// The export of the picture in bands into the PNG file; the time spent
// drawing is added to *pDraw.
bool SaveInBands(CRasterBandCanvas& canvas, const char* png, CComponent* pRoot, const SScaleLayout& layout,
                 int nDivisor, double* pDraw)
{
    return canvas.SavePng(png, [&](CDC* pDC, const RECT&) {
        const double t = Now();
        MapLayout(pDC, layout, nDivisor);
        CDrawingBand band(pRoot, pDC, kBandMargin);
        pRoot->GetGraphicInterface()->Draw(pDC);
        ::GdiFlush();
        *pDraw += Now() - t;
    }) != FALSE;
}

CComponent* LoadFile(const char* path)
{
    CFile file(path, CFile::modeRead);
    return LoadScaleDrawing(file);
}

// One N from its file: the timed stages, or (check) the pixel hash and the
// plain drawing. Prints one line that the table's process reads back.
int RunOne(int n, bool bCheck)
{
    SRow row;
    row.n = n;
    const SScaleLayout layout(n);
    row.divisor = ScaleDivisor(layout);
    row.width = layout.PageWidth() / row.divisor;
    row.height = layout.PageHeight() / row.divisor;

    char path[MAX_PATH], png[MAX_PATH];
    FilePaths(n, path, png);
    try {
        double t = Now();
        CComponent* pRoot = LoadFile(path);
        if (!pRoot)
            return 2;
        row.load = Now() - t;

        if (bCheck) {
            {
                CRasterCanvas canvas(row.width, row.height, RIT_PNG);
                if (!canvas.IsValid())
                    return 3;
                MapLayout(canvas.GetDC(), layout, row.divisor);
                pRoot->GetGraphicInterface()->Draw(canvas.GetDC());
                std::unique_ptr<CRasterImage> image = canvas.TakeImage();
                row.hash = HashImage(*image);
            }
            {
                // The export in bands gives the same pixels.
                CRasterBandCanvas canvas(row.width, row.height, kBandRows);
                double draw = 0;
                CRasterImage back;
                if (!canvas.IsValid() || !SaveInBands(canvas, png, pRoot, layout, row.divisor, &draw) ||
                    !back.Load(png, false))
                    return 6;
                row.sameInBands = HashImage(back) == row.hash ? 1 : 0;
                ::DeleteFileA(png);
            }
            CBitmapCanvas canvas(row.width, row.height, layout, row.divisor);
            if (!canvas.IsValid())
                return 3;
            t = Now();
            const bool drawn = DrawScaleReference(canvas.DC(), pRoot, layout);
            ::GdiFlush();
            row.gdi = Now() - t;
            row.sameAsReference = drawn && canvas.Hash() == row.hash ? 1 : 0;
        } else {
            t = Now();
            CRasterBandCanvas canvas(row.width, row.height, kBandRows);
            if (!canvas.IsValid())
                return 3;
            row.convert = Now() - t;
            t = Now();
            if (!SaveInBands(canvas, png, pRoot, layout, row.divisor, &row.draw))
                return 6;
            row.encode = Now() - t - row.draw;
            PeakMemory(row);
        }
        pRoot->Release();
        IdleAsTheProgram();
        row.ok = 1;
    } catch (CException* e) {
        e->Delete();
        return 7;
    }
    std::printf("ROW %d %d %d %d %.4f %.4f %.4f %.4f %.4f %.1f %.1f %016llx %d %d\n", row.n, row.divisor, row.width,
                row.height, row.load, row.draw, row.convert, row.encode, row.gdi, row.peakWorkingSet, row.peakPagefile,
                row.hash, row.sameAsReference, row.sameInBands);
    std::fflush(stdout);
    return 0;
}

int Redraw(int n)
{
    if (n < 2 || !MakeFile(n))
        return 1;
    char path[MAX_PATH], png[MAX_PATH];
    FilePaths(n, path, png);
    const SScaleLayout layout(n);
    const int divisor = ScaleDivisor(layout);
    CComponent* pRoot = nullptr;
    try {
        pRoot = LoadFile(path);
    } catch (CException* e) {
        e->Delete();
    }
    ::DeleteFileA(path);
    if (!pRoot)
        return 2;
    CRasterCanvas canvas(layout.PageWidth() / divisor, layout.PageHeight() / divisor, RIT_PNG);
    if (!canvas.IsValid())
        return 3;
    MapLayout(canvas.GetDC(), layout, divisor);
    double fastest = 1e9;
    for (int i = 0; i < 10; ++i) {
        const double t = Now();
        pRoot->GetGraphicInterface()->Draw(canvas.GetDC());
        ::GdiFlush();
        fastest = std::min(fastest, Now() - t);
    }
    pRoot->Release();
    std::printf("N = %d at 1/%d: fastest drawing %.4f s\n", n, divisor, fastest);
    return 0;
}

// Runs this program with the mode and N, reading its row from a pipe and
// timing the whole process.
bool RunChild(int n, const char* mode, SRow& row)
{
    char self[MAX_PATH];
    if (!GetModuleFileNameA(nullptr, self, sizeof self))
        return false;
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
    HANDLE hRead = nullptr, hWrite = nullptr;
    if (!CreatePipe(&hRead, &hWrite, &sa, 0))
        return false;
    SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = hWrite;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::string command = std::string("\"") + self + "\" " + mode + " " + std::to_string(n);
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    PROCESS_INFORMATION pi = {};
    const double t = Now();
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        CloseHandle(hRead);
        CloseHandle(hWrite);
        return false;
    }
    CloseHandle(hWrite);
    std::string output;
    char buffer[512];
    DWORD nRead = 0;
    while (ReadFile(hRead, buffer, sizeof buffer, &nRead, nullptr) && nRead > 0)
        output.append(buffer, nRead);
    WaitForSingleObject(pi.hProcess, INFINITE);
    row.whole = Now() - t;
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    CloseHandle(hRead);
    const size_t at = output.find("ROW ");
    if (code != 0 || at == std::string::npos) {
        std::fprintf(stderr, "N = %d: the run ended with code %lu\n", n, static_cast<unsigned long>(code));
        return false;
    }
    const double whole = row.whole;
    row.ok =
        std::sscanf(output.c_str() + at, "ROW %d %d %d %d %lf %lf %lf %lf %lf %lf %lf %llx %d %d", &row.n, &row.divisor,
                    &row.width, &row.height, &row.load, &row.draw, &row.convert, &row.encode, &row.gdi,
                    &row.peakWorkingSet, &row.peakPagefile, &row.hash, &row.sameAsReference, &row.sameInBands) == 14;
    row.whole = whole;
    return row.ok != 0;
}

} // namespace

int main(int argc, char** argv)
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    AfxSetMessageBoxHook([](LPCSTR lpszText, UINT, UINT) {
        std::fprintf(stderr, "[message box] %s\n", lpszText);
        return IDOK;
    });
    if (argc == 3 && (std::strcmp(argv[1], "--run") == 0 || std::strcmp(argv[1], "--check") == 0))
        return RunOne(std::atoi(argv[2]), argv[1][2] == 'c');
    if (argc == 3 && std::strcmp(argv[1], "--redraw") == 0)
        return Redraw(std::atoi(argv[2]));

    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {1000, 10000, 100000};

    std::printf("%8s %5s %11s %7s %7s %8s %7s %7s %7s %8s %8s %16s %4s %5s\n", "N", "scale", "picture", "load s",
                "draw s", "convert", "PNG s", "whole s", "gdi s", "peak WS", "peak PF", "pixel hash", "ref", "bands");
    int nFailed = 0;
    for (int n : sizes) {
        SRow row, check;
        char path[MAX_PATH], png[MAX_PATH];
        FilePaths(n, path, png);
        const bool ok = n >= 2 && MakeFile(n) && RunChild(n, "--run", row) && RunChild(n, "--check", check);
        ::DeleteFileA(path);
        if (!ok) {
            std::printf("%8d failed\n", n);
            ++nFailed;
            continue;
        }
        row.hash = check.hash;
        row.gdi = check.gdi;
        row.sameAsReference = check.sameAsReference;
        row.sameInBands = check.sameInBands;
        char picture[32];
        std::snprintf(picture, sizeof picture, "%dx%d", row.width, row.height);
        std::printf("%8d %3s%-2d %11s %7.3f %7.3f %8.3f %7.3f %7.2f %7.3f %7.0fM %7.0fM %016llx %4s %5s\n", row.n, "1/",
                    row.divisor, picture, row.load, row.draw, row.convert, row.encode, row.whole, row.gdi,
                    row.peakWorkingSet, row.peakPagefile, row.hash, row.sameAsReference ? "same" : "DIFF",
                    row.sameInBands ? "same" : "DIFF");
        std::fflush(stdout);
    }
    return nFailed == 0 ? 0 : 1;
}
