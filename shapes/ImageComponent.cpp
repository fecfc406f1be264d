#include "shapes/ImageComponent.h"

#include "framework/Archive.h"
#include "framework/DC.h"
#include "images/ImageResource.h"
#include "images/ImageResourcePool.h"
#include "images/ShadowImage.h"
#include "images/TransparencyMask.h"
#include "model/BoolProperty.h"
#include "model/Geometry.h"
#include "model/IntProperty.h"
#include "model/PropertyDescriptor.h"
#include "model/PropertyIds.h"
#include "model/RefPtr.h"
#include "model/ShadowProperties.h"
#include "resources/resource.h"
#include "shapes/DefaultShapeGroups.h"
#include "shapes/RectangleCorners.h"

IMPLEMENT_SERIAL_NAMED(CImageComponent, CShapeComponent, 1 | VERSIONABLE_SCHEMA, "c2b")

namespace {

const DWORD kImageSchema = 1;
const COLORREF kDefaultKeyColor = RGB(255, 0, 255);

bool DescribeImageProperties(CDescriptorMap& map, CPropertyEnumList* pBooleans)
{
    return AddPropertyDescriptor(map, PROPID_TRANSPARENT_BITMAP, IDS_PROP_TRANSPARENTBITMAP,
                                 IDS_PROP_TRANSPARENTBITMAP_DESC, nullptr, VT_BOOL, PROPFLAG_CHOICE, pBooleans) &&
           AddPropertyDescriptor(map, PROPID_TRANSPARENCY_COLOR, IDS_PROP_TRANSPARENCYCOLOR,
                                 IDS_PROP_TRANSPARENCYCOLOR_DESC, nullptr, VT_I4, PROPFLAG_COLOR, nullptr);
}

// A resource made here: its creation reference goes when the holder does,
// whatever the pool or the component took in between.
typedef CRefPtr<CImageResource> CFreshResource;

CFreshResource NewResource() { return CFreshResource(new CImageResource); }

// The picture of a resource that can be drawn: one with pixels.
CPictureDib* DrawablePicture(CImageResource* pResource)
{
    return pResource && !pResource->picture.IsEmpty() ? &pResource->picture : nullptr;
}

// Selects the picture's palette, when it has one, as a background palette
// for the life of the object.
class CPicturePaletteScope {
public:
    CPicturePaletteScope(CDC* pDC, const CDib& picture) : m_pDC(pDC)
    {
        CPalette* pPalette = picture.GetPalette();
        if (!pPalette || !pPalette->GetSafeHandle())
            return;
        m_pOld = pDC->SelectPalette(pPalette, TRUE);
        m_bSelected = true;
        pDC->RealizePalette();
    }
    ~CPicturePaletteScope()
    {
        if (m_bSelected)
            m_pDC->SelectPalette(m_pOld, TRUE);
    }
    CPicturePaletteScope(const CPicturePaletteScope&) = delete;
    CPicturePaletteScope& operator=(const CPicturePaletteScope&) = delete;

private:
    CDC* m_pDC;
    CPalette* m_pOld = nullptr;
    bool m_bSelected = false;
};

} // namespace

IMPLEMENT_COMPONENT_DESCRIPTORS(CImageComponent, CShapeComponent::GetClassDescriptorMap(), DescribeImageProperties)

CImageComponent::CImageComponent()
{
    if (!IsConstructedForLoad()) {
        const CBoolProperty transparent(PROPID_TRANSPARENT_BITMAP);
        AddProperty(&transparent);
        CIntProperty key(PROPID_TRANSPARENCY_COLOR);
        key.SetColorValue(kDefaultKeyColor);
        AddProperty(&key);
    }
    DescribeClassProperties();
}

CImageComponent::CImageComponent(const CImageComponent& other)
    : CShapeComponent(other), m_nIconSource(other.m_nIconSource)
{
    HoldResource(other.m_pResource);
    DescribeClassProperties();
}

CImageComponent::~CImageComponent()
{
    // The caches point into the picture: they go before it may.
    DeleteCaches();
    if (m_pResource)
        m_pResource->Release();
}

CComponent* CImageComponent::Clone() const { return new CImageComponent(*this); }

BOOL CImageComponent::IsClosedShape() { return TRUE; }

int CImageComponent::MoveVertex(int nIndex, int dx, int dy) { return MoveRectangleCorner(*this, nIndex, dx, dy); }

