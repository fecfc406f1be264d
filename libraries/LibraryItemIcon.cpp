// The icon of a library item: made from bitmaps, an icon handle or a
// picture, and drawn transparently through its mask.
#include "libraries/LibraryItem.h"

#include <vector>

#include "framework/Bitmap.h"
#include "framework/Brush.h"
#include "framework/DC.h"
#include "framework/MemoryDC.h"
#include "images/PictureDib.h"
#include "libraries/LibraryEnvironment.h"

namespace {

// A memory DC compatible with the screen, with one bitmap selected, both
// given back when it goes.
class IconMemoryDC : public MemoryDC {
public:
    explicit IconMemoryDC(HBITMAP hBitmap) : MemoryDC(nullptr)
    {
        if (hdc)
            Select(hBitmap);
    }
    HDC get() const { return hdc; }
};

// Mixes p percent of a with the rest of b, channel by channel; p must lie in 0..100. The division
// drops the fraction: a channel of 255 over 96 at p = 90 gives (22950 + 960) / 100 = 239.
COLORREF BlendIconColor(COLORREF a, COLORREF b, int p)
{
    return RGB((GetRValue(a) * p + GetRValue(b) * (100 - p)) / 100, (GetGValue(a) * p + GetGValue(b) * (100 - p)) / 100,
               (GetBValue(a) * p + GetBValue(b) * (100 - p)) / 100);
}

// Draws the picture stretched over the whole of the DC's cx x cy.
void StretchPicture(HDC hdc, CPictureDib* pPicture, int cx, int cy)
{
    CDC dc;
    dc.Attach(hdc);
    const BOOL bTransparent = pPicture->transparent;
    // The flag belongs to the item's own picture, so it is off only for this one draw and put back
    // below. Left on, pixels of the key colour could be skipped and keep whatever the fresh bitmap
    // held.
    pPicture->transparent = FALSE; // the mask decides what shows
    pPicture->Draw(&dc, 0, 0, cx, cy, SRCCOPY);
    pPicture->transparent = bTransparent;
    // The HDC is the caller's; dc only borrows it and has to let go before it is destroyed.
    dc.Detach();
}

} // namespace

// The old icon goes first and the new pair is stored only at the very end, so any failure on the
// way leaves the item without pictures, never with a colour picture whose mask failed to convert.
void CLibraryItem::SetIconBitmaps(CBitmap* pColor, CBitmap* pMask)
{
    ClearPictures();
    // Position 0 makes the next save write both icon parts anew.
    m_parts[partColorIcon] = m_parts[partMaskIcon] = 0;
    auto pColorPicture = std::make_unique<CPictureDib>();
    if (!pColor || !pColorPicture->FromBitmap(nullptr, pColor))
        return;
    auto pMaskPicture = std::make_unique<CPictureDib>();
    if (pMask && pMask->m_hObject) {
        if (!pMaskPicture->FromBitmap(nullptr, pMask))
            return;
        BITMAP bm = {};
        pMask->GetBitmap(&bm);
        // Both conversions to pictures are done before this point, because GDI wants a bitmap out
        // of every DC while its bits are fetched, and a bitmap can be selected into one DC at a
        // time.
        IconMemoryDC maskDC(static_cast<HBITMAP>(pMask->m_hObject));
        IconMemoryDC colorDC(static_cast<HBITMAP>(pColor->m_hObject));
        // The first transparent pixel, column by column, gives the key colour.
        bool bFound = false;
        for (int x = 0; x < bm.bmWidth && !bFound; ++x) {
            for (int y = 0; y < bm.bmHeight; ++y) {
                // A 1-bit bitmap reads back as black for 0, the opaque pixels, and white for 1.
                if (::GetPixel(maskDC.get(), x, y) == RGB(0, 0, 0))
                    continue;
                const COLORREF cr = ::GetPixel(colorDC.get(), x, y);
                if (cr != CLR_INVALID) {
                    pColorPicture->transparent = TRUE;
                    pColorPicture->transparentColor = cr;
                    bFound = true;
                }
                break; // an unreadable pixel moves on to the next column
            }
        }
    } else {
        const int cx = pColorPicture->GetWidth(), cy = pColorPicture->GetHeight();
        // Rows of a 1-bit bitmap are padded to whole 16-bit words: a width of 33 takes ((33 + 15)
        // / 16) * 2 = 6 bytes a row. All bits 0 means opaque everywhere.
        std::vector<BYTE> zeros(static_cast<size_t>(((cx + 15) / 16) * 2) * cy, 0);
        CBitmap opaque;
        opaque.CreateBitmap(cx, cy, 1, 1, zeros.data());
        if (!pMaskPicture->FromBitmap(nullptr, &opaque))
            return;
    }
    m_pColor = std::move(pColorPicture);
    m_pMask = std::move(pMaskPicture);
}

