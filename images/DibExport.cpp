// Saving a picture in one of the picture file formats.
#include "images/Dib.h"

#include "framework/Bitmap.h"
#include "framework/MessageBox.h"
#include "framework/WaitCursor.h"
#include "framework/MemoryDC.h"
#include "images/OctreeQuantizer.h"
#include "images/PictureStream.h"
#include "images/RasterImage.h"

#include <cstring>

namespace {

// True-colour screens hold every colour of a 24- or 32-bit picture, so the
// picture drawn into a bitmap of theirs and read back is the picture itself.
bool ScreenKeepsTrueColour()
{
    ScreenDC screen;
    return GetDeviceCaps(screen.hdc, BITSPIXEL) * GetDeviceCaps(screen.hdc, PLANES) >= 24;
}

} // namespace

std::unique_ptr<CRasterImage> CDib::MakeRasterImage(int type)
{
    if (!info || !bits)
        return nullptr;
    if ((bitsPerPixel == 24 || bitsPerPixel == 32) && ScreenKeepsTrueColour()) {
        // The rows are copied straight into the image, without the two copies
        // of a screen bitmap between: an exported diagram is tens of megabytes.
        std::unique_ptr<CRasterImage> image(new CRasterImage(width, height, 24, static_cast<DWORD>(type)));
        if (!image->IsValid())
            return nullptr;
        const DWORD rowSize = GetRowSize();
        const size_t bytesPerPixel = static_cast<size_t>(bitsPerPixel / 8);
        for (LONG y = 0; y < height; ++y) {
            const BYTE* in = bits + static_cast<size_t>(y) * rowSize;
            BYTE* out = image->GetBits(y);
            if (bytesPerPixel == 3) {
                std::memcpy(out, in, static_cast<size_t>(width) * 3);
                continue;
            }
            // The fourth byte of a 32-bit pixel is not drawn.
            for (LONG x = 0; x < width; ++x, in += 4, out += 3) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            }
        }
        return image;
    }
    // The DIB's own CreateBitmap, not the system's.
    std::unique_ptr<CBitmap> bitmap(this->CreateBitmap(nullptr));
    if (!bitmap)
        return nullptr;
    std::unique_ptr<CRasterImage> image(new CRasterImage(static_cast<DWORD>(type)));
    if (!image->CreateFromHBITMAP(static_cast<HBITMAP>(bitmap->m_hObject)) || !image->IsValid())
        return nullptr;
    return image;
}

namespace {

// GIF holds at most 256 colours: the picture takes the colours an octree
// chooses for it, and error diffusion makes up for the ones it lost.
BOOL ReduceToOptimisedPalette(CRasterImage& image)
{
    if (image.GetBpp() != 24)
        return FALSE;
    CGifPalette colours;
    for (LONG y = 0; y < image.GetHeight(); ++y)
        colours.AddRow(image.GetBits(y), image.GetWidth());
    RGBQUAD palette[256];
    colours.Get(palette);
    return image.DecreaseBpp(8, true, palette);
}

} // namespace

BOOL CDib::Export(LPCSTR path, int type, int dpiX, int dpiY, int grey, int jpegQuality, int jpegSmoothing)
{
    CWaitCursor wait;
    if (type < 0 || type >= RIT_COUNT)
        return FALSE;
    std::unique_ptr<CRasterImage> image(MakeRasterImage(type));
    if (!image)
        return FALSE;
    return SaveExport(*image, path, type, dpiX, dpiY, grey, jpegQuality, jpegSmoothing);
}

BOOL CDib::SaveExport(CRasterImage& image, LPCSTR path, int type, int dpiX, int dpiY, int grey, int jpegQuality,
                      int jpegSmoothing)
{
    if (type < 0 || type >= RIT_COUNT)
        return FALSE;
    BOOL ok = !grey || image.GrayScale();
    image.SetDpiX(dpiX);
    image.SetDpiY(dpiY);
    if (type == RIT_JPG) {
        if (jpegQuality != -1)
            image.SetJpegQuality(static_cast<BYTE>(jpegQuality));
        if (jpegSmoothing != -1)
            image.SetJpegSmoothing(static_cast<BYTE>(jpegSmoothing));
    }
    if (ok && type == RIT_GIF && image.GetBpp() > 8)
        ok = ReduceToOptimisedPalette(image);
    ok = ok && image.Save(path, static_cast<DWORD>(type));
    if (!ok) {
        // A file that could not be opened leaves no text of its own.
        const char* text = image.GetLastError();
        AfxMessageBox(*text ? text : kPictureWriteFailed, MB_OK | MB_ICONERROR);
    }
    return ok;
}
