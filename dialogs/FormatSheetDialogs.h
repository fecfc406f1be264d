// Puts the Format sheets where the editing controller and the styles find
// them: the application calls this once at start-up.
#pragma once

class CDiagramDoc;
class CWnd;

void InstallFormatDialogs();
// Runs the document properties sheet of the diagram, opened on its Summary
// page, as File > Properties does.
int RunDocumentProperties(CDiagramDoc* pDocument, CWnd* pParentWnd);
