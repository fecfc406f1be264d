#include "editing/DiagramController.h"

void CDiagramController::DrawRubberRect(int, int) {}

void CDiagramController::DrawRubberEllipse(int, int) {}

void CDiagramController::DrawRubberLine(int, int) {}

void CDiagramController::DrawRubberPolyline(int, int) {}

void CDiagramController::DrawRubberPolygon(int, int) {}

void CDiagramController::DrawRubberCurve(int, int) {}

void CDiagramController::HideFeedback() {}

void CDiagramController::ShowFeedback() {}

void CDiagramController::MakeTrackingCopies() {}

void CDiagramController::ClearTrackingCopies() {}