void CImageComponent::HoldResource(CImageResource* pResource)
{
    DeleteCaches();
    if (pResource)
        pResource->AddRef();
    if (m_pResource)
        m_pResource->Release();
    m_pResource = pResource;
}

void CImageComponent::DeleteCaches()
{
    m_pMask.reset();
    m_pShadow.reset();
}

BOOL CImageComponent::GetTransparentBitmap() { return ReadLongOr(PROPID_TRANSPARENT_BITMAP, 0) != 0; }

COLORREF CImageComponent::GetTransparencyColor() { return ReadColorOr(PROPID_TRANSPARENCY_COLOR, kDefaultKeyColor); }

// ---- Archive ----

void CImageComponent::Serialize(CArchive& ar)
{
    CImageResourcePool& pool = CImageResourcePool::GetPool();
    pool.PurgeUnused();
    if (ar.IsStoring()) {
        ar << kImageSchema;
        if (m_pResource) {
            m_pResource->Serialize(ar);
        } else {
            // An image without a picture stores an empty one, which reads
            // back as an image without pixels.
            CImageResource empty;
            empty.Serialize(ar);
        }
        ar << m_nIconSource;
    } else {
        DWORD nSchema;
        ar >> nSchema; // any schema is accepted
        CFreshResource fresh = NewResource();
        fresh->Serialize(ar);
        DWORD nIconSource;
        ar >> nIconSource;
        // An equal resource read before (the same icon or file) serves instead.
        HoldResource(pool.FindOrAdd(fresh.Get()));
        m_nIconSource = nIconSource;
    }
    CShapeComponent::Serialize(ar);
}

// ---- Properties ----

void CImageComponent::SetProperties(CPropertyValueList* pValues)
{
    CShapeComponent::SetProperties(pValues);
    PutUnrotatableEditGroup(*this);
}

void CImageComponent::SetTransparentBitmap(BOOL bTransparent)
{
    SetLongValue(PROPID_TRANSPARENT_BITMAP, bTransparent ? 1 : 0);
    DeleteCaches();
}

void CImageComponent::SetTransparencyColor(COLORREF crKey)
{
    if (m_nIconSource != 0 && m_pResource) {
        // The icon's background is part of the shared picture.
        if (m_pResource->resourceId != 0)
            m_pResource->picture.LoadIconResource(m_pResource->resourceId, crKey);
        else if (!m_pResource->sourcePath.IsEmpty())
            m_pResource->picture.LoadIconFile(m_pResource->sourcePath, crKey);
    }
    SetColorValue(PROPID_TRANSPARENCY_COLOR, crKey);
    DeleteCaches();
}

// ---- Setting the picture ----

void CImageComponent::TakePicture(CImageResource* pFresh, BOOL bTransparent, COLORREF crKey)
{
    HoldResource(CImageResourcePool::GetPool().FindOrAdd(pFresh));
    SetLongValue(PROPID_TRANSPARENT_BITMAP, bTransparent ? 1 : 0);
    SetColorValue(PROPID_TRANSPARENCY_COLOR, crKey);
    DeleteCaches();
}

BOOL CImageComponent::SetImageFromDib(const CDib& dib, BOOL bTransparent, COLORREF crKey)
{
    // An empty picture is no picture: the previous one stays.
    if (dib.IsEmpty())
        return FALSE;
    CFreshResource fresh = NewResource();
    if (!fresh->picture.CopyFrom(dib))
        return FALSE;
    // Whether the picture shows through is the image's own property; a colour
    // key carried by the copy would make it draw transparent regardless, and
    // would not survive the archive.
    fresh->picture.transparent = FALSE;
    TakePicture(fresh.Get(), bTransparent, crKey);
    FitToPicture();
    return TRUE;
}

BOOL CImageComponent::SetImageFromBitmap(CBitmap* pBitmap, BOOL bTransparent, COLORREF crKey)
{
    CFreshResource fresh = NewResource();
    if (!fresh->LoadFromBitmap(pBitmap, nullptr))
        return FALSE;
    TakePicture(fresh.Get(), bTransparent, crKey);
    return TRUE;
}

BOOL CImageComponent::CreateFromDib(const CDib& dib, BOOL bTransparent, COLORREF crKey)
{
    if (!SetImageFromDib(dib, bTransparent, crKey) || !FinishCreate(IDS_TYPE_IMAGE))
        return FALSE;
    PutUnrotatableEditGroup(*this);
    return TRUE;
}

