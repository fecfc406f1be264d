/*
 * Keeps the values that describe a stroked line and builds a pen and two line-end objects from
 * them on first use. The setters drop whichever cached object depends on the changed value, so the
 * next getter call builds it anew. Width is held twice, in points and in logical units, and the
 * pen uses the logical one unless it is -1. Out-of-range styles and widths are treated by their
 * source: the named setters ignore them, loading replaces them, and the typed long setter throws.
 */
#include "model/LineProperties.h"

#include <algorithm>

#include "framework/DC.h"
#include "model/EngineOptions.h"
#include "model/Geometry.h"
#include "model/LVPropCvtException.h"
#include "model/PropertyDescriptions.h"
#include "model/PropertyDescriptor.h"
#include "model/ValueHash.h"
#include "resources/resource.h"

IMPLEMENT_SERIAL_NAMED(CLineProperties, CProperty, VERSIONABLE_SCHEMA | 1, "c4e")

CLineProperties::CLineProperties(int nId)
    : TPropertyGroupValue(nId), m_lineColor(0), m_transparent(0), m_pointWidth(EngineIsNT() ? 1 : 0),
      m_width(PointsToLogical(m_pointWidth, nullptr, TRUE)), m_lineStyle(PS_SOLID), m_sourceEndStyle(0),
      m_targetEndStyle(0)
{}

// The cached pen and line ends are left out: each has a single owner, so the copy starts without
// them and builds its own when asked.
CLineProperties::CLineProperties(const CLineProperties& other)
    : TPropertyGroupValue(other), m_lineColor(other.m_lineColor), m_transparent(other.m_transparent),
      m_pointWidth(other.m_pointWidth), m_width(other.m_width), m_lineStyle(other.m_lineStyle),
      m_sourceEndStyle(other.m_sourceEndStyle), m_targetEndStyle(other.m_targetEndStyle)
{}

// Defined here because the header only declares CPen, and deleting the cached pen needs the
// complete type.
CLineProperties::~CLineProperties() = default;

bool CLineProperties::DescribeProperties()
{
    return DescribePropertiesOnce(DescriptorMap(), [](CDescriptorMap& map, CPropertyEnumList*) {
        using G = CLineProperties;
        const auto color = CPropertyAccessor::Number(PROPKIND_ULONG, &G::GetLineColor, &G::SetLineColor);
        const auto transparent = CPropertyAccessor::Number(PROPKIND_INT, &G::GetTransparent, &G::SetTransparent);
        // This is the logical width, not the points. Setting it through the accessor also
        // recomputes the points, which SetLongValue does not do.
        const auto width = CPropertyAccessor::Number(PROPKIND_INT, &G::GetLogicalWidth, &G::SetLogicalWidthOnly);
        const auto style = CPropertyAccessor::Number(PROPKIND_INT, &G::GetLineStyle, &G::SetLineStyle);
        const auto source = CPropertyAccessor::Number(PROPKIND_INT, &G::GetSourceEndStyle, &G::SetSourceEndStyle);
        const auto target = CPropertyAccessor::Number(PROPKIND_INT, &G::GetTargetEndStyle, &G::SetTargetEndStyle);
        return AddPropertyDescriptor(map, SubColor, IDS_PROP_LINECOLOR, IDS_PROP_LINECOLOR_DESC, &color, VT_UI4,
                                     PROPFLAG_COLOR, nullptr) &&
               AddPropertyDescriptor(map, SubTransparent, IDS_PROP_TRANSPARENT, IDS_PROP_TRANSPARENT_DESC, &transparent,
                                     VT_I4, PROPFLAG_CHOICE, nullptr) &&
               AddPropertyDescriptor(map, SubWidth, IDS_PROP_LINEWIDTH, IDS_PROP_LINEWIDTH_DESC, &width, VT_INT,
                                     PROPFLAG_PLAIN, nullptr) &&
               AddPropertyDescriptor(map, SubStyle, IDS_PROP_LINESTYLE, IDS_PROP_LINESTYLE_DESC, &style, VT_INT,
                                     PROPFLAG_CHOICE, nullptr) &&
               AddPropertyDescriptor(map, SubSourceEnd, IDS_PROP_SOURCEEND, IDS_PROP_SOURCEEND_DESC, &source, VT_INT,
                                     PROPFLAG_CHOICE, nullptr) &&
               AddPropertyDescriptor(map, SubTargetEnd, IDS_PROP_TARGETEND, IDS_PROP_TARGETEND_DESC, &target, VT_INT,
                                     PROPFLAG_CHOICE, nullptr);
    });
}

