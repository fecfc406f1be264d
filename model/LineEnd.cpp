/*
 * Supplies what the line-end styles share: the segment they sit on, the frame that turns local
 * points into drawing coordinates, the GDI drawing helpers and the factory that makes a style from
 * its number. A new object has its segment at (0, 0), so SetSegment has to come before Draw or
 * AddToOutline. Both of these rest on the virtual GetPoints, which a style overrides along with
 * Draw; the base class itself draws nothing and has no points.
 */
#include "model/LineEnd.h"

#include "framework/DC.h"
#include "model/Geometry.h"
#include "model/LineEndStyles.h"
#include "model/Outline.h"
#include "model/LVPropCvtException.h"
#include "model/Rounding.h"
#include "model/Transform.h"

CLineEnd::CLineEnd() : CLineEnd(0, 0) {}

CLineEnd::CLineEnd(int length, int width) : m_x1(0), m_y1(0), m_x2(0), m_y2(0), m_length(length), m_width(width) {}

CLineEnd::CLineEnd(const CLineEnd& other)
    : CObject(), m_x1(other.m_x1), m_y1(other.m_y1), m_x2(other.m_x2), m_y2(other.m_y2), m_length(other.m_length),
      m_width(other.m_width)
{}

CLineEnd& CLineEnd::operator=(const CLineEnd& other)
{
    m_x1 = other.m_x1;
    m_y1 = other.m_y1;
    m_x2 = other.m_x2;
    m_y2 = other.m_y2;
    m_length = other.m_length;
    m_width = other.m_width;
    return *this;
}

CLineEnd::~CLineEnd() = default;

void CLineEnd::Serialize(CArchive&)
{
    // Only the style number is stored, by the Line group.
}

// A style has to override this, since the copy made here is a plain CLineEnd without shape.
CLineEnd* CLineEnd::Clone() const { return new CLineEnd(*this); }

void CLineEnd::Draw(CDC*) {}

void CLineEnd::AddToOutline(COutline& outline)
{
    // GetPoints gets no buffer size, so a style may write at most MaxPoints entries.
    POINT pts[MaxPoints];
    outline.SetPolygon(pts, GetPoints(pts));
}

int CLineEnd::GetPoints(POINT*) const { return 0; }

void CLineEnd::SetSegment(int x1, int y1, int x2, int y2)
{
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
}

void CLineEnd::GetFrame(CTransform& frame) const
{
    // The turn comes before the shift, so that local (0, 0) lands on the end point itself. For a
    // segment from (0, 0) to (10, 0), local (-10, 0) maps back to (0, 0).
    frame.SetIdentity();
    frame.Rotate(GetSegmentAngle(m_x1, m_y1, m_x2, m_y2));
    frame.Translate(m_x2, m_y2);
}

// Dividing by 2.0f keeps the half for the rounding: a width of 7 gives 3.5 and then 4, where
// integer division would give 3.
int CLineEnd::HalfWidth() const { return RoundHalfAwayFromZero(m_width / 2.0f); }

void CLineEnd::Stroke(CDC* pDC, const POINT& a, const POINT& b)
{
    pDC->MoveTo(a.x, a.y);
    pDC->LineTo(b.x, b.y);
}

void CLineEnd::Polyline(CDC* pDC, const POINT* pPoints, int nCount)
{
    if (nCount < 2)
        return;
    pDC->MoveTo(pPoints[0].x, pPoints[0].y);
    for (int i = 1; i < nCount; ++i)
        pDC->LineTo(pPoints[i].x, pPoints[i].y);
}

namespace {

// Selects the white brush of hollow figures and puts the line's brush back.
class CHollowBrush {
public:
    CHollowBrush(CDC* pDC, BOOL bFilled) : m_pDC(pDC), m_hOld(nullptr)
    {
        // A null m_hOld tells the destructor that the line's own brush was never replaced. The
        // white brush is a stock object and needs no deletion.
        if (!bFilled)
            m_hOld = ::SelectObject(pDC->m_hDC, ::GetStockObject(WHITE_BRUSH));
    }
    ~CHollowBrush()
    {
        if (m_hOld)
            ::SelectObject(m_pDC->m_hDC, m_hOld);
    }
    CHollowBrush(const CHollowBrush&) = delete;
    CHollowBrush& operator=(const CHollowBrush&) = delete;

private:
    CDC* m_pDC;
    HGDIOBJ m_hOld;
};

} // namespace

