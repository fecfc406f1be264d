/*
 * Wraps a pair of GDI device contexts, sending drawing to the output handle and most queries to
 * the attribute handle. Handles enter through Attach and leave through Detach, which keep the
 * handle map in step with ownership. State changes mostly run through Both, and curve calls that
 * move the output position copy it to the attribute DC afterwards. Polylines and polygons pass
 * through afx_far unless a path is open. Printing calls, device queries and deletion first ask
 * whether a printer seam owns the handle and otherwise go to GDI.
 */
#include "framework/DC.h"

#include "framework/PrinterSeam.h"

#include <cstdlib>
#include "framework/FarGeometry.h"
#include "framework/Wnd.h"

IMPLEMENT_DYNAMIC(CDC, CObject)

namespace {
using DCMap = afx_detail::CHandleMap<HDC, CDC>;
}

CDC::~CDC()
{
    // Detach runs first, so the map entry and both members are gone before the handle dies. Inside
    // a destructor its virtual calls reach CDC's own versions, not the overrides of a derived
    // class.
    if (m_hDC != nullptr)
        AfxDeleteDC(Detach());
}

CDC* PASCAL CDC::FromHandle(HDC hDC) { return DCMap::Instance().FromHandle(hDC); }

void PASCAL CDC::DeleteTempMap() { DCMap::Instance().ClearTemporary(); }

CDC* CDC::CreateTempObject(HDC hDC)
{
    CDC* p = new CDC;
    // The handles are set directly, not through Attach, so a temporary wrapper is never entered in
    // the map as the owner.
    AssignTempHandle(*p, hDC);
    return p;
}

BOOL CDC::Attach(HDC hDC)
{
    if (hDC == nullptr)
        return FALSE;
    // Without this early return, attaching the handle already held would delete it below and then
    // store the dead handle.
    if (hDC == m_hDC)
        return TRUE;
    // One DC at a time: attaching another deletes the one held before.
    if (m_hDC != nullptr)
        AfxDeleteDC(Detach());
    m_hDC = hDC;
    // This goes through the virtual member, so a derived class decides what attaching does to its
    // attribute DC.
    SetAttribDC(hDC);
    DCMap::Instance().SetPermanent(hDC, this);
    return TRUE;
}

HDC CDC::Detach()
{
    // The handle is kept in a local because ReleaseOutputDC clears m_hDC before the return. The
    // caller owns the result and must delete or release it.
    HDC hDC = m_hDC;
    m_bInPath = false;
    if (hDC != nullptr)
        DCMap::Instance().RemovePermanent(hDC, this);
    ReleaseAttribDC();
    ReleaseOutputDC();
    return hDC;
}

BOOL CDC::CreateDC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData)
{
    // If GDI cannot make the DC, Attach gets null and returns FALSE, and a DC held before stays
    // attached. On success the earlier one is deleted.
    return Attach(::CreateDCA(lpszDriverName, lpszDeviceName, lpszOutput, static_cast<const DEVMODEA*>(lpInitData)));
}

BOOL CDC::CreateIC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData)
{
    return Attach(::CreateICA(lpszDriverName, lpszDeviceName, lpszOutput, static_cast<const DEVMODEA*>(lpInitData)));
}

// A null pDC asks GDI for a memory DC compatible with the screen.
BOOL CDC::CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC != nullptr ? pDC->m_hDC : nullptr)); }

BOOL CDC::DeleteDC()
{
    if (m_hDC == nullptr)
        return FALSE;
    return AfxDeleteDC(Detach());
}

CWnd* CDC::GetWindow() const { return CWnd::FromHandle(::WindowFromDC(m_hDC)); }

