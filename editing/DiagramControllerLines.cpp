#include "editing/DiagramController.h"

void CDiagramController::OnLineReadyLButtonDown(UINT, POINT) {}

void CDiagramController::OnLineStartMouseMove(UINT, POINT) {}

void CDiagramController::OnLineTrackingMouseMove(UINT, POINT) {}

void CDiagramController::OnLineTrackingLButtonUp(UINT, POINT) {}

void CDiagramController::OnLineStartLButtonUp(UINT, POINT) {}

void CDiagramController::OnPolyReadyLButtonDown(UINT, POINT) {}

void CDiagramController::OnPolyStartMouseMove(UINT, POINT) {}

void CDiagramController::OnPolyTrackingLButtonDown(UINT, POINT) {}

void CDiagramController::OnPolyTrackingMouseMove(UINT, POINT) {}

void CDiagramController::OnPolyTrackingLButtonDblClk(UINT, POINT) {}

void CDiagramController::OnPolyTrackingRButtonUp(UINT, POINT) {}

BOOL CDiagramController::BeginLink(CConnector*) { return 0; }

void CDiagramController::OnLinkReadyLButtonDown(UINT, POINT) {}

void CDiagramController::OnLinkDrawingLButtonDown(UINT, POINT) {}

void CDiagramController::OnLinkMouseMove(UINT, POINT) {}

void CDiagramController::OnLinkDrawingLButtonDblClk(UINT, POINT) {}

void CDiagramController::OnLinkRButtonUp(UINT, POINT) {}
