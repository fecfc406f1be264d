// CImageComponent: a raster picture stretched over an upright rectangle of
// four vertices (top-left, top-right, bottom-right, bottom-left in its own
// frame). The picture lives in a counted image resource shared through the
// process's pool, so that images of the same icon or file show one picture;
// the component's record carries the picture with it. One colour of the
// picture may be drawn transparent (TransparentBitmap, TransparencyColor),
// and the shadow is either the picture's rectangle or its silhouette.
#pragma once

#include <memory>

#include "shapes/ShapeComponent.h"

class CBitmap;
class CDib;
class CImageResource;
class CShadowImage;
class CTransparencyMask;

class CImageComponent : public CShapeComponent {
    DECLARE_SERIAL(CImageComponent)
    DECLARE_COMPONENT_DESCRIPTORS(CImageComponent)
public:
    // No picture yet; TransparentBitmap false, TransparencyColor magenta.
    CImageComponent();
    // Shares the source's picture, keeps its icon-source flag and its shape;
    // the drawing caches start empty.
    CImageComponent(const CImageComponent& other);
    CImageComponent& operator=(const CImageComponent&) = delete;
    ~CImageComponent() override;

    // Schema, the picture's resource record, the icon-source flag, then the
    // shape's layer.
    void Serialize(CArchive& ar) override;
    CComponent* Clone() const override;
    BOOL IsClosedShape() override;
    // Whatever the list brings, an image stays unrotatable and its other
    // edit permissions go back to their defaults.
    void SetProperties(CPropertyValueList* pValues) override;
    void DrawShadow(CDC* pDC) override;
    void DrawShape(CDC* pDC) override;
    // Drawn through a saved DC: pictures are drawn with palettes and masks of their own.
    BOOL CanDrawInPass() override;
    // The corner move that keeps the rectangle (shapes/RectangleCorners.h).
    int MoveVertex(int nIndex, int dx, int dy) override;

    // ---- Setting the picture: each answers FALSE and keeps the previous
    // picture when the new one cannot be made ----
    // A copy of the DIB, centred on the previous rectangle at one logical
    // unit a pixel.
    BOOL SetImageFromDib(const CDib& dib, BOOL bTransparent, COLORREF crKey);
    // The device bitmap's picture stretched into the current rectangle.
    BOOL SetImageFromBitmap(CBitmap* pBitmap, BOOL bTransparent, COLORREF crKey);
    // The same for a new image: sized to the picture, named "Image" and
    // never rotatable.
    BOOL CreateFromDib(const CDib& dib, BOOL bTransparent, COLORREF crKey);
    BOOL CreateFromBitmap(CBitmap* pBitmap, BOOL bTransparent, COLORREF crKey);

    void SetTransparentBitmap(BOOL bTransparent);
    // A picture made from an icon is drawn again over the new colour first;
    // every image that shares it shows the new background.
    void SetTransparencyColor(COLORREF crKey);
    // The rectangle becomes the picture's size, centred on the previous one.
    void FitToPicture();

    // ---- Not virtual ----
    // Borrowed; null before a picture is set.
    CImageResource* GetResource() const { return m_pResource; }
    BOOL GetTransparentBitmap();
    COLORREF GetTransparencyColor();
    DWORD GetIconSourceFlag() const { return m_nIconSource; }
    const CTransparencyMask* GetMaskCache() const { return m_pMask.get(); }
    const CShadowImage* GetShadowCache() const { return m_pShadow.get(); }

private:
    // Holds the resource (one more reference) in place of the previous one.
    void HoldResource(CImageResource* pResource);
    // Takes a new resource through the pool and sets both properties.
    void TakePicture(CImageResource* pFresh, BOOL bTransparent, COLORREF crKey);
    void DeleteCaches();
    // The top-left corner and the size of the picture's place on the DC.
    RECT GetDestination(CDC* pDC) const;

    CImageResource* m_pResource = nullptr;
    std::unique_ptr<CTransparencyMask> m_pMask;
    std::unique_ptr<CShadowImage> m_pShadow;
    DWORD m_nIconSource = 0;
};
