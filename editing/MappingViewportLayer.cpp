/*
 * Converts between the model's logical coordinates and device pixels, and keeps the zoom and
 * scroll position behind that conversion. GetScale combines the two extents and the zoom scale
 * into logical units per pixel; the conversions, the logical size and the visible rectangle follow
 * from it. Zooming changes only the scale and scrolling only the origin. Neither repaints here, so
 * callers have to invalidate.
 */
#include "editing/MappingViewportLayer.h"

#include "editing/EditingGuids.h"
#include "framework/DC.h"
#include "framework/MemoryDC.h"
#include "framework/Rect.h"
#include "model/EngineGuids.h"

bool CMappingViewportLayer::QueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IViewportZoom) {
        *ppOut = static_cast<IViewportZoom*>(this);
        return true;
    }
    if (iid == IID_IViewportMapping) {
        *ppOut = static_cast<IViewportMapping*>(this);
        return true;
    }
    return CViewportGraphic::QueryInterface(iid, ppOut);
}

// ---- Scale and arithmetic conversions ----

void CMappingViewportLayer::GetScale(float* psx, float* psy)
{
    // The zoom is applied to copies, so the stored extents stay unzoomed and repeated calls do not
    // add up. Extents of 100 and 100 with a scale of 0.5 give 50 / 100 = 0.5 units per pixel.
    SIZE window = m_szWindowExt;
    SIZE viewport = m_szViewportExt;
    ApplyZoom(&window, &viewport);
    *psx = m_szViewportExt.cx ? static_cast<float>(window.cx) / static_cast<float>(m_szViewportExt.cx) : 1.0f;
    *psy = m_szViewportExt.cy ? static_cast<float>(window.cy) / static_cast<float>(m_szViewportExt.cy) : 1.0f;
}

void CMappingViewportLayer::ScaleLPtoDP(SIZE* pSize)
{
    float sx, sy;
    GetScale(&sx, &sy);
    pSize->cx = static_cast<int>(pSize->cx / sx);
    pSize->cy = static_cast<int>(pSize->cy / sy);
}

void CMappingViewportLayer::ScaleLPtoDP(RECT* pRect) { ScaleLPtoDP(reinterpret_cast<POINT*>(pRect), 2); }

// With 0.5 units per pixel, origin 10 and the area's left edge at 5, logical 30 becomes (30 - 10)
// / 0.5 + 5 = 45. ScaleDPtoLP turns it back with (45 - 5) * 0.5 + 10 = 30; at other scales the cut
// can lose a unit.
void CMappingViewportLayer::ScaleLPtoDP(POINT* pPoints, int nCount)
{
    float sx, sy;
    GetScale(&sx, &sy);
    POINT area;
    GetPosition(&area);
    for (int i = 0; i < nCount; ++i) {
        pPoints[i].x = static_cast<int>((pPoints[i].x - m_ptOrigin.x) / sx) + area.x;
        pPoints[i].y = static_cast<int>((pPoints[i].y - m_ptOrigin.y) / sy) + area.y;
    }
}

void CMappingViewportLayer::ScaleDPtoLP(SIZE* pSize)
{
    float sx, sy;
    GetScale(&sx, &sy);
    pSize->cx = static_cast<int>(pSize->cx * sx);
    pSize->cy = static_cast<int>(pSize->cy * sy);
}

// A RECT has the layout of two POINTs, so both corners go through the point conversion.
void CMappingViewportLayer::ScaleDPtoLP(RECT* pRect) { ScaleDPtoLP(reinterpret_cast<POINT*>(pRect), 2); }

void CMappingViewportLayer::ScaleDPtoLP(POINT* pPoints, int nCount)
{
    float sx, sy;
    GetScale(&sx, &sy);
    POINT area;
    GetPosition(&area);
    for (int i = 0; i < nCount; ++i) {
        pPoints[i].x = static_cast<int>((pPoints[i].x - area.x) * sx) + m_ptOrigin.x;
        pPoints[i].y = static_cast<int>((pPoints[i].y - area.y) * sy) + m_ptOrigin.y;
    }
}

void CMappingViewportLayer::LPtoDP(SIZE* pSize) { ScaleLPtoDP(pSize); }
void CMappingViewportLayer::LPtoDP(RECT* pRect) { ScaleLPtoDP(pRect); }
void CMappingViewportLayer::LPtoDP(POINT* pPoints, int nCount) { ScaleLPtoDP(pPoints, nCount); }
void CMappingViewportLayer::DPtoLP(SIZE* pSize) { ScaleDPtoLP(pSize); }
void CMappingViewportLayer::DPtoLP(RECT* pRect) { ScaleDPtoLP(pRect); }
void CMappingViewportLayer::DPtoLP(POINT* pPoints, int nCount) { ScaleDPtoLP(pPoints, nCount); }

