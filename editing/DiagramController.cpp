#include "editing/DiagramController.h"

#include "editing/DiagramViewport.h"

BEGIN_MESSAGE_MAP(CDiagramController, CViewportController)
END_MESSAGE_MAP()

CDiagramController::CDiagramController(CDiagramViewport* pViewport)
    : m_pViewport(pViewport), m_zoomLadder{10, 25, 50, 75, 100, 125, 150, 200, 300, 400, 500, 750}
{}

CDiagramController::~CDiagramController() = default;

CViewportController* CreateDiagramController(CDiagramViewport* pViewport) { return new CDiagramController(pViewport); }

BOOL CDiagramController::AttachTo(CWnd* pHost, CDiagramViewport* pViewport)
{
    return CViewportController::AttachTo(pHost, pViewport);
}

BOOL CDiagramController::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return CViewportController::OnWndMsg(message, wParam, lParam, pResult);
}

void CDiagramController::SetState(ControllerState) {}

void CDiagramController::SetToolCursor(UINT) {}

void CDiagramController::SetSystemCursor(LPCSTR) {}

void CDiagramController::DeviceToLogical(POINT*, int) {}

void CDiagramController::LogicalToDevice(POINT*, int) {}

void CDiagramController::BeginCapture() {}

void CDiagramController::EndCapture() {}

BOOL CDiagramController::StartAutoScroll() { return 0; }

void CDiagramController::StopAutoScroll() {}

BOOL CDiagramController::IsNearEdge(POINT) { return 0; }

void CDiagramController::CancelGesture() {}

void CDiagramController::ConstrainToSquare(const POINT*, POINT*) {}

void CDiagramController::ConstrainToAxis(const POINT*, POINT*) {}

void CDiagramController::SnapComponentToGrid(CComponent*, int) {}

void CDiagramController::KeepComponentInPage(CComponent*) {}

IDiagramModel* CDiagramController::GetDiagram() { return nullptr; }

void CDiagramController::OnLButtonDown(UINT, CPoint) {}

void CDiagramController::OnMouseMove(UINT, CPoint) {}

void CDiagramController::OnLButtonUp(UINT, CPoint) {}

void CDiagramController::OnLButtonDblClk(UINT, CPoint) {}

void CDiagramController::OnRButtonDown(UINT, CPoint) {}

void CDiagramController::OnRButtonUp(UINT, CPoint) {}

void CDiagramController::OnKeyDown(UINT, UINT, UINT) {}

void CDiagramController::OnKeyUp(UINT, UINT, UINT) {}

BOOL CDiagramController::OnSetCursor(CWnd*, UINT, UINT) { return 0; }

void CDiagramController::OnTimer(UINT_PTR) {}

void CDiagramController::ApplyDefaultProperties(CComponent*) {}

void CDiagramController::OnReleaseBeforeDrag(UINT, POINT) {}

void CDiagramController::GetAutoScrollDelta(POINT, SIZE*, BOOL*) {}

void CDiagramController::AutoScrollStep() {}