// Deletes the pen, so a pointer obtained earlier from GetPen must not be used after any call that
// comes through here.
void CLineProperties::DropPen() { m_pPen.reset(); }

LONG CLineProperties::LogicalWidthFor(LONG nPoints, CDC* pDC)
{
    // A conversion that gives 5000 units yields 4096. HasWidthOfHeight applies the same cap, and
    // the two must agree or HasWidth would report a difference for a width just set.
    return std::min<LONG>(PointsToLogical(nPoints, pDC, TRUE), MaxLogicalWidth);
}

void CLineProperties::SetLineColor(DWORD color)
{
    DropPen();
    m_lineColor = color;
}

void CLineProperties::SetTransparent(LONG value)
{
    DropPen();
    m_transparent = value;
}

void CLineProperties::SetWidth(LONG nPoints, CDC* pDC)
{
    DropPen();
    if (!IsPointWidth(nPoints))
        return;
    m_pointWidth = nPoints;
    m_width = LogicalWidthFor(nPoints, pDC);
}

bool CLineProperties::HasWidth(LONG nPoints, CDC* pDC) const
{
    // For 9 points the answer is true without a conversion, because SetWidth would refuse 9 and
    // leave the fields alone.
    return !IsPointWidth(nPoints) || HasWidthOfHeight(nPoints, PointsToLogical(nPoints, pDC, TRUE));
}

void CLineProperties::SetLogicalWidth(LONG nLogical, CDC* pDC)
{
    DropPen();
    // -1 is refused here, although SetLongValue accepts it for the same field.
    if (nLogical < 0 || nLogical > MaxLogicalWidth)
        return;
    m_width = nLogical;
    // The points are capped separately: a logical width within bounds that converts to 20 points
    // is kept as it is, with 8 stored as its point width.
    m_pointWidth = std::min<LONG>(LogicalToPoints(nLogical, pDC, TRUE), MaxPointWidth);
}

void CLineProperties::SetLineStyle(LONG style)
{
    DropPen();
    if (IsPenStyle(style))
        m_lineStyle = style;
}

void CLineProperties::SetSourceEndStyle(LONG style)
{
    // The test precedes the reset so that a refused style keeps the cached line end. The pen stays
    // too, since BuildPen does not read the end styles.
    if (!IsLineEndStyle(style))
        return; // a number without a line end would fail when the line is drawn
    m_pSourceEnd.reset();
    m_sourceEndStyle = style;
}

void CLineProperties::SetTargetEndStyle(LONG style)
{
    if (!IsLineEndStyle(style))
        return;
    m_pTargetEnd.reset();
    m_targetEndStyle = style;
}

void CLineProperties::Serialize(CArchive& ar)
{
    CProperty::Serialize(ar);
    SerializeGroupSchema(ar, 1);
    SerializeField(ar, m_lineColor);
    SerializeField(ar, m_transparent);
    SerializeField(ar, m_pointWidth);
    SerializeField(ar, m_width);
    SerializeField(ar, m_lineStyle);
    SerializeField(ar, m_sourceEndStyle);
    SerializeField(ar, m_targetEndStyle);
    // Objects cached before loading were built from the old values, so they go before the new ones
    // are used.
    if (ar.IsLoading()) {
        DropPen();
        m_pSourceEnd.reset();
        m_pTargetEnd.reset();
        // Widths beyond what the program sets are held to its bounds.
        m_pointWidth = std::max<LONG>(0, std::min<LONG>(m_pointWidth, MaxPointWidth));
        // The lower bound is -1 rather than 0 so that the "from the points" mark survives loading.
        // A stored -7 becomes -1 and 5000 becomes 4096.
        m_width = std::max<LONG>(-1, std::min<LONG>(m_width, MaxLogicalWidth));
        // NT pens are at least one point wide; the logical width stays.
        if (m_pointWidth == 0 && EngineIsNT())
            m_pointWidth = 1;
        // Numbers without a pen style or line end read as the defaults.
        if (!IsPenStyle(m_lineStyle))
            m_lineStyle = PS_SOLID;
        if (!IsLineEndStyle(m_sourceEndStyle))
            m_sourceEndStyle = 0;
        if (!IsLineEndStyle(m_targetEndStyle))
            m_targetEndStyle = 0;
    }
}

