/*
 * Splits a picture once, at construction, into a pair of pictures and from then on draws from that
 * pair without reading the source again. Draw only turns its sizes into rectangles for
 * DrawStretched, which does the work and draws nothing while the pair is absent.
 */
#include "images/TransparencyMask.h"

#include "framework/Archive.h"
#include "framework/DC.h"
#include "images/Dib.h"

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

// Made from the picture's own rows, at its own depth: copies through the
// screen's bitmaps would hold the picture several times at the screen's depth.
void CTransparencyMask::Build()
{
    std::unique_ptr<CDib> newMask(new CDib), newMasked(new CDib);
    // The members are replaced only after the split has succeeded, so a failed split never leaves
    // half a pair.
    if (!source->SplitAtKey(keyColor, *newMask, *newMasked))
        return;
    mask = std::move(newMask);
    maskedImage = std::move(newMasked);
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
    // The AND must come first: it blackens the pixels the picture will cover and keeps the rest.
    // The OR then fills the black pixels in, and the copy's own black pixels change nothing.
    blit(*mask, SRCAND);
    blit(*maskedImage, SRCPAINT);
    pDC->SetBkColor(oldBk);
}
