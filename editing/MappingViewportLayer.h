// CMappingViewportLayer: the mapping between the model's logical coordinates
// and the pixels of the drawing area, with the zoom and the scrolling.
//
// The zoom scale is logical units per pixel relative to the extents: 1.0 is
// 100 %, 0.5 is 200 %. It scales the window extent whenever a DC is set up
// (ApplyZoom). Logical means model coordinates, device means pixels of the
// host window's client area.
#pragma once

#include "editing/ViewportGraphic.h"
#include "model/IViewportMapping.h"
#include "shapes/ITextEditorViewport.h"

class CDC;

class CMappingViewportLayer : public CViewportGraphic, public IViewportMapping, public ITextEditorViewport {
public:
    CMappingViewportLayer() = default;
    ~CMappingViewportLayer() override = default;

    // IViewportZoom, IViewportMapping, then IGraphic and IBounds.
    bool QueryInterface(const GUID& iid, void** ppOut) override;

    // ---- Own operations ----
    // Scrolls so that the logical point is the centre of the visible area.
    virtual void CenterOn(int x, int y);
    // Axis 0 sets the x components of both extents, any other axis the y.
    virtual void SetAxisExtents(int nAxis, int nWindowExtent, int nViewportExtent);
    virtual void GetAxisExtents(int nAxis, int* pWindowExtent, int* pViewportExtent);
    // Stores the zoom scale; answers the logical size afterwards.
    virtual SIZE SetScale(float sx, float sy);
    virtual void MultiplyScale(float fx, float fy);
    // Moves the visible area by a delta, clamped to the scroll extent from
    // the range's origin; answers the visible rectangle after the move.
    virtual RECT ScrollTo(int dx, int dy);
    // The model size here; the view's viewport doubles it.
    virtual SIZE GetScrollExtent();
    // Where the scroll range starts: the model's origin here.
    virtual POINT GetScrollRangeOrigin();
    // Axis 0 horizontal, 1 vertical, any other value does not move. A line
    // is 1/45 of the visible width or 1/25 of its height; a page all of it.
    virtual void ScrollLineBack(int nAxis);
    virtual void ScrollLineForward(int nAxis);
    virtual void ScrollPageBack(int nAxis);
    virtual void ScrollPageForward(int nAxis);
    // For a DC whose resolution differs from the screen's: scales the
    // viewport extent by the ratio of resolutions and answers TRUE.
    virtual BOOL AdjustExtentsForDevice(CDC* pDC, SIZE* pViewportExtent);

    // ---- Mapping ----
    virtual POINT GetOrigin();
    // The drawing area's size in logical units, cy times the y direction.
    virtual SIZE GetLogicalSize();
    virtual POINT GetModelOrigin();
    virtual SIZE GetModelSize();
    // -1 for the fixed modes whose y grows upwards and for extents of
    // opposite signs in y; else 1.
    virtual int GetYDirection();
    // Arithmetic conversions with the scale, the origin and the drawing
    // area's top-left; each result is cut toward zero.
    virtual void ScaleLPtoDP(SIZE* pSize);
    virtual void ScaleLPtoDP(RECT* pRect);
    virtual void ScaleLPtoDP(POINT* pPoints, int nCount);
    virtual void ScaleDPtoLP(SIZE* pSize);
    virtual void ScaleDPtoLP(RECT* pRect);
    virtual void ScaleDPtoLP(POINT* pPoints, int nCount);
    // Conversions as a prepared DC does them; the arithmetic ones here.
    virtual void LPtoDP(SIZE* pSize);
    virtual void LPtoDP(RECT* pRect);
    virtual void LPtoDP(POINT* pPoints, int nCount);
    virtual void DPtoLP(SIZE* pSize);
    virtual void DPtoLP(RECT* pRect);
    virtual void DPtoLP(POINT* pPoints, int nCount);
    // Stores the origin only; answers the old one.
    virtual POINT SetOrigin(int x, int y);
    // Makes the drawing area as large as the logical size; answers the old
    // logical size.
    virtual SIZE SetLogicalSize(int cx, int cy);
    virtual void SetModelOrigin(int x, int y);
    void SetModelSize(const SIZE* pSize) { SetModelSize(pSize->cx, pSize->cy); }
    virtual void SetModelSize(int cx, int cy);
    // TRUE unless the map mode is MM_ISOTROPIC or MM_ANISOTROPIC.
    virtual BOOL IsFixedMapping();
    // Logical units per pixel: the window extent after ApplyZoom over the
    // viewport extent; 1.0 on an axis whose viewport extent is 0.
    virtual void GetScale(float* psx, float* psy);
    // The logical rectangle of the drawing area, normalised.
    RECT GetVisibleRect();
    // The visible rectangle for the viewport itself, else the object's
    // bounds (or an empty rectangle).
    void InvalidateObject(IEngineObject* pObject, BOOL bErase, BOOL bUpdateNow) override;

    // ---- IViewportMapping (the unit scale's part) ----
    int GetMapMode() override { return m_nMapMode; }
    SIZE* GetViewportExt(SIZE* pOut) override;
    SIZE* GetWindowExt(SIZE* pOut) override;
    int SetMapMode(int nMapMode) override;
    // Both leave the extent unchanged while the mapping is fixed.
    SIZE* SetViewportExt(SIZE* pOut, int cx, int cy) override;
    SIZE* SetWindowExt(SIZE* pOut, int cx, int cy) override;
    SIZE GetViewportExtent();
    SIZE GetWindowExtent();
    SIZE SetViewportExtent(int cx, int cy);
    SIZE SetWindowExtent(int cx, int cy);

    // ---- Zoom ----
    // Percentages; the diagram viewport clamps them and centres the page.
    virtual SIZE SetZoom(int nPercentX, int nPercentY);
    // trunc(100 / scale + 0.5) per axis.
    SIZE* GetZoom(SIZE* pOut) override;
    SIZE GetZoom();
    virtual SIZE ZoomIn(int dx, int dy);
    virtual SIZE ZoomOut(int dx, int dy);
    // The window extent times the zoom scale, cut toward zero and at least
    // 1; the viewport extent stays.
    virtual void ApplyZoom(SIZE* pWindowExtent, SIZE* pViewportExtent);

    // ---- ITextEditorViewport ----
    // No window below the host level.
    CWnd* GetHostWnd() override { return nullptr; }

protected:
    int m_nMapMode = MM_ANISOTROPIC;
    POINT m_ptOrigin = {0, 0};
    SIZE m_szWindowExt = {1, 1};
    SIZE m_szViewportExt = {1, 1};
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
};
