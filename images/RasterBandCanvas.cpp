#include "images/RasterBandCanvas.h"

#include "images/BottomUpRowWriter.h"
#include "images/Dib.h"
#include "images/OctreeQuantizer.h"
#include "images/ParallelDeflate.h"
#include "images/RasterImage.h"
#include "images/RowDither.h"
#include "images/RowResampler.h"
#include "images/StatusProgress.h"
#include "images/PictureLimits.h"
#include "images/PictureStream.h"
#include "framework/MessageBox.h"
#include "images/JpegRowWriter.h"
#include "images/PngRowWriter.h"
#include "images/RasterType.h"
#include "images/TiffRowWriter.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

CRasterBandCanvas::CRasterBandCanvas(LONG width, LONG height, LONG nBandRows)
{
    if (width <= 0 || height <= 0 || nBandRows <= 0)
        return;
    const LONG rows = std::min(nBandRows, height);
    const unsigned long long stride = (static_cast<unsigned long long>(width) * 24 + 31) / 32 * 4;
    if (stride * static_cast<unsigned long long>(rows) > kMaxPictureBytes || !m_dc.CreateCompatibleDC(nullptr))
        return;
    m_nWidth = width;
    m_nHeight = height;
    m_nBandRows = rows;
    m_nStride = static_cast<size_t>(stride);
    if (!CreateBand(&m_bands[0])) {
        m_dc.DeleteDC();
        m_nWidth = m_nHeight = m_nBandRows = 0;
        m_nStride = 0;
        return;
    }
    m_hOldBitmap = ::SelectObject(m_dc.m_hDC, m_bands[0].bitmap);
}

CRasterBandCanvas::~CRasterBandCanvas()
{
    if (m_hOldBitmap)
        ::SelectObject(m_dc.m_hDC, m_hOldBitmap);
    m_dc.DeleteDC();
}

bool CRasterBandCanvas::CreateBand(SBand* pBand) const
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = m_nWidth;
    bmi.bmiHeader.biHeight = -m_nBandRows; // top row first, as the file wants them
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    if (!pBand->bitmap.CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits) || !pBits) {
        pBand->bitmap.DeleteObject();
        return false;
    }
    pBand->pBits = static_cast<BYTE*>(pBits);
    return true;
}

BOOL CRasterBandCanvas::SavePng(const char* path, const FDrawBand& draw)
{
    return Save(path, RIT_PNG, -1, -1, draw);
}

bool CRasterBandCanvas::WritesInRows(int type)
{
    return type == RIT_PNG || type == RIT_JPG || type == RIT_TIF || CBottomUpRowWriter::Writes(type);
}

namespace {

// The rows of a band go to the writer of the picture's format.
class CBandRowSink {
public:
    virtual ~CBandRowSink() = default;
    virtual BOOL WriteRow(const BYTE* row) = 0;
    virtual BOOL Close() = 0;
};

template <class TWriter>
class TBandRowSink : public CBandRowSink {
public:
    TWriter writer;
    BOOL WriteRow(const BYTE* row) override { return writer.WriteRow(row); }
    BOOL Close() override { return writer.Close(); }
};

} // namespace

