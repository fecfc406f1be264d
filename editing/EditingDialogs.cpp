/*
 * Holds one process-wide pointer to the installed dialogs; installing swaps it and returns the
 * previous pointer.
 */
#include "editing/EditingDialogs.h"

namespace {
IEditingDialogs* g_pEditingDialogs = nullptr;
}

IEditingDialogs* GetEditingDialogs() { return g_pEditingDialogs; }

IEditingDialogs* SetEditingDialogs(IEditingDialogs* pDialogs)
{
    IEditingDialogs* pOld = g_pEditingDialogs;
    g_pEditingDialogs = pDialogs;
    return pOld;
}
