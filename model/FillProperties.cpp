/*
 * Keeps the colours, style, hatch, background mode and picture of a fill, and turns them into a
 * GDI brush on demand. GetBrush builds the brush once and keeps it; whatever changes a field drops
 * it, so the next GetBrush builds from the new values. Pattern and picture brushes come from a
 * bitmap that the group keeps as well. Gradients get a null brush and are painted by
 * PaintGradient, which hands over to PaintFillSample. The picture is counted by reference, and
 * HoldImage is the one place that takes and gives back references.
 */
#include "model/FillProperties.h"
#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "framework/DC.h"
#include "framework/WindowDC.h"
#include "model/LVPropCvtException.h"
#include "model/PropertyDescriptions.h"
#include "model/PropertyDescriptor.h"
#include "model/ValueHash.h"
#include "resources/resource.h"

IMPLEMENT_SERIAL_NAMED(CFillProperties, CProperty, VERSIONABLE_SCHEMA | 2, "c49")

CFillProperties::CFillProperties(int nId)
    : TPropertyGroupValue(nId), m_fillColor(0xFFFFFF), m_transparentFill(0), m_fillStyle(StyleSolid), m_fillHatch(3),
      m_backgroundMode(ModeOpaque), m_backgroundColor(0), m_pImage(nullptr)
{}

CFillProperties::CFillProperties(const CFillProperties& other)
    : TPropertyGroupValue(other), m_fillColor(other.m_fillColor), m_transparentFill(other.m_transparentFill),
      m_fillStyle(other.m_fillStyle), m_fillHatch(other.m_fillHatch), m_backgroundMode(other.m_backgroundMode),
      m_backgroundColor(other.m_backgroundColor), m_pImage(nullptr)
{
    // The copy takes its own reference to the picture. The brush and the pattern bitmap are not
    // copied: the new fill builds its own when first asked.
    HoldImage(other.m_pImage);
}

CFillProperties::~CFillProperties() { HoldImage(nullptr); }

bool CFillProperties::DescribeProperties()
{
    return DescribePropertiesOnce(DescriptorMap(), [](CDescriptorMap& map, CPropertyEnumList*) {
        using G = CFillProperties;
        const auto fill = CPropertyAccessor::Number(PROPKIND_ULONG, &G::GetFillColor, &G::SetFillColor);
        const auto transparent =
            CPropertyAccessor::Number(PROPKIND_INT, &G::GetTransparentFill, &G::SetTransparentFill);
        const auto style = CPropertyAccessor::Number(PROPKIND_INT, &G::GetFillStyle, &G::SetFillStyle);
        const auto hatch = CPropertyAccessor::Number(PROPKIND_INT, &G::GetFillHatch, &G::SetFillHatch);
        const auto mode = CPropertyAccessor::Number(PROPKIND_INT, &G::GetBackgroundMode, &G::SetBackgroundMode);
        const auto back = CPropertyAccessor::Number(PROPKIND_ULONG, &G::GetBackgroundColor, &G::SetBackgroundColor);
        // The picture gets no descriptor, so only the six numeric fields are described.
        return AddPropertyDescriptor(map, SubFillColor, IDS_PROP_FILLCOLOR, IDS_PROP_FILLCOLOR_DESC, &fill, VT_UI4,
                                     PROPFLAG_COLOR, nullptr) &&
               AddPropertyDescriptor(map, SubTransparentFill, IDS_PROP_TRANSPARENTFILL, IDS_PROP_TRANSPARENTFILL_DESC,
                                     &transparent, VT_I4, PROPFLAG_CHOICE, nullptr) &&
               AddPropertyDescriptor(map, SubFillStyle, IDS_PROP_FILLSTYLE, IDS_PROP_FILLSTYLE_DESC, &style, VT_INT,
                                     PROPFLAG_PLAIN, nullptr) &&
               AddPropertyDescriptor(map, SubFillHatch, IDS_PROP_FILLHATCH, IDS_PROP_FILLHATCH_DESC, &hatch, VT_INT,
                                     PROPFLAG_CHOICE, nullptr) &&
               AddPropertyDescriptor(map, SubBackgroundMode, IDS_PROP_BACKGROUNDMODE, IDS_PROP_BACKGROUNDMODE_DESC,
                                     &mode, VT_INT, PROPFLAG_CHOICE, nullptr) &&
               AddPropertyDescriptor(map, SubBackgroundColor, IDS_PROP_BACKGROUNDCOLOR, IDS_PROP_BACKGROUNDCOLOR_DESC,
                                     &back, VT_UI4, PROPFLAG_COLOR, nullptr);
    });
}