BOOL CRasterBandCanvas::Save(const char* path, int type, int jpegQuality, int jpegSmoothing, const FDrawBand& draw)
{
    if (!IsValid() || !WritesInRows(type))
        return FALSE;
    std::unique_ptr<CBandRowSink> sink;
    const bool bBottomUp = CBottomUpRowWriter::Writes(type);
    if (bBottomUp) {
        std::unique_ptr<TBandRowSink<CBottomUpRowWriter>> rows(new TBandRowSink<CBottomUpRowWriter>);
        if (!rows->writer.Open(path, type, m_nWidth, m_nHeight, m_nDpiX, m_nDpiY))
            return FALSE;
        sink = std::move(rows);
    } else if (type == RIT_TIF) {
        std::unique_ptr<TBandRowSink<CTiffRowWriter>> tiff(new TBandRowSink<CTiffRowWriter>);
        if (!tiff->writer.Open(path, m_nWidth, m_nHeight, m_nDpiX, m_nDpiY))
            return FALSE;
        sink = std::move(tiff);
    } else if (type == RIT_JPG) {
        // The writer's defaults where the caller leaves them.
        std::unique_ptr<TBandRowSink<CJpegRowWriter>> jpeg(new TBandRowSink<CJpegRowWriter>);
        if (!jpeg->writer.Open(path, m_nWidth, m_nHeight, static_cast<BYTE>(jpegQuality == -1 ? 75 : jpegQuality),
                               static_cast<BYTE>(jpegSmoothing == -1 ? 0 : jpegSmoothing)))
            return FALSE;
        sink = std::move(jpeg);
    } else {
        // The drawing keeps one processor busy while the rows are deflated:
        // a deflating thread beside it on that processor only takes turns
        // with the drawing, which every row waits for.
        std::unique_ptr<TBandRowSink<CPngRowWriter>> png(new TBandRowSink<CPngRowWriter>);
        if (!png->writer.Open(path, m_nWidth, m_nHeight, std::max(1, CParallelDeflate::WorkersAvailable() - 1)))
            return FALSE;
        sink = std::move(png);
    }
    // Files that store the bottom row first get the bands from the bottom.
    CBandRowSink& writer = *sink;
    if (!DrawRowsBehind(bBottomUp, draw, [&writer](const BYTE* row) { return writer.WriteRow(row); }))
        return FALSE;
    return writer.Close();
}

namespace {

// Whether the picture to be written could be made; when not, the user is
// told why, as the writer tells of a file it could not write, rather than
// the export ending with no file and no word.
bool PictureMade(CRasterImage& image, LONG width, LONG height, DWORD bpp)
{
    if (image.IsValid())
        return true;
    if (!image.RefuseTooLarge(width, height, bpp))
        image.SetLastError(kPictureNoMemory);
    AfxMessageBox(image.GetLastError(), MB_OK | MB_ICONERROR);
    return false;
}

// Whitens a band's pixels, the ends of its rows with them: sixteen bytes a
// store, where the library's fill stores four at a time and took a tenth of
// the drawing. A band larger than the cache is stored straight to memory,
// without first reading in the lines the stores overwrite.
void FillWhite(BYTE* p, size_t n)
{
    const __m128i white = _mm_set1_epi8(static_cast<char>(0xFF));
    size_t i = 0;
    for (; i < n && (reinterpret_cast<uintptr_t>(p + i) & 15) != 0; ++i)
        p[i] = 0xFF;
    const size_t kLeastStreamed = 1u << 20;
    if (n >= kLeastStreamed) {
        for (; i + 64 <= n; i += 64) {
            _mm_stream_si128(reinterpret_cast<__m128i*>(p + i), white);
            _mm_stream_si128(reinterpret_cast<__m128i*>(p + i + 16), white);
            _mm_stream_si128(reinterpret_cast<__m128i*>(p + i + 32), white);
            _mm_stream_si128(reinterpret_cast<__m128i*>(p + i + 48), white);
        }
        // The drawing that follows sees every store.
        _mm_sfence();
    }
    for (; i + 16 <= n; i += 16)
        _mm_store_si128(reinterpret_cast<__m128i*>(p + i), white);
    for (; i < n; ++i)
        p[i] = 0xFF;
}

} // namespace

