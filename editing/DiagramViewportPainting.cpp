// The diagram viewport's painting of one rectangle: page, grid, page breaks,
// components and selection, clipped to the rectangle.
#include "editing/DiagramViewport.h"

#include <algorithm>
#include <cstdlib>

#include "document/DiagramModel.h"
#include "editing/ViewportController.h"
#include "editing/ViewportOptions.h"
#include "framework/Brush.h"
#include "framework/DC.h"
#include "framework/FarGeometry.h"
#include "framework/OwnedHandle.h"
#include "framework/Pen.h"
#include "framework/Rect.h"
#include "framework/Rgn.h"
#include "model/DrawingPass.h"
#include "shapes/SnapPoint.h"
#include "shapes/WindowComponent.h"

namespace {

constexpr COLORREF kPageBorderColor = RGB(0x40, 0x40, 0x40);

void FillLogicalRect(CDC* pDC, const RECT& rc, COLORREF color)
{
    CBrush brush;
    brush.CreateSolidBrush(color);
    ::FillRect(pDC->GetSafeHdc(), &rc, brush);
}

// The primary component is the last one in the selection list; a null or empty list has none.
CComponent* PrimaryOf(CComponentList* pSelection)
{
    return pSelection && pSelection->GetSize() > 0 ? (*pSelection)[pSelection->GetSize() - 1] : nullptr;
}

} // namespace

// Paints the window's pending update rectangle, or the whole visible area when nothing is pending.
void CDiagramViewport::Draw(CDC* pDC)
{
    CRect rc;
    if (GetUpdateRect(&rc, FALSE) && !rc.IsRectEmpty()) {
        DPtoLP(static_cast<RECT*>(&rc));
        // After the conversion top may exceed bottom if y grows upwards; normalised first, the
        // subtraction below enlarges the rectangle in either case.
        rc.NormalizeRect();
        rc.top -= 20;
    } else {
        rc = GetVisibleRect();
        rc.left -= 20;
        rc.top -= 20;
    }
    DrawArea(pDC, &rc);
}

// Paints from back to front: page, grid, page breaks, components, selection. The order matters,
// since each layer covers the ones before it.
void CDiagramViewport::DrawArea(CDC* pDC, const RECT* pLogical)
{
    HDC hDC = pDC->GetSafeHdc();
    // Clip regions are measured in device units, not logical ones, hence the conversion before the
    // region is made.
    CRect device(*pLogical);
    pDC->LPtoDP(static_cast<RECT*>(&device));
    device.NormalizeRect();
    CRgn clip;
    clip.CreateRectRgnIndirect(&device);
    ::SelectClipRgn(hDC, clip);

    // Grid and page breaks stay inside the diagram. The page and the component search get the
    // unclipped rectangle, so the surroundings are filled and shapes lying off the page are still
    // found.
    CRect clipped(*pLogical);
    ClipToDiagram(&clipped);
    CComponentList* pSelection = m_pController ? m_pController->GetSelection() : nullptr;
    CComponent* pPrimary = PrimaryOf(pSelection);
    CComponentList found;
    if (m_pModel)
        m_pModel->FindComponentsInRectEx(&found, *pLogical);

    DrawPage(pDC, pLogical);
    if (m_bFixedGrid)
        DrawGrid(pDC, &clipped);
    else
        DrawAdaptiveGrid(pDC, &clipped);
    DrawPageBreaks(pDC, &clipped);
    // A part of the screen draws only the control windows found in it; the
    // whole visible area (after a scroll or a zoom) places them all.
    CRect area(*pLogical);
    area.NormalizeRect();
    const RECT visible = GetVisibleRect();
    // One edge inside the visible area is enough: with 0 to 1000 visible, 100 to 200 is a part,
    // while an area from -20 to 1000 is not. DrawComponents reads the flag, and it is reset right
    // after that call.
    m_bDrawingPart = !pDC->IsPrinting() && (area.left > visible.left || area.top > visible.top ||
                                            area.right < visible.right || area.bottom < visible.bottom);
    DrawComponents(pDC, &found);
    m_bDrawingPart = FALSE;
    if (pSelection)
        DrawSelection(pDC, pSelection, pPrimary, pLogical);
    ::SelectClipRgn(hDC, nullptr);
}

// Cuts the rectangle down to the diagram and leaves it normalised; without any overlap it becomes
// the empty rectangle at 0, 0.
void CDiagramViewport::ClipToDiagram(RECT* pRect)
{
    const POINT origin = GetModelOrigin();
    const SIZE size = GetModelSize();
    CRect diagram(origin.x, origin.y, origin.x + size.cx, origin.y + size.cy);
    diagram.NormalizeRect();
    CRect rc(*pRect);
    rc.NormalizeRect();
    CRect both;
    if (!both.IntersectRect(&rc, &diagram))
        both.SetRectEmpty();
    *pRect = both;
}

