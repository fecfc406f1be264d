// CRasterBandCanvas: a white true-colour picture drawn a band of rows at a
// time into one DIB section as wide as the picture, each band's rows going
// to the file before the next band is drawn. An exported diagram is tens
// of megabytes, and under Wine the first touch of fresh memory costs more
// than drawing and coding the pixels: a band of a few megabytes, used again
// for every band, takes that cost once. The file is the one the PNG writer
// of a CRasterCanvas's picture gives, byte for byte. A file written in rows
// gets its rows from a second band on a thread of its own, so that the next
// band is drawn while the last one is compressed.
#pragma once

#include "framework/Bitmap.h"
#include "framework/DC.h"

#include <windows.h>

#include <functional>

class CRasterBandCanvas {
public:
    // Draws one band: the DC is white, in MM_TEXT with one unit a pixel and
    // its viewport origin at (0, -rcBand.top), so that the drawing keeps the
    // picture's coordinates; a mapping it sets moves that origin only by
    // offsetting it. rcBand is the band's pixels in the picture.
    typedef std::function<void(CDC* pDC, const RECT& rcBand)> FDrawBand;

    // A width x height picture in bands of at most nBandRows rows; invalid
    // when the band's memory or DIB section is not there.
    CRasterBandCanvas(LONG width, LONG height, LONG nBandRows);
    ~CRasterBandCanvas();
    CRasterBandCanvas(const CRasterBandCanvas&) = delete;
    CRasterBandCanvas& operator=(const CRasterBandCanvas&) = delete;

    bool IsValid() const { return m_bands[0].bitmap.m_hObject != nullptr; }
    // The resolution that the formats storing one write (72 dpi unless set).
    void SetResolution(LONG dpiX, LONG dpiY)
    {
        m_nDpiX = dpiX;
        m_nDpiY = dpiY;
    }
    LONG GetBandRows() const { return m_nBandRows; }

    // Draws the bands from the top and writes the picture to a PNG file;
    // FALSE when the canvas is not valid or the file could not be written.
    BOOL SavePng(const char* path, const FDrawBand& draw);
    // Whether the picture writer of the raster type (RIT_...) takes the rows
    // one after another, so that Save can write it.
    static bool WritesInRows(int type);
    // Draws the bands and writes the picture to a file of the raster type,
    // the bytes that CDib::Export writes for the true-colour picture without
    // grey scale (the JPEG settings -1 for the writer's defaults); BMP and
    // TGA, which store the bottom row first, get the bands from the bottom
    // up. FALSE as for SavePng, and for a type not written in rows.
    BOOL Save(const char* path, int type, int jpegQuality, int jpegSmoothing, const FDrawBand& draw);
    // Draws the bands into a picture held whole, at 8 bits a pixel for grey
    // or GIF, and saves it as CDib::Export saves the same picture drawn at
    // once (its type, the resolution set here, grey or not, JPEG settings
    // or -1): the same file byte for byte. With cx and cy both 2 or more the
    // bands are resampled to that size on their way (CRowResampler), the
    // status bar's progress following the rows and ended after them; a GIF
    // of the picture's own size takes its palette in a first pass over the
    // bands and its pixels in a second (CGifPalette, CRowDither). FALSE when
    // the canvas is not valid, the picture could not be made or drawn (no
    // message), or the file not written (a message, as Export gives it).
    BOOL Export(const char* path, int type, int cx, int cy, int grey, int jpegQuality, int jpegSmoothing,
                const FDrawBand& draw);
    // Takes one row drawn: width pixels of blue, green and red bytes; FALSE
    // stops the drawing.
    typedef std::function<BOOL(const BYTE* row)> FTakeRow;
    // Draws the bands and hands on their rows, the top row first or, with
    // bBottomUp, the bottom row first (the bands then drawn from the bottom
    // up). FALSE when the canvas is not valid or a row was refused.
    BOOL DrawRows(bool bBottomUp, const FDrawBand& draw, const FTakeRow& take);

private:
    // One band's DIB section and its pixels.
    struct SBand {
        CBitmap bitmap;
        BYTE* pBits = nullptr;
    };
    bool CreateBand(SBand* pBand) const;
    // Draws band nBand (counted as DrawRows counts them) into the band's
    // pixels; the number of its rows.
    LONG DrawBand(const SBand& band, LONG nBand, LONG nBands, bool bBottomUp, const FDrawBand& draw);
    // DrawRows with the rows handed on by a thread of their own while the
    // next band is drawn, when the second band can be made; take is then
    // called on that thread, one row after another as DrawRows calls it.
    BOOL DrawRowsBehind(bool bBottomUp, const FDrawBand& draw, const FTakeRow& take);

    LONG m_nWidth = 0, m_nHeight = 0, m_nBandRows = 0;
    LONG m_nDpiX = 72, m_nDpiY = 72;
    size_t m_nStride = 0;
    // The band drawn into, and the one whose rows are being written.
    SBand m_bands[2];
    HGDIOBJ m_hOldBitmap = nullptr;
    CDC m_dc;
};
