/*
 * Integer geometry for drawing and editing: crossing tests, bounding boxes, angles, projections,
 * rectangle handles, and conversion between points and logical units. The crossing tests build on
 * one another, from the turn direction of three points through segment crossing to rectangle
 * overlap. The unit conversions use the given DC's mapping; without a DC they use a screen
 * resolution read once, and fall back to a temporary memory DC if that reading gave nothing. Apart
 * from that cached resolution the functions keep no state, and results go to the caller's
 * variables or the return value.
 */
#include "model/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "framework/DC.h"
#include "framework/MemoryDC.h"
#include "model/Angle.h"
#include "model/LogicalUnitSize.h"
#include "model/Rounding.h"

// Products are formed in 64 bits so that far-apart points do not overflow.
int GetOrientation(const POINT& p1, const POINT& p2, const POINT& p3)
{
    // The two products are the halves of the cross product of p1-p2 and p1-p3. For (0,0), (10,0),
    // (5,5) they are 50 and 0, which gives 1.
    const long long lhs = (static_cast<long long>(p2.x) - p1.x) * (static_cast<long long>(p3.y) - p1.y);
    const long long rhs = (static_cast<long long>(p2.y) - p1.y) * (static_cast<long long>(p3.x) - p1.x);
    // Three points on one line give equal products and so -1; callers get no zero to tell that
    // case apart.
    return lhs > rhs ? 1 : -1;
}

bool SegmentsIntersect(const POINT& p1, const POINT& p2, const POINT& p3, const POINT& p4)
{
    // The ends of one segment must lie on different sides of the other's line, and the other way
    // round. As the orientation is 1 or -1, a product of -1 means different sides. Two segments on
    // the same line give -1 four times, both products are 1, and they count as not crossing.
    return GetOrientation(p1, p2, p3) * GetOrientation(p1, p2, p4) <= 0 &&
           GetOrientation(p3, p4, p1) * GetOrientation(p3, p4, p2) <= 0;
}

bool GetSegmentIntersection(const POINT& p1, const POINT& p2, const POINT& p3, const POINT& p4, POINT* pOut)
{
    if (!SegmentsIntersect(p1, p2, p3, p4))
        return false;
    // Solves for t, the position of the crossing along p1-p2, where 0 is p1 and 1 is p2. For
    // (0,0)-(10,10) and (0,10)-(10,0) this is -100 / -200 = 0.5, hence (5,5).
    const double numerator =
        static_cast<double>(p1.y - p4.y) * (p4.x - p3.x) - static_cast<double>(p1.x - p4.x) * (p4.y - p3.y);
    const double denominator =
        static_cast<double>(p2.x - p1.x) * (p4.y - p3.y) - static_cast<double>(p2.y - p1.y) * (p4.x - p3.x);
    // Zero means parallel directions or a segment of no length, for which t does not exist. As
    // with the earlier refusal, pOut is left untouched.
    if (denominator == 0.0)
        return false;
    const double t = numerator / denominator;
    pOut->x = p1.x + TruncatePlusHalf(t * (p2.x - p1.x));
    pOut->y = p1.y + TruncatePlusHalf(t * (p2.y - p1.y));
    return true;
}

bool PointInSegmentBox(const POINT& p, const POINT& a, const POINT& b)
{
    // The borders belong to the box, and a and b may be any two opposite corners.
    return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) &&
           p.y <= std::max(a.y, b.y);
}

bool SegmentInBox(const POINT& a, const POINT& b, const POINT& c, const POINT& d)
{
    return PointInSegmentBox(a, c, d) && PointInSegmentBox(b, c, d);
}

bool RectsOverlap(const RECT& r1, const RECT& r2)
{
    const POINT tl1 = {r1.left, r1.top}, br1 = {r1.right, r1.bottom};
    const POINT tl2 = {r2.left, r2.top}, br2 = {r2.right, r2.bottom};
    // A rectangle inside another has no crossing edges, so containment is tested first, in both
    // directions.
    if (SegmentInBox(tl1, br1, tl2, br2) || SegmentInBox(tl2, br2, tl1, br1))
        return true;

    // Horizontal edges of the first against vertical edges of the second.
    const POINT top1a = {r1.left, r1.top}, top1b = {r1.right, r1.top};
    // Two bars forming a plus sign need these edge tests: neither holds both corners of the other,
    // yet their edges cross.
    const POINT bottom1a = {r1.left, r1.bottom}, bottom1b = {r1.right, r1.bottom};
    const POINT left2a = {r2.left, r2.top}, left2b = {r2.left, r2.bottom};
    const POINT right2a = {r2.right, r2.top}, right2b = {r2.right, r2.bottom};
    if (SegmentsIntersect(top1a, top1b, left2a, left2b) || SegmentsIntersect(top1a, top1b, right2a, right2b) ||
        SegmentsIntersect(bottom1a, bottom1b, left2a, left2b) ||
        SegmentsIntersect(bottom1a, bottom1b, right2a, right2b))
        return true;

    // Vertical edges of the first against horizontal edges of the second.
    const POINT left1a = {r1.left, r1.top}, left1b = {r1.left, r1.bottom};
    const POINT right1a = {r1.right, r1.top}, right1b = {r1.right, r1.bottom};
    const POINT top2a = {r2.left, r2.top}, top2b = {r2.right, r2.top};
    const POINT bottom2a = {r2.left, r2.bottom}, bottom2b = {r2.right, r2.bottom};
    return SegmentsIntersect(left1a, left1b, top2a, top2b) || SegmentsIntersect(left1a, left1b, bottom2a, bottom2b) ||
           SegmentsIntersect(right1a, right1b, top2a, top2b) || SegmentsIntersect(right1a, right1b, bottom2a, bottom2b);
}

