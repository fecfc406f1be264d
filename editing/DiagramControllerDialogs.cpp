// The Options sheet's Stylesheet and Layersheet commands of the editing
// controller. The sheet belongs to the dialogs; the controller reaches it
// through the runner the application installs in the services context.
#include "editing/DiagramController.h"

#include "editing/DiagramView.h"
#include "editing/DiagramViewport.h"
#include "editing/OptionsSheetRunner.h"

void CDiagramController::RunOptionsSheet(int nStartPage)
{
    CDiagramViewBase* pView =
        m_pViewport ? dynamic_cast<CDiagramViewBase*>(m_pViewport->GetHostWnd()) : nullptr;
    OptionsSheetRunner pfnRun = GetOptionsSheetRunner();
    if (!pView || !pfnRun)
        return;
    EndTextEdit();
    pfnRun(pView, pView, nStartPage);
    // The sheet may have changed the styles and layers the toolbars show.
    InvalidateFormatCache();
}

void CDiagramController::OnStylesheet(UINT) { RunOptionsSheet(OPTIONS_PAGE_STYLESHEET); }

void CDiagramController::OnLayersheet(UINT) { RunOptionsSheet(OPTIONS_PAGE_LAYERSHEET); }
