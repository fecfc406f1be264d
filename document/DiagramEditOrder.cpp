// The diagram's drawing-order operation.
#include "document/DiagramModel.h"

void CDiagramModel::ChangeOrder(CComponentList*, int) {}