// The two DCs may have different numbers of saved states, so each save
// remembers the output DC's level beside the attribute DC's.
int CDC::SaveDC()
{
    // With a single handle, or only one of the two set, GDI's own level is enough and no pair is
    // recorded.
    if (m_hAttribDC == nullptr || m_hDC == nullptr || m_hDC == m_hAttribDC)
        return ::SaveDC(m_hAttribDC != nullptr ? m_hAttribDC : m_hDC);
    int nAttrib = ::SaveDC(m_hAttribDC);
    if (nAttrib == 0)
        return 0;
    int nOutput = ::SaveDC(m_hDC);
    // The attribute DC's save is taken back when the output DC cannot save, so neither DC is left
    // one level deeper than the other.
    if (nOutput == 0) {
        ::RestoreDC(m_hAttribDC, -1);
        return 0;
    }
    // Pairs at or above the new level describe states that no longer exist, for instance after the
    // attribute DC was restored directly through its handle. They go first, so each attribute
    // level appears once in the list.
    while (!m_savedLevels.empty() && m_savedLevels.back().first >= nAttrib)
        m_savedLevels.pop_back();
    m_savedLevels.emplace_back(nAttrib, nOutput);
    return nAttrib;
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    if (m_hAttribDC == nullptr || m_hDC == nullptr || m_hDC == m_hAttribDC)
        return ::RestoreDC(m_hAttribDC != nullptr ? m_hAttribDC : m_hDC, nSavedDC);
    int nOutput = nSavedDC; // relative levels apply to both alike
    if (nSavedDC > 0) {
        // A positive level is the attribute DC's number and has to be translated. With the pairs
        // (1, 3) and (2, 4), RestoreDC(1) restores the output DC to 3 and the attribute DC to 1.
        // If no pair matches, nOutput stays 0 and the output DC is left alone.
        nOutput = 0;
        for (auto it = m_savedLevels.rbegin(); it != m_savedLevels.rend(); ++it)
            if (it->first == nSavedDC) {
                nOutput = it->second;
                break;
            }
    }
    BOOL bResult = TRUE;
    if (nOutput != 0)
        bResult = ::RestoreDC(m_hDC, nOutput);
    if (!::RestoreDC(m_hAttribDC, nSavedDC))
        bResult = FALSE;
    // Restoring a level discards it and all later ones, so their pairs go too: RestoreDC(1) drops
    // both pairs of the example above, while RestoreDC(-1) drops just the last.
    if (nSavedDC > 0)
        while (!m_savedLevels.empty() && m_savedLevels.back().first >= nSavedDC)
            m_savedLevels.pop_back();
    else
        for (int i = nSavedDC; i < 0 && !m_savedLevels.empty(); ++i)
            m_savedLevels.pop_back();
    return bResult;
}

CGdiObject* CDC::SelectGdiObject(CGdiObject* pObject)
{
    // A null pObject becomes a null handle, for which SelectObject changes nothing.
    return CGdiObject::FromHandle(SelectObject(pObject != nullptr ? pObject->m_hObject : nullptr));
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
    if (hObject == nullptr)
        return nullptr;
    // The old object returned is the attribute DC's when there is one. Selecting it back later
    // puts that same object into both DCs.
    return Both([=](HDC h) { return ::SelectObject(h, hObject); });
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    // A bitmap can be selected into one DC only: the output DC.
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, AfxGetSafeHandle(pBitmap))));
}

int CDC::SelectObject(CRgn* pRgn)
{
    // For a region GDI returns the kind of the resulting clip, not an old handle, hence the cast
    // to a number. Only the output DC's clip changes here; SelectClipRgn changes both.
    return static_cast<int>(reinterpret_cast<INT_PTR>(::SelectObject(m_hDC, AfxGetSafeHandle(pRgn))));
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    return CGdiObject::FromHandle(SelectObject(::GetStockObject(nIndex)));
}

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground)
{
    // The palette goes to the output DC alone, the one that RealizePalette and GetCurrentPalette
    // use.
    return CPalette::FromHandle(
        ::SelectPalette(m_hDC, static_cast<HPALETTE>(AfxGetSafeHandle(pPalette)), bForceBackground));
}

BOOL CDC::SetMiterLimit(float fMiterLimit)
{
    return Both([=](HDC h) { return ::SetMiterLimit(h, fMiterLimit, nullptr); });
}

CPoint CDC::GetBrushOrg() const
{
    // Unlike the viewport and window origins, the brush origin is read and set on the output DC
    // alone, where brushes paint.
    CPoint point;
    ::GetBrushOrgEx(m_hDC, &point);
    return point;
}

CPoint CDC::SetBrushOrg(int x, int y)
{
    CPoint point;
    ::SetBrushOrgEx(m_hDC, x, y, &point);
    return point;
}

