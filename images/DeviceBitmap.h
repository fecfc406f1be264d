// Going between a CDib and device-dependent bitmaps inside the picture
// variants: the picture as a bitmap of a device, and a picture taken from
// such a bitmap.
#pragma once

#include "framework/Bitmap.h"
#include "framework/DC.h"
#include "images/Dib.h"

#include <windows.h>

#include <memory>

// The picture as a bitmap of the device's format, holding its pixels.
inline HBITMAP CreateDeviceBitmap(HDC device, const CDib& picture)
{
    if (picture.IsEmpty() || !picture.GetBits())
        return nullptr;
    return CreateDIBitmap(device, picture.GetInfo(), CBM_INIT, picture.GetBits(),
                          reinterpret_cast<const BITMAPINFO*>(picture.GetInfo()), DIB_RGB_COLORS);
}

// A new picture of the bitmap, which must not be selected into any DC; null
// when it cannot be made.
inline std::unique_ptr<CDib> DibFromBitmap(CDC* pDC, CBitmap& bitmap)
{
    std::unique_ptr<CDib> dib(new CDib);
    if (!dib->FromBitmap(pDC, &bitmap))
        dib.reset();
    return dib;
}

// The palette of the picture, when it has one.
inline HPALETTE PaletteOf(const CDib& picture)
{
    return picture.GetPalette() ? static_cast<HPALETTE>(picture.GetPalette()->m_hObject) : nullptr;
}
