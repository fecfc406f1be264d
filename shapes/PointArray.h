// The point array moved to the component model with the vertex interface.
#pragma once

#include "model/PointArray.h"