bool CFillProperties::IsFillHatch(LONG hatch)
{
    // The two special hatches are tested by themselves, apart from the run that starts at 0 and
    // ends with the radial gradient.
    return (hatch >= 0 && hatch <= HatchRadialGradient) || hatch == HatchAllBackground || hatch == HatchAllFill;
}

// A pointer that GetBrush handed out earlier is dead after this, so it must not be selected in a
// DC at that time. The pattern bitmap stays until the next build or load.
void CFillProperties::DropBrush() { m_pBrush.reset(); }

void CFillProperties::HoldImage(IFillPicture* pImage)
{
    // The new reference is taken before the old one is released. Setting the same picture again
    // with a count of 1 goes 1, 2, 1; the other way round it would be destroyed on the way.
    if (pImage)
        pImage->AddRef();
    IFillPicture* pOld = m_pImage;
    m_pImage = pImage;
    if (pOld)
        pOld->Release();
}

void CFillProperties::SetFillColor(DWORD color)
{
    DropBrush();
    m_fillColor = color;
}

void CFillProperties::SetTransparentFill(LONG value)
{
    DropBrush();
    m_transparentFill = value;
}

void CFillProperties::SetFillStyle(LONG style)
{
    DropBrush();
    // A style outside the range is ignored without notice, and the old one stays.
    if (style >= StyleSolid && style <= StylePicture)
        m_fillStyle = style;
}

void CFillProperties::SetFillHatch(LONG hatch)
{
    DropBrush();
    if (IsFillHatch(hatch))
        m_fillHatch = hatch;
}

void CFillProperties::SetBackgroundMode(LONG mode)
{
    DropBrush();
    if (mode == ModeTransparent || mode == ModeOpaque)
        m_backgroundMode = mode;
}

void CFillProperties::SetBackgroundColor(DWORD color)
{
    DropBrush();
    m_backgroundColor = color;
}

void CFillProperties::SetFillImage(IFillPicture* pImage)
{
    // Null does not clear the picture. Assign with MaskImage can do that, as can loading a fill
    // that has none.
    if (!pImage)
        return;
    DropBrush();
    HoldImage(pImage);
}

namespace {

// Stands for the picture class when no picture class is linked into the
// program: no class derives from it, so an archive holding a picture is
// refused instead of being read as something else.
CRuntimeClass s_noFillPictureClass = {FILL_PICTURE_CLASS_NAME, 0, 1, nullptr, nullptr, nullptr};

const CRuntimeClass* FillPictureClass()
{
    // The class is looked up by its archive name, so the fill needs no link to the picture code.
    const CRuntimeClass* pClass = CRuntimeClass::FromName(FILL_PICTURE_CLASS_NAME);
    return pClass ? pClass : &s_noFillPictureClass;
}

} // namespace