void CLibraryItem::SetIcon(HICON hIcon)
{
    ICONINFO info = {};
    if (!hIcon || !::GetIconInfo(hIcon, &info))
        return;
    CBitmap color, mask;
    // GetIconInfo makes new bitmaps that the caller must delete; the two CBitmap objects take them
    // over.
    color.Attach(info.hbmColor);
    mask.Attach(info.hbmMask);
    SetIconBitmaps(&color, info.hbmMask ? &mask : nullptr);
}

// A picture that fits is centred at its own size with a transparent border; one larger in either
// direction is stretched to the whole square, without keeping its proportions, and gets no mask,
// so it ends up opaque.
void CLibraryItem::SetIconFromPicture(CPictureDib* pPicture, int nSize)
{
    if (!pPicture || pPicture->IsEmpty() || nSize <= 0)
        return;
    CBitmap color, mask;
    CreateScreenBitmap(color, nSize, nSize);
    const int cx = pPicture->GetWidth(), cy = pPicture->GetHeight();
    {
        IconMemoryDC dc(static_cast<HBITMAP>(color.m_hObject));
        ::SetStretchBltMode(dc.get(), HALFTONE);
        ::SetBrushOrgEx(dc.get(), 0, 0, nullptr);
        CDC target;
        target.Attach(dc.get());
        if (cx > nSize || cy > nSize) {
            pPicture->Draw(&target, 0, 0, nSize, nSize, SRCCOPY);
        } else {
            // For a 16 x 16 picture and nSize 32 both offsets are 8, so the mask is 0 in columns
            // and rows 8 to 23 and 1 around them.
            const int x = (nSize - cx) / 2, y = (nSize - cy) / 2;
            pPicture->Draw(&target, x, y, cx, cy, SRCCOPY);
            mask.CreateBitmap(nSize, nSize, 1, 1, nullptr);
            IconMemoryDC maskDC(static_cast<HBITMAP>(mask.m_hObject));
            ::PatBlt(maskDC.get(), 0, 0, nSize, nSize, WHITENESS);
            ::PatBlt(maskDC.get(), x, y, cx, cy, BLACKNESS);
        }
        target.Detach();
    }
    // The block above has ended, so both bitmaps are out of their DCs and can be converted and
    // selected again here.
    SetIconBitmaps(&color, mask.m_hObject ? &mask : nullptr);
}

BOOL CLibraryItem::GetIconBitmaps(int nSize, CBitmap& color, CBitmap& mask) const
{
    // The stored icon parts may still be undecoded; m_pColor and m_pMask mean nothing before this
    // call.
    DecodeIcons();
    if (nSize <= 0 || !m_pColor || m_pColor->IsEmpty())
        return FALSE;
    CreateScreenBitmap(color, nSize, nSize);
    mask.CreateBitmap(nSize, nSize, 1, 1, nullptr);
    if (!color.m_hObject || !mask.m_hObject)
        return FALSE;
    IconMemoryDC colorDC(static_cast<HBITMAP>(color.m_hObject));
    IconMemoryDC maskDC(static_cast<HBITMAP>(mask.m_hObject));
    ::SetStretchBltMode(colorDC.get(), COLORONCOLOR);
    ::SetStretchBltMode(maskDC.get(), COLORONCOLOR);
    StretchPicture(colorDC.get(), m_pColor.get(), nSize, nSize);
    // A file may store the colour picture without its mask: the icon is
    // then opaque all over, as one made here without a mask is.
    if (m_pMask && !m_pMask->IsEmpty())
        StretchPicture(maskDC.get(), m_pMask.get(), nSize, nSize);
    else
        ::PatBlt(maskDC.get(), 0, 0, nSize, nSize, BLACKNESS);
    return TRUE;
}

