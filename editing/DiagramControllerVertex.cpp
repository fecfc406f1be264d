#include "editing/DiagramController.h"

void CDiagramController::OnSnapPointReadyMouseMove(UINT, POINT) {}

void CDiagramController::OnControlStartMouseMove(UINT, POINT) {}

void CDiagramController::OnControllingMouseMove(UINT, POINT) {}

void CDiagramController::OnControllingLButtonUp(UINT, POINT) {}

void CDiagramController::OnVertexMoveStartMouseMove(UINT, POINT) {}

void CDiagramController::OnVertexMovingMouseMove(UINT, POINT) {}

void CDiagramController::OnVertexMovingLButtonUp(UINT, POINT) {}

void CDiagramController::OnPortMoveStartMouseMove(UINT, POINT) {}

void CDiagramController::OnPortMovingMouseMove(UINT, POINT) {}

void CDiagramController::OnPortMovingLButtonUp(UINT, POINT) {}

void CDiagramController::OnPortMoveStartLButtonUp(UINT, POINT) {}