// ---- Mapping state ----

POINT CMappingViewportLayer::GetOrigin() { return m_ptOrigin; }

SIZE CMappingViewportLayer::GetLogicalSize()
{
    SIZE size;
    GetSize(&size);
    DPtoLP(&size);
    // The sign makes origin plus size the opposite corner also when y grows upwards.
    size.cy *= GetYDirection();
    return size;
}

POINT CMappingViewportLayer::GetModelOrigin() { return POINT{0, 0}; }

SIZE CMappingViewportLayer::GetModelSize() { return GetLogicalSize(); }

int CMappingViewportLayer::GetYDirection()
{
    switch (m_nMapMode) {
    case MM_LOMETRIC:
    case MM_HIMETRIC:
    case MM_LOENGLISH:
    case MM_HIENGLISH:
        return -1;
    default:
        break;
    }
    if ((m_szWindowExt.cy < 0 && m_szViewportExt.cy > 0) || (m_szWindowExt.cy > 0 && m_szViewportExt.cy < 0))
        return -1;
    return 1;
}

POINT CMappingViewportLayer::SetOrigin(int x, int y)
{
    const POINT old = m_ptOrigin;
    m_ptOrigin.x = x;
    m_ptOrigin.y = y;
    return old;
}

// Changes the pixel size of the bounds; the extents and the zoom stay. At 0.5 units per pixel a
// logical width of 200 makes the area 400 pixels wide.
SIZE CMappingViewportLayer::SetLogicalSize(int cx, int cy)
{
    const SIZE old = GetLogicalSize();
    SIZE size = {cx, cy};
    ScaleLPtoDP(&size);
    SIZE ignored;
    GetBoundsInterface()->SetSize(&ignored, size.cx, size.cy);
    return old;
}

void CMappingViewportLayer::SetModelOrigin(int, int) {}
void CMappingViewportLayer::SetModelSize(int, int) {}

BOOL CMappingViewportLayer::IsFixedMapping() { return m_nMapMode != MM_ISOTROPIC && m_nMapMode != MM_ANISOTROPIC; }

RECT CMappingViewportLayer::GetVisibleRect()
{
    const POINT origin = GetOrigin();
    const SIZE size = GetLogicalSize();
    CRect rc(origin.x, origin.y, origin.x + size.cx, origin.y + size.cy);
    // With y upwards, origin 0 and height -50 give top 0 and bottom -50; normalised that is -50 to
    // 0, the order ::PtInRect needs.
    rc.NormalizeRect();
    return rc;
}

void CMappingViewportLayer::InvalidateObject(IEngineObject* pObject, BOOL bErase, BOOL bUpdateNow)
{
    RECT rc = {0, 0, 0, 0};
    void* pFound = nullptr;
    // The IGraphic pointers are compared because pObject may point to another base of the same
    // object. The viewport's own bounds would not do: they are device pixels, while its visible
    // rectangle is logical.
    if (QueryEngineObject(pObject, IID_IGraphic, &pFound) && pFound == GetGraphicInterface())
        rc = GetVisibleRect();
    else if (QueryEngineObject(pObject, IID_IBounds, &pFound))
        static_cast<IBounds*>(pFound)->GetRect(&rc);
    InvalidateRect(&rc, bErase, bUpdateNow);
}

SIZE* CMappingViewportLayer::GetViewportExt(SIZE* pOut)
{
    *pOut = m_szViewportExt;
    return pOut;
}

SIZE* CMappingViewportLayer::GetWindowExt(SIZE* pOut)
{
    *pOut = m_szWindowExt;
    return pOut;
}

// Stores the mode only, without replacing the extents by those of the mode. SetViewportExt and
// SetWindowExt ignore new extents in a fixed mode, so the mode has to be set first.
int CMappingViewportLayer::SetMapMode(int nMapMode)
{
    const int old = m_nMapMode;
    m_nMapMode = nMapMode;
    return old;
}

SIZE* CMappingViewportLayer::SetViewportExt(SIZE* pOut, int cx, int cy)
{
    *pOut = m_szViewportExt;
    if (!IsFixedMapping())
        m_szViewportExt = SIZE{cx, cy};
    return pOut;
}

