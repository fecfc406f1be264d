// CRowResampler: a true-colour picture resampled to the size of a target
// picture as CRasterImage::Resample does it (area averaging when it shrinks
// both ways, bilinear interpolation otherwise), its rows given one at a time
// from the bottom up. Each result row is made as soon as the rows it covers
// are there, and only the rows a result row still needs are held, so a
// picture drawn in bands is resampled without ever being held whole.
#pragma once

#include <windows.h>

#include <deque>
#include <vector>

class CRasterImage;

class CRowResampler {
public:
    // pTarget: a 24-bit picture of the new size. The source is width x
    // height; pixels of the key colour (the source's transparent colour)
    // are never split between result pixels.
    CRowResampler(CRasterImage* pTarget, LONG width, LONG height, RGBQUAD key);
    CRowResampler(const CRowResampler&) = delete;
    CRowResampler& operator=(const CRowResampler&) = delete;

    // The next source row up: width pixels of blue, green and red bytes.
    // FALSE for a target that is not of 24 bits, or once all rows came.
    BOOL AddRow(const BYTE* row);
    // TRUE when every source row came and every result row was made.
    BOOL Finish() const;

private:
    // The source rows that result row ry covers.
    void NeededRows(LONG ry, LONG* pFirst, LONG* pLast) const;

    CRasterImage* m_pTarget;
    LONG m_nWidth, m_nHeight;
    RGBQUAD m_key;
    bool m_bValid = false, m_bSame = false, m_bArea = false;
    float m_sx = 1, m_sy = 1;
    std::vector<float> m_cols, m_rows;
    // Source rows m_nFirst onwards; m_nGiven came so far, m_nMade result
    // rows are made.
    std::deque<std::vector<BYTE>> m_window;
    LONG m_nFirst = 0, m_nGiven = 0, m_nMade = 0;
};
