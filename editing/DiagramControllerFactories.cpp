#include "editing/DiagramController.h"

CComponent* CDiagramController::CreateGroupContainer(CComponentList*) { return nullptr; }

CDiagramCommand* CDiagramController::InsertComponents(CComponentList*, int) { return nullptr; }

CDiagramCommand* CDiagramController::InsertComponent(CComponent*, int) { return nullptr; }

CDiagramCommand* CDiagramController::AddSnapPoint(CSymbolComponent*, CSnapPoint*, int) { return nullptr; }

CDiagramCommand* CDiagramController::MakeSymbolFrom(CComponent*, CSnapPoint*, int) { return nullptr; }

CDiagramCommand* CDiagramController::InsertAnchoredGroup(CComponentList*, int) { return nullptr; }

CDiagramCommand* CDiagramController::DeleteComponents(CComponentList*) { return nullptr; }

CDiagramCommand* CDiagramController::AddToGroup(CComponentList*) { return nullptr; }

CDiagramCommand* CDiagramController::GroupComponents(CComponentList*) { return nullptr; }

CDiagramCommand* CDiagramController::MakeSymbol(CComponentList*) { return nullptr; }

CDiagramCommand* CDiagramController::UngroupComponents(CComponentList*) { return nullptr; }

CDiagramCommand* CDiagramController::InsertAnchoredGroupAt(CComponentList*) { return nullptr; }

CDiagramCommand* CDiagramController::ClearBackground() { return nullptr; }

CDiagramCommand* CDiagramController::ConnectEnd(CConnector*, CSnapPoint*, CSnapPoint*) { return nullptr; }

CDiagramCommand* CDiagramController::ConnectEndTo(CConnector*, const POINT*, int, CSnapPoint*, CSnapPoint*)
{
    return nullptr;
}

CDiagramCommand* CDiagramController::ConnectLink(const POINT*, int, CSnapPoint*, CSnapPoint*, int, int)
{
    return nullptr;
}

CDiagramCommand* CDiagramController::ChangeOrder(CComponentList*, int) { return nullptr; }

CDiagramCommand* CDiagramController::MoveComponents(CComponentList*, int, int) { return nullptr; }

CDiagramCommand* CDiagramController::RotateComponents(CComponentList*, int) { return nullptr; }

CDiagramCommand* CDiagramController::ScaleComponents(CComponentList*, float, float, int) { return nullptr; }

CDiagramCommand* CDiagramController::InsertPoint(CComponent*, int, int, int) { return nullptr; }

CDiagramCommand* CDiagramController::RemovePoint(CComponent*, int) { return nullptr; }

CDiagramCommand* CDiagramController::EditPoints(CComponent*, int, int, int) { return nullptr; }

CDiagramCommand* CDiagramController::EditComponent(CComponent*, int, int, int) { return nullptr; }

CDiagramCommand* CDiagramController::ConnectPort(CSnapPoint*, int, int, CSnapPoint*) { return nullptr; }

CDiagramCommand* CDiagramController::SetComponentText(CComponentList*, LPCSTR) { return nullptr; }

CDiagramCommand* CDiagramController::AlignComponents(CComponentList*, int) { return nullptr; }

CDiagramCommand* CDiagramController::SpaceAcross(CComponentList*) { return nullptr; }

CDiagramCommand* CDiagramController::SpaceDown(CComponentList*) { return nullptr; }

CDiagramCommand* CDiagramController::SameWidth(CComponentList*, int) { return nullptr; }

CDiagramCommand* CDiagramController::SameHeight(CComponentList*, int) { return nullptr; }

CDiagramCommand* CDiagramController::SameSize(CComponentList*, SIZE) { return nullptr; }