SIZE* CMappingViewportLayer::SetWindowExt(SIZE* pOut, int cx, int cy)
{
    *pOut = m_szWindowExt;
    if (!IsFixedMapping())
        m_szWindowExt = SIZE{cx, cy};
    return pOut;
}

SIZE CMappingViewportLayer::GetViewportExtent() { return m_szViewportExt; }
SIZE CMappingViewportLayer::GetWindowExtent() { return m_szWindowExt; }

SIZE CMappingViewportLayer::SetViewportExtent(int cx, int cy)
{
    SIZE old;
    SetViewportExt(&old, cx, cy);
    return old;
}

SIZE CMappingViewportLayer::SetWindowExtent(int cx, int cy)
{
    SIZE old;
    SetWindowExt(&old, cx, cy);
    return old;
}

// ---- Zoom ----

SIZE CMappingViewportLayer::SetZoom(int nPercentX, int nPercentY)
{
    // Zero would divide by zero and a negative percentage would turn the scale negative; both
    // leave the zoom as it is. 200 % becomes the scale 0.5.
    if (nPercentX <= 0 || nPercentY <= 0)
        return GetLogicalSize();
    return SetScale(100.0f / nPercentX, 100.0f / nPercentY);
}

SIZE* CMappingViewportLayer::GetZoom(SIZE* pOut)
{
    // Adding 0.5 rounds to the nearest percent, so a quotient of 149.99 still answers 150. Neither
    // scale may be 0.
    pOut->cx = static_cast<int>(100.0f / m_fScaleX + 0.5f);
    pOut->cy = static_cast<int>(100.0f / m_fScaleY + 0.5f);
    return pOut;
}

SIZE CMappingViewportLayer::GetZoom()
{
    SIZE zoom;
    GetZoom(&zoom);
    return zoom;
}

SIZE CMappingViewportLayer::ZoomIn(int dx, int dy)
{
    const SIZE zoom = GetZoom();
    return SetZoom(zoom.cx + dx, zoom.cy + dy);
}

// The steps are percentage points, not factors. One that reaches 0 or less, such as 25 from 25 %,
// is refused by SetZoom here and the zoom stays.
SIZE CMappingViewportLayer::ZoomOut(int dx, int dy)
{
    const SIZE zoom = GetZoom();
    return SetZoom(zoom.cx - dx, zoom.cy - dy);
}

void CMappingViewportLayer::ApplyZoom(SIZE* pWindowExtent, SIZE*)
{
    pWindowExtent->cx = static_cast<int>(pWindowExtent->cx * m_fScaleX);
    pWindowExtent->cy = static_cast<int>(pWindowExtent->cy * m_fScaleY);
    // At least 1, because ScaleLPtoDP divides by a scale made from this extent. Small extents zoom
    // coarsely: 1000 at 0.75 gives 750, but 1 at 0.75 is cut to 0 and raised to 1.
    if (pWindowExtent->cx < 1)
        pWindowExtent->cx = 1;
    if (pWindowExtent->cy < 1)
        pWindowExtent->cy = 1;
}

SIZE CMappingViewportLayer::SetScale(float sx, float sy)
{
    m_fScaleX = sx;
    m_fScaleY = sy;
    return GetLogicalSize();
}

// A factor below 1 magnifies: 0.5 halves the units per pixel.
void CMappingViewportLayer::MultiplyScale(float fx, float fy) { SetScale(fx * m_fScaleX, fy * m_fScaleY); }

// ---- Scrolling ----

void CMappingViewportLayer::CenterOn(int x, int y)
{
    const SIZE size = GetLogicalSize();
    // ScrollTo wants a distance: with width 200 and origin 50, centring on 300 moves by 300 - 100
    // - 50 = 150 to the origin 200, unless the range stops it.
    ScrollTo(x - size.cx / 2 - m_ptOrigin.x, y - size.cy / 2 - m_ptOrigin.y);
}

RECT CMappingViewportLayer::ScrollTo(int dx, int dy)
{
    const RECT visible = GetVisibleRect();
    const SIZE extent = GetScrollExtent();
    const POINT range = GetScrollRangeOrigin();
    // The far edge is limited first and the near edge last, so the near edge wins. In a range of 0
    // to 1000, visible 700 to 900 and a delta of 300 give 1000 - 900 = 100. A delta of 0 is
    // clamped too.
    if (range.x + extent.cx < visible.right + dx)
        dx = range.x + extent.cx - visible.right;
    // Wider than the range: the left edges line up.
    if (visible.left + dx < range.x)
        dx = range.x - visible.left;
    if (range.y + extent.cy < visible.bottom + dy)
        dy = range.y + extent.cy - visible.bottom;
    if (visible.top + dy < range.y)
        dy = range.y - visible.top;
    if (dx != 0 || dy != 0) {
        const POINT origin = GetOrigin();
        SetOrigin(origin.x + dx, origin.y + dy);
    }
    return GetVisibleRect();
}

