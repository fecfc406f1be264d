#include "editing/DiagramController.h"

int CDiagramController::GetNextZoomStep(int) { return 0; }

void CDiagramController::SetZoomPercent(int) {}

void CDiagramController::OnZoomReadyLButtonDown(UINT, POINT) {}

void CDiagramController::OnZoomReadyRButtonUp(UINT, POINT) {}

void CDiagramController::OnZoomRectStartMouseMove(UINT, POINT) {}

void CDiagramController::OnZoomRectTrackingMouseMove(UINT, POINT) {}

void CDiagramController::OnZoomRectStartLButtonUp(UINT, POINT) {}

void CDiagramController::OnZoomRectTrackingLButtonUp(UINT, POINT) {}

void CDiagramController::OnPanReadyLButtonDown(UINT, POINT) {}

void CDiagramController::OnPanningMouseMove(UINT, POINT) {}

void CDiagramController::OnPanningLButtonUp(UINT, POINT) {}

BOOL CDiagramController::BeginInsertSymbol(CComponent*) { return 0; }

BOOL CDiagramController::BeginDrawSymbol(CComponent*) { return 0; }

void CDiagramController::OnSymbolDrawReadyLButtonDown(UINT, POINT) {}

void CDiagramController::OnSymbolDrawStartMouseMove(UINT, POINT) {}

void CDiagramController::OnSymbolDrawingMouseMove(UINT, POINT) {}

void CDiagramController::OnSymbolDrawingLButtonUp(UINT, POINT) {}

void CDiagramController::OnSymbolInsertReadyLButtonUp(UINT, POINT) {}

void CDiagramController::EndSymbolPlacement(UINT, POINT) {}

void CDiagramController::SetTemplate(CComponent*) {}