void CFillProperties::Serialize(CArchive& ar)
{
    CProperty::Serialize(ar);
    // Storing and loading share this field order, which is the archive format. The schema number
    // steers the conversion after the fields are read.
    const LONG nSchema = SerializeGroupSchema(ar, 2);
    SerializeField(ar, m_fillColor);
    SerializeField(ar, m_transparentFill);
    SerializeField(ar, m_fillStyle);
    SerializeField(ar, m_fillHatch);
    SerializeField(ar, m_backgroundMode);
    SerializeField(ar, m_backgroundColor);
    // The picture interface is not a CObject, so a cross-cast finds the object behind it; a fill
    // without a picture writes null.
    if (ar.IsStoring()) {
        // A picture shared by several fills is written once and referred to
        // afterwards by the archive's object map.
        ar.WriteObject(dynamic_cast<CObject*>(m_pImage));
        return;
    }

    // Loading has written the fields directly, past the setters, so what was built from the old
    // values must go here.
    DropBrush();
    m_pPatternBitmap.reset();
    CObject* pObject = ar.ReadObject(FillPictureClass());
    // An object that is not a picture ends the load with an exception before HoldImage, so the
    // fill still has its former picture. A null object is valid and means no picture.
    IFillPicture* pImage = dynamic_cast<IFillPicture*>(pObject);
    if (pObject && !pImage)
        AfxThrowArchiveException(CArchiveException::badClass);
    HoldImage(pImage);

    if (nSchema <= 1) {
        // The earlier format kept a transparent fill's colour as the background.
        if (m_transparentFill) {
            // The colour must be moved before the background is cleared. A transparent fill with
            // colour 0x00FF00 and background 0x0000FF becomes a solid fill of 0x0000FF on
            // background 0, no longer marked transparent.
            m_fillColor = m_backgroundColor;
            m_backgroundColor = 0;
            m_fillHatch = HatchAllFill;
            m_fillStyle = StyleSolid;
            m_transparentFill = 0;
        }
        // 0xFFFFFFFF is no RGB colour; it becomes white here and black for the background, as in a
        // new fill. This comes after the move above, so that a moved background is corrected too.
        if (m_fillColor == 0xFFFFFFFF)
            m_fillColor = 0xFFFFFF;
        if (m_backgroundColor == 0xFFFFFFFF)
            m_backgroundColor = 0;
    }
    // A number without a pattern reads as the default hatch.
    if (!IsFillHatch(m_fillHatch))
        m_fillHatch = 3;
}

void CFillProperties::Assign(const CProperty* pOther, int nMask)
{
    const CFillProperties* p = AsSameGroup(pOther);
    if (!p)
        return;
    // The copied fields bypass the setters, so the brush is dropped once for all of them, even
    // when the mask is 0.
    DropBrush();
    if (nMask & MaskFillColor)
        m_fillColor = p->m_fillColor;
    if (nMask & MaskTransparentFill)
        m_transparentFill = p->m_transparentFill;
    if (nMask & MaskFillStyle)
        m_fillStyle = p->m_fillStyle;
    if (nMask & MaskFillHatch)
        m_fillHatch = p->m_fillHatch;
    if (nMask & MaskBackgroundMode)
        m_backgroundMode = p->m_backgroundMode;
    if (nMask & MaskBackgroundColor)
        m_backgroundColor = p->m_backgroundColor;
    // If the other fill has no picture, this one loses its own, in contrast to CopyFrom.
    if (nMask & MaskImage)
        HoldImage(p->m_pImage);
}

BOOL CFillProperties::IsEqual(const CProperty* pOther) const
{
    const CFillProperties* p = AsSameGroup(pOther);
    // Pictures are compared by address: two separate pictures with the same content make the fills
    // differ.
    return p && p->m_nId == m_nId && p->m_fillColor == m_fillColor && p->m_transparentFill == m_transparentFill &&
           p->m_fillStyle == m_fillStyle && p->m_fillHatch == m_fillHatch && p->m_backgroundMode == m_backgroundMode &&
           p->m_backgroundColor == m_backgroundColor && p->m_pImage == m_pImage;
}

DWORD CFillProperties::HashValue() const
{
    // The hash takes in the fields that IsEqual compares. As the picture's address is among them,
    // a value means nothing outside the running program.
    return CValueHash()
        .Add(CProperty::HashValue())
        .Add(m_fillColor)
        .Add(m_transparentFill)
        .Add(m_fillStyle)
        .Add(m_fillHatch)
        .Add(m_backgroundMode)
        .Add(m_backgroundColor)
        .AddPointer(m_pImage)
        .Get();
}

