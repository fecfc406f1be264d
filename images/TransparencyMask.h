// CTransparencyMask: the colour-key transparency of a picture, kept as a
// 1-bit mask of the key-coloured pixels and a copy of the picture with those
// pixels black. Drawn together (the mask with AND, the copy with OR) they let
// what lies beneath show through the key colour. The owner of the source
// picture keeps it alive for as long as the mask exists.
#pragma once

#include "framework/Object.h"

#include <windows.h>

#include <memory>

class CArchive;
class CDC;
class CDib;

class CTransparencyMask : public CObject {
    DECLARE_SERIAL(CTransparencyMask)
public:
    // Builds the mask at once when a source is given.
    explicit CTransparencyMask(CDib* source = nullptr, COLORREF keyColor = RGB(255, 0, 255));
    ~CTransparencyMask() override;

    // Only the key colour is stored.
    void Serialize(CArchive& ar) override;

    // At the picture's own size: the part of the picture at the source point.
    void Draw(CDC* pDC, int x, int y, int cx, int cy, int srcX, int srcY);
    void DrawStretched(CDC* pDC, LPCRECT dst, LPCRECT src);

    COLORREF GetKeyColor() const { return keyColor; }
    const CDib* GetMask() const { return mask.get(); }
    const CDib* GetMaskedImage() const { return maskedImage.get(); }

private:
    void Build();

    CDib* source;
    COLORREF keyColor;
    std::unique_ptr<CDib> mask;
    std::unique_ptr<CDib> maskedImage;
};
