// CViewportT: the level that completes a viewport. It makes the editing
// controller (deleting a previous one it owns first) and leaves the bitmap of
// the buffered level to the first size change: a view's first update comes
// before its window has its final size.
#pragma once

#include "editing/BufferedViewportLayer.h"

class CViewportController;

// Makes the controller of one viewport; tests give a viewport a recording
// controller this way, or one that answers NULL to leave it without one.
typedef CViewportController* (*ViewportControllerFactory)(CDiagramViewport* pViewport);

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

    // The factory of this viewport's controllers, used from the next
    // CreateController on (set it before the view's window is made); NULL
    // (the default) makes the diagram editing controller.
    void SetControllerFactory(ViewportControllerFactory pfnFactory) { m_pfnControllerFactory = pfnFactory; }

protected:
    // The editing controller for this viewport, from its factory; the
    // diagram editing controller while it has none.
    virtual CViewportController* NewController();

private:
    ViewportControllerFactory m_pfnControllerFactory = nullptr;
};
