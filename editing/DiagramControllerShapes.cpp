#include "editing/DiagramController.h"

void CDiagramController::BeginTextEdit(CTextComponent*) {}

void CDiagramController::EndTextEdit() {}

void CDiagramController::RefreshTextEditor() {}

void CDiagramController::OnRectangleReadyLButtonDown(UINT, POINT) {}

void CDiagramController::OnRectangleStartMouseMove(UINT, POINT) {}

void CDiagramController::OnRubberRectMouseMove(UINT, POINT) {}

void CDiagramController::OnRectangleTrackingLButtonUp(UINT, POINT) {}

void CDiagramController::OnRectangleStartLButtonUp(UINT, POINT) {}

void CDiagramController::OnTextReadyLButtonDown(UINT, POINT) {}

void CDiagramController::OnTextStartMouseMove(UINT, POINT) {}

void CDiagramController::OnTextTrackingLButtonUp(UINT, POINT) {}

void CDiagramController::OnTextStartLButtonUp(UINT, POINT) {}

void CDiagramController::OnEllipseReadyLButtonDown(UINT, POINT) {}

void CDiagramController::OnEllipseStartMouseMove(UINT, POINT) {}

void CDiagramController::OnEllipseTrackingMouseMove(UINT, POINT) {}

void CDiagramController::OnEllipseTrackingLButtonUp(UINT, POINT) {}

CComponent* CDiagramController::CreateEllipse(const RECT&) { return nullptr; }

void CDiagramController::OnEllipseStartLButtonUp(UINT, POINT) {}

void CDiagramController::OnImageReadyLButtonUp(UINT, POINT) {}

void CDiagramController::OnOleObjectReadyLButtonDown(UINT, POINT) {}

void CDiagramController::OnOleObjectStartMouseMove(UINT, POINT) {}

void CDiagramController::OnOleObjectTrackingLButtonUp(UINT, POINT) {}

void CDiagramController::InsertOleObjectAt(const RECT&) {}

void CDiagramController::OnOleObjectStartLButtonUp(UINT, POINT) {}

void CDiagramController::OnSnapPointReadyLButtonUp(UINT, POINT) {}