// Copies just the fields whose bits are set and leaves the id alone. A mask of 0x14, for example,
// takes both widths (0x4) and the source end (0x10). The pen is dropped whatever the mask, which
// costs at most a rebuild.
void CLineProperties::Assign(const CProperty* pOther, int nMask)
{
    const CLineProperties* p = AsSameGroup(pOther);
    if (!p)
        return;
    DropPen();
    if (nMask & MaskColor)
        m_lineColor = p->m_lineColor;
    if (nMask & MaskTransparent)
        m_transparent = p->m_transparent;
    // The two widths travel together, as one without the other could describe different lines.
    if (nMask & MaskWidth) {
        m_pointWidth = p->m_pointWidth;
        m_width = p->m_width;
    }
    if (nMask & MaskStyle)
        m_lineStyle = p->m_lineStyle;
    if (nMask & MaskSourceEnd) {
        m_pSourceEnd.reset();
        m_sourceEndStyle = p->m_sourceEndStyle;
    }
    if (nMask & MaskTargetEnd) {
        m_pTargetEnd.reset();
        m_targetEndStyle = p->m_targetEndStyle;
    }
}

BOOL CLineProperties::IsEqual(const CProperty* pOther) const
{
    // Cached objects play no part in the comparison, so a group that has been drawn can equal one
    // that has not.
    const CLineProperties* p = AsSameGroup(pOther);
    return p && p->m_nId == m_nId && p->m_lineColor == m_lineColor && p->m_transparent == m_transparent &&
           p->m_pointWidth == m_pointWidth && p->m_width == m_width && p->m_lineStyle == m_lineStyle &&
           p->m_sourceEndStyle == m_sourceEndStyle && p->m_targetEndStyle == m_targetEndStyle;
}

DWORD CLineProperties::HashValue() const
{
    // Covers the same value fields as IsEqual; keep the two in step so that equal groups hash
    // alike.
    return CValueHash()
        .Add(CProperty::HashValue())
        .Add(m_lineColor)
        .Add(m_transparent)
        .Add(m_pointWidth)
        .Add(m_width)
        .Add(m_lineStyle)
        .Add(m_sourceEndStyle)
        .Add(m_targetEndStyle)
        .Get();
}

void CLineProperties::CopyFrom(const CLineProperties& other)
{
    m_nId = other.m_nId;
    SetLineColor(other.m_lineColor);
    SetTransparent(other.m_transparent);
    SetLogicalWidth(other.m_width, nullptr);
    SetLineStyle(other.m_lineStyle);
    SetSourceEndStyle(other.m_sourceEndStyle);
    SetTargetEndStyle(other.m_targetEndStyle);
    // Has to follow SetLogicalWidth, which has just derived the points from the logical width and
    // may have rounded them. Placed earlier, this exact value would be overwritten.
    m_pointWidth = other.m_pointWidth;
}

BOOL CLineProperties::GetColorValue(int nSubId, DWORD* pOut)
{
    if (nSubId != SubColor)
        return RefuseTypedAccess(nSubId);
    *pOut = m_lineColor;
    return TRUE;
}

BOOL CLineProperties::SetColorValue(int nSubId, DWORD value)
{
    if (nSubId != SubColor)
        return RefuseTypedAccess(nSubId);
    SetLineColor(value);
    return TRUE;
}

BOOL CLineProperties::GetLongValue(int nSubId, LONG* pOut)
{
    switch (nSubId) {
    case SubTransparent:
        *pOut = m_transparent;
        return TRUE;
    case SubWidth:
        *pOut = m_width;
        return TRUE;
    case SubStyle:
        *pOut = m_lineStyle;
        return TRUE;
    case SubSourceEnd:
        *pOut = m_sourceEndStyle;
        return TRUE;
    case SubTargetEnd:
        *pOut = m_targetEndStyle;
        return TRUE;
    default:
        return RefuseTypedAccess(nSubId);
    }
}

