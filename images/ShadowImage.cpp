#include "images/ShadowImage.h"

#include "framework/Archive.h"
#include "images/DeviceBitmap.h"
#include "framework/MemoryDC.h"

IMPLEMENT_SERIAL_NAMED(CShadowImage, CObject, 1, "c92")

CShadowImage::CShadowImage(CDib* source, COLORREF shadowColor, COLORREF keyColor)
    : source(source), shadowColor(shadowColor), keyColor(keyColor)
{
    if (!source)
        return;
    // The solid shadow is the picture's own bitmap painted over, so that it
    // has the picture's size and the screen's format.
    ScreenDC screen;
    CBitmap bitmap;
    if (!bitmap.Attach(CreateDeviceBitmap(screen.hdc, *source)))
        return;
    {
        MemoryDC mem(screen.hdc);
        if (!mem.hdc)
            return;
        if (HPALETTE palette = PaletteOf(*source))
            mem.Realize(palette);
        mem.Select(bitmap);
        BorrowedDC dc(mem.hdc);
        dc.dc.FillSolidRect(0, 0, source->GetWidth(), source->GetHeight(), shadowColor);
    }
    solid = DibFromBitmap(nullptr, bitmap);
}

CShadowImage::~CShadowImage() = default;

void CShadowImage::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << static_cast<DWORD>(shadowColor) << static_cast<DWORD>(keyColor);
    else {
        DWORD shadow, key;
        ar >> shadow >> key;
        shadowColor = shadow;
        keyColor = key;
    }
}

void CShadowImage::Draw(CDC* pDC, int x, int y, int cx, int cy, DWORD rop)
{
    if (solid && pDC)
        solid->Draw(pDC, x, y, cx, cy, rop);
}

void CShadowImage::Render(CDC* pDC, int x, int y, int cx, int cy)
{
    if (!pDC || !pDC->m_hDC || (!silhouette && !BuildSilhouette(pDC)))
        return;
    const COLORREF oldBk = pDC->SetBkColor(RGB(255, 255, 255));
    silhouetteMask->Draw(pDC, x, y, cx, cy, SRCAND);
    silhouette->Draw(pDC, x, y, cx, cy, SRCPAINT);
    pDC->SetBkColor(oldBk);
}

BOOL CShadowImage::BuildSilhouette(CDC* pDC)
{
    if (!source || !solid)
        return FALSE;
    const int w = source->GetWidth(), h = source->GetHeight();
    CBitmap image, monochrome, colour;
    if (!image.Attach(CreateDeviceBitmap(pDC->m_hDC, *source)) || !monochrome.CreateBitmap(w, h, 1, 1, nullptr) ||
        !colour.Attach(CreateCompatibleBitmap(pDC->m_hDC, w, h)))
        return FALSE;
    {
        MemoryDC imageDC(pDC->m_hDC), maskDC(pDC->m_hDC), colourDC(pDC->m_hDC);
        if (!imageDC.hdc || !maskDC.hdc || !colourDC.hdc)
            return FALSE;
        imageDC.Select(image);
        maskDC.Select(monochrome);
        colourDC.Select(colour);
        // Key-coloured pixels of the picture become 1 in the mask. Only a
        // blit from a device bitmap compares with the background colour: a
        // picture drawn straight into the monochrome DC is matched to black
        // or white by brightness.
        SetBkColor(imageDC.hdc, keyColor);
        if (!BitBlt(maskDC.hdc, 0, 0, w, h, imageDC.hdc, 0, 0, SRCCOPY))
            return FALSE;
        // The mask blackens the solid shadow under the key colour.
        BorrowedDC colourView(colourDC.hdc);
        solid->Draw(&colourView.dc, 0, 0, w, h, SRCCOPY);
        SetBkColor(colourDC.hdc, RGB(0, 0, 0));
        SetTextColor(colourDC.hdc, RGB(255, 255, 255));
        if (!BitBlt(colourDC.hdc, 0, 0, w, h, maskDC.hdc, 0, 0, SRCAND))
            return FALSE;
    }
    std::unique_ptr<CDib> newMask = DibFromBitmap(pDC, monochrome);
    std::unique_ptr<CDib> newSilhouette = DibFromBitmap(pDC, colour);
    if (!newMask || !newSilhouette)
        return FALSE;
    silhouetteMask = std::move(newMask);
    silhouette = std::move(newSilhouette);
    return TRUE;
}
