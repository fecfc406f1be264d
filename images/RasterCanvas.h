// CRasterCanvas: a white true-colour picture that a drawing is drawn into and
// that then goes to the picture writers as it is. The DC draws into a DIB
// section whose bits are the raster image's own rows, so that the pixels are
// neither read back from a screen bitmap nor copied between picture classes:
// an exported diagram is tens of megabytes.
#pragma once

#include "framework/DC.h"

#include <windows.h>

#include <memory>

class CRasterImage;

class CRasterCanvas {
public:
    // A white picture of width x height pixels for the format type (a
    // RasterImageType); invalid when the memory or the DIB section is not
    // there.
    CRasterCanvas(LONG width, LONG height, DWORD type);
    ~CRasterCanvas();
    CRasterCanvas(const CRasterCanvas&) = delete;
    CRasterCanvas& operator=(const CRasterCanvas&) = delete;

    bool IsValid() const { return m_image != nullptr; }
    // The memory DC to draw into, in MM_TEXT with one unit a pixel; null
    // when the canvas is not valid.
    CDC* GetDC() { return IsValid() ? &m_dc : nullptr; }
    // Ends the drawing and hands over the picture, 24 bits a pixel with the
    // rows bottom first; the canvas is then invalid. Null when it was.
    std::unique_ptr<CRasterImage> TakeImage();

private:
    void ReleaseBitmap();

    std::unique_ptr<CRasterImage> m_image; // owns the DIB section
    CDC m_dc;
    HGDIOBJ m_hOldBitmap = nullptr;
};
