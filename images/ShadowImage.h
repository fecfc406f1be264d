// CShadowImage: the shadow of a picture, either a solid rectangle of the
// picture's size in the shadow colour, or a silhouette in the shadow colour
// through whose key-coloured pixels the background shows. The owner of the
// source picture keeps it alive for as long as the shadow exists.
#pragma once

#include "framework/Object.h"

#include <windows.h>

#include <memory>

class CArchive;
class CDC;
class CDib;

class CShadowImage : public CObject {
    DECLARE_SERIAL(CShadowImage)
public:
    // Builds the solid shadow at once when a source is given.
    explicit CShadowImage(CDib* source = nullptr, COLORREF shadowColor = RGB(255, 255, 255),
                          COLORREF keyColor = RGB(255, 0, 255));
    ~CShadowImage() override;

    // The shadow colour, then the key colour.
    void Serialize(CArchive& ar) override;

    // The solid rectangle, stretched.
    void Draw(CDC* pDC, int x, int y, int cx, int cy, DWORD rop);
    // The silhouette, stretched; made for the target on first use and kept.
    void Render(CDC* pDC, int x, int y, int cx, int cy);

    COLORREF GetShadowColor() const { return shadowColor; }
    COLORREF GetKeyColor() const { return keyColor; }

private:
    BOOL BuildSilhouette(CDC* pDC);
    BOOL SplitSource(CDib& mask) const;

    CDib* source;
    std::unique_ptr<CDib> solid;
    std::unique_ptr<CDib> silhouetteMask;
    std::unique_ptr<CDib> silhouette;
    COLORREF shadowColor;
    COLORREF keyColor;
};
