#include "images/ShadowImage.h"

#include "framework/Archive.h"
#include "framework/DC.h"
#include "images/Dib.h"

IMPLEMENT_SERIAL_NAMED(CShadowImage, CObject, 1, "c92")

namespace {

// A copy of a 1-bit picture whose two colours are the given ones.
std::unique_ptr<CDib> Recoloured(const CDib& picture, COLORREF zero, COLORREF one)
{
    std::unique_ptr<CDib> copy(new CDib);
    if (!copy->CopyFrom(picture) || !copy->GetColorTable())
        return nullptr;
    RGBQUAD* table = copy->GetColorTable();
    table[0] = RGBQUAD{GetBValue(zero), GetGValue(zero), GetRValue(zero), 0};
    table[1] = RGBQUAD{GetBValue(one), GetGValue(one), GetRValue(one), 0};
    copy->CreatePalette();
    return copy;
}

} // namespace

// Every part is a 1-bit picture made from the source's own rows: copies
// through the screen's bitmaps would hold the picture several times over
// at the screen's depth.
CShadowImage::CShadowImage(CDib* source, COLORREF shadowColor, COLORREF keyColor)
    : source(source), shadowColor(shadowColor), keyColor(keyColor)
{
    CDib mask;
    if (source && SplitSource(mask))
        solid = Recoloured(mask, shadowColor, shadowColor);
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

// The source's key-coloured pixels as 1 bits.
BOOL CShadowImage::SplitSource(CDib& mask) const
{
    CDib masked;
    return source->SplitAtKey(keyColor, mask, masked);
}

BOOL CShadowImage::BuildSilhouette(CDC*)
{
    CDib mask;
    if (!source || !solid || !SplitSource(mask))
        return FALSE;
    // The mask keeps the target under the key colour and clears it
    // elsewhere; the silhouette fills what was cleared.
    std::unique_ptr<CDib> newMask = Recoloured(mask, RGB(0, 0, 0), RGB(255, 255, 255));
    std::unique_ptr<CDib> newSilhouette = Recoloured(mask, shadowColor, RGB(0, 0, 0));
    if (!newMask || !newSilhouette)
        return FALSE;
    silhouetteMask = std::move(newMask);
    silhouette = std::move(newSilhouette);
    return TRUE;
}
