// The diagram viewport's coordinate system: conversions between mapping
// modes, the page size from the page setup, the DC set-up with the zoom,
// first display, zooming and scrolling.
#include "editing/DiagramViewport.h"

#include <algorithm>
#include <cstdlib>

#include "document/DiagramModel.h"
#include "editing/ViewportDC.h"
#include "framework/MemoryDC.h"
#include "framework/Rect.h"
#include "model/FontProperties.h"
#include "model/LineProperties.h"
#include "model/UnitScale.h"

namespace {
// A Letter page at 96 pixels per inch.
const int kLetterWidth = 816;
const int kLetterHeight = 1056;
} // namespace

namespace {

// Every conversion between fixed modes passes through twips, so each mode needs only its own ratio
// to an inch.
constexpr int kTwipsPerInch = 1440;

// v * num / den in 64 bits, cut toward zero.
int MulDivTrunc(int v, int num, int den)
{
    // A zero divisor hands the value back unscaled. The product is formed in 64 bits because it
    // can outgrow an int long before the quotient does: 1500000 hundredths of a millimeter times
    // 1440 is already past the 32-bit limit.
    if (den == 0)
        return v;
    return static_cast<int>(static_cast<long long>(v) * num / den);
}

// A length of a fixed mapping mode in twips; lpx is the LOGPIXELS of its axis.
int ToTwips(int nMapMode, int v, int lpx)
{
    // The sign of v is kept and no axis is flipped here. At 96 pixels per inch, 816 pixels give
    // 816 * 1440 / 96 = 12240 twips. MM_TWIPS falls to the default; the scalable modes have no
    // fixed unit, and ConvertUnits turns them away before this point.
    switch (nMapMode) {
    case MM_TEXT:
        return MulDivTrunc(v, kTwipsPerInch, lpx);
    case MM_LOMETRIC:
        return MulDivTrunc(v, kTwipsPerInch, 254);
    case MM_HIMETRIC:
        return MulDivTrunc(v, kTwipsPerInch, 2540);
    case MM_LOENGLISH:
        return MulDivTrunc(v, kTwipsPerInch, 100);
    case MM_HIENGLISH:
        return MulDivTrunc(v, kTwipsPerInch, 1000);
    default:
        return v;
    }
}

int FromTwips(int nMapMode, int v, int lpx)
{
    switch (nMapMode) {
    case MM_LOMETRIC:
        return MulDivTrunc(v, 254, kTwipsPerInch);
    case MM_HIMETRIC:
        return MulDivTrunc(v, 2540, kTwipsPerInch);
    case MM_LOENGLISH:
        return MulDivTrunc(v, 100, kTwipsPerInch);
    case MM_HIENGLISH:
        return MulDivTrunc(v, 1000, kTwipsPerInch);
    case MM_TWIPS:
        return v;
    // For a scalable target the result is still in screen pixels, and ConvertUnits must apply the
    // extents afterwards.
    default: // MM_TEXT, and the first step of the scalable modes
        return MulDivTrunc(v, lpx, kTwipsPerInch);
    }
}

// The unit of the page setup's lengths as a mapping mode.
int PageSetupMapMode(const CPageSetup& setup)
{
    return setup.GetUnitsFlag() == CPageSetup::UnitThousandthsOfInches ? MM_HIENGLISH : MM_HIMETRIC;
}

} // namespace

void CDiagramViewport::GetScreenLogPixels(int* pcx, int* pcy)
{
    // The resolution is asked for once and cached, with 0 meaning not yet asked. If there is no DC
    // or a reading is not positive, 96 is stored, so callers get positive values that can serve as
    // divisors.
    static int s_cx = 0, s_cy = 0;
    if (s_cx == 0) {
        const MemoryDC screen(nullptr);
        s_cx = screen.hdc ? ::GetDeviceCaps(screen.hdc, LOGPIXELSX) : 96;
        s_cy = screen.hdc ? ::GetDeviceCaps(screen.hdc, LOGPIXELSY) : 96;
        if (s_cx <= 0 || s_cy <= 0)
            s_cx = s_cy = 96;
    }
    *pcx = s_cx;
    *pcy = s_cy;
}

