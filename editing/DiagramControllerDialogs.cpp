// The Options sheet's Stylesheet and Layersheet commands of the editing
// controller. The sheet belongs to the dialogs; the controller reaches it
// through the runner the application installs in the services context.
#include "editing/DiagramController.h"
#include "editing/FormatApplier.h"

#include "editing/DiagramView.h"
#include "editing/DiagramViewport.h"
#include "editing/OptionsSheetRunner.h"

namespace {

// The Options sheet for the controller's view on the given page; the
// toolbars then read the formats afresh.
void RunOptionsSheet(CDiagramController& controller, CDiagramViewport* pViewport, int nStartPage)
{
    CDiagramViewBase* pView = pViewport ? dynamic_cast<CDiagramViewBase*>(pViewport->GetHostWnd()) : nullptr;
    OptionsSheetRunner pfnRun = GetOptionsSheetRunner();
    if (!pView || !pfnRun)
        return;
    controller.EndTextEdit();
    pfnRun(pView, pView, nStartPage);
    // The sheet may have changed the styles and layers the toolbars show.
    controller.FormatApplier().InvalidateFormatCache();
}

} // namespace

void CDiagramController::OnStylesheet(UINT) { RunOptionsSheet(*this, m_pViewport, OPTIONS_PAGE_STYLESHEET); }

void CDiagramController::OnLayersheet(UINT) { RunOptionsSheet(*this, m_pViewport, OPTIONS_PAGE_LAYERSHEET); }