BOOL CLineProperties::SetLongValue(int nSubId, LONG value)
{
    // Lets through 2 to 6. SubColor is 1 and is served by SetColorValue instead.
    if (nSubId < SubTransparent || nSubId > SubTargetEnd)
        return RefuseTypedAccess(nSubId);
    // A style number without a pen or line end, or a width beyond the
    // bounds, is refused, so that it never reaches the drawing code.
    if ((nSubId == SubStyle && !IsPenStyle(value)) || (nSubId == SubWidth && !IsLogicalWidth(value)) ||
        ((nSubId == SubSourceEnd || nSubId == SubTargetEnd) && !IsLineEndStyle(value)))
        ThrowPropCvtException();
    // Comes after the checks, so a value that makes them throw leaves both the fields and the
    // cached pen as they were.
    DropPen();
    switch (nSubId) {
    case SubTransparent:
        m_transparent = value;
        break;
    case SubWidth:
        // The points stay unchanged. After setting -1 on a group with 3 points, BuildPen converts
        // those 3 points for the DC it is given.
        m_width = value;
        break;
    case SubStyle:
        m_lineStyle = value;
        break;
    case SubSourceEnd:
        SetSourceEndStyle(value);
        break;
    // Only SubTargetEnd can arrive here, thanks to the range test above; a new sub-id needs its
    // own case.
    default:
        SetTargetEndStyle(value);
        break;
    }
    return TRUE;
}

namespace {

// Never returns TRUE: ids 0 and 33 give FALSE, while 1 and 32 throw. The missing return at the end
// relies on ThrowPropCvtException not coming back.
BOOL RefuseUpTo32(int nSubId)
{
    if (nSubId < 1 || nSubId > 32)
        return FALSE;
    ThrowPropCvtException();
}

} // namespace

BOOL CLineProperties::GetReservedValue(int nSubId, LONG*) { return RefuseUpTo32(nSubId); }
BOOL CLineProperties::SetReservedValue(int nSubId, LONG) { return RefuseUpTo32(nSubId); }
BOOL CLineProperties::GetScalarValue(int nSubId, LONG*) { return RefuseUpTo32(nSubId); }
BOOL CLineProperties::SetScalarValue(int nSubId, LONG) { return RefuseUpTo32(nSubId); }
BOOL CLineProperties::GetStringValue(int nSubId, CString*) { return RefuseUpTo32(nSubId); }
BOOL CLineProperties::SetStringValue(int nSubId, LPCSTR) { return RefuseUpTo32(nSubId); }

CPen* CLineProperties::BuildPen(CDC* pDC) const
{
    LONG w = m_width;
    // The -1 mark is resolved only now, when a DC is at hand. Zero points give a pen one unit
    // wide.
    if (m_width == -1)
        w = m_pointWidth < 1 ? 1 : PointsToLogical(m_pointWidth, pDC, TRUE);
    std::unique_ptr<CPen> pPen(new CPen);
    // Geometric pens can show dashes at widths above one unit, which the plain pen of the other
    // branch cannot.
    if (EngineIsNT()) {
        const DWORD style =
            m_transparent ? PS_NULL : static_cast<DWORD>(m_lineStyle) | PS_GEOMETRIC | PS_JOIN_MITER | PS_ENDCAP_FLAT;
        LOGBRUSH lb = {BS_SOLID, m_lineColor, 0};
        pPen->CreatePen(static_cast<int>(style), w, &lb);
    } else {
        pPen->CreatePen(m_transparent ? PS_NULL : m_lineStyle, w, m_lineColor);
    }
    // Ownership passes to the caller; until here the smart pointer frees the pen if something
    // throws.
    return pPen.release();
}

CPen* CLineProperties::GetPen(CDC* pDC)
{
    // The DC matters only when a pen is built. Later calls with another DC get the same pen until
    // it is dropped, and the group keeps ownership.
    if (!m_pPen)
        m_pPen.reset(BuildPen(pDC));
    return m_pPen.get();
}

CLineEnd* CLineProperties::GetSourceEnd()
{
    // For style 0 the result is null, so nothing is cached and each call asks CreateSourceEnd
    // again.
    if (!m_pSourceEnd)
        m_pSourceEnd.reset(CreateSourceEnd());
    return m_pSourceEnd.get();
}

CLineEnd* CLineProperties::GetTargetEnd()
{
    if (!m_pTargetEnd)
        m_pTargetEnd.reset(CreateTargetEnd());
    return m_pTargetEnd.get();
}
