/*
 * Answers each getter and setter from a slot of one services context, which is looked up anew on
 * each call. Replacing the installed context therefore switches all slots at once, and a value set
 * beforehand stays behind in the old context. Install the context first, then fill its slots.
 */
#include "editing/EditorServices.h"

#include "editing/EditingDialogs.h"
#include "editing/FormatDialogs.h"
#include "editing/PictureEditorService.h"
#include "editing/PictureFileChooser.h"
#include "editing/ViewShell.h"
#include "editing/ViewportOptions.h"

CEditorServices& GetEditorServices()
{
    // The cast yields null when the installed services are plain document services, which have
    // none of these slots.
    if (auto* pServices = dynamic_cast<CEditorServices*>(&GetDocumentServices()))
        return *pServices;
    // Built on the first call that needs it and kept until the program ends, so slots written here
    // persist between calls.
    static CEditorServices s_services;
    return s_services;
}

// The setters of the slots write into the installed context and answer
// what they replace.
namespace {

template <class T>
T Replace(T& slot, T value)
{
    T previous = slot;
    slot = value;
    return previous;
}

const CDefaultViewportOptions g_defaultViewportOptions;

} // namespace

IEditingDialogs* GetEditingDialogs() { return GetEditorServices().pEditingDialogs; }
IEditingDialogs* SetEditingDialogs(IEditingDialogs* pDialogs)
{
    return Replace(GetEditorServices().pEditingDialogs, pDialogs);
}

IFormatDialogs* GetFormatDialogs() { return GetEditorServices().pFormatDialogs; }
IFormatDialogs* SetFormatDialogs(IFormatDialogs* pDialogs)
{
    return Replace(GetEditorServices().pFormatDialogs, pDialogs);
}

OptionsSheetRunner GetOptionsSheetRunner() { return GetEditorServices().pfnOptionsSheet; }
OptionsSheetRunner SetOptionsSheetRunner(OptionsSheetRunner pfnRunner)
{
    return Replace(GetEditorServices().pfnOptionsSheet, pfnRunner);
}

PageSetupDialogRunner GetPageSetupDialogRunner() { return GetEditorServices().pfnPageSetupDialog; }
PageSetupDialogRunner SetPageSetupDialogRunner(PageSetupDialogRunner pfnRunner)
{
    return Replace(GetEditorServices().pfnPageSetupDialog, pfnRunner);
}

IPictureEditor* GetPictureEditor() { return GetEditorServices().pPictureEditor; }
IPictureEditor* SetPictureEditor(IPictureEditor* pEditor)
{
    return Replace(GetEditorServices().pPictureEditor, pEditor);
}

IPictureFileChooser* GetPictureFileChooser() { return GetEditorServices().pPictureFileChooser; }
IPictureFileChooser* SetPictureFileChooser(IPictureFileChooser* pChooser)
{
    return Replace(GetEditorServices().pPictureFileChooser, pChooser);
}

IViewShell* GetViewShell() { return GetEditorServices().pViewShell; }
IViewShell* SetViewShell(IViewShell* pShell) { return Replace(GetEditorServices().pViewShell, pShell); }

const IViewportOptions& GetViewportOptions()
{
    // An empty slot falls back to the shared defaults, so callers get a usable reference without a
    // null test. Setting null therefore restores the defaults.
    const IViewportOptions* pOptions = GetEditorServices().pViewportOptions;
    return pOptions != nullptr ? *pOptions : g_defaultViewportOptions;
}
void SetViewportOptions(const IViewportOptions* pOptions) { GetEditorServices().pViewportOptions = pOptions; }
