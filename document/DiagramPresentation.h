// IDiagramPresentation: how the document's server item measures and draws
// the diagram of a view, filled in by the layer that owns the viewports
// (the editing layer) at start-up. Without it the item has no view to work
// with and draws nothing.
#pragma once

#include <windows.h>

#include "model/Component.h"

class CDC;
class CView;

class IDiagramPresentation {
public:
    virtual ~IDiagramPresentation() = default;
    // The union of every component's bounds in the view's logical units;
    // FALSE when the view shows no diagram.
    virtual BOOL GetComponentsBounds(CView* pView, RECT* pLogical) = 0;
    // A logical rectangle of the view in hundredths of a millimetre.
    virtual void GetRectInUnits(CView* pView, RECT* pHimetric, const RECT* pLogical) = 0;
    // The whole diagram in its page mode, in logical units of the DC.
    virtual void DrawForExport(CView* pView, CDC* pDC) = 0;
    // The components selected in the view; null when it has no controller.
    virtual CComponentList* GetSelection(CView* pView) = 0;
    // A size in the view's device pixels as logical units at the view's
    // scale; FALSE (the size unchanged) when the view shows no diagram.
    virtual BOOL DeviceSizeToLogical(CView* /*pView*/, SIZE* /*pSize*/) { return FALSE; }
    // A rectangle from the view's logical units to its window's pixels and
    // back; FALSE (the rectangle unchanged) when the view shows no diagram.
    virtual BOOL RectToDevice(CView* /*pView*/, RECT* /*pRect*/) { return FALSE; }
    virtual BOOL RectToLogical(CView* /*pView*/, RECT* /*pRect*/) { return FALSE; }
    // Draws the component again in the view (its back buffer too); FALSE
    // when the view shows no diagram.
    virtual BOOL RepaintComponent(CView* /*pView*/, CComponent* /*pComponent*/) { return FALSE; }
};

void SetDiagramPresentation(IDiagramPresentation* pPresentation);
IDiagramPresentation* GetDiagramPresentation();
