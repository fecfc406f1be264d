// CPictureDib: the picture of an image resource. Besides everything a CDib
// does, it is made from an icon (an .ico file or a group-icon resource of
// the program) drawn over a background colour, or from an enhanced metafile.
// It is stored exactly as a CDib.
#pragma once

#include "images/Dib.h"

class CPictureDib : public CDib {
    DECLARE_SERIAL(CPictureDib)
public:
    CPictureDib();
    ~CPictureDib() override;

    // The first image of the icon file, drawn over the background colour.
    // FALSE, leaving the picture as it was, when the file is not an icon
    // file or the icon cannot be made.
    virtual BOOL LoadIconFile(LPCSTR path, COLORREF background);
    // The same from the group-icon resource of that identifier.
    virtual BOOL LoadIconResource(UINT id, COLORREF background);
    // The metafile played into 200 x 200 pixels over white.
    virtual BOOL LoadMetafile(LPCSTR path);

private:
    // Makes the icon from one image's bytes and takes the picture from it.
    BOOL FromIconBytes(const BYTE* bytes, DWORD count, COLORREF background);
    // Replaces the picture by one made from the bitmap, keeping the colour key.
    BOOL TakeBitmap(CDC* pDC, CBitmap* pBitmap);
};