CPoint CDC::GetViewportOrg() const
{
    CPoint point;
    ::GetViewportOrgEx(m_hAttribDC, &point);
    return point;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    // Both runs the lambda on the output DC first and on the attribute DC last, so the old origin
    // returned is the one GetViewportOrg would have given. The other origin and extent setters
    // work the same way.
    return Both([=](HDC h) {
        CPoint old;
        ::SetViewportOrgEx(h, x, y, &old);
        return old;
    });
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    return Both([=](HDC h) {
        CPoint old;
        ::OffsetViewportOrgEx(h, nWidth, nHeight, &old);
        return old;
    });
}

CSize CDC::GetViewportExt() const
{
    CSize size;
    ::GetViewportExtEx(m_hAttribDC, &size);
    return size;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    return Both([=](HDC h) {
        CSize old;
        ::SetViewportExtEx(h, cx, cy, &old);
        return old;
    });
}

CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    // Each DC multiplies its own extent, so 200 scaled by 3/2 becomes 300. The two agree
    // afterwards only if they agreed before.
    return Both([=](HDC h) {
        CSize old;
        ::ScaleViewportExtEx(h, xNum, xDenom, yNum, yDenom, &old);
        return old;
    });
}

CPoint CDC::GetWindowOrg() const
{
    CPoint point;
    ::GetWindowOrgEx(m_hAttribDC, &point);
    return point;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    return Both([=](HDC h) {
        CPoint old;
        ::SetWindowOrgEx(h, x, y, &old);
        return old;
    });
}

CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight)
{
    return Both([=](HDC h) {
        CPoint old;
        ::OffsetWindowOrgEx(h, nWidth, nHeight, &old);
        return old;
    });
}

CSize CDC::GetWindowExt() const
{
    CSize size;
    ::GetWindowExtEx(m_hAttribDC, &size);
    return size;
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    return Both([=](HDC h) {
        CSize old;
        ::SetWindowExtEx(h, cx, cy, &old);
        return old;
    });
}

CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    return Both([=](HDC h) {
        CSize old;
        ::ScaleWindowExtEx(h, xNum, xDenom, yNum, yDenom, &old);
        return old;
    });
}

void CDC::DPtoLP(LPSIZE lpSize) const
{
    // Only the extents count here; origins and a world transform play no part, unlike in the point
    // overloads. With a window extent of 100 and a viewport extent of 300, 5 device units give 5 *
    // 100 / 300, which MulDiv rounds to 2.
    CSize sizeWinExt = GetWindowExt();
    CSize sizeVpExt = GetViewportExt();
    // A zero divisor would make MulDiv return -1, so the size is left unchanged instead.
    if (sizeVpExt.cx == 0 || sizeVpExt.cy == 0)
        return;
    lpSize->cx = ::MulDiv(lpSize->cx, std::abs(sizeWinExt.cx), std::abs(sizeVpExt.cx));
    lpSize->cy = ::MulDiv(lpSize->cy, std::abs(sizeWinExt.cy), std::abs(sizeVpExt.cy));
}

void CDC::LPtoDP(LPSIZE lpSize) const
{
    // The inverse scaling of DPtoLP, rounded on its own: with the extents 100 and 300, 2 logical
    // units give 6 device units, not the 5 that DPtoLP turned into 2. Repeated round trips can
    // therefore shift a size.
    CSize sizeWinExt = GetWindowExt();
    CSize sizeVpExt = GetViewportExt();
    if (sizeWinExt.cx == 0 || sizeWinExt.cy == 0)
        return;
    lpSize->cx = ::MulDiv(lpSize->cx, std::abs(sizeVpExt.cx), std::abs(sizeWinExt.cx));
    lpSize->cy = ::MulDiv(lpSize->cy, std::abs(sizeVpExt.cy), std::abs(sizeWinExt.cy));
}

int CDC::SelectClipRgn(CRgn* pRgn)
{
    HRGN hRgn = static_cast<HRGN>(AfxGetSafeHandle(pRgn));
    // GDI copies the region, so one handle serves both DCs and the caller still owns it. A null
    // handle removes the clip region.
    return Both([=](HDC h) { return ::SelectClipRgn(h, hRgn); });
}

