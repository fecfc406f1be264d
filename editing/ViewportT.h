// CViewportT: the level that completes a viewport. It makes the editing
// controller (deleting a previous one it owns first) and leaves the bitmap of
// the buffered level to the first size change: a view's first update comes
// before its window has its final size.
#pragma once

#include "editing/BufferedViewportLayer.h"

class CViewportT : public CBufferedViewportLayer {
public:
    CViewportT() = default;
    ~CViewportT() override = default;

    // Deletes a controller it owns, then makes a new one and owns it.
    BOOL CreateController() override;
    BOOL Initialize() override;
    // The diagram viewport's first display: the current style "Basic Style"
    // first, the control windows of the window components last.
    void OnInitialUpdate() override;

protected:
    // The editing controller for this viewport, from the installed factory;
    // the diagram editing controller while none is installed.
    virtual CViewportController* NewController();
};

// Makes the controllers of the viewports that complete themselves here, in
// place of the diagram editing controller; tests install recording ones, or
// one that answers NULL to leave viewports without a controller. Answers the
// factory it replaces (NULL: the editing controller).
typedef CViewportController* (*ViewportControllerFactory)(CDiagramViewport* pViewport);
ViewportControllerFactory SetViewportControllerFactory(ViewportControllerFactory pfnFactory);
