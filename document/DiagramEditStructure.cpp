// The diagram's editing operations on structure: grouping, ungrouping and
// building a symbol from copies.
#include "document/DiagramModel.h"

void CDiagramModel::GroupComponents(CComponentList*, CComponent*, int) {}
void CDiagramModel::UngroupComponent(CComponent*, CComponentIndexMap*) {}
CSymbolComponent* CDiagramModel::BuildSymbol(CComponentList*, CSymbolComponent* pSymbol) { return pSymbol; }