int CDC::SelectClipRgn(CRgn* pRgn, int nMode)
{
    HRGN hRgn = static_cast<HRGN>(AfxGetSafeHandle(pRgn));
    return Both([=](HDC h) { return ::ExtSelectClipRgn(h, hRgn, nMode); });
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
    // The coordinates are logical and each DC converts them with its own mapping, so the clips
    // match only while the mappings do.
    return Both([=](HDC h) { return ::ExcludeClipRect(h, x1, y1, x2, y2); });
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    return Both([=](HDC h) { return ::IntersectClipRect(h, x1, y1, x2, y2); });
}

int CDC::OffsetClipRgn(int x, int y)
{
    return Both([=](HDC h) { return ::OffsetClipRgn(h, x, y); });
}

int CDC::ExcludeUpdateRgn(CWnd* pWnd)
{
    HWND hWnd = AfxGetSafeHwnd(pWnd);
    return Both([=](HDC h) { return ::ExcludeUpdateRgn(h, hWnd); });
}

// The path lives in the output DC only; the attribute DC receives the
// resulting clip region.
BOOL CDC::SelectClipPath(int nMode)
{
    if (!::SelectClipPath(m_hDC, nMode))
        return FALSE;
    if (m_hAttribDC != nullptr && m_hAttribDC != m_hDC) {
        // GetClipRgn fills a region that exists already, so an empty one is made to receive the
        // clip.
        HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
        if (hRgn == nullptr)
            return FALSE;
        // GetClipRgn returns 1 only when there is a clip region; 0 means none and -1 an error. The
        // region is in device units, as SelectClipRgn expects, and is copied, so it can be deleted
        // right after.
        BOOL bResult = ::GetClipRgn(m_hDC, hRgn) == 1 && ::SelectClipRgn(m_hAttribDC, hRgn) != ERROR;
        ::DeleteObject(hRgn);
        return bResult;
    }
    return TRUE;
}

BOOL CDC::BeginPath()
{
    const BOOL bResult = ::BeginPath(m_hDC);
    // The flag follows GDI's answer: if no path was begun, the shapes below still go through
    // afx_far.
    if (bResult)
        m_bInPath = true;
    return bResult;
}

BOOL CDC::EndPath()
{
    // The flag is cleared before GDI answers, so the shapes go back to afx_far even when EndPath
    // fails.
    m_bInPath = false;
    if (!::EndPath(m_hDC))
        return FALSE;
    // The shapes entered the path uncut, so afx_far gets its turn here, once the path is closed
    // and before it is filled or stroked.
    afx_far::CutPath(m_hDC);
    return TRUE;
}

BOOL CDC::AbortPath()
{
    m_bInPath = false;
    return ::AbortPath(m_hDC);
}

BOOL CDC::Polyline(const POINT* lpPoints, int nCount)
{
    // The flag knows only paths begun through this object; one begun with ::BeginPath on the raw
    // handle is not noticed. The other four shape methods below choose in the same way.
    return m_bInPath ? ::Polyline(m_hDC, lpPoints, nCount) : afx_far::Polyline(m_hDC, lpPoints, nCount);
}

BOOL CDC::PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount)
{
    const DWORD n = static_cast<DWORD>(nCount);
    return m_bInPath ? ::PolyPolyline(m_hDC, lpPoints, lpPolyPoints, n)
                     : afx_far::PolyPolyline(m_hDC, lpPoints, lpPolyPoints, n);
}

BOOL CDC::PolyBezier(const POINT* lpPoints, int nCount)
{
    const DWORD n = static_cast<DWORD>(nCount);
    return m_bInPath ? ::PolyBezier(m_hDC, lpPoints, n) : afx_far::PolyBezier(m_hDC, lpPoints, n);
}

BOOL CDC::Polygon(const POINT* lpPoints, int nCount)
{
    return m_bInPath ? ::Polygon(m_hDC, lpPoints, nCount) : afx_far::Polygon(m_hDC, lpPoints, nCount);
}

BOOL CDC::PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount)
{
    return m_bInPath ? ::PolyPolygon(m_hDC, lpPoints, lpPolyCounts, nCount)
                     : afx_far::PolyPolygon(m_hDC, lpPoints, lpPolyCounts, nCount);
}

CPoint CDC::GetCurrentPosition() const
{
    CPoint point;
    ::GetCurrentPositionEx(m_hAttribDC, &point);
    return point;
}

