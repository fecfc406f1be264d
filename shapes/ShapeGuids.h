// The identifiers by which the shape classes answer their own interfaces.
// The vertex list ids belong to the component model, whose tracker asks for
// the vertex list; they are declared with the engine's (model/EngineGuids.h).
#pragma once

#include "model/EngineGuids.h"
