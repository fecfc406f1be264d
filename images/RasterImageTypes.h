// The per-format image classes: each only fixes its format type; the readers
// and writers are members of CRasterImage that the dispatch runs on them.
#pragma once

#include "images/RasterImage.h"

#define LORVANE_RASTER_TYPE(Class, Type)                                                                               \
    class Class : public CRasterImage {                                                                                \
    public:                                                                                                            \
        Class() : CRasterImage(Type) {}                                                                                \
    };

LORVANE_RASTER_TYPE(CRasterImageBmp, RIT_BMP)
LORVANE_RASTER_TYPE(CRasterImageGif, RIT_GIF)
LORVANE_RASTER_TYPE(CRasterImageJpg, RIT_JPG)
LORVANE_RASTER_TYPE(CRasterImagePng, RIT_PNG)
LORVANE_RASTER_TYPE(CRasterImageIco, RIT_ICO)
LORVANE_RASTER_TYPE(CRasterImageTif, RIT_TIF)
LORVANE_RASTER_TYPE(CRasterImageTga, RIT_TGA)
LORVANE_RASTER_TYPE(CRasterImagePcx, RIT_PCX)

#undef LORVANE_RASTER_TYPE