void CFillProperties::CopyFrom(const CFillProperties& other)
{
    m_nId = other.m_nId;
    SetFillColor(other.m_fillColor);
    SetTransparentFill(other.m_transparentFill);
    SetFillStyle(other.m_fillStyle);
    SetFillHatch(other.m_fillHatch);
    SetBackgroundMode(other.m_backgroundMode);
    SetBackgroundColor(other.m_backgroundColor);
    SetFillImage(other.m_pImage); // a fill without a picture keeps this one's
}

BOOL CFillProperties::GetColorValue(int nSubId, DWORD* pOut)
{
    if (nSubId == SubFillColor)
        *pOut = m_fillColor;
    else if (nSubId == SubBackgroundColor)
        *pOut = m_backgroundColor;
    else
        return RefuseTypedAccess(nSubId);
    return TRUE;
}

BOOL CFillProperties::SetColorValue(int nSubId, DWORD value)
{
    if (nSubId == SubFillColor)
        SetFillColor(value);
    else if (nSubId == SubBackgroundColor)
        SetBackgroundColor(value);
    else
        return RefuseTypedAccess(nSubId);
    return TRUE;
}

BOOL CFillProperties::GetLongValue(int nSubId, LONG* pOut)
{
    switch (nSubId) {
    case SubTransparentFill:
        *pOut = m_transparentFill;
        return TRUE;
    case SubFillStyle:
        *pOut = m_fillStyle;
        return TRUE;
    case SubFillHatch:
        *pOut = m_fillHatch;
        return TRUE;
    case SubBackgroundMode:
        *pOut = m_backgroundMode;
        return TRUE;
    default:
        return RefuseTypedAccess(nSubId);
    }
}

BOOL CFillProperties::SetLongValue(int nSubId, LONG value)
{
    // This relies on the four integer fields having sub-ids in one run from SubTransparentFill to
    // SubBackgroundMode, which is also why the default case below can stand for the background
    // mode.
    if (nSubId < SubTransparentFill || nSubId > SubBackgroundMode)
        return RefuseTypedAccess(nSubId);
    // A hatch without a pattern is refused: it would make no brush.
    if (nSubId == SubFillHatch && !IsFillHatch(value))
        ThrowPropCvtException();
    DropBrush();
    switch (nSubId) {
    case SubTransparentFill:
        m_transparentFill = value;
        break;
    case SubFillStyle:
        m_fillStyle = value;
        break;
    case SubFillHatch:
        m_fillHatch = value;
        break;
    default:
        m_backgroundMode = value;
        break;
    }
    return TRUE;
}

// Picks the brush by the first case that fits: nothing to paint, transparent fill with an opaque
// background, pattern or picture, and last the plain fill colour. The caller owns the new brush,
// while the bitmap behind a pattern stays with the group.
CBrush* CFillProperties::BuildBrush(CDC* pDC)
{
    std::unique_ptr<CBrush> pBrush(new CBrush);
    // The hatch number alone decides this, whatever the style: a solid style with a gradient hatch
    // also gets the null brush.
    const bool bGradient = m_fillHatch >= HatchVerticalGradient && m_fillHatch <= HatchRadialGradient;
    if (m_fillStyle == StyleNone || (m_transparentFill && m_backgroundMode == ModeTransparent) || bGradient) {
        // Gradients are painted by PaintGradient, never by a brush.
        LOGBRUSH lb = {BS_NULL, m_fillColor, static_cast<ULONG_PTR>(m_fillHatch)};
        pBrush->CreateBrushIndirect(&lb);
        return pBrush.release();
    }
    // Only a background mode other than transparent gets this far, so the area is filled with the
    // background colour.
    if (m_transparentFill) {
        pBrush->CreateSolidBrush(m_backgroundColor);
        return pBrush.release();
    }
    if (m_fillStyle == StyleHatch || m_fillStyle == StylePicture) {
        m_pPatternBitmap.reset();
        if (m_fillStyle == StyleHatch)
            m_pPatternBitmap.reset(LoadFillPatternBitmap(pDC, m_fillHatch, m_fillColor, m_backgroundColor));
        else if (m_pImage)
            m_pPatternBitmap.reset(m_pImage->CreateFillBitmap(pDC));
        // If there is no picture, or the bitmap or the pattern brush cannot be made, control falls
        // through to the solid fill colour, so the shape is still filled.
        if (m_pPatternBitmap && m_pPatternBitmap->GetSafeHandle() && pBrush->CreatePatternBrush(m_pPatternBitmap.get()))
            return pBrush.release();
    }
    pBrush->CreateSolidBrush(m_fillColor);
    return pBrush.release();
}

