// CViewCommands: the zoom and view commands of one editing controller: the
// zoom steps, whole page and page width, zoom to fit and to the selection,
// Custom zoom, the rulers, the grid, page break, snap point and snapping
// toggles, Refresh and the edit mode.
#pragma once

#include "editing/ControllerCommandTarget.h"

class CViewCommands : public CControllerCommandTarget {
public:
    using CControllerCommandTarget::CControllerCommandTarget;

    void OnViewZoomStep(UINT nID);
    void OnUpdateViewZoomStep(CCmdUI* pCmdUI);
    void OnViewZoomPage(UINT nID);
    void OnViewZoomFit();
    void OnUpdateViewZoomFit(CCmdUI* pCmdUI);
    void OnViewZoomSelection();
    void OnUpdateViewZoomSelection(CCmdUI* pCmdUI);
    void OnViewZoomCustom();
    void OnViewRulers();
    void OnUpdateViewRulers(CCmdUI* pCmdUI);
    void OnViewToggle(UINT nID);
    void OnUpdateViewToggle(CCmdUI* pCmdUI);
    void OnViewRefresh();
    void OnViewEditMode();
    void OnUpdateViewEditMode(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
