// CViewportBase: the settings of a diagram viewport, copied from the options
// when it is made (grid, snap, colours), with the zoom limits, the page
// (tile) size, the handle size, the hit tolerance, the unit scale and the
// properties that newly drawn components get. Its operations are those of
// CDiagramViewport, the level every user names.
#pragma once

#include "editing/HostViewportLayer.h"
#include "model/Component.h"
#include "model/UnitValue.h"

class CStyle;
class CUnitScale;

class CViewportBase : public CHostViewportLayer {
public:
    CViewportBase();
    // Releases the canvas defaults and deletes the unit scale.
    ~CViewportBase() override;

    // ---- IViewportMapping, answered from the model ----
    // The model component's bounds.
    POINT GetModelOrigin() override;
    SIZE GetModelSize() override;
    void SetModelOrigin(int x, int y) override;
    void SetModelSize(int cx, int cy) override;
    using CMappingViewportLayer::SetModelSize;
    int GetYDirection() override { return m_nYDirection; }
    // 1 or -1; any other value is taken as 1.
    virtual void SetYDirection(int nDirection);

    // The process-wide window-event factory.
    CWindowEventFactory* GetEventFactory() override;
    // Moves the rulers' cursor marks to the device point; there are no
    // rulers at this level.
    virtual void TrackRulerCursor(int, int) {}

    CUnitScale* GetUnitScale() const { return m_pUnitScale; }
    CPropertyValueList& GetCanvasDefaults() { return m_canvasDefaults; }

    // The settings, written directly by the options sheet and the editing
    // controller's toggle commands.
    int m_bFixedGrid;
    int m_bAngleSnap;
    int m_bSnapToGrid;
    int m_bGridVisible;
    int m_bShowSnapPoints = 1;
    CUnitValue m_gridSpacingX;
    CUnitValue m_gridSpacingY;
    COLORREF m_crGrid;
    int m_bShowPageBreaks = 0;
    // The logical height of 4 device pixels (UpdateDeviceSizes).
    int m_nHitTolerance = 0;
    // Half width and half height of a selection handle, in pixels.
    SIZE m_szHandle = {3, 3};
    // Zoom limits in percent, both inclusive.
    int m_nMinZoom = 10;
    int m_nMaxZoom = 750;
    CStyle* m_pCurrentStyle = nullptr;
    // Page (tile) size in logical units; 0, 0 while there is no page.
    SIZE m_szPage = {0, 0};

protected:
    // The Edit, Orientation, Line, Fill and Font groups, the text flags and
    // the Shadow group, each with its defaults.
    void CreateCanvasDefaults();

    CPropertyValueList m_canvasDefaults;
    CUnitScale* m_pUnitScale = nullptr;
    int m_nYDirection = 1;
};