// Converts a pair of lengths in place from a fixed mode into the viewport's current mode, each
// axis with its own resolution. FALSE means nothing was converted and both values are untouched:
// either the modes are equal or the source mode is scalable and so has no unit of its own.
BOOL CDiagramViewport::ConvertUnits(int nFromMapMode, int* px, int* py)
{
    const int nToMapMode = GetMapMode();
    if (nFromMapMode == nToMapMode || nFromMapMode == MM_ISOTROPIC || nFromMapMode == MM_ANISOTROPIC)
        return FALSE;
    int lpx, lpy;
    GetScreenLogPixels(&lpx, &lpy);
    // Both steps cut toward zero, so tiny lengths lose precision: 1 tenth of a millimeter becomes
    // 5 twips, not 5.67.
    int x = FromTwips(nToMapMode, ToTwips(nFromMapMode, *px, lpx), lpx);
    int y = FromTwips(nToMapMode, ToTwips(nFromMapMode, *py, lpy), lpy);
    // Brings the pixels of the first step to logical units. For example, 2540 in MM_HIMETRIC is
    // 1440 twips, or 96 pixels at 96 per inch; with a window extent of 200 over a viewport extent
    // of 100 that makes 192 logical units. An axis with a zero viewport extent keeps its pixels.
    if (nToMapMode == MM_ISOTROPIC || nToMapMode == MM_ANISOTROPIC) {
        const SIZE window = GetWindowExtent(), viewport = GetViewportExtent();
        if (viewport.cx != 0)
            x = MulDivTrunc(x, window.cx, viewport.cx);
        if (viewport.cy != 0)
            y = MulDivTrunc(y, window.cy, viewport.cy);
    }
    *px = x;
    *py = y;
    return TRUE;
}

// Derives the printable area of one sheet in logical units. With thousandths of an inch, a paper
// width of 8500, printer margins of 250 and page margins of 1000 on each side leave 6000, which is
// 8640 twips or 576 pixels at 96 per inch.
void CDiagramViewport::UpdatePageSize()
{
    if (!m_pModel)
        return;
    const CPageSetup& setup = m_pModel->GetPageSetup();
    LONG paperWidth = 0, paperHeight = 0;
    setup.GetPaperSize(&paperWidth, &paperHeight);
    RECT printer, margins;
    setup.GetPrinterMargins(&printer);
    setup.GetMargins(&margins);
    // The printer's vertical margins come negative, as the metric and
    // English modes count upwards; only their lengths matter here.
    int width = paperWidth - std::abs(printer.left) - std::abs(printer.right) - margins.left - margins.right;
    int height = paperHeight - std::abs(printer.top) - std::abs(printer.bottom) - margins.top - margins.bottom;
    // Margins that use up the whole paper leave m_szPage at its former value.
    if (width <= 0 || height <= 0)
        return;
    if (ConvertUnits(PageSetupMapMode(setup), &width, &height)) {
        m_szPage.cx = width;
        m_szPage.cy = height;
    }
}

// The margins of the page setup in logical units; all zero without a model.
void CDiagramViewport::GetPrintMargins(RECT* pOut)
{
    ::SetRectEmpty(pOut);
    if (!m_pModel)
        return;
    const CPageSetup& setup = m_pModel->GetPageSetup();
    setup.GetMargins(pOut);
    const int nMode = PageSetupMapMode(setup);
    int left = pOut->left, top = pOut->top, right = pOut->right, bottom = pOut->bottom;
    // The rectangle is converted as two corner pairs, so that left and right use the horizontal
    // resolution and top and bottom the vertical one.
    ConvertUnits(nMode, &left, &top);
    ConvertUnits(nMode, &right, &bottom);
    *pOut = RECT{left, top, right, bottom};
}