POINT CMappingViewportLayer::GetScrollRangeOrigin() { return GetModelOrigin(); }

SIZE CMappingViewportLayer::GetScrollExtent() { return GetModelSize(); }

// Integer division: a width of 450 asks for 10 units, one below 45 for none. cy carries the y
// direction, so the vertical delta points up the screen either way.
void CMappingViewportLayer::ScrollLineBack(int nAxis)
{
    const SIZE size = GetLogicalSize();
    if (nAxis == 0)
        ScrollTo(-(size.cx / 45), 0);
    else if (nAxis == 1)
        ScrollTo(0, -(size.cy / 25));
    else
        ScrollTo(0, 0);
}

void CMappingViewportLayer::ScrollLineForward(int nAxis)
{
    const SIZE size = GetLogicalSize();
    if (nAxis == 0)
        ScrollTo(size.cx / 45, 0);
    else if (nAxis == 1)
        ScrollTo(0, size.cy / 25);
    else
        ScrollTo(0, 0);
}

void CMappingViewportLayer::ScrollPageBack(int nAxis)
{
    const SIZE size = GetLogicalSize();
    if (nAxis == 0)
        ScrollTo(-size.cx, 0);
    else if (nAxis == 1)
        ScrollTo(0, -size.cy);
    else
        ScrollTo(0, 0);
}

void CMappingViewportLayer::ScrollPageForward(int nAxis)
{
    const SIZE size = GetLogicalSize();
    if (nAxis == 0)
        ScrollTo(size.cx, 0);
    else if (nAxis == 1)
        ScrollTo(0, size.cy);
    else
        ScrollTo(0, 0);
}

// Unlike SetWindowExt and SetViewportExt, this stores the extents in a fixed mode too.
void CMappingViewportLayer::SetAxisExtents(int nAxis, int nWindowExtent, int nViewportExtent)
{
    if (nAxis == 0) {
        m_szWindowExt.cx = nWindowExtent;
        m_szViewportExt.cx = nViewportExtent;
    } else {
        m_szWindowExt.cy = nWindowExtent;
        m_szViewportExt.cy = nViewportExtent;
    }
}

void CMappingViewportLayer::GetAxisExtents(int nAxis, int* pWindowExtent, int* pViewportExtent)
{
    *pWindowExtent = nAxis == 0 ? m_szWindowExt.cx : m_szWindowExt.cy;
    *pViewportExtent = nAxis == 0 ? m_szViewportExt.cx : m_szViewportExt.cy;
}

BOOL CMappingViewportLayer::AdjustExtentsForDevice(CDC* pDC, SIZE* pViewportExtent)
{
    // The metric and English modes already follow the DC's resolution in GDI; scaling them again
    // would count it twice.
    if (m_nMapMode != MM_TEXT && m_nMapMode != MM_ISOTROPIC && m_nMapMode != MM_ANISOTROPIC)
        return FALSE;
    int screenX = 0;
    int screenY = 0;
    {
        const MemoryDC screen(nullptr);
        if (!screen.hdc)
            return FALSE;
        screenX = ::GetDeviceCaps(screen.hdc, LOGPIXELSX);
        screenY = ::GetDeviceCaps(screen.hdc, LOGPIXELSY);
    }
    // Through the DC object: a printer stand-in or a preview's attribute DC
    // answers the resolution of the paper.
    const int dcX = pDC->GetDeviceCaps(LOGPIXELSX);
    const int dcY = pDC->GetDeviceCaps(LOGPIXELSY);
    // Equal resolutions need no scaling, and a screen value of 0 cannot be a divisor; the extent
    // is left untouched.
    if ((dcX == screenX && dcY == screenY) || screenX == 0 || screenY == 0)
        return FALSE;
    // From a 96 dpi screen to a 600 dpi printer an extent of 100 becomes 100 * 600 / 96 = 625. The
    // product is formed in 64 bits because it can exceed an int.
    pViewportExtent->cx = static_cast<int>(static_cast<long long>(pViewportExtent->cx) * dcX / screenX);
    pViewportExtent->cy = static_cast<int>(static_cast<long long>(pViewportExtent->cy) * dcY / screenY);
    return TRUE;
}
