// CSelectTool: the pointer and rotation tools before a drag. A press picks
// what it hit (a handle, an edge that takes a new vertex, a component) and
// changes the selection or starts the drag's state; the hover shows what a
// press would do; a double click edits a text or opens the properties.
#pragma once

#include "editing/ControllerTool.h"

class CComponent;
class CTextComponent;

class CSelectTool : public CControllerTool {
public:
    using CControllerTool::CControllerTool;

    void OnSelectButtonDown(UINT nFlags, POINT point, int nButton);
    BOOL OnHandlePress(UINT nFlags, POINT point, int nButton);
    BOOL OnSegmentPress(UINT nFlags, POINT point, int nButton);
    BOOL OnComponentPress(UINT nFlags, POINT point, int nButton);
    void OnSelectReadyLButtonDblClk(UINT nFlags, POINT point);
    void OnReleaseBeforeDrag(UINT nFlags, POINT point);
    void OnSelectMouseMove(UINT nFlags, POINT point);
    BOOL UpdateHandleCursor(UINT nFlags, POINT point);
    BOOL UpdateSegmentCursor(UINT nFlags, POINT point);
    BOOL UpdateComponentCursor(UINT nFlags, POINT point);

private:
    // The handle under the logical point while the pointer or rotation tool
    // waits in edit mode, or null.
    CComponent* HandleUnder(POINT point, int* pIndex, int* pKind);
    // The component's handles are its vertices, which both it and the
    // diagram let be edited.
    BOOL DragsVertices(CComponent* pComponent);
    // The double click's text: the symbol's first label when it has one and
    // the options keep one label per symbol; otherwise a new label, centred
    // on the clicked logical point when the options allow several. A text is
    // its own; anything else has none. Null too where editing is refused, as
    // the controller's BeginTextEdit refuses it.
    CTextComponent* TextToEditAt(CComponent* pComponent, POINT logical);
};
