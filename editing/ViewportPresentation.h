// The diagram views' viewports as the document's server item measures and
// draws them; the application installs it with SetDiagramPresentation.
#pragma once

#include "document/DiagramPresentation.h"

IDiagramPresentation* GetViewportPresentation();
