// The picture of a picture fill, as the Fill group sees it. The picture
// classes live with the raster images; the engine knows them only through
// this interface. A picture is shared by every fill that refers to it and
// lives as long as one of them holds a reference.
#pragma once
#include <windows.h>

class CBitmap;
class CDC;

class IFillPicture {
public:
    virtual LONG AddRef() = 0;
    // Destroys the picture when the last reference goes.
    virtual LONG Release() = 0;
    // A new bitmap compatible with the DC (the screen when null) holding the
    // picture, owned by the caller; null when none can be made.
    virtual CBitmap* CreateFillBitmap(CDC* pDC) = 0;

protected:
    virtual ~IFillPicture() = default;
};

// The archive name of the fill picture class.
#define FILL_PICTURE_CLASS_NAME "c4a"