CPoint CDC::MoveTo(int x, int y)
{
    return Both([=](HDC h) {
        CPoint old;
        ::MoveToEx(h, x, y, &old);
        return old;
    });
}

BOOL CDC::LineTo(int x, int y)
{
    // The attribute DC draws nothing and is just moved to the end point, which is known in advance
    // here.
    if (m_hAttribDC != nullptr && m_hAttribDC != m_hDC)
        ::MoveToEx(m_hAttribDC, x, y, nullptr);
    return ::LineTo(m_hDC, x, y);
}

namespace {
// After a call that moved the output DC's current position, the attribute DC
// follows it.
void SyncPosition(HDC hDC, HDC hAttribDC)
{
    // With one handle the position is shared already, and without an attribute DC there is nothing
    // to follow.
    if (hAttribDC == nullptr || hAttribDC == hDC)
        return;
    POINT pt;
    // The position is passed on in logical units, so it marks the same spot only while both DCs
    // have the same mapping.
    if (::GetCurrentPositionEx(hDC, &pt))
        ::MoveToEx(hAttribDC, pt.x, pt.y, nullptr);
}
} // namespace

BOOL CDC::ArcTo(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    // The arc ends where a radial line meets the ellipse, a point that GDI works out. The position
    // is therefore read back after drawing rather than computed here.
    BOOL bResult = ::ArcTo(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
    SyncPosition(m_hDC, m_hAttribDC);
    return bResult;
}

BOOL CDC::AngleArc(int x, int y, int nRadius, float fStartAngle, float fSweepAngle)
{
    BOOL bResult = ::AngleArc(m_hDC, x, y, static_cast<DWORD>(nRadius), fStartAngle, fSweepAngle);
    SyncPosition(m_hDC, m_hAttribDC);
    return bResult;
}

BOOL CDC::PolylineTo(const POINT* lpPoints, int nCount)
{
    // Unlike Polyline, this goes straight to GDI whether or not a path is open. The line starts at
    // the output DC's current position, which is not among the points.
    BOOL bResult = ::PolylineTo(m_hDC, lpPoints, static_cast<DWORD>(nCount));
    SyncPosition(m_hDC, m_hAttribDC);
    return bResult;
}

BOOL CDC::PolyBezierTo(const POINT* lpPoints, int nCount)
{
    BOOL bResult = ::PolyBezierTo(m_hDC, lpPoints, static_cast<DWORD>(nCount));
    SyncPosition(m_hDC, m_hAttribDC);
    return bResult;
}

BOOL CDC::PolyDraw(const POINT* lpPoints, const BYTE* lpTypes, int nCount)
{
    BOOL bResult = ::PolyDraw(m_hDC, lpPoints, lpTypes, nCount);
    SyncPosition(m_hDC, m_hAttribDC);
    return bResult;
}

// Text output with no characters and ETO_OPAQUE paints just the rectangle in the background
// colour, so no brush has to be made or selected.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    ::SetBkColor(m_hDC, clr);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    // The right and bottom edges are exclusive: x 2 with cx 3 fills the columns 2 to 4.
    RECT rect = {x, y, x + cx, y + cy};
    FillSolidRect(&rect, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
               clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // The second colour owns the top right and bottom left corners. For 10 by 8 at the origin, the
    // top line covers x 0 to 8 and the left line y 0 to 6, then the right column at x 9 and the
    // bottom row at y 7 run their full length.
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
}

namespace {
// Inverts the band of thickness size just inside rect, as four strips that
// do not overlap, so every pixel of the band is inverted exactly once.
void InvertBand(HDC hDC, const RECT& rect, SIZE size)
{
    RECT r = rect;
    // A rectangle dragged up or to the left arrives with its edges swapped; the local copy is put
    // in order so that the widths below are positive.
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0)
        return;
    int cx = size.cx < 0 ? 0 : size.cx, cy = size.cy < 0 ? 0 : size.cy;
    // When the top and bottom strips would meet or overlap, the top one takes the whole height.
    // For height 10, cy 3 gives strips of 3 and 3 with 4 rows between, while cy 5 gives one strip
    // of 10 and no middle.
    int top = cy * 2 >= height ? height : cy; // rows of the top strip
    int bottom = cy * 2 >= height ? 0 : cy;   // rows of the bottom strip
    int side = cx * 2 >= width ? width : cx;
    int middle = height - top - bottom;
    ::PatBlt(hDC, r.left, r.top, width, top, PATINVERT);
    if (bottom > 0)
        ::PatBlt(hDC, r.left, r.bottom - bottom, width, bottom, PATINVERT);
    if (middle > 0 && side > 0) {
        ::PatBlt(hDC, r.left, r.top + top, side, middle, PATINVERT);
        // If side equals width, the left strip has covered the middle rows fully, and a second
        // strip would invert them back.
        if (side < width)
            ::PatBlt(hDC, r.right - side, r.top + top, side, middle, PATINVERT);
    }
}

// The checkered brush of drag frames: every other pixel.
HBRUSH CreateHalftoneBrush()
{
    // Each WORD is one row, because CreateBitmap expects the rows of a monochrome bitmap padded to
    // 16 bits.
    static const WORD pattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    HBITMAP hBitmap = ::CreateBitmap(8, 8, 1, 1, pattern);
    if (hBitmap == nullptr)
        return nullptr;
    // The pattern brush keeps its own copy of the bits, so the bitmap can be deleted at once.
    HBRUSH hBrush = ::CreatePatternBrush(hBitmap);
    ::DeleteObject(hBitmap);
    return hBrush;
}
} // namespace

