/*
 * Gives a viewport its editing controller and frames the first display: the current style is set
 * before the base level runs, and the control windows of the model's children are made after it.
 */
#include "editing/ViewportT.h"

#include "document/DiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/ViewportController.h"
#include "framework/String.h"
#include "resources/resource.h"

CViewportController* CViewportT::NewController()
{
    return m_pfnControllerFactory ? m_pfnControllerFactory(this) : CreateDiagramController(this);
}

BOOL CViewportT::CreateController()
{
    // A controller that is not owned is not deleted here.
    if (m_pController && m_bOwnsController) {
        delete m_pController;
        m_pController = nullptr;
        m_bOwnsController = FALSE;
    }
    // A factory may answer NULL; no controller is set then, and the call still succeeds.
    if (CViewportController* pController = NewController())
        SetController(pController, TRUE);
    return TRUE;
}

BOOL CViewportT::Initialize() { return CBufferedViewportLayer::Initialize(); }

void CViewportT::OnInitialUpdate()
{
    CString basic;
    basic.LoadString(IDS_STYLE_BASIC);
    SetCurrentStyle(basic);
    CDiagramViewport::OnInitialUpdate();
    if (CDiagramModel* pModel = GetModel()) {
        for (int i = 0; i < pModel->GetChildCount(); ++i)
            CreateControlWindows(pModel->GetChild(i));
    }
}
