// The identifiers by which the diagram document's engine objects answer
// their interfaces. Like the engine's own ids they are only compared by our
// QueryInterface operations and never stored in a file.
#pragma once

#include "model/EngineGuids.h"

extern const GUID IID_IDiagramModel;
extern const GUID IID_IIdResolver;
extern const GUID IID_IDiagramCommand;
extern const GUID IID_ICommandHistory;