LONG CRasterBandCanvas::DrawBand(const SBand& band, LONG nBand, LONG nBands, bool bBottomUp, const FDrawBand& draw)
{
    const LONG top = (bBottomUp ? nBands - 1 - nBand : nBand) * m_nBandRows;
    const LONG rows = std::min(m_nBandRows, m_nHeight - top);
    ::SelectObject(m_dc.m_hDC, band.bitmap);
    // Each band starts from the DC as the canvas made it.
    const int nSaved = ::SaveDC(m_dc.m_hDC);
    FillWhite(band.pBits, m_nStride * static_cast<size_t>(m_nBandRows));
    ::SetViewportOrgEx(m_dc.m_hDC, 0, -top, nullptr);
    const RECT rcBand = {0, top, m_nWidth, top + rows};
    draw(&m_dc, rcBand);
    ::GdiFlush();
    ::RestoreDC(m_dc.m_hDC, nSaved);
    return rows;
}

BOOL CRasterBandCanvas::DrawRows(bool bBottomUp, const FDrawBand& draw, const FTakeRow& take)
{
    if (!IsValid())
        return FALSE;
    const LONG nBands = (m_nHeight + m_nBandRows - 1) / m_nBandRows;
    for (LONG nBand = 0; nBand < nBands; ++nBand) {
        const LONG rows = DrawBand(m_bands[0], nBand, nBands, bBottomUp, draw);
        for (LONG i = 0; i < rows; ++i) {
            const LONG y = bBottomUp ? rows - 1 - i : i;
            if (!take(m_bands[0].pBits + y * m_nStride))
                return FALSE;
        }
    }
    return TRUE;
}

BOOL CRasterBandCanvas::DrawRowsBehind(bool bBottomUp, const FDrawBand& draw, const FTakeRow& take)
{
    if (!IsValid())
        return FALSE;
    const LONG nBands = (m_nHeight + m_nBandRows - 1) / m_nBandRows;
    // A picture of one band has nothing to draw meanwhile; without the
    // second band's memory the rows go on as DrawRows hands them.
    if (nBands < 2 || (!m_bands[1].bitmap.m_hObject && !CreateBand(&m_bands[1])))
        return DrawRows(bBottomUp, draw, take);

    // The band handed over: its pixels and rows, taken by the writer's
    // thread while the drawing goes on into the other band.
    std::mutex mutex;
    std::condition_variable changed;
    const BYTE* pHanded = nullptr;
    LONG nHandedRows = 0;
    bool bEnd = false, bRefused = false;
    const size_t stride = m_nStride;
    std::thread writer;
    try {
        writer = std::thread([&] {
            for (;;) {
                const BYTE* pBits;
                LONG rows;
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    changed.wait(lock, [&] { return pHanded != nullptr || bEnd; });
                    if (!pHanded)
                        return;
                    pBits = pHanded;
                    rows = nHandedRows;
                }
                bool bTaken = true;
                // Nothing may leave the thread: a writer that throws has refused.
                try {
                    for (LONG i = 0; i < rows && bTaken; ++i)
                        bTaken = take(pBits + (bBottomUp ? rows - 1 - i : i) * stride) != FALSE;
                } catch (...) {
                    bTaken = false;
                }
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    pHanded = nullptr;
                    bRefused = !bTaken;
                }
                changed.notify_all();
                if (!bTaken)
                    return;
            }
        });
    } catch (const std::system_error&) {
        // No thread to be had: the rows go on as DrawRows hands them.
        return DrawRows(bBottomUp, draw, take);
    }
    // However the drawing ends, an exception from it included, the writer
    // finishes the band it holds and its thread ends before the band's
    // memory and the state above go.
    struct SJoin {
        std::mutex& mutex;
        std::condition_variable& changed;
        bool& bEnd;
        std::thread& writer;
        ~SJoin()
        {
            {
                std::lock_guard<std::mutex> lock(mutex);
                bEnd = true;
            }
            changed.notify_all();
            writer.join();
        }
    } join{mutex, changed, bEnd, writer};
    // Waits until the writer has taken the band handed last; whether it
    // took every row.
    const auto waitTaken = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return pHanded == nullptr; });
        return !bRefused;
    };
    bool bTaken = true;
    for (LONG nBand = 0; nBand < nBands && bTaken; ++nBand) {
        // The band drawn now is never the one being written.
        const SBand& band = m_bands[nBand % 2];
        const LONG rows = DrawBand(band, nBand, nBands, bBottomUp, draw);
        bTaken = waitTaken();
        if (bTaken) {
            std::lock_guard<std::mutex> lock(mutex);
            pHanded = band.pBits;
            nHandedRows = rows;
        }
        changed.notify_all();
    }
    bTaken = waitTaken() && bTaken;
    ::SelectObject(m_dc.m_hDC, m_bands[0].bitmap);
    return bTaken ? TRUE : FALSE;
}