// Fills the surroundings, then the page over them, then adds border, shadow and the model's
// background. Printing leaves out the surroundings, the border and the shadow.
void CDiagramViewport::DrawPage(CDC* pDC, const RECT* pLogical)
{
    const IViewportOptions& options = GetViewportOptions();
    const BOOL bPrinting = pDC->IsPrinting();
    if (!bPrinting)
        FillLogicalRect(pDC, *pLogical, options.GetColorWndBkgnd());
    CRect page(*pLogical);
    ClipToDiagram(&page);
    // White on a band that is white already would change no pixel; at every
    // band of a large picture the fill was megabytes.
    const COLORREF crPage = options.GetColorPageBkgnd();
    if (!m_bOnWhite || crPage != RGB(255, 255, 255))
        FillLogicalRect(pDC, page, crPage);
    if (!bPrinting) {
        const POINT origin = GetModelOrigin();
        const SIZE size = GetModelSize();
        // The outline is that of the whole diagram, not of the clipped part; otherwise a border
        // would appear along the edges of each repainted area.
        const CRect outline(origin.x, origin.y, origin.x + size.cx, origin.y + size.cy);
        HDC hDC = pDC->GetSafeHdc();
        {
            CPen pen;
            pen.CreatePen(PS_SOLID, 1, kPageBorderColor);
            const HGDIOBJ hOld = ::SelectObject(hDC, pen);
            const POINT corners[5] = {{outline.left, outline.top},
                                      {outline.right, outline.top},
                                      {outline.right, outline.bottom},
                                      {outline.left, outline.bottom},
                                      {outline.left, outline.top}};
            ::Polyline(hDC, corners, 5);
            ::SelectObject(hDC, hOld);
        }
        // Four device pixels turned into logical units, so the shadow looks equally wide at every
        // zoom. The sign is dropped for axes that run the other way, and at least 1 is kept where
        // the conversion rounds to 0.
        SIZE offset = {4, 4};
        pDC->DPtoLP(&offset);
        offset.cx = std::max(1, static_cast<int>(std::abs(offset.cx)));
        offset.cy = std::max(1, static_cast<int>(std::abs(offset.cy)));
        CRect moved(outline);
        moved.OffsetRect(offset.cx, offset.cy);
        // Two strips form the shadow. For an outline of 0, 0, 100, 200 and an offset of 4, the
        // first covers x 100 to 104 and y 4 to 204, the second x 4 to 104 and y 200 to 204.
        FillLogicalRect(pDC, CRect(outline.right, moved.top, moved.right, moved.bottom), kPageBorderColor);
        FillLogicalRect(pDC, CRect(moved.left, outline.bottom, moved.right, moved.bottom), kPageBorderColor);
    }
    DrawBackground(pDC, &page);
}

// The rectangle is not used: the background component draws itself whole, and the clip region set
// in DrawArea cuts it off.
void CDiagramViewport::DrawBackground(CDC* pDC, const RECT*)
{
    if (!m_pModel)
        return;
    if (CComponent* pBackground = m_pModel->GetBackground())
        pBackground->GetGraphicInterface()->Draw(pDC);
}

void CDiagramViewport::DrawPageBreaks(CDC* pDC, const RECT* pLogical)
{
    const int W = m_szPage.cx, H = m_szPage.cy;
    // A page width or height of 0 would divide by zero below, and a negative one would step the
    // loops the wrong way.
    if (W <= 0 || H <= 0 || !m_bShowPageBreaks || pDC->IsPrinting())
        return;
    const POINT model = GetModelOrigin();
    HDC hDC = pDC->GetSafeHdc();
    CPen pen;
    // Width 0 gives a line one pixel wide at any zoom, which a dotted pen needs, as wider ones
    // come out solid.
    pen.CreatePen(PS_DOT, 0, GetViewportOptions().GetColorPageBreaks());
    const HGDIOBJ hOldPen = ::SelectObject(hDC, pen);
    // Leaves the gaps between the dots unpainted, so page and grid show through.
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    // The remainder tells how far the left edge lies into its page. With the origin at 0, W at 100
    // and left at 250, the first break is 250 + 100 - 50 = 300. The diagram's own left edge gets
    // no break.
    for (int x = pLogical->left + W - std::abs(model.x - pLogical->left) % W; x <= pLogical->right; x += W) {
        ::MoveToEx(hDC, x, pLogical->top, nullptr);
        ::LineTo(hDC, x, pLogical->bottom);
    }
    if (GetYDirection() == 1) {
        for (int y = pLogical->top - std::abs(model.y - pLogical->top) % H + H; y <= pLogical->bottom; y += H) {
            ::MoveToEx(hDC, pLogical->left, y, nullptr);
            ::LineTo(hDC, pLogical->right, y);
        }
    } else {
        // y grows upwards: the breaks count from the diagram's bottom edge.
        const int bottom = model.y + GetModelSize().cy;
        // Counting starts at the diagram's edge and not at the area's, so the breaks keep their
        // places whichever part is repainted. A bottom of 1000 and H of 300 give 700, 400 and 100.
        for (int y = bottom - H; y >= pLogical->top; y -= H) {
            if (y <= pLogical->bottom) {
                ::MoveToEx(hDC, pLogical->left, y, nullptr);
                ::LineTo(hDC, pLogical->right, y);
            }
        }
    }
    ::SetBkMode(hDC, nOldMode);
    ::SelectObject(hDC, hOldPen);
}

