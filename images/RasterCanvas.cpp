#include "images/RasterCanvas.h"

#include "images/RasterImage.h"

#include <cstring>

CRasterCanvas::CRasterCanvas(LONG width, LONG height, DWORD type) : m_image(new CRasterImage(type))
{
    const HBITMAP hBitmap = m_dc.CreateCompatibleDC(nullptr) ? m_image->CreateDrawable(width, height, type) : nullptr;
    if (!hBitmap) {
        m_image.reset();
        m_dc.DeleteDC();
        return;
    }
    m_hOldBitmap = ::SelectObject(m_dc.m_hDC, hBitmap);
    // White, the pixels only: the padding at the end of a row stays zero, as
    // in any other picture the writers get.
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    for (LONG y = 0; y < height; ++y)
        std::memset(m_image->GetBits(y), 0xFF, rowBytes);
}

CRasterCanvas::~CRasterCanvas() { ReleaseBitmap(); }

void CRasterCanvas::ReleaseBitmap()
{
    // The image deletes the bitmap, which no DC may then hold.
    if (m_hOldBitmap)
        ::SelectObject(m_dc.m_hDC, m_hOldBitmap);
    m_hOldBitmap = nullptr;
    m_dc.DeleteDC();
}

std::unique_ptr<CRasterImage> CRasterCanvas::TakeImage()
{
    if (!m_image)
        return nullptr;
    // Drawing calls may still be queued until the flush.
    ::GdiFlush();
    ReleaseBitmap();
    return std::move(m_image);
}
