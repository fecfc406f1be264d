// The document and view classes that the template of diagrams binds to the
// child frame: the diagram document, and until the diagram view is in the
// program the interim view of InterimDiagramView.h.
#pragma once

struct CRuntimeClass;

CRuntimeClass* DiagramDocClass();
CRuntimeClass* DiagramViewClass();
