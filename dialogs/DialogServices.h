// CDialogServices: the services context as the dialogs see it: the editor's
// services and what only the dialogs use: the store the Options sheet reads
// and writes, and where the file dialog's "diagrams" place comes from. The
// application builds this one context at start-up (see CEditorServices).
#pragma once

#include "dialogs/DiagramsFolder.h"
#include "editing/EditorServices.h"

class IOptionsStore;

class CDialogServices : public CEditorServices {
public:
    IOptionsStore* pOptionsStore = nullptr;
    DiagramsFolderSource diagramsFolder;
};

// The installed context when it is one of the dialogs' kind; else an empty
// one of the library's own.
CDialogServices& GetDialogServices();
