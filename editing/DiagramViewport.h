// CDiagramViewport: the viewport of one diagram window. It adds the margins
// (the ruler bands and scroll bars around the drawing area), the coordinate
// system of the diagram (MM_ANISOTROPIC, one logical unit a pixel at 100 %),
// zoom within its limits, scrolling within the diagram's range, painting of
// page, grid, page breaks, components and selection, and invalidation of
// what the model's commands change.
#pragma once

#include <vector>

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
    // Between these, a level that renders what is invalidated at once may
    // hold the rectangles and render them once at the end (a command that
    // tells its changes component by component); they nest.
    virtual void BeginInvalidationBatch() {}
    virtual void EndInvalidationBatch() {}
    // The handle size plus 2 pixels in logical units, each at least 1.
    SIZE GetHandleMargin();
    // The bounds grown by the component's draw margin, and at least by the
    // handle margin.
    RECT GetGrownBounds(CComponent* pComponent, const RECT& bounds, SIZE handleMargin);
    // The union of the grown current and previous bounds of the list.
    RECT GetChangedBounds(CComponentList* pList);

    // ---- Printing and export (DiagramViewportPrinting.cpp) ----
    // The diagram cut into tiles of the page size, numbered row by row from
    // 1; the last row and column may reach beyond the diagram.
    int GetPageCount();
    // All zero for a page below 1 or without a page size.
    RECT GetPageRect(int nPage);
    BOOL IsPageEmpty(int nPage);
    // The print range ends at the last page that holds a component; the
    // page setup's printer becomes the program's and goes to the print
    // information. Always TRUE.
    virtual BOOL PreparePrinting(CPrintInfo* pInfo);
    // A page at the page setup's scale, whatever the screen's zoom, with the
    // page's top-left at the print margins.
    virtual void PrintPage(CDC* pDC, CPrintInfo* pInfo);
    // The page setup takes the program's default printer.
    virtual BOOL LoadPrinterDefaults();
    // The visible area becomes the whole diagram; FALSE without a model.
    virtual BOOL FitToDiagram();
    // What: 0 the page with every component, 1 the selection, 2 every
    // top-level component; nothing of the screen's layers.
    virtual void DrawForExport(CDC* pDC, int nWhat);
    // At the reference DC's resolution (the screen's for NULL), resampled to
    // cx x cy unless either is below 2. FALSE leaves the target unchanged.
    virtual BOOL RenderToBitmap(class CDib* pTarget, CDC* pReference, int nWhat, int cx, int cy);
    // The picture that RenderToBitmap renders, written as CDib::Export writes
    // it (type RIT_..., the resolutions, grey scale, the JPEG settings or -1),
    // errors reported the same way. A picture at its own size, in colour, in
    // a format written a row at a time is drawn and written a band of rows
    // at a time: a picture of the whole diagram is never held.
    virtual BOOL ExportPicture(LPCSTR path, int type, CDC* pReference, int nWhat, int cx, int cy, int dpiX, int dpiY,
                               int grey, int jpegQuality, int jpegSmoothing);
    // An enhanced metafile with the description; TRUE only when bytes were
    // written.
    virtual BOOL WriteMetafile(class CFile* pFile, const char* pszDescription, int nWhat);
    // The listed components and those that belong with them drawn into a
    // memory metafile with the description (none for NULL), still open; NULL
    // when there is nothing to draw or the metafile cannot be made. The
    // caller closes and deletes it.
    virtual class CMetaFileDC* RenderToMetafile(CComponentList* pList, const char* pszDescription = nullptr);

    // Editing services (DiagramViewportEditing.cpp)
    // Hit tests in logical units; each answers NULL when nothing qualifies.
    // The topmost top-level component under the point that may be hit.
    virtual CComponent* HitTestComponent(int x, int y);
    // The selected component whose handle is under the point (a handle
    // counts up to 6 pixels from its centre at any zoom); *pIndex counts the
    // entries of the handle list, *pKind is 2 for a control handle, 1 for a
    // vertex handle, 0 for a frame handle.
    virtual CComponent* HitTestHandle(POINT point, int* pIndex, int* pKind);
    // The selected component whose outline polygon *pIndex is hit; -1 when
    // none is.
    virtual CComponent* HitTestSegment(int x, int y, int* pIndex);
    // The nearest port of the topmost symbol that may be hit, within a
    // tolerance in pixels.
    virtual class CSnapPoint* FindPortAt(int x, int y, int nTolerance);
    // The nearest grid point, counted from the diagram's origin.
    virtual POINT SnapToGrid(int x, int y);
    // Drag feedback in a client DC clipped to the drawing area; each step
    // shows the tracked bounds in the status bar.
    virtual void DrawMoveFeedback(class CTrackerSet* pTrackers, int dx, int dy);
    virtual void DrawRotateFeedback(class CTrackerSet* pTrackers, int nAngle);
    virtual void DrawScaleFeedback(class CTrackerSet* pTrackers, float sx, float sy, int nHandle);
    virtual int DrawVertexFeedback(class CTrackerSet* pTrackers, int nIndex, int dx, int dy);
    virtual int DrawControlFeedback(class CTrackerSet* pTrackers, int nIndex, int dx, int dy);
    virtual void DrawFeedback(class CTrackerSet* pTrackers);
    // Draws the feedback once more (which removes it) and empties the
    // tracker set's feedback list.
    virtual void EraseFeedback(class CTrackerSet* pTrackers);
    // The factors that keep rotated shapes round on an anisotropic mapping.
    virtual void GetRotationAspect(int* px, int* py);
    // The status bar's position and size panes, in the ruler unit; an empty
    // rectangle or list clears them.
    virtual void ShowRectSize(const RECT& rect);
    virtual void ShowSelectionSize(CComponentList* pList);
    // Left, top, width and height of the list's bounds in the ruler unit, as
    // the status bar shows them; FALSE for an empty list.
    BOOL GetSelectionSize(CComponentList* pList, float* pValues);
    // The first style of the diagram with this exact name becomes current
    // and gives the canvas defaults. FALSE, and nothing changed, when the
    // diagram has no such style.
    virtual BOOL SetCurrentStyle(LPCSTR pszName);
    virtual void SetCurrentStyleObject(CStyle* pStyle);
    virtual CString GetCurrentStyleName();
    // The canvas defaults become clones of the list's properties.
    virtual void SetCanvasDefaults(CPropertyValueList* pList);
    virtual void ApplyCanvasDefaults(CComponent* pComponent);
    // The control window of a window component, as a child of the host
    // window; the plural forms visit the children first. 0 for any other
    // class.
    virtual int CreateControlWindow(CComponent* pComponent);
    virtual int DestroyControlWindow(CComponent* pComponent);
    virtual int CreateControlWindows(CComponent* pComponent);
    virtual int DestroyControlWindows(CComponent* pComponent);
    // The ports of every symbol and every snap point, nested ones included.
    virtual void ShowSnapPoints(BOOL bShow);
    virtual void SetSnapPointsVisible(CComponent* pComponent, BOOL bShow);
    // In edit mode a direct child of the diagram; otherwise a selectable
    // component that is not on a locked layer.
    BOOL IsHittable(CComponent* pComponent);
    // Erases the drag feedback that is on the screen, so that a repaint or a
    // scroll never leaves an XOR outline behind to be erased into a stray
    // one later.
    void RemoveOverlays() override;

