// CRgn: regions for clipping and hit tests.
#pragma once

#include "framework/GdiObject.h"

// Wraps a GDI region handle with calls that build, change and query it. Each Create call makes a
// fresh GDI region and passes its handle to Attach, whose result becomes the answer. The remaining
// calls work on the handle already held, so a Create call or an Attach has to come first.
// Coordinates go to GDI as they are, without any conversion here.
class CDC;

class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
public:
    static CRgn* PASCAL FromHandle(HRGN hRgn) { return static_cast<CRgn*>(CGdiObject::FromHandle(hRgn)); }
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    HRGN GetHandle() const { return static_cast<HRGN>(m_hObject); }

    BOOL CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
    BOOL CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
    BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateEllipticRgn(x1, y1, x2, y2)); }
    BOOL CreateEllipticRgnIndirect(LPCRECT lpRect) { return Attach(::CreateEllipticRgnIndirect(lpRect)); }
    BOOL CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode)
    {
        return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode));
    }
    // lpPoints holds the polygons one after another and lpPolyCounts the number of points in each:
    // counts of {3, 4} go with nCount 2 and seven points.
    BOOL CreatePolyPolygonRgn(const POINT* lpPoints, const INT* lpPolyCounts, int nCount, int nPolyFillMode)
    {
        return Attach(::CreatePolyPolygonRgn(lpPoints, lpPolyCounts, nCount, nPolyFillMode));
    }
    BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
    {
        return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
    }
    // The region of the path closed in the DC's output DC.
    BOOL CreateFromPath(CDC* pDC);
    // nCount is the size of pRgnData in bytes; a null lpXForm means no transformation.
    BOOL CreateFromData(const XFORM* lpXForm, int nCount, const RGNDATA* pRgnData)
    {
        return Attach(::ExtCreateRegion(lpXForm, static_cast<DWORD>(nCount), pRgnData));
    }

    void SetRectRgn(int x1, int y1, int x2, int y2) { ::SetRectRgn(GetHandle(), x1, y1, x2, y2); }
    void SetRectRgn(LPCRECT lpRect) { SetRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    // The result replaces this region, which must already exist because GDI does not create the
    // destination. pRgn2 may be null only for RGN_COPY, which reads pRgn1 alone. The answer is the
    // kind of region that results, or ERROR.
    int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
    {
        return ::CombineRgn(GetHandle(), pRgn1->GetHandle(), pRgn2 ? pRgn2->GetHandle() : nullptr, nCombineMode);
    }
    int CopyRgn(const CRgn* pRgnSrc) { return ::CombineRgn(GetHandle(), pRgnSrc->GetHandle(), nullptr, RGN_COPY); }
    BOOL EqualRgn(const CRgn* pRgn) const { return ::EqualRgn(GetHandle(), pRgn->GetHandle()); }
    int OffsetRgn(int x, int y) { return ::OffsetRgn(GetHandle(), x, y); }
    int OffsetRgn(POINT point) { return OffsetRgn(point.x, point.y); }
    int GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox(GetHandle(), lpRect); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(GetHandle(), x, y); }
    BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
    BOOL RectInRegion(LPCRECT lpRect) const { return ::RectInRegion(GetHandle(), lpRect); }
    // With a null lpRgnData the answer is the number of bytes needed, so callers ask once for the
    // size and again for the data.
    int GetRegionData(LPRGNDATA lpRgnData, int nCount) const
    {
        return static_cast<int>(::GetRegionData(GetHandle(), static_cast<DWORD>(nCount), lpRgnData));
    }
};
