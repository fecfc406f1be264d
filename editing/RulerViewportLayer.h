// CRulerViewportLayer: the viewport level that shows a horizontal ruler along
// the top and a vertical ruler along the left of the drawing area, paints the
// square where they meet, and draws tracking marks on them: a line at the
// mouse position and two lines at the edges of the rectangle being dragged.
// The rulers are ordinary ruler components owned by the viewport; the space
// they take is the viewport's margins. The marks are XOR lines drawn straight
// on the screen and erased by drawing them again, so every repaint erases
// them first: a mark left under fresh pixels would come back as a stray line
// at the next erase.
#pragma once

#include "editing/DiagramViewport.h"
#include "editing/EventListeners.h"
#include "model/UnitValue.h"

class CRulerComponent;
class CUnitScale;

// Which ruler: 1 is the horizontal one, any other value the vertical one.
enum { RULER_WHICH_HORIZONTAL = 1, RULER_WHICH_VERTICAL = 2 };

class CRulerViewportLayer : public CDiagramViewport {
public:
    CRulerViewportLayer();
    ~CRulerViewportLayer() override;

    // ---- Operations of the ruler level ----
    virtual CRulerComponent* CreateHorizontalRuler(CUnitScale* pUnitScale);
    virtual CRulerComponent* CreateVerticalRuler(CUnitScale* pUnitScale);
    // A plain rectangle in the ruler colour; nothing in the program asks for
    // one, the corner is painted by DrawCornerBox.
    virtual CComponent* CreateCornerBox();
    virtual void SetRulerThickness(const CUnitValue* pThickness);
    virtual void DrawRulers(CDC* pDC);
    virtual void DrawCornerBox(CDC* pDC);
    virtual void PrepareRulerDC(CDC* pDC, int nWhich);
    virtual void PrepareCornerDC(CDC* pDC);
    virtual void DrawCursorMarks(CDC* pDC, const POINT* pLogical);
    virtual void DrawSelectionMarks(CDC* pDC, const RECT* pLogical);

    // ---- Not virtual ----
    // Shows or hides a ruler and gives the drawing area the space; the
    // caller repaints.
    void ShowRuler(int nWhich, BOOL bShow);
    // left = width of the visible vertical ruler, top = height of the visible
    // horizontal ruler; all 0 without a host window.
    void GetRulerSizes(RECT* pOut);
    CRulerComponent* GetRuler(int nWhich) const;
    const CUnitValue& GetRulerThickness() const { return m_thickness; }
    BOOL IsCursorMarkDrawn() const { return m_bCursorMarkDrawn; }
    BOOL AreSelectionMarksDrawn() const { return m_bSelectionMarksDrawn; }
    POINT GetCursorMark() const { return m_ptCursorMark; }
    RECT GetSelectionMarks() const { return m_rcSelectionMarks; }
    // The cursor mark moves to the device point (the mouse listener's move).
    void MoveCursorMark(int x, int y);

    // ---- Overrides ----
    void Draw(CDC* pDC) override;
    void InvalidateRect(const RECT* pLogical, BOOL bErase, BOOL bUpdateNow) override;
    void InvalidateObject(IEngineObject* pObject, BOOL bErase, BOOL bUpdateNow) override;
    void RemoveOverlays() override;
    BOOL Attach(CWnd* pHost, CViewportGraphic* pOwner) override;
    void UpdateDeviceSizes(CDC* pDC) override;
    void DrawMoveFeedback(CTrackerSet* pTrackers, int dx, int dy) override;
    void DrawScaleFeedback(CTrackerSet* pTrackers, float sx, float sy, int nHandle) override;
    int DrawVertexFeedback(CTrackerSet* pTrackers, int nIndex, int dx, int dy) override;
    void TrackRulerCursor(int x, int y) override;
    int DrawControlFeedback(CTrackerSet* pTrackers, int nIndex, int dx, int dy) override;
    void EraseFeedback(CTrackerSet* pTrackers) override;
    SIZE* SetSize(SIZE* pOut, int cx, int cy) override;
    void SetModelOrigin(int x, int y) override;
    void SetModelSize(int cx, int cy) override;
    using CDiagramViewport::SetModelSize;

protected:
    // Draws the marks again where they are (which removes them) and clears
    // the flags; nothing when they are not on the screen.
    void EraseCursorMark();
    void EraseSelectionMarks();
    // The selection marks move to the tracked components' bounds.
    void MarkTrackedBounds(CTrackerSet* pTrackers);

private:
    // The ruler's mouse listener: every move tracks the cursor on the rulers,
    // and nothing is consumed, so the controller still gets the move.
    class CMouseListener : public IMouseListener {
    public:
        explicit CMouseListener(CRulerViewportLayer* pLayer) : m_pLayer(pLayer) {}
        bool QueryInterface(const GUID& iid, void** ppOut) override;
        LONG AddRef() override { return 1; }
        LONG Release() override { return 1; }
        bool HandleEvent(IWindowEvent* pEvent) override;
        bool OnLButtonDown(UINT, int, int) override { return false; }
        bool OnLButtonUp(UINT, int, int) override { return false; }
        bool OnLButtonDblClk(UINT, int, int) override { return false; }
        bool OnRButtonDown(UINT, int, int) override { return false; }
        bool OnRButtonUp(UINT, int, int) override { return false; }
        bool OnRButtonDblClk(UINT, int, int) override { return false; }
        bool OnMouseMove(UINT nKeys, int x, int y) override;
        bool OnSetCursor(HWND, UINT, UINT) override { return false; }

    private:
        CRulerViewportLayer* m_pLayer;
    };

    // Lays a ruler DC out with the given origins; the thickness axis is never
    // zoomed, the ruler's own axis is when nZoomAxis is 0 (x) or 1 (y).
    void PrepareBandDC(CDC* pDC, POINT windowOrigin, POINT viewportOrigin, BOOL bKeepYSign, int nZoomAxis);
    void DeleteRulers();

    CMouseListener m_mouseListener;
    CUnitValue m_thickness;
    CRulerComponent* m_pHorzRuler = nullptr;
    CRulerComponent* m_pVertRuler = nullptr;
    CComponent* m_pCornerBox = nullptr;
    POINT m_ptCursorMark = {0, 0};
    BOOL m_bCursorMarkDrawn = FALSE;
    RECT m_rcSelectionMarks = {0, 0, 0, 0};
    BOOL m_bSelectionMarksDrawn = FALSE;
};
