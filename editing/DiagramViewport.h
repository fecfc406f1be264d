// CDiagramViewport: the viewport of one diagram window. It adds the margins
// (the ruler bands and scroll bars around the drawing area), the coordinate
// system of the diagram (MM_ANISOTROPIC, one logical unit a pixel at 100 %),
// zoom within its limits, scrolling within the diagram's range, painting of
// page, grid, page breaks, components and selection, and invalidation of
// what the model's commands change.
#pragma once

#include "editing/ViewportBase.h"

class CDiagramCommand;
class CPrintInfo;

class CDiagramViewport : public CViewportBase {
public:
    CDiagramViewport() = default;
    ~CDiagramViewport() override = default;

    CDiagramViewport* GetDiagramViewport() override { return this; }

    // ---- Margins ----
    // The drawing area changes so that drawing area and margins still cover
    // the same client area.
    virtual void SetMargins(const RECT* pMargins);
    RECT GetMarginsRect() const { return m_rcMargins; }
    void GetMargins(RECT* pOut) override;
    // IBounds: the position and size of the whole client area; the drawing
    // area lies inside the margins.
    POINT* SetPosition(POINT* pOut, int x, int y) override;
    SIZE* SetSize(SIZE* pOut, int cx, int cy) override;

    // ---- Coordinates (DiagramViewportCoordinates.cpp) ----
    // Converts a pair of lengths from a GDI mapping mode into logical units;
    // FALSE and untouched for an isotropic or anisotropic source or the
    // viewport's own mode.
    virtual BOOL ConvertUnits(int nFromMapMode, int* px, int* py);
    // The page (tile) size from the page setup and the current printer.
    virtual void UpdatePageSize();
    // The page setup's margins in logical units.
    virtual void GetPrintMargins(RECT* pOut);
    virtual void SetupDC(CDC* pDC, BOOL bApplyZoom);
    void PrepareDC(CDC* pDC) override { SetupDC(pDC, TRUE); }
    // Info NULL: the screen.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo);
    // Device-dependent sizes of the canvas defaults and the model, the page
    // size and the hit tolerance for the DC.
    virtual void UpdateDeviceSizes(CDC* pDC);
    // The same for a client DC at 100 %.
    virtual void UpdateScreenDeviceSizes();
    void OnInitialUpdate() override;
    // Refused silently outside [m_nMinZoom, m_nMaxZoom]; centres the diagram
    // on an axis where the visible area is larger.
    SIZE SetZoom(int nPercentX, int nPercentY) override;
    virtual void ZoomToRect(const RECT* pLogical);
    // The union of the components' outline rectangles, when it has an area.
    virtual void ZoomToComponents(CComponentList* pList);
    // The diagram's origin less half its size: the scroll range reaches half
    // a diagram before it.
    POINT GetScrollRangeOrigin() override;
    virtual void ScrollToComponents(CComponentList* pList);
    // In hundredths of a millimetre (an OLE extent); the visible rectangle
    // for NULL.
    virtual void GetRectInUnits(RECT* pOut, const RECT* pLogical);
    // Lengths of the ruler unit that match the DC's LOGPIXELS, read once.
    static void GetScreenLogPixels(int* pcx, int* pcy);

    // ---- Painting (DiagramViewportPainting.cpp, DiagramViewportGrid.cpp) ----
    // The update region (or the visible rectangle) through DrawArea.
    void Draw(CDC* pDC) override;
    virtual void DrawArea(CDC* pDC, const RECT* pLogical);
    virtual void DrawPage(CDC* pDC, const RECT* pLogical);
    virtual void DrawBackground(CDC* pDC, const RECT* pLogical);
    virtual void DrawGrid(CDC* pDC, const RECT* pLogical);
    virtual void DrawAdaptiveGrid(CDC* pDC, const RECT* pLogical);
    virtual void DrawPageBreaks(CDC* pDC, const RECT* pLogical);
    // All top-level components for NULL; control windows are painted last.
    virtual void DrawComponents(CDC* pDC, CComponentList* pList);
    virtual void DrawSelection(CDC* pDC, CComponentList* pSelection, CComponent* pPrimary, const RECT* pLogical);
    // Intersects with the diagram's bounds, then normalises.
    virtual void ClipToDiagram(RECT* pRect);
    // Device pixels around the device point.
    virtual RECT GetHandleRect(int x, int y);
    virtual void GetHandlePolygon(int x, int y, POINT* pOut);
    virtual void GetControlHandlePolygon(int x, int y, POINT* pOut);
    virtual CUnitValue GetMinGridSize();
    virtual CUnitValue GetMaxGridSize();
    virtual SIZE GetMinGridPixels();
    virtual SIZE GetMaxGridPixels();
    // Draws the adaptive grid (bDraw) and/or recomputes the snap spacing
    // from it (bUpdateSnap).
    virtual void LayoutAdaptiveGrid(CDC* pDC, const RECT* pLogical, BOOL bDraw, BOOL bUpdateSnap);
    virtual void UpdateAdaptiveSnap();

    // ---- Invalidation (DiagramViewportInvalidation.cpp) ----
    void OnDiagramEvent(IDiagramModel* pSource, CDiagramCommand* pCommand) override;
    virtual void InvalidateComponents(CComponentList* pList);
    // The union of the grown bounds of the list (all top-level components
    // for NULL); empty when there are none.
    virtual void GetComponentsBounds(RECT* pOut, CComponentList* pList);
    virtual RECT InvalidateSelectionChange(CComponentList* pList);
    // Raises *pdx and *pdy to the line widths and shadow offsets of the
    // component and its children.
    virtual void GetDrawMargin(CComponent* pComponent, int* pdx, int* pdy);
    virtual void InvalidateAllErase();
    // The handle size plus 2 pixels in logical units, each at least 1.
    SIZE GetHandleMargin();
    // The bounds grown by the component's draw margin, and at least by the
    // handle margin.
    RECT GetGrownBounds(CComponent* pComponent, const RECT& bounds, SIZE handleMargin);
    // The union of the grown current and previous bounds of the list.
    RECT GetChangedBounds(CComponentList* pList);

    // Editing services (DiagramViewportEditing.cpp)

protected:
    RECT m_rcMargins = {0, 0, 0, 0};
};
