// CPlacementTool: places the held symbol template, centred on a click or in
// a dragged rectangle, and the held picture centred on a click.
#pragma once

#include "editing/ControllerTool.h"

class CComponent;

class CPlacementTool : public CControllerTool {
public:
    using CControllerTool::CControllerTool;

    BOOL BeginPlacement(CComponent* pTemplate, ControllerState ready);
    BOOL BeginInsertSymbol(CComponent* pTemplate);
    BOOL BeginDrawSymbol(CComponent* pTemplate);
    // Centred on the point, kept in the page, snapped.
    void CenterTemplateAt(POINT logical);
    // Inserted and selected; the template is let go.
    void InsertTemplate();
    void OnSymbolInsertReadyLButtonUp(UINT nFlags, POINT point);
    // A picture is placed as a symbol is, with the canvas defaults and
    // without moving the next paste.
    void OnImageReadyLButtonUp(UINT nFlags, POINT point);
    void OnSymbolDrawReadyLButtonDown(UINT nFlags, POINT point);
    void OnSymbolDrawStartMouseMove(UINT nFlags, POINT point);
    void OnSymbolDrawingMouseMove(UINT nFlags, POINT point);
    void OnSymbolDrawingLButtonUp(UINT nFlags, POINT point);
    void EndSymbolPlacement(UINT nFlags, POINT point);
};
