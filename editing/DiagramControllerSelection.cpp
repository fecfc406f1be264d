#include "editing/DiagramController.h"

int CDiagramController::SelectComponents(CComponentList*) { return 0; }

void CDiagramController::ClearSelection() {}

int CDiagramController::DeselectComponents(CComponentList*) { return 0; }

void CDiagramController::ClearSelectionList() {}

CComponent* CDiagramController::GetLastSelected() { return nullptr; }

BOOL CDiagramController::IsSelected(CComponent*) { return 0; }

void CDiagramController::OnSelectionChanged(CComponentList*) {}

void CDiagramController::OnCommandDone(CDiagramCommand*) {}

void CDiagramController::OnCommandUndone(CDiagramCommand*) {}

void CDiagramController::CollectMovable(CComponentList*, CComponentList*) {}

void CDiagramController::CollectRotatable(CComponentList*, CComponentList*) {}

void CDiagramController::CollectScalable(CComponentList*, CComponentList*) {}

void CDiagramController::FocusNextTabStop() {}

void CDiagramController::FocusPreviousTabStop() {}
