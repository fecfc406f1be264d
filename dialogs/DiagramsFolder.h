// The folder of the file dialog's "diagrams" place. The application keeps
// it in its options and hands this layer a way to read it at start-up.
#pragma once

#include <functional>

#include "framework/String.h"

using DiagramsFolderSource = std::function<CString()>;

// Installs the source (an empty one: no diagrams folder) and answers the one
// it replaces.
DiagramsFolderSource SetDiagramsFolderSource(DiagramsFolderSource source);
// The folder now; empty when none is set.
CString GetDiagramsFolder();
