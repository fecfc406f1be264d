// The document and view classes that the template of diagrams binds to the
// child frame. Until the diagram document and its view are in the program,
// these are the interim classes of InterimDiagram.h: a blank page that can be
// neither saved nor loaded.
#pragma once

struct CRuntimeClass;

CRuntimeClass* DiagramDocClass();
CRuntimeClass* DiagramViewClass();