// Prepares a DC so that logical coordinates land in the viewport's area. Whatever the mapping
// mode, the DC ends up with explicit extents, since the zoom works by scaling the window extent.
void CDiagramViewport::SetupDC(CDC* pDC, BOOL bApplyZoom)
{
    pDC->SetMapMode(m_nMapMode);
    // The logical origin is mapped to the top left corner of the viewport's area on the device;
    // scrolling therefore only has to change the origin.
    pDC->SetWindowOrg(GetOrigin());
    POINT area;
    GetPosition(&area);
    pDC->SetViewportOrg(area.x, area.y);
    SIZE window, viewport;
    if (m_nMapMode == MM_ISOTROPIC || m_nMapMode == MM_ANISOTROPIC) {
        window = m_szWindowExt;
        viewport = m_szViewportExt;
    } else {
        // A fixed mode's own extents, kept while the DC becomes scalable.
        window = pDC->GetWindowExt();
        viewport = pDC->GetViewportExt();
        // GDI ignores new extents in a fixed mapping mode, so the zoom could not take effect
        // without this switch.
        pDC->SetMapMode(MM_ANISOTROPIC);
    }
    // With y growing downwards the two vertical extents must have the same sign. The metric and
    // English modes come with opposite signs, so the negative one is turned around.
    if (GetYDirection() == 1) {
        if (window.cy < 0 && viewport.cy > 0) {
            window.cy = -window.cy;
            pDC->SetWindowExt(window);
        } else if (viewport.cy < 0 && window.cy > 0) {
            viewport.cy = -viewport.cy;
        }
    }
    if (bApplyZoom) {
        // The scale is the inverse of the zoom: at 200 percent it is 0.5, so a window extent of
        // 816 becomes 408 and each logical unit covers twice as many pixels.
        window.cx = static_cast<int>(window.cx * m_fScaleX);
        window.cy = static_cast<int>(window.cy * m_fScaleY);
        // A small extent can be cut to 0 by the scaling, and a mapping needs a window extent other
        // than 0.
        if (window.cx == 0)
            window.cx = 1;
        if (window.cy == 0)
            window.cy = 1;
    }
    AdjustExtentsForDevice(pDC, &viewport);
    // The window extent goes first because MM_ISOTROPIC adjusts the viewport extent to fit it when
    // that is set.
    pDC->SetWindowExt(window);
    pDC->SetViewportExt(viewport);
}

void CDiagramViewport::UpdateDeviceSizes(CDC* pDC)
{
    // The canvas defaults are the viewport's own copies: their logical font
    // size and line width follow the DC's resolution in place.
    for (int i = 0; i < m_canvasDefaults.GetSize(); ++i) {
        if (CFontProperties* pFont = dynamic_cast<CFontProperties*>(m_canvasDefaults[i])) {
            pFont->SetSize(pFont->GetPointSize(), pDC);
        } else if (CLineProperties* pLine = dynamic_cast<CLineProperties*>(m_canvasDefaults[i])) {
            // Lines without a positive point width keep the logical width they have.
            if (pLine->GetPointWidth() > 0)
                pLine->SetWidth(pLine->GetPointWidth(), pDC);
        }
    }
    if (m_pModel)
        m_pModel->UpdateDeviceSizes(pDC);
    UpdatePageSize();
    // The hit tolerance is the logical height of 4 device pixels. Taking the difference of two
    // converted points cancels the origins, and the absolute value covers a y axis that grows
    // upwards.
    POINT pts[2] = {{0, 0}, {4, 4}};
    pDC->DPtoLP(pts, 2);
    m_nHitTolerance = std::abs(pts[1].y - pts[0].y);
}

void CDiagramViewport::UpdateScreenDeviceSizes()
{
    CViewportDC dc(this, 0);
    // The zoom is left out, so font sizes, line widths and the hit tolerance do not depend on the
    // current magnification.
    SetupDC(&dc, FALSE);
    UpdateDeviceSizes(&dc);
}