// The DC matters only when the brush is built; later calls get the same brush whatever DC they
// pass. The group keeps ownership, and the pointer holds until the next change to the fill.
CBrush* CFillProperties::GetBrush(CDC* pDC)
{
    if (!m_pBrush)
        m_pBrush.reset(BuildBrush(pDC));
    return m_pBrush.get();
}

void CFillProperties::PaintGradient(CDC* pDC, const RECT& rect) const
{
    // Whatever is not the vertical or horizontal gradient counts as radial, so callers should come
    // here only with a gradient hatch.
    const int nKind = m_fillHatch == HatchVerticalGradient ? 0 : (m_fillHatch == HatchHorizontalGradient ? 1 : 2);
    PaintFillSample(pDC, rect, m_fillColor, m_backgroundColor, nKind);
}

namespace {

// The bitmap ids must follow the hatch numbers without gaps: hatch 3 is the first id + 3. The
// answer 0 means no pattern, and LoadFillPatternBitmap then gives null.
UINT FillPatternResource(int nHatch)
{
    if (nHatch == CFillProperties::HatchAllBackground)
        return IDB_FILLPATTERN_NONE;
    if (nHatch == CFillProperties::HatchAllFill)
        return IDB_FILLPATTERN_SOLID;
    if (nHatch >= 0 && nHatch <= CFillProperties::HatchRadialGradient)
        return IDB_FILLPATTERN_FIRST + nHatch;
    return 0;
}

BITMAPINFO Rgb32Info(int width, int height)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = -height; // top-down
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    return bmi;
}

// A COLORREF has red in its low byte, a 32-bit DIB pixel has blue there. Pure red 0x0000FF
// therefore becomes 0xFF0000.
DWORD ToBgrx(COLORREF color) { return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color); }

} // namespace

// Reads the 8 by 8 pattern as 32-bit pixels, recolours them in memory and writes them into a new
// bitmap that suits the DC. The caller owns the result; any step that fails gives null.
CBitmap* LoadFillPatternBitmap(CDC* pDC, int nHatch, COLORREF crForeground, COLORREF crBackground)
{
    const UINT nId = FillPatternResource(nHatch);
    if (nId == 0)
        return nullptr;
    CBitmap pattern;
    if (!pattern.LoadBitmap(nId))
        return nullptr;

    // The screen stands in while no DC is given.
    std::unique_ptr<CWindowDC> pScreen;
    if (!pDC) {
        pScreen.reset(new CWindowDC(nullptr));
        pDC = pScreen.get();
    }
    BITMAPINFO bmi = Rgb32Info(8, 8);
    DWORD pixels[64];
    // Fewer than 8 rows read counts as failure, since part of the pixel array would hold no data.
    if (::GetDIBits(pDC->m_hDC, static_cast<HBITMAP>(pattern.GetSafeHandle()), 0, 8, pixels, &bmi, DIB_RGB_COLORS) != 8)
        return nullptr;
    // Black pixels of the pattern take the foreground colour.
    for (DWORD& pixel : pixels)
        pixel = (pixel & 0xFFFFFF) == 0 ? ToBgrx(crForeground) : ToBgrx(crBackground);

    std::unique_ptr<CBitmap> pBitmap(new CBitmap);
    if (!pBitmap->CreateCompatibleBitmap(pDC, 8, 8))
        return nullptr;
    // The header is set up afresh, so nothing that the reading call may have left in it affects
    // the writing.
    bmi = Rgb32Info(8, 8);
    if (::SetDIBits(pDC->m_hDC, static_cast<HBITMAP>(pBitmap->GetSafeHandle()), 0, 8, pixels, &bmi, DIB_RGB_COLORS) !=
        8)
        return nullptr;
    return pBitmap.release();
}