void IncludeRect(RECT* pUnion, bool* pbAny, const RECT& r)
{
    // Swapped edges are put in order first, so a rectangle dragged from right to left counts with
    // its full extent: left 10 and right 2 become 2 and 10.
    const RECT n = {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                    std::max(r.top, r.bottom)};
    // Until the flag is set pUnion is not read, so the caller needs to initialise the flag but not
    // the rectangle.
    if (!*pbAny) {
        *pUnion = n;
        *pbAny = true;
        return;
    }
    pUnion->left = std::min(pUnion->left, n.left);
    pUnion->top = std::min(pUnion->top, n.top);
    pUnion->right = std::max(pUnion->right, n.right);
    pUnion->bottom = std::max(pUnion->bottom, n.bottom);
}

void LockToMajorAxis(int* pdx, int* pdy)
{
    // Clears the smaller of the two moves. On a tie the vertical one stays: (5, 5) becomes (0, 5).
    if (std::abs(*pdy) < std::abs(*pdx))
        *pdy = 0;
    else
        *pdx = 0;
}

RECT* GetPointsBoundingRect(RECT* pOut, const POINT* pPoints, int nCount)
{
    // No points give an empty rectangle at the origin.
    SetRectEmpty(pOut);
    if (!pPoints || nCount <= 0)
        return pOut;
    *pOut = {pPoints[0].x, pPoints[0].y, pPoints[0].x, pPoints[0].y};
    for (int i = 1; i < nCount; ++i) {
        pOut->left = std::min(pOut->left, pPoints[i].x);
        pOut->top = std::min(pOut->top, pPoints[i].y);
        // Right and bottom are the largest coordinates themselves, not one past them, so a single
        // point gives a rectangle of zero width and height.
        pOut->right = std::max(pOut->right, pPoints[i].x);
        pOut->bottom = std::max(pOut->bottom, pPoints[i].y);
    }
    return pOut;
}

int GetSegmentAngle(int x1, int y1, int x2, int y2)
{
    const float dx = static_cast<float>(x2 - x1);
    const float dy = static_cast<float>(y2 - y1);
    double degrees;
    // A vertical segment has no slope to divide by. One of no length also lands here and gives 90
    // degrees.
    if (dx == 0.0f) {
        degrees = dy < 0.0f ? -90.0 : 90.0;
    } else {
        // The arctangent covers only the right half plane, so directions to the left are turned by
        // 180 degrees. From (0,0) to (-10,10) it gives -45, then 135, returned as 1350 tenths.
        // Results run from -900 to 2700, not from 0 to 3600.
        degrees = std::atan(dy / dx) * kRadiansToDegrees;
        if (dx < 0.0f)
            degrees += 180.0;
    }
    return RoundHalfAwayFromZero(degrees * 10.0);
}