BOOL CRasterBandCanvas::Export(const char* path, int type, int cx, int cy, int grey, int jpegQuality,
                               int jpegSmoothing, const FDrawBand& draw)
{
    if (!IsValid() || type < 0 || type >= RIT_COUNT)
        return FALSE;
    const auto save = [&](CRasterImage& image, int nGrey) {
        return CDib::SaveExport(image, path, type, m_nDpiX, m_nDpiY, nGrey, jpegQuality, jpegSmoothing);
    };
    if (cx >= 2 && cy >= 2) {
        // The picture at the size asked for is small enough to hold whole;
        // the colour that the resampling never splits is the one a fresh
        // picture calls transparent, as the picture drawn at once has it.
        CRasterImage resized(cx, cy, 24, static_cast<DWORD>(type));
        if (!PictureMade(resized, cx, cy, 24))
            return FALSE;
        CRowResampler resampler(&resized, m_nWidth, m_nHeight, CRasterImage().GetTransparentColor());
        // The status bar follows the rows resampled, as it follows the
        // resampling of a picture held whole, and is cleared before the
        // file is written, whether the rows all came or not.
        CRowProgress progress(m_nHeight);
        LONG nTaken = 0;
        const BOOL resampled = DrawRows(true, draw, [&](const BYTE* row) {
            progress.Row(nTaken++);
            return resampler.AddRow(row);
        }) && resampler.Finish();
        progress.Done();
        if (!resampled)
            return FALSE;
        return save(resized, grey);
    }
    LONG y = 0;
    if (grey) {
        CRasterImage image(m_nWidth, m_nHeight, 8, static_cast<DWORD>(type));
        if (!PictureMade(image, m_nWidth, m_nHeight, 8))
            return FALSE;
        image.SetGrayPalette();
        const BOOL drawn = DrawRows(true, draw, [&](const BYTE* row) {
            BYTE* out = image.GetBits(y++);
            for (LONG x = 0; x < m_nWidth; ++x, row += 3)
                out[x] = CRasterImage::GreyLevel(row[2], row[1], row[0]);
            return TRUE;
        });
        return drawn && save(image, 0);
    }
    if (type == RIT_GIF) {
        CGifPalette colours;
        if (!DrawRows(true, draw, [&](const BYTE* row) {
                colours.AddRow(row, m_nWidth);
                return TRUE;
            }))
            return FALSE;
        RGBQUAD palette[256];
        colours.Get(palette);
        CRasterImage image(m_nWidth, m_nHeight, 8, static_cast<DWORD>(type));
        if (!PictureMade(image, m_nWidth, m_nHeight, 8))
            return FALSE;
        image.SetPalette(palette, 256);
        CRowDither dither(&image, true);
        if (!DrawRows(true, draw, [&dither](const BYTE* row) { return dither.AddRow(row); }) || !dither.Finish())
            return FALSE;
        return save(image, 0);
    }
    CRasterImage image(m_nWidth, m_nHeight, 24, static_cast<DWORD>(type));
    if (!PictureMade(image, m_nWidth, m_nHeight, 24))
        return FALSE;
    const size_t rowBytes = static_cast<size_t>(m_nWidth) * 3;
    const BOOL drawn = DrawRows(true, draw, [&](const BYTE* row) {
        std::memcpy(image.GetBits(y++), row, rowBytes);
        return TRUE;
    });
    return drawn && save(image, 0);
}