void CDC::DrawDragRect(LPCRECT lpRect, SIZE size, LPCRECT lpRectLast, SIZE sizeLast, CBrush* pBrush, CBrush* pBrushLast)
{
    // This stays null unless the brush is made here, so it also tells whether there are colours to
    // restore and a brush to delete at the end.
    HBRUSH hHalftone = nullptr;
    HBRUSH hBrush = static_cast<HBRUSH>(AfxGetSafeHandle(pBrush));
    if (hBrush == nullptr)
        hBrush = hHalftone = CreateHalftoneBrush();
    // Without pBrushLast the old frame is erased with the current brush, so a caller that changes
    // brushes between calls must pass the previous one.
    HBRUSH hBrushLast = pBrushLast != nullptr ? static_cast<HBRUSH>(AfxGetSafeHandle(pBrushLast)) : hBrush;
    if (hBrush == nullptr)
        return;

    // Inverting is its own undo: the previous frame goes away when its band
    // is inverted again with the brush that drew it.
    // The halftone pattern takes the DC's text and background colours: black
    // and white make it visible on any picture.
    COLORREF crOldText = 0, crOldBk = 0;
    if (hHalftone != nullptr) {
        crOldText = ::SetTextColor(m_hDC, RGB(0, 0, 0));
        crOldBk = ::SetBkColor(m_hDC, RGB(255, 255, 255));
    }
    HGDIOBJ hOldBrush = ::SelectObject(m_hDC, hBrushLast);
    // A drag starts with lpRectLast null, as there is no frame to erase yet, and ends with lpRect
    // null, which erases the last frame and draws none.
    if (lpRectLast != nullptr)
        InvertBand(m_hDC, *lpRectLast, sizeLast);
    ::SelectObject(m_hDC, hBrush);
    if (lpRect != nullptr)
        InvertBand(m_hDC, *lpRect, size);
    ::SelectObject(m_hDC, hOldBrush);
    // The old brush is back in the DC by now, which has to come first: GDI does not delete a brush
    // that is still selected.
    if (hHalftone != nullptr) {
        ::SetTextColor(m_hDC, crOldText);
        ::SetBkColor(m_hDC, crOldBk);
        ::DeleteObject(hHalftone);
    }
}

BOOL CDC::TextOut(int x, int y, LPCSTR lpszString, int nCount) { return ::TextOutA(m_hDC, x, y, lpszString, nCount); }

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount, LPINT lpDxWidths)
{
    return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}

CSize CDC::TabbedTextOut(int x, int y, LPCSTR lpszString, int nCount, int nTabPositions, LPINT lpnTabStopPositions,
                         int nTabOrigin)
{
    // GDI packs the extent into one value, width in the low word and height in the high word, so
    // 0x00100040 means 64 by 16.
    return CSize(static_cast<DWORD>(
        ::TabbedTextOutA(m_hDC, x, y, lpszString, nCount, nTabPositions, lpnTabStopPositions, nTabOrigin)));
}

int CDC::DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
}

CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const
{
    // The attribute DC measures, so in a preview the answer follows the font of the device being
    // imitated, which may differ from what GetOutputTextExtent finds.
    CSize size;
    ::GetTextExtentPoint32A(m_hAttribDC, lpszString, nCount, &size);
    return size;
}

CSize CDC::GetOutputTextExtent(LPCSTR lpszString, int nCount) const
{
    CSize size;
    ::GetTextExtentPoint32A(m_hDC, lpszString, nCount, &size);
    return size;
}

CSize CDC::GetTabbedTextExtent(LPCSTR lpszString, int nCount, int nTabPositions, LPINT lpnTabStopPositions) const
{
    return CSize(static_cast<DWORD>(
        ::GetTabbedTextExtentA(m_hAttribDC, lpszString, nCount, nTabPositions, lpnTabStopPositions)));
}

int CDC::GetTextFace(CString& rString) const
{
    // The buffer starts zeroed, so rString becomes empty if GDI writes no name.
    char szFace[LF_FACESIZE] = {};
    int nResult = ::GetTextFaceA(m_hAttribDC, LF_FACESIZE, szFace);
    rString = szFace;
    return nResult;
}

int CDC::SetTextJustification(int nBreakExtra, int nBreakCount)
{
    // The extra space must be known to both DCs: the output DC spreads the words with it and the
    // attribute DC counts it in text extents.
    return Both([=](HDC h) { return ::SetTextJustification(h, nBreakExtra, nBreakCount); });
}

int CDC::StartDoc(LPCSTR lpszDocName)
{
    // Fields left at zero mean no output file and no special data type. The other overload then
    // decides between seam and GDI.
    DOCINFOA di = {};
    di.cbSize = sizeof(di);
    di.lpszDocName = lpszDocName;
    return StartDoc(&di);
}

BOOL AfxDeleteDC(HDC hDC)
{
    // The seam is asked first so that its handles never reach ::DeleteDC. The destructor, Attach
    // and DeleteDC all delete through here.
    if (CPrinterSeam* pSeam = CPrinterSeam::FromHDC(hDC)) {
        pSeam->DeleteDC(hDC);
        return TRUE;
    }
    return hDC != nullptr && ::DeleteDC(hDC);
}

int CDC::GetDeviceCaps(int nIndex) const
{
    // The attribute handle is looked up here, because this is a query; the job calls below look up
    // the output handle.
    if (CPrinterSeam* pSeam = CPrinterSeam::FromHDC(m_hAttribDC))
        return pSeam->GetDeviceCaps(m_hAttribDC, nIndex);
    return ::GetDeviceCaps(m_hAttribDC, nIndex);
}

int CDC::StartDoc(LPDOCINFOA lpDocInfo)
{
    // Each call of a print job repeats this lookup, so the output handle must stay the same from
    // StartDoc to EndDoc or AbortDoc for the whole job to reach one place.
    if (CPrinterSeam* pSeam = CPrinterSeam::FromHDC(m_hDC))
        return pSeam->StartDoc(m_hDC, lpDocInfo);
    return ::StartDocA(m_hDC, lpDocInfo);
}

int CDC::StartPage()
{
    if (CPrinterSeam* pSeam = CPrinterSeam::FromHDC(m_hDC))
        return pSeam->StartPage(m_hDC);
    return ::StartPage(m_hDC);
}

int CDC::EndPage()
{
    if (CPrinterSeam* pSeam = CPrinterSeam::FromHDC(m_hDC))
        return pSeam->EndPage(m_hDC);
    return ::EndPage(m_hDC);
}

int CDC::EndDoc()
{
    if (CPrinterSeam* pSeam = CPrinterSeam::FromHDC(m_hDC))
        return pSeam->EndDoc(m_hDC);
    return ::EndDoc(m_hDC);
}

int CDC::AbortDoc()
{
    if (CPrinterSeam* pSeam = CPrinterSeam::FromHDC(m_hDC))
        return pSeam->AbortDoc(m_hDC);
    return ::AbortDoc(m_hDC);
}

int CDC::SetAbortProc(ABORTPROC lpfn)
{
    if (CPrinterSeam* pSeam = CPrinterSeam::FromHDC(m_hDC))
        return pSeam->SetAbortProc(m_hDC, lpfn);
    return ::SetAbortProc(m_hDC, lpfn);
}