namespace {

COLORREF GradientStep(COLORREF c1, COLORREF c2, int f)
{
    // The two weights add up to 64, so a channel cannot leave 0 to 255. From 0 to 255, step 0
    // gives 0, step 32 gives 127 and the last step, 63, gives 251: the second colour is approached
    // but not quite reached.
    const int n = 64 - f;
    return RGB((GetRValue(c1) * n + GetRValue(c2) * f) / 64, (GetGValue(c1) * n + GetGValue(c2) * f) / 64,
               (GetBValue(c1) * n + GetBValue(c2) * f) / 64);
}

// The coordinate num / den of the way from one edge to the other, worked out
// in 64 bits: an extent times a step number passes the range of int for
// shapes a few ten million units across.
LONG Between(LONG from, LONG to, int num, int den)
{
    // The target may be the smaller edge. From 100 to 0, 1/64 of the way is -100 / 64, cut to -1,
    // which gives 99.
    return static_cast<LONG>(from + (static_cast<LONGLONG>(to) - from) * num / den);
}

} // namespace

// Paints 64 steps from the first colour to the second: kind 0 runs from bottom to top, kind 1 from
// left to right, and any other kind from the rim to the centre.
void PaintFillSample(CDC* pDC, const RECT& rect, COLORREF crColor1, COLORREF crColor2, int nKind)
{
    CGdiObject* pOldPen = nullptr;
    if (nKind == 2) {
        // Without the null pen each ellipse would get an outline. The rectangle is filled first
        // because the ellipses do not reach its corners.
        pOldPen = pDC->SelectStockObject(NULL_PEN);
        CBrush outside;
        outside.CreateSolidBrush(crColor1);
        pDC->FillRect(&rect, &outside);
    }
    for (int f = 0; f < 64; ++f) {
        CBrush step;
        step.CreateSolidBrush(GradientStep(crColor1, crColor2, f));
        if (nKind == 0) {
            // Neighbouring bands work out their shared edge with the same numbers, so no gap or
            // overlap arises. From top 0 to bottom 128, step 0 covers 126 to 128 and step 63
            // covers 0 to 2.
            const RECT band = {rect.left, Between(rect.bottom, rect.top, f + 1, 64), rect.right,
                               Between(rect.bottom, rect.top, f, 64)};
            // With fewer than 64 rows some bands are empty: at 32 rows only the odd steps paint,
            // one row each.
            if (band.bottom - band.top >= 1)
                pDC->FillRect(&band, &step);
        } else if (nKind == 1) {
            const RECT band = {Between(rect.left, rect.right, f, 64), rect.top,
                               Between(rect.left, rect.right, f + 1, 64), rect.bottom};
            if (band.right - band.left >= 1)
                pDC->FillRect(&band, &step);
        } else {
            // Each side moves inwards by 128ths, as the two sides share the way to the centre. At
            // a width of 128, step 0 spans 0 to 128 and step 63 spans 63 to 65. The rings must run
            // from large to small, because each one covers the middle of the one before.
            const RECT ring = {Between(rect.left, rect.right, f, 128), Between(rect.top, rect.bottom, f, 128),
                               Between(rect.right, rect.left, f, 128), Between(rect.bottom, rect.top, f, 128)};
            if (ring.right > ring.left && ring.bottom > ring.top) {
                CBrush* pOld = pDC->SelectObject(&step);
                pDC->Ellipse(&ring);
                // The step's brush must leave the DC before the loop body ends and destroys it.
                pDC->SelectObject(pOld);
            }
        }
    }
    // Only the radial kind changed the pen, so only then is there one to put back.
    if (pOldPen)
        pDC->SelectObject(pOldPen);
}