// Draws the list in order, holding control windows back for a second loop. A null list means all
// children of the model, drawn in one go without that separation.
void CDiagramViewport::DrawComponents(CDC* pDC, CComponentList* pList)
{
    if (!m_pModel)
        return;
    // One drawing pass for the whole list: components then change only what
    // differs from the one before.
    CDrawingPassScope pass(pDC);
    // A back buffer or a band of a picture: its shapes near the bitmap go
    // to GDI without a question for the clip box each.
    afx_far::CKnownSurface surface(pDC->GetSafeHdc());
    CComponentList* pAll = m_pModel->GetChildArray();
    // Asked of the run-time class: a failing dynamic_cast walks the whole
    // class tree, for every component of every band.
    const auto isWindow = [](CComponent* pComponent) {
        return pComponent && pComponent->IsKindOf(RUNTIME_CLASS(CWindowComponent));
    };
    // The shadow goes first so that it lies beneath its own shape, yet over the components drawn
    // earlier.
    auto drawOne = [pDC](CComponent* pComponent) {
        pComponent->DrawShadow(pDC);
        pComponent->GetGraphicInterface()->Draw(pDC);
    };
    if (!pList) {
        for (int i = 0; i < pAll->GetSize(); ++i)
            drawOne((*pAll)[i]);
        return;
    }
    for (int i = 0; i < pList->GetSize(); ++i) {
        if (!isWindow((*pList)[i]))
            drawOne((*pList)[i]);
    }
    // Control windows are painted over all other drawing.
    if (m_bDrawingPart)
        pAll = pList;
    else if (!m_pModel->HasControlChildren())
        return;
    // Outside a partial repaint this walks all children and not just those found, so that control
    // windows beyond the rectangle are placed too. They get no shadow.
    for (int i = 0; i < pAll->GetSize(); ++i) {
        if (isWindow((*pAll)[i]))
            (*pAll)[i]->GetGraphicInterface()->Draw(pDC);
    }
}

// m_szHandle is half the handle's size: with 3 by 3 the rectangle reaches 3 to each side of the
// point and is 6 wide.
RECT CDiagramViewport::GetHandleRect(int x, int y)
{
    return RECT{x - m_szHandle.cx, y - m_szHandle.cy, x + m_szHandle.cx, y + m_szHandle.cy};
}

// Writes four corners in order around the square, so pOut needs room for four points. The first is
// not repeated, because Polygon closes the figure itself.
void CDiagramViewport::GetHandlePolygon(int x, int y, POINT* pOut)
{
    const int dx = m_szHandle.cx, dy = m_szHandle.cy;
    pOut[0] = POINT{x - dx, y - dy};
    pOut[1] = POINT{x + dx, y - dy};
    pOut[2] = POINT{x + dx, y + dy};
    pOut[3] = POINT{x - dx, y + dy};
}

void CDiagramViewport::GetControlHandlePolygon(int x, int y, POINT* pOut) { GetHandlePolygon(x, y, pOut); }

namespace {

// Squares around the handles (device pixels), drawn with the DC in MM_TEXT
// at zero origins so that they keep their size at every zoom.
void DrawHandleSquares(CDiagramViewport* pViewport, CDC* pDC, const CPointVector& handles)
{
    // A copy, because LPtoDP converts in place and the caller's handles must stay logical.
    std::vector<POINT> device(handles.begin(), handles.end());
    if (device.empty())
        return;
    // Has to run before the map mode is changed, as it relies on the DC's current logical mapping.
    pDC->LPtoDP(device.data(), static_cast<int>(device.size()));
    HDC hDC = pDC->GetSafeHdc();
    const int nSaved = ::SaveDC(hDC);
    ::SetMapMode(hDC, MM_TEXT);
    ::SetWindowOrgEx(hDC, 0, 0, nullptr);
    ::SetViewportOrgEx(hDC, 0, 0, nullptr);
    for (const POINT& pt : device) {
        POINT square[4];
        pViewport->GetHandlePolygon(pt.x, pt.y, square);
        ::Polygon(hDC, square, 4);
    }
    ::RestoreDC(hDC, nSaved);
}

} // namespace

