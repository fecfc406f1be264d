// CEditorServices: the services context the application builds at start-up
// (as the dialogs' CDialogServices, which adds what only dialogs use) and
// hands to the documents, views and editing controllers. Besides the
// documents' services it holds what lies above editing/: the dialogs of the
// Export, Find, Replace and Custom Zoom commands, the Format sheets, the
// Options sheet, the Page Setup dialog, the picture editor and the picture
// file chooser, the shell (context menus, double-click commands,
// print preview), and the options the views draw with. A slot left empty
// disables the commands that need it (the views draw with the default
// options). Tests build and install their own (CDocumentServicesScope).
#pragma once

#include "document/DocumentServices.h"
#include "editing/OptionsSheetRunner.h"
#include "editing/PageSetupDialogRunner.h"

class IEditingDialogs;
class IFormatDialogs;
class IPictureEditor;
class IPictureFileChooser;
class IViewportOptions;
class IViewShell;

class CEditorServices : public CDocumentServices {
public:
    IEditingDialogs* pEditingDialogs = nullptr;
    IFormatDialogs* pFormatDialogs = nullptr;
    OptionsSheetRunner pfnOptionsSheet = nullptr;
    PageSetupDialogRunner pfnPageSetupDialog = nullptr;
    IPictureEditor* pPictureEditor = nullptr;
    IPictureFileChooser* pPictureFileChooser = nullptr;
    const IViewportOptions* pViewportOptions = nullptr;
    IViewShell* pViewShell = nullptr;
};

// The installed context when it is an editor's one; else an empty one of
// the library's own.
CEditorServices& GetEditorServices();
