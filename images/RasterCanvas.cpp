#include "images/RasterCanvas.h"

#include "framework/OwnedHandle.h"
#include "images/RasterImage.h"

#include <cstring>

CRasterCanvas::CRasterCanvas(LONG width, LONG height, DWORD type) : m_image(new CRasterImage(type))
{
    CKernelHandle section(m_image->CreateShared(width, height, type));
    void* pBits = nullptr;
    // The DIB section maps the section once more; both views are the same
    // memory, so what GDI draws is in the image's rows once GdiFlush returns.
    if (section && m_dc.CreateCompatibleDC(nullptr))
        m_bitmap.Attach(::CreateDIBSection(m_dc.m_hDC, reinterpret_cast<const BITMAPINFO*>(&m_image->GetHeader()),
                                           DIB_RGB_COLORS, &pBits, section.Get(), sizeof(BITMAPINFOHEADER)));
    if (!m_bitmap.GetSafeHandle() || !pBits) {
        m_image.reset();
        return;
    }
    m_pBits = static_cast<BYTE*>(pBits);
    m_hOldBitmap = ::SelectObject(m_dc.m_hDC, m_bitmap.GetSafeHandle());
    // White, the pixels only: the padding at the end of a row stays zero, as
    // in any other picture the writers get. The rows are written through the
    // DIB section's own view of the memory: its pages are then ready for the
    // drawing, which otherwise meets a page fault at each of them, and the
    // image's view of them is only read, by the writer, later.
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    const size_t stride = static_cast<size_t>(m_image->GetEffWidth());
    for (LONG y = 0; y < height; ++y)
        std::memset(m_pBits + stride * static_cast<size_t>(y), 0xFF, rowBytes);
}

CRasterCanvas::~CRasterCanvas() { ReleaseBitmap(); }

void CRasterCanvas::ReleaseBitmap()
{
    if (m_hOldBitmap)
        ::SelectObject(m_dc.m_hDC, m_hOldBitmap);
    m_hOldBitmap = nullptr;
    m_bitmap.DeleteObject();
    m_dc.DeleteDC();
}

std::unique_ptr<CRasterImage> CRasterCanvas::TakeImage()
{
    if (!m_image)
        return nullptr;
    // Drawing calls may still be queued until the flush.
    ::GdiFlush();
    if (m_hOldBitmap)
        ::SelectObject(m_dc.m_hDC, m_hOldBitmap);
    m_hOldBitmap = nullptr;
    m_dc.DeleteDC();
    // The writer then reads the rows through the view whose pages the
    // drawing has made ready, rather than meet a page fault at each of them
    // in the image's own.
    HBITMAP hBitmap = static_cast<HBITMAP>(m_bitmap.Detach());
    if (!m_image->TakeRowsBitmap(hBitmap, m_pBits))
        ::DeleteObject(hBitmap);
    m_pBits = nullptr;
    return std::move(m_image);
}