void CLibraryItem::DrawIcon(CDC* pDC, int x, int y, int nSize, BOOL bHighlight)
{
    if (!pDC || nSize <= 0)
        return;
    CBitmap color, mask;
    if (!GetIconBitmaps(nSize, color, mask)) {
        // An item without pictures shows an empty frame.
        RECT rc = {x + 2, y + 2, x + nSize - 2, y + nSize - 2};
        ::FrameRect(pDC->m_hDC, &rc, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
        return;
    }
    IconMemoryDC colorDC(static_cast<HBITMAP>(color.m_hObject));
    IconMemoryDC maskDC(static_cast<HBITMAP>(mask.m_hObject));

    // Tints only the opaque pixels, half icon and half highlight colour. The bitmaps are this
    // call's own copies, so the item's pictures stay as they are.
    if (bHighlight) {
        const COLORREF crHighlight = ::GetSysColor(COLOR_HIGHLIGHT);
        for (int py = 0; py < nSize; ++py)
            for (int px = 0; px < nSize; ++px)
                if (::GetPixel(maskDC.get(), px, py) == RGB(0, 0, 0))
                    ::SetPixel(colorDC.get(), px, py,
                               BlendIconColor(::GetPixel(colorDC.get(), px, py), crHighlight, 50));
    }

    // A soft shadow down and to the right, darker towards the icon.
    if (HRGN hShadow = ShadowRegion()) {
        const COLORREF crBackground = GetLibraryEnvironment().crBackground;
        ::OffsetRgn(hShadow, x + 6, y + 6);
        bool bFirst = true;
        // The region starts at +6 and moves back by 1 before each later fill: +6, +5, +4, +3. The
        // final offset undoes that +3, since the region is cached and must return to its origin;
        // another number of weights needs another final offset. A background channel of 255 gives
        // 239, 223, 207 and 175.
        for (int nWeight : {90, 80, 70, 50}) {
            if (!bFirst)
                ::OffsetRgn(hShadow, -1, -1);
            bFirst = false;
            CBrush brush(BlendIconColor(crBackground, RGB(0x60, 0x60, 0x60), nWeight));
            ::FillRgn(pDC->m_hDC, hShadow, static_cast<HBRUSH>(brush.m_hObject));
        }
        ::OffsetRgn(hShadow, -(x + 3), -(y + 3));
    }

    // Masked pixels black in the colour bitmap, then mask AND, colour OR.
    ::SetBkColor(colorDC.get(), RGB(0, 0, 0));
    ::SetTextColor(colorDC.get(), RGB(255, 255, 255));
    ::BitBlt(colorDC.get(), 0, 0, nSize, nSize, maskDC.get(), 0, 0, SRCAND);
    // Blitting from a 1-bit DC turns 0 into the target's text colour and 1 into its background
    // colour. Here transparent pixels become white, which AND leaves alone, and opaque ones black,
    // which clears the place for the OR. In the colour DC above the two colours are swapped, to
    // blacken the transparent pixels instead.
    const COLORREF crOldBk = ::SetBkColor(pDC->m_hDC, RGB(255, 255, 255));
    const COLORREF crOldText = ::SetTextColor(pDC->m_hDC, RGB(0, 0, 0));
    ::BitBlt(pDC->m_hDC, x, y, nSize, nSize, maskDC.get(), 0, 0, SRCAND);
    ::BitBlt(pDC->m_hDC, x, y, nSize, nSize, colorDC.get(), 0, 0, SRCPAINT);
    ::SetBkColor(pDC->m_hDC, crOldBk);
    ::SetTextColor(pDC->m_hDC, crOldText);
}

HRGN CLibraryItem::ShadowRegion()
{
    // Without a mask this returns the still empty handle, and DrawIcon then skips the shadow.
    if (m_shadow.m_hObject || !m_pMask || m_pMask->IsEmpty())
        return m_shadow;
    // The opaque (0) pixels of the mask at its own size, row by row.
    const int cx = static_cast<int>(m_pMask->GetWidth());
    const int cy = static_cast<int>(m_pMask->GetHeight());
    CBitmap bitmap;
    bitmap.CreateBitmap(cx, cy, 1, 1, nullptr);
    if (!bitmap.m_hObject)
        return nullptr;
    IconMemoryDC maskDC(static_cast<HBITMAP>(bitmap.m_hObject));
    StretchPicture(maskDC.get(), m_pMask.get(), cx, cy);
    // CombineRgn needs an existing target region, so the union starts from an empty one.
    m_shadow.CreateRectRgn(0, 0, 0, 0);
    for (int py = 0; py < cy; ++py) {
        for (int px = 0; px < cx;) {
            if (::GetPixel(maskDC.get(), px, py) != RGB(0, 0, 0)) {
                ++px;
                continue;
            }
            const int nStart = px;
            while (px < cx && ::GetPixel(maskDC.get(), px, py) == RGB(0, 0, 0))
                ++px;
            CRgn run;
            // Right and bottom edges are exclusive: opaque pixels 2 to 4 of a row end with px = 5
            // and give the rectangle (2, py, 5, py + 1).
            run.CreateRectRgn(nStart, py, px, py + 1);
            ::CombineRgn(m_shadow, m_shadow, run, RGN_OR);
        }
    }
    return m_shadow;
}
