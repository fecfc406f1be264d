#include "images/TransparencyMask.h"

#include "framework/Archive.h"
#include "images/DeviceBitmap.h"
#include "framework/MemoryDC.h"

IMPLEMENT_SERIAL_NAMED(CTransparencyMask, CObject, 1, "c27")

CTransparencyMask::CTransparencyMask(CDib* source, COLORREF keyColor) : source(source), keyColor(keyColor)
{
    if (source)
        Build();
}

CTransparencyMask::~CTransparencyMask() = default;

void CTransparencyMask::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << static_cast<DWORD>(keyColor);
    else {
        DWORD key;
        ar >> key;
        keyColor = key;
    }
}

void CTransparencyMask::Build()
{
    const int w = source->GetWidth(), h = source->GetHeight();
    ScreenDC screen;
    CBitmap image, monochrome, masked;
    if (!image.Attach(CreateDeviceBitmap(screen.hdc, *source)) || !monochrome.CreateBitmap(w, h, 1, 1, nullptr))
        return;
    MemoryDC imageDC(screen.hdc), maskDC(screen.hdc), maskedDC(screen.hdc);
    if (!imageDC.hdc || !maskDC.hdc || !maskedDC.hdc)
        return;
    if (HPALETTE palette = PaletteOf(*source)) {
        imageDC.Realize(palette);
        maskDC.Realize(palette);
        maskedDC.Realize(palette);
    }
    imageDC.Select(image);
    maskDC.Select(monochrome);
    // Copying colour into monochrome makes the background colour 1 and every
    // other colour 0.
    const COLORREF oldBk = SetBkColor(imageDC.hdc, keyColor);
    BOOL ok = BitBlt(maskDC.hdc, 0, 0, w, h, imageDC.hdc, 0, 0, SRCCOPY);
    SetBkColor(imageDC.hdc, oldBk);
    // The inverted mask is white where the picture shows; AND with the
    // picture leaves it there and black under the key colour.
    ok = ok && masked.Attach(CreateCompatibleBitmap(imageDC.hdc, w, h));
    if (ok) {
        maskedDC.Select(masked);
        ok = BitBlt(maskedDC.hdc, 0, 0, w, h, maskDC.hdc, 0, 0, NOTSRCCOPY) &&
             BitBlt(maskedDC.hdc, 0, 0, w, h, imageDC.hdc, 0, 0, SRCAND);
    }
    imageDC.Deselect();
    maskDC.Deselect();
    maskedDC.Deselect();
    if (!ok)
        return;
    mask = DibFromBitmap(nullptr, monochrome);
    maskedImage = DibFromBitmap(nullptr, masked);
    if (!mask || !maskedImage) {
        mask.reset();
        maskedImage.reset();
    }
}

void CTransparencyMask::Draw(CDC* pDC, int x, int y, int cx, int cy, int srcX, int srcY)
{
    const RECT dst = {x, y, x + cx, y + cy};
    const RECT src = {srcX, srcY, srcX + cx, srcY + cy};
    DrawStretched(pDC, &dst, &src);
}

void CTransparencyMask::DrawStretched(CDC* pDC, LPCRECT dst, LPCRECT src)
{
    if (!pDC || !pDC->m_hDC || !dst || !src || !mask || !maskedImage)
        return;
    const COLORREF oldBk = pDC->SetBkColor(keyColor);
    auto blit = [&](const CDib& part, DWORD rop) {
        StretchDIBits(pDC->m_hDC, dst->left, dst->top, dst->right - dst->left, dst->bottom - dst->top, src->left,
                      src->top, src->right - src->left, src->bottom - src->top, part.GetBits(),
                      reinterpret_cast<const BITMAPINFO*>(part.GetInfo()), DIB_RGB_COLORS, rop);
    };
    blit(*mask, SRCAND);
    blit(*maskedImage, SRCPAINT);
    pDC->SetBkColor(oldBk);
}
