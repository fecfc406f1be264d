/*
 * Keeps one process-wide, initially null editor pointer; replacing it destroys nothing, so
 * ownership stays with the callers.
 */
#include "editing/PictureEditorService.h"

namespace {
IPictureEditor* g_pPictureEditor = nullptr;
}

IPictureEditor* GetPictureEditor() { return g_pPictureEditor; }

IPictureEditor* SetPictureEditor(IPictureEditor* pEditor)
{
    IPictureEditor* pOld = g_pPictureEditor;
    g_pPictureEditor = pEditor;
    return pOld;
}