int GetSegmentLength(int x1, int y1, int x2, int y2)
{
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = static_cast<long long>(y2) - y1;
    return RoundHalfAwayFromZero(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

POINT* ProjectPointOnLine(POINT* pOut, const POINT& p1, const POINT& p2, const POINT& p)
{
    const double ldx = static_cast<double>(p2.x) - p1.x;
    const double ldy = static_cast<double>(p2.y) - p1.y;
    const double lengthSquared = ldx * ldx + ldy * ldy;
    // A line of no length has only its one point to offer.
    if (lengthSquared == 0.0) {
        *pOut = p1;
        return pOut;
    }
    // t is not limited to 0 .. 1, so the foot may lie beyond the ends: for the line (0,0)-(10,0)
    // and the point (15,7), t is 150 / 100 = 1.5 and the result (15,0).
    const double t =
        ((p.x - static_cast<double>(p1.x)) * ldx + (p.y - static_cast<double>(p1.y)) * ldy) / lengthSquared;
    pOut->x = RoundHalfAwayFromZero(p1.x + t * ldx);
    pOut->y = RoundHalfAwayFromZero(p1.y + t * ldy);
    return pOut;
}

SIZE* GetDirectionToPoint(SIZE* pOut, const POINT& p, const RECT& rc)
{
    // The result is a step of one unit along a single axis, from the rectangle's centre towards p.
    // The cases with a zero offset come first because the last comparison divides by both offsets.
    const int dx = p.x - (rc.left + rc.right) / 2;
    const int dy = p.y - (rc.top + rc.bottom) / 2;
    if (dx == 0 && dy == 0) {
        *pOut = {0, 1};
    } else if (dx == 0) {
        *pOut = {0, dy > 0 ? 1 : -1};
    } else if (dy == 0) {
        *pOut = {dx > 0 ? 1 : -1, 0};
    } else if ((rc.right - rc.left) / std::abs(dx) < (rc.bottom - rc.top) / std::abs(dy)) {
        *pOut = {dx > 0 ? 1 : -1, 0};
    } else {
        *pOut = {0, dy > 0 ? 1 : -1};
    }
    return pOut;
}

POINT* GetRectAnchorPoint(POINT* pOut, const RECT& rc, int nHandle)
{
    // Whole-number centres drop a half: edges at 0 and 5 give 2. A code outside the eight handles
    // yields the centre.
    const int cx = (rc.left + rc.right) / 2;
    const int cy = (rc.top + rc.bottom) / 2;
    switch (nHandle) {
    case HANDLE_TOPLEFT:
        *pOut = {rc.left, rc.top};
        break;
    case HANDLE_TOP:
        *pOut = {cx, rc.top};
        break;
    case HANDLE_TOPRIGHT:
        *pOut = {rc.right, rc.top};
        break;
    case HANDLE_RIGHT:
        *pOut = {rc.right, cy};
        break;
    case HANDLE_BOTTOMRIGHT:
        *pOut = {rc.right, rc.bottom};
        break;
    case HANDLE_BOTTOM:
        *pOut = {cx, rc.bottom};
        break;
    case HANDLE_BOTTOMLEFT:
        *pOut = {rc.left, rc.bottom};
        break;
    case HANDLE_LEFT:
        *pOut = {rc.left, cy};
        break;
    default:
        *pOut = {cx, cy};
        break;
    }
    return pOut;
}

void GetRectAnchorPointF(const RECT& rc, int nHandle, float* x, float* y)
{
    const float left = static_cast<float>(rc.left), top = static_cast<float>(rc.top);
    const float right = static_cast<float>(rc.right), bottom = static_cast<float>(rc.bottom);
    // Unlike the integer variant this keeps halves: edges at 0 and 5 give 2.5.
    const float cx = (left + right) * 0.5f;
    const float cy = (top + bottom) * 0.5f;
    switch (nHandle) {
    case HANDLE_TOPLEFT:
        *x = left;
        *y = top;
        break;
    case HANDLE_TOP:
        *x = cx;
        *y = top;
        break;
    case HANDLE_TOPRIGHT:
        *x = right;
        *y = top;
        break;
    case HANDLE_RIGHT:
        *x = right;
        *y = cy;
        break;
    case HANDLE_BOTTOMRIGHT:
        *x = right;
        *y = bottom;
        break;
    case HANDLE_BOTTOM:
        *x = cx;
        *y = bottom;
        break;
    case HANDLE_BOTTOMLEFT:
        *x = left;
        *y = bottom;
        break;
    case HANDLE_LEFT:
        *x = left;
        *y = cy;
        break;
    default:
        *x = cx;
        *y = cy;
        break;
    }
}

int FlipHandleCode(float sx, float sy, int nHandle)
{
    // Only the signs of the scale factors matter; a factor of zero counts as not flipped.
    const bool flipX = sx < 0.0f;
    const bool flipY = sy < 0.0f;
    if (flipX && flipY) {
        switch (nHandle) {
        case 0:
            return 4;
        case 4:
            return 0;
        case 2:
            return 6;
        case 6:
            return 2;
        default:
            return nHandle;
        }
    }
    // Mirroring left to right exchanges the corner pairs 0-2 and 4-6 and the side handles 3-7.
    // Handles 1 and 5 sit on the mirror axis and keep their codes.
    if (flipX) {
        switch (nHandle) {
        case 0:
            return 2;
        case 2:
            return 0;
        case 3:
            return 7;
        case 7:
            return 3;
        case 4:
            return 6;
        case 6:
            return 4;
        default:
            return nHandle;
        }
    }
    // Mirroring top to bottom exchanges 0-6, 2-4 and 1-5, while 3 and 7 stay: handle 3 remains 3
    // here but becomes 7 in a left-to-right flip.
    if (flipY) {
        switch (nHandle) {
        case 0:
            return 6;
        case 6:
            return 0;
        case 1:
            return 5;
        case 5:
            return 1;
        case 2:
            return 4;
        case 4:
            return 2;
        default:
            return nHandle;
        }
    }
    return nHandle;
}

bool IsYAxisInverted(CDC* pDC)
{
    const HDC hDC = pDC ? pDC->m_hAttribDC : nullptr;
    SIZE viewport = {0, 0}, window = {0, 0};
    if (!hDC || !GetViewportExtEx(hDC, &viewport) || !GetWindowExtEx(hDC, &window))
        return false;
    // Opposite signs of the two vertical extents make logical y run against device y, as with a
    // window of 1000 and a viewport of -1000. Two negative extents cancel out. Without a DC, or
    // when a query fails, the answer is false.
    return (viewport.cy < 0) != (window.cy < 0);
}

namespace {
// The DC's attribute DC, or a memory DC like the screen's for calls made
// without one.
class CScreenContext {
public:
    explicit CScreenContext(CDC* pDC) : CScreenContext(pDC ? pDC->m_hAttribDC : nullptr) {}
    explicit CScreenContext(HDC hDC) : m_hDC(hDC)
    {
        // A memory DC is made only when none was given, and it lives as long as this object.
        // Callers still check Get for null.
        if (!m_hDC) {
            m_owned.emplace(nullptr);
            m_hDC = m_owned->hdc;
        }
    }
    HDC Get() const { return m_hDC; }

private:
    std::optional<MemoryDC> m_owned;
    HDC m_hDC;
};
} // namespace

// The screen's pixels per inch along x and y, read once; zeros while no DC
// could be made. Conversions without a DC ask for them for every line and
// font property made: a memory DC for each would cost a round trip to the
// display, which made building and loading a big drawing slow.
static bool CachedScreenPixelsPerInch(int* pX, int* pY)
{
    // The initialiser runs on the first call only, and its result serves the rest of the process.
    static const SIZE perInch = [] {
        int x = 0, y = 0;
        ReadScreenPixelsPerInch(&x, &y);
        return SIZE{x, y};
    }();
    *pX = perInch.cx;
    *pY = perInch.cy;
    // False sends the callers on to a DC of their own, and also guards their division by the
    // resolution.
    return perInch.cx > 0 && perInch.cy > 0;
}

int PointsToLogical(int nPoints, CDC* pDC, BOOL bVertical)
{
    int nPerInchX = 0, nPerInchY = 0;
    // A fresh memory DC maps one logical unit to one pixel.
    if (!pDC && CachedScreenPixelsPerInch(&nPerInchX, &nPerInchY))
        return std::abs(static_cast<int>(static_cast<long long>(nPoints) * (bVertical ? nPerInchY : nPerInchX) / 72));
    CScreenContext dc(pDC);
    if (!dc.Get())
        return 0;
    POINT pt[2] = {{0, 0}, {0, 0}};
    // A point is 1/72 inch, so this gives device pixels; the product is formed in 64 bits before
    // dividing.
    pt[0].x = static_cast<int>(static_cast<long long>(nPoints) * GetDeviceCaps(dc.Get(), LOGPIXELSX) / 72);
    pt[0].y = static_cast<int>(static_cast<long long>(nPoints) * GetDeviceCaps(dc.Get(), LOGPIXELSY) / 72);
    DPtoLP(dc.Get(), pt, 2);
    // The second point is the device origin. Subtracting its converted position removes any offset
    // of the window or viewport origin, leaving a pure length, and the absolute value covers axes
    // that run backwards.
    return bVertical ? std::abs(pt[0].y - pt[1].y) : std::abs(pt[0].x - pt[1].x);
}

int LogicalToPoints(int nLogical, CDC* pDC, BOOL bVertical)
{
    int nPerInchX = 0, nPerInchY = 0;
    if (!pDC && CachedScreenPixelsPerInch(&nPerInchX, &nPerInchY))
        return static_cast<int>(std::abs(static_cast<long long>(nLogical)) * 72 / (bVertical ? nPerInchY : nPerInchX));
    CScreenContext dc(pDC);
    if (!dc.Get())
        return 0;
    // The reverse route: a length measured from the logical origin goes to device pixels first and
    // then to points.
    POINT pt[2] = {{nLogical, nLogical}, {0, 0}};
    LPtoDP(dc.Get(), pt, 2);
    const int perInch = GetDeviceCaps(dc.Get(), bVertical ? LOGPIXELSY : LOGPIXELSX);
    // The resolution is the divisor below, so a DC that reports none gives 0 points.
    if (perInch <= 0)
        return 0;
    const long long device = bVertical ? std::abs(pt[0].y - pt[1].y) : std::abs(pt[0].x - pt[1].x);
    return static_cast<int>(device * 72 / perInch);
}