BOOL CImageComponent::CreateFromBitmap(CBitmap* pBitmap, BOOL bTransparent, COLORREF crKey)
{
    if (!SetImageFromBitmap(pBitmap, bTransparent, crKey))
        return FALSE;
    FitToPicture();
    if (!FinishCreate(IDS_TYPE_IMAGE))
        return FALSE;
    PutUnrotatableEditGroup(*this);
    return TRUE;
}

void CImageComponent::FitToPicture()
{
    const CPictureDib* pPicture = m_pResource ? &m_pResource->picture : nullptr;
    const LONG w = pPicture ? pPicture->GetWidth() : 0;
    const LONG h = pPicture ? pPicture->GetHeight() : 0;
    LONG x = 0;
    LONG y = 0;
    if (GetVertexCount() >= 4) {
        // Centred on the previous rectangle, each half truncated toward zero;
        // vertices read from a file may lie far apart, so the sums are wide.
        const POINT v0 = m_vertices[0];
        const POINT v2 = m_vertices[2];
        x = static_cast<LONG>(v0.x + (static_cast<LONGLONG>(v2.x) - v0.x - w) / 2);
        y = static_cast<LONG>(v0.y + (static_cast<LONGLONG>(v2.y) - v0.y - h) / 2);
    }
    SetVertexCount(4);
    SetRect(RECT{x, y, x + w, y + h});
    UpdateBounds(nullptr, FALSE);
}

// ---- Drawing ----

RECT CImageComponent::GetDestination(CDC* pDC) const
{
    const POINT* pPoints = GetDevicePoints();
    // With an upward y axis the picture's top row goes to the rectangle's
    // upper edge, which is the one of the larger y.
    if (IsYAxisInverted(pDC))
        return RECT{pPoints[0].x, pPoints[2].y, pPoints[2].x, pPoints[0].y};
    return RECT{pPoints[0].x, pPoints[0].y, pPoints[2].x, pPoints[2].y};
}

void CImageComponent::DrawShape(CDC* pDC)
{
    if (GetTrackingFlag()) {
        pDC->Polygon(GetDevicePoints(), GetVertexCount());
        return;
    }
    CPictureDib* pPicture = DrawablePicture(m_pResource);
    // The destination needs the first and the third point.
    if (!pPicture || GetVertexCount() < 3)
        return;
    const RECT dst = GetDestination(pDC);
    CPicturePaletteScope palette(pDC, *pPicture);
    if (GetTransparentBitmap()) {
        const COLORREF crKey = GetTransparencyColor();
        // A mask made for another key (the colour set through the property
        // list rather than SetTransparencyColor) is made again.
        if (!m_pMask || m_pMask->GetKeyColor() != crKey)
            m_pMask.reset(new CTransparencyMask(pPicture, crKey));
        const RECT src = {0, 0, pPicture->GetWidth(), pPicture->GetHeight()};
        m_pMask->DrawStretched(pDC, &dst, &src);
    } else {
        pPicture->Draw(pDC, dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, SRCCOPY);
    }
}

void CImageComponent::DrawShadow(CDC* pDC)
{
    if (!pDC || !IsVisible() || !HasShadow())
        return;
    PushTransform();
    SelectShadowObjects(pDC);
    CPictureDib* pPicture = DrawablePicture(m_pResource);
    CProperty* pValue = FindProperty(PROPID_SHADOW, FALSE);
    CShadowProperties* pShadow =
        pValue && pValue->GetId() == PROPID_SHADOW ? dynamic_cast<CShadowProperties*>(pValue) : nullptr;
    if (pPicture && pShadow && GetVertexCount() >= 3) {
        const RECT dst = GetDestination(pDC);
        const COLORREF crShadow = pShadow->GetShadowColor();
        const COLORREF crKey = GetTransparencyColor();
        if (m_pShadow && (m_pShadow->GetShadowColor() != crShadow || m_pShadow->GetKeyColor() != crKey))
            m_pShadow.reset();
        if (!m_pShadow)
            m_pShadow.reset(new CShadowImage(pPicture, crShadow, crKey));
        CPicturePaletteScope palette(pDC, *pPicture);
        const int cx = dst.right - dst.left;
        const int cy = dst.bottom - dst.top;
        if (GetTransparentBitmap())
            m_pShadow->Render(pDC, dst.left, dst.top, cx, cy);
        else
            m_pShadow->Draw(pDC, dst.left, dst.top, cx, cy, SRCCOPY);
    }
    RestoreDC(pDC);
    PopTransform();
}

BOOL CImageComponent::CanDrawInPass() { return FALSE; }