// Marks each selected component that touches the rectangle: a dotted outline through its handles,
// squares on them, and control handles on top. The primary component gets the Sel colours, the
// others the Slv ones.
void CDiagramViewport::DrawSelection(CDC* pDC, CComponentList* pSelection, CComponent* pPrimary, const RECT* pLogical)
{
    if (!pSelection || pDC->IsPrinting())
        return;
    const IViewportOptions& options = GetViewportOptions();
    HDC hDC = pDC->GetSafeHdc();
    // The pens and brushes outlive the DC's state that selects them: it is
    // put back before they go.
    CPen blackPen;
    blackPen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen slvPen;
    slvPen.CreatePen(PS_DOT, 0, options.GetColorSlvHandles());
    CPen selPen;
    selPen.CreatePen(PS_DOT, 0, options.GetColorSelHandles());
    CBrush slvBrush;
    slvBrush.CreateSolidBrush(options.GetColorSlvHandles());
    CBrush selBrush;
    selBrush.CreateSolidBrush(options.GetColorSelHandles());
    CBrush ctrlBrush;
    ctrlBrush.CreateSolidBrush(options.GetColorCtrlHandles());
    const HPEN hBlack = blackPen, hSlvPen = slvPen, hSelPen = selPen;
    const HBRUSH hSlvBrush = slvBrush, hSelBrush = selBrush, hCtrlBrush = ctrlBrush;
    const HGDIOBJ hOldPen = ::SelectObject(hDC, hBlack);
    const HGDIOBJ hOldBrush = ::SelectObject(hDC, hSlvBrush);
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);

    CRect area(*pLogical);
    area.NormalizeRect();
    for (int i = 0; i < pSelection->GetSize(); ++i) {
        CComponent* pComponent = (*pSelection)[i];
        if (!pComponent)
            continue;
        CRect bounds(pComponent->GetBoundsRect());
        bounds.NormalizeRect();
        // Edges count: a component on the rectangle's border is drawn.
        if (bounds.right < area.left || bounds.left > area.right || bounds.bottom < area.top ||
            bounds.top > area.bottom)
            continue;
        const bool bPrimary = pComponent == pPrimary;
        // The controller chooses between handle sets 0 and 1 for each component; set 2, fetched
        // further down, holds the control handles.
        const int nMode = m_pController && m_pController->UsesVertexHandles(pComponent) ? 1 : 0;
        CPointVector handles;
        pComponent->GetHandles(handles, nMode);
        if (!handles.empty()) {
            ::SelectObject(hDC, bPrimary ? hSelBrush : hSlvBrush);
            ::SelectObject(hDC, bPrimary ? hSelPen : hSlvPen);
            std::vector<POINT> outline(handles.begin(), handles.end());
            // Polyline does not join the last point to the first, so a closed shape needs its
            // starting point again.
            if (pComponent->IsClosedShape())
                outline.push_back(outline.front());
            ::Polyline(hDC, outline.data(), static_cast<int>(outline.size()));
            ::SelectObject(hDC, hBlack);
            DrawHandleSquares(this, pDC, handles);
        } else if (CSnapPoint* pPort = dynamic_cast<CSnapPoint*>(pComponent)) {
            // A snap point without handles is marked by drawing it again in the selection colour.
            // SetColor returns the previous colour, which is put back at once so that the mark
            // does not stay on the component.
            const COLORREF crOld =
                pPort->SetColor(bPrimary ? options.GetColorSelHandles() : options.GetColorSlvHandles());
            pPort->GetGraphicInterface()->Draw(pDC);
            pPort->SetColor(crOld);
        }
        // Fetched apart from the handles above, so a component that has none of those can still
        // show its control handles.
        CPointVector controls;
        pComponent->GetHandles(controls, 2);
        if (!controls.empty()) {
            ::SelectObject(hDC, hCtrlBrush);
            ::SelectObject(hDC, hBlack);
            DrawHandleSquares(this, pDC, controls);
        }
    }
    ::SetBkMode(hDC, nOldMode);
    ::SelectObject(hDC, hOldPen);
    ::SelectObject(hDC, hOldBrush);
}