void CDiagramViewport::OnInitialUpdate()
{
    // The mode has to be set before UpdatePageSize, which converts into the current mode.
    SetMapMode(MM_ANISOTROPIC);
    UpdatePageSize();
    if (m_pModel) {
        const CPageSetup& setup = m_pModel->GetPageSetup();
        // The page follows the page setup, whatever the file said. Without a
        // printer's page every diagram gets a Letter page at 96 pixels per
        // inch; it is given at once rather than as an empty page, which would
        // squeeze the background to nothing before the Letter size comes.
        SIZE page = {setup.GetPosterColumns() * m_szPage.cx, setup.GetPosterRows() * m_szPage.cy};
        if (page.cx < 5 && page.cy < 5)
            page = SIZE{kLetterWidth, kLetterHeight};
        m_pModel->SetPageSize(page);
        // SetPageSize above belongs to opening the diagram, so the changed flag is cleared after
        // it.
        m_pModel->SetChangedFlag(0);
    }
    SIZE size = GetModelSize();
    // Read before the calls below and put back after them, so the diagram keeps its own origin
    // while the viewport starts at 0, 0.
    const POINT modelOrigin = GetModelOrigin();
    if (size.cx < 5 && size.cy < 5)
        size = SIZE{kLetterWidth, kLetterHeight};
    SetOrigin(0, 0);
    // Equal extents make one logical unit one device unit before zooming. They must be in place
    // before UpdateScreenDeviceSizes, whose SetupDC reads them.
    SetViewportExtent(size.cx, size.cy);
    SetWindowExtent(size.cx, size.cy);
    SetModelSize(size.cx, size.cy);
    SetModelOrigin(modelOrigin.x, modelOrigin.y);
    UpdateScreenDeviceSizes();
    UpdateAdaptiveSnap();
}

// If either percentage is outside the limits, neither axis changes and the current logical size is
// returned.
SIZE CDiagramViewport::SetZoom(int nPercentX, int nPercentY)
{
    if (nPercentX < m_nMinZoom || nPercentX > m_nMaxZoom || nPercentY < m_nMinZoom || nPercentY > m_nMaxZoom)
        return GetLogicalSize();
    SetScale(100.0f / nPercentX, 100.0f / nPercentY);
    // Read after SetScale, so it shows how much fits at the new zoom. An axis on which the diagram
    // is smaller than the view is centered: 1000 visible units for a width of 816 give an origin
    // of -92. Otherwise the axis keeps its origin.
    const RECT visible = GetVisibleRect();
    const SIZE diagram = GetModelSize();
    POINT origin = GetOrigin();
    const int visibleWidth = visible.right - visible.left;
    const int visibleHeight = visible.bottom - visible.top;
    if (visibleWidth > diagram.cx)
        origin.x = -(visibleWidth - diagram.cx) / 2;
    if (visibleHeight > diagram.cy)
        origin.y = -(visibleHeight - diagram.cy) / 2;
    SetOrigin(origin.x, origin.y);
    UpdateAdaptiveSnap();
    return GetLogicalSize();
}

void CDiagramViewport::ZoomToRect(const RECT* pLogical)
{
    const SIZE visible = GetLogicalSize();
    // At least 1, as both serve as divisors below.
    const int width = std::max(1, static_cast<int>(pLogical->right - pLogical->left));
    const int height = std::max(1, static_cast<int>(pLogical->bottom - pLogical->top));
    // The smaller of the two ratios lets the whole rectangle fit. A view of 800 by 600 and a
    // rectangle of 200 by 100 give 400 and 600, so 400 percent of the current zoom is taken.
    int factor = std::min(std::abs(visible.cx * 100 / width), std::abs(visible.cy * 100 / height));
    factor = std::min(750, std::max(10, factor));
    const SIZE zoom = GetZoom();
    SetZoom(static_cast<int>(factor * 0.01 * zoom.cx), static_cast<int>(factor * 0.01 * zoom.cy));

    // These must be read after SetZoom, which changes the logical size and may move the origin.
    const POINT origin = GetOrigin();
    const SIZE size = GetLogicalSize();
    const POINT model = GetModelOrigin();
    const SIZE diagram = GetModelSize();
    int dx = pLogical->left - origin.x - (size.cx - width) / 2;
    int dy = pLogical->top - origin.y - (size.cy - height) / 2;
    // The far edge is limited first and the near edge second, so when the diagram is smaller than
    // the view its left and top edges win.
    if (origin.x + size.cx + dx > model.x + diagram.cx)
        dx = model.x + diagram.cx - origin.x - size.cx;
    if (origin.x + dx < model.x)
        dx = model.x - origin.x;
    if (origin.y + size.cy + dy > model.y + diagram.cy)
        dy = model.y + diagram.cy - origin.y - size.cy;
    if (origin.y + dy < model.y)
        dy = model.y - origin.y;
    ScrollTo(dx, dy);
    InvalidateAll(TRUE, FALSE);
}

