#include "editing/DiagramController.h"

void CDiagramController::OnSelectMouseMove(UINT, POINT) {}

void CDiagramController::UpdateHandleCursor(UINT, POINT) {}

void CDiagramController::UpdateSegmentCursor(UINT, POINT) {}

void CDiagramController::UpdateComponentCursor(UINT, POINT) {}

void CDiagramController::OnSelectButtonDown(UINT, POINT, int) {}

BOOL CDiagramController::OnHandlePress(UINT, POINT, int) { return 0; }

BOOL CDiagramController::OnSegmentPress(UINT, POINT, int) { return 0; }

BOOL CDiagramController::OnComponentPress(UINT, POINT, int) { return 0; }

void CDiagramController::OnSelectReadyLButtonDblClk(UINT, POINT) {}

void CDiagramController::OnMoveStartMouseMove(UINT, POINT) {}

void CDiagramController::OnMovingMouseMove(UINT, POINT) {}

void CDiagramController::OnMovingLButtonUp(UINT, POINT) {}

void CDiagramController::OnRotateStartMouseMove(UINT, POINT) {}

void CDiagramController::OnRotatingMouseMove(UINT, POINT) {}

void CDiagramController::OnRotatingLButtonUp(UINT, POINT) {}

void CDiagramController::OnScaleStartMouseMove(UINT, POINT) {}

void CDiagramController::OnScalingMouseMove(UINT, POINT) {}

void CDiagramController::OnScalingLButtonUp(UINT, POINT) {}

void CDiagramController::OnSelectRectStartMouseMove(UINT, POINT) {}

void CDiagramController::OnSelectRectTrackingMouseMove(UINT, POINT) {}

void CDiagramController::OnSelectRectTrackingLButtonUp(UINT, POINT) {}

BOOL CDiagramController::IsOleInitialized() { return 0; }

BOOL CDiagramController::CanEditControlPoints(CComponent*) { return 0; }

BOOL CDiagramController::IsLineLike(CComponent*) { return 0; }

BOOL CDiagramController::UsesVertexHandles(CComponent*) { return 0; }
