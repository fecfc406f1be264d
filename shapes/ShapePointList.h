// A shape's vertices or device points. A big drawing holds two such lists
// per shape, and most of its shapes are ports of a single point, which the
// list holds in itself.
#pragma once

#include <windows.h>

#include "model/CompactList.h"

typedef TCompactList<POINT> CShapePointList;
