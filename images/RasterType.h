// The picture file formats that CRasterImage reads and writes. The numbers are
// stored by callers and passed around, so they never change.
#pragma once

enum RasterImageType {
    RIT_BMP = 0,
    RIT_GIF = 1,
    RIT_JPG = 2,
    RIT_PNG = 3,
    RIT_MNG = 4,
    RIT_ICO = 5,
    RIT_TIF = 6,
    RIT_TGA = 7,
    RIT_PCX = 8,
    RIT_COUNT = 9
};