namespace {

// The union of the components' outline rectangles; empty for none.
CRect UnionOfOutlines(CComponentList* pList)
{
    CRect all(0, 0, 0, 0);
    if (!pList)
        return all;
    for (int i = 0; i < pList->GetSize(); ++i) {
        RECT rc;
        (*pList)[i]->GetRect(&rc);
        // UnionRect skips rectangles that count as empty, and one with swapped edges does, so each
        // outline is put in order first.
        CRect each(rc);
        each.NormalizeRect();
        if (all.IsRectNull())
            all = each;
        else
            all.UnionRect(&all, &each);
    }
    return all;
}

} // namespace

void CDiagramViewport::ZoomToComponents(CComponentList* pList)
{
    const CRect all = UnionOfOutlines(pList);
    // Does nothing for a null or empty list, or for a union without width or height.
    if (all.Width() > 0 && all.Height() > 0)
        ZoomToRect(&all);
}

POINT CDiagramViewport::GetScrollRangeOrigin()
{
    const POINT model = GetModelOrigin();
    const SIZE size = GetModelSize();
    // Scrolling may start half a diagram before its origin: at origin 0, 0 a size of 816 by 1056
    // gives -408, -528.
    return POINT{model.x - size.cx / 2, model.y - size.cy / 2};
}

void CDiagramViewport::ScrollToComponents(CComponentList* pList)
{
    if (!pList || pList->GetSize() == 0)
        return;
    const CRect all = UnionOfOutlines(pList);
    const SIZE diagram = GetModelSize();
    const SIZE size = GetLogicalSize();
    // Centers the components, then keeps the view within the diagram. Components from 500 to 600
    // in a view of 400 give 500 - 150 = 350. The limit of 0 is applied last, so a diagram narrower
    // than the view starts at 0.
    int left = all.left - (size.cx - all.Width()) / 2;
    left = std::max(0, std::min(left, static_cast<int>(diagram.cx - size.cx)));
    int top = all.top - (size.cy - all.Height()) / 2;
    top = std::max(0, std::min(top, static_cast<int>(diagram.cy - size.cy)));
    const POINT origin = GetOrigin();
    // ScrollTo takes distances, not a position.
    ScrollTo(left - origin.x, top - origin.y);
    InvalidateAll(TRUE, FALSE);
}

// Reports a logical rectangle, or the visible one for null, in hundredths of a millimeter: 25.4 mm
// becomes about 2540. Without a unit scale the result stays empty.
void CDiagramViewport::GetRectInUnits(RECT* pOut, const RECT* pLogical)
{
    ::SetRectEmpty(pOut);
    if (!m_pUnitScale)
        return;
    const RECT rc = pLogical ? *pLogical : GetVisibleRect();
    auto toHundredths = [this](int v, int nAxis) {
        const float f = static_cast<float>(v);
        CUnitValue mm(UNIT_MILLIMETERS);
        m_pUnitScale->LogicalToLength(&f, &mm, nAxis);
        return static_cast<int>(mm.m_fValue * 100.0f);
    };
    pOut->left = toHundredths(rc.left, 0);
    pOut->top = toHundredths(rc.top, 1);
    pOut->right = toHundredths(rc.right, 0);
    pOut->bottom = toHundredths(rc.bottom, 1);
}
