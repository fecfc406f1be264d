// CRowDither: true-colour rows reduced to the palette of a picture of 8 bits
// or fewer, one row at a time from the bottom row up, with the error
// diffusion of CRasterImage::DecreaseBpp: each pixel's error goes to its
// neighbours still to come in sixteenths (7 right, 2, 4 and 1 on the row
// above), clamped at every addition. Only two rows are held, so a picture
// drawn in bands is reduced without its true colours ever being held whole.
#pragma once

#include <windows.h>

#include <vector>

class CRasterImage;

class CRowDither {
public:
    // The rows go into pTarget, which has its size and palette already.
    CRowDither(CRasterImage* pTarget, bool bErrorDiffusion);
    CRowDither(const CRowDither&) = delete;
    CRowDither& operator=(const CRowDither&) = delete;

    // The next row up: the target's width of blue, green and red bytes.
    // FALSE once the target's rows are all given.
    BOOL AddRow(const BYTE* row);
    // Reduces the last row given: TRUE when every row of the target came.
    BOOL Finish();

private:
    // Reduces the held row; its error goes to m_above when bAbove.
    void Reduce(bool bAbove);
    // The target's palette entry nearest a colour (its GetNearestIndex).
    BYTE Nearest(RGBQUAD c);

    // Colours looked up already, one a slot; a key no colour has marks an
    // empty slot.
    struct SCached {
        DWORD key = 0xFFFFFFFF;
        BYTE index = 0;
    };
    static const int kCacheBits = 12;

    CRasterImage* m_pTarget;
    bool m_bDiffuse;
    LONG m_nWidth, m_nHeight;
    LONG m_nGiven = 0;
    std::vector<BYTE> m_row, m_above;
    std::vector<SCached> m_cache;
};