protected:
    // The tracker set whose XOR feedback is on the screen, from the drawing
    // of a feedback step until EraseFeedback or RemoveOverlays; the
    // controller ends every drag with EraseFeedback before it lets the set go.
    class CTrackerSet* m_pFeedbackTrackers = nullptr;

protected:
    // Keeps the drawing area equal to the client area less every band around
    // it when one set of bands (margins, scroll-bar insets) changes.
    void ResizeBoundsForBands(const RECT& oldBands, const RECT& newBands);

    RECT m_rcMargins = {0, 0, 0, 0};

private:
    // The area in logical units that a picture of nWhat shows and its size
    // in pixels at the reference device's resolution; FALSE when empty.
    BOOL GetPictureArea(CDC* pReference, int nWhat, RECT* pArea, SIZE* pPixels);
    // Draws the picture of the area into a DC whose first pixel row is row
    // nTop of the picture. With pReach (where each of the diagram's
    // components draws, in its order) only the components that reach the
    // DC's clip box are drawn.
    void DrawPicture(CDC* pDC, const RECT& area, int nTop, const class CBandReach* pReach);

    // Set while DrawArea paints the screen short of the visible area: only
    // the control windows found there are painted (and placed), since the
    // others lie outside the clip and nothing moved them.
    BOOL m_bDrawingPart = FALSE;
    // Set while DrawPicture draws the page on a band that comes white: a
    // white page is not filled again.
    BOOL m_bOnWhite = FALSE;
};

// Holds the viewport's invalidations for its own lifetime (nothing without a
// viewport).
class CInvalidationBatch {
public:
    explicit CInvalidationBatch(CDiagramViewport* pViewport) : m_pViewport(pViewport)
    {
        if (m_pViewport)
            m_pViewport->BeginInvalidationBatch();
    }
    CInvalidationBatch(const CInvalidationBatch&) = delete;
    CInvalidationBatch& operator=(const CInvalidationBatch&) = delete;
    ~CInvalidationBatch()
    {
        if (m_pViewport)
            m_pViewport->EndInvalidationBatch();
    }

private:
    CDiagramViewport* m_pViewport;
};