void CLineEnd::Polygon(CDC* pDC, const POINT* pPoints, int nCount, BOOL bFilled)
{
    // A named local, so that the white brush stays selected until the figure is drawn.
    CHollowBrush brush(pDC, bFilled);
    pDC->Polygon(pPoints, nCount);
}

void CLineEnd::Ellipse(CDC* pDC, const POINT& a, const POINT& b, BOOL bFilled)
{
    const RECT rect = {a.x, a.y, b.x, b.y};
    Ellipse(pDC, rect, bFilled);
}

void CLineEnd::Ellipse(CDC* pDC, const RECT& rect, BOOL bFilled)
{
    CHollowBrush brush(pDC, bFilled);
    pDC->Ellipse(rect.left, rect.top, rect.right, rect.bottom);
}

void CLineEnd::DrawCircleAndBars(CDC* pDC, const POINT* pPoints, int nCount, BOOL bFilled)
{
    if (nCount < 4)
        return;
    // Entry nCount - 2 is the corner opposite entry 0. With 8 points the circle uses 0 and 4 + 2 =
    // 6, and the bars join 2 with 5 and 3 with 4.
    Ellipse(pDC, pPoints[0], pPoints[nCount - 2], bFilled);
    for (int i = 2; i < nCount - 1 - i; ++i)
        Stroke(pDC, pPoints[i], pPoints[nCount - 1 - i]);
}

namespace {

template <class T>
CLineEnd* MakeLineEnd()
{
    return new T;
}

using LineEndFactory = CLineEnd* (*)();

// The position is the style number less one, so the order of the entries must not change.
const LineEndFactory s_factories[] = {
    MakeLineEnd<CLineEndStyle1>,  MakeLineEnd<CLineEndStyle2>,  MakeLineEnd<CLineEndStyle3>,
    MakeLineEnd<CLineEndStyle4>,  MakeLineEnd<CLineEndStyle5>,  MakeLineEnd<CLineEndStyle6>,
    MakeLineEnd<CLineEndStyle7>,  MakeLineEnd<CLineEndStyle8>,  MakeLineEnd<CLineEndStyle9>,
    MakeLineEnd<CLineEndStyle10>, MakeLineEnd<CLineEndStyle11>, MakeLineEnd<CLineEndStyle12>,
    MakeLineEnd<CLineEndStyle13>, MakeLineEnd<CLineEndStyle14>, MakeLineEnd<CLineEndStyle15>,
    MakeLineEnd<CLineEndStyle16>, MakeLineEnd<CLineEndStyle17>, MakeLineEnd<CLineEndStyle18>,
    MakeLineEnd<CLineEndStyle19>, MakeLineEnd<CLineEndStyle20>, MakeLineEnd<CLineEndStyle21>,
    MakeLineEnd<CLineEndStyle22>, MakeLineEnd<CLineEndStyle23>, MakeLineEnd<CLineEndStyle24>,
    MakeLineEnd<CLineEndStyle25>, MakeLineEnd<CLineEndStyle26>, MakeLineEnd<CLineEndStyle27>,
    MakeLineEnd<CLineEndStyle28>, MakeLineEnd<CLineEndStyle29>, MakeLineEnd<CLineEndStyle30>,
    MakeLineEnd<CLineEndStyle31>, MakeLineEnd<CLineEndStyle32>, MakeLineEnd<CLineEndStyle33>,
    MakeLineEnd<CLineEndStyle34>, MakeLineEnd<CLineEndStyle35>, MakeLineEnd<CLineEndStyle36>,
    MakeLineEnd<CLineEndStyle37>, MakeLineEnd<CLineEndStyle38>, MakeLineEnd<CLineEndStyle39>,
};
static_assert(sizeof(s_factories) / sizeof(s_factories[0]) == 39, "one factory per style");

} // namespace

CLineEnd* CreateLineEnd(int nStyle)
{
    // Tested first, so that the index below cannot become -1.
    if (nStyle == 0)
        return nullptr;
    // Compared as unsigned, so negative numbers are refused too.
    if (static_cast<unsigned>(nStyle) > 39)
        ThrowPropCvtException();
    return s_factories[nStyle - 1]();
}
