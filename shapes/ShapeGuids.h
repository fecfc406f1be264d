// The identifiers by which the shape classes answer their own interfaces,
// beside the engine's (model/EngineGuids.h).
#pragma once

#include <windows.h>

// The vertex list of every vertex shape, under two ids.
extern const GUID IID_IVertexList;
extern const GUID IID_IVertexList2;
