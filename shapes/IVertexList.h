// The vertex interface belongs to the component model, whose tracker edits
// vertices through it; the shapes keep including it from here.
#pragma once

#include "model/IVertexList.h"
