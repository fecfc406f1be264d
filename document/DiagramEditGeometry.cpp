// The diagram's editing operations on geometry: page constraints, moving,
// rotating, scaling, aligning, spacing, sizing and vertices.
#include "document/DiagramModel.h"

BOOL CDiagramModel::FitsInPage(POINT, CComponent*) { return FALSE; }
BOOL CDiagramModel::CanMoveComponents(CComponentList*, int, int) { return FALSE; }
BOOL CDiagramModel::ConstrainPositionToPage(CComponentList*, int*, int*, const RECT*) { return FALSE; }
BOOL CDiagramModel::ConstrainOffsetToPage(CComponentList*, int*, int*, const RECT*) { return FALSE; }
BOOL CDiagramModel::ClampPointsToPage(POINT*, int) { return FALSE; }
void CDiagramModel::MoveComponents(CComponentList*, int, int) {}
void CDiagramModel::RotateComponents(CComponentList*, int, int, int) {}
void CDiagramModel::ScaleComponents(CComponentList*, float, float, int) {}
void CDiagramModel::AlignComponents(CComponentList*, int) {}
void CDiagramModel::SpaceDown(CComponentList*) {}
void CDiagramModel::StackDown(CComponentList*, int) {}
void CDiagramModel::SpaceAcross(CComponentList*) {}
void CDiagramModel::StackAcross(CComponentList*, int) {}
void CDiagramModel::SetComponentsWidth(CComponentList*, int, int) {}
void CDiagramModel::SetComponentsHeight(CComponentList*, int, int) {}
void CDiagramModel::SetComponentsSize(CComponentList*, SIZE, int) {}
void CDiagramModel::InsertVertex(CComponentList*, int, POINT) {}
void CDiagramModel::DeleteVertex(CComponentList*, int) {}
void CDiagramModel::MoveVertex(CComponentList*, int, int, int) {}
void CDiagramModel::MoveVertexFree(CComponentList*, int, int, int) {}
