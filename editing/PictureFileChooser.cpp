/*
 * Keeps one process-wide, initially null chooser pointer; the setter returns the old one, so a
 * caller can restore it.
 */
#include "editing/PictureFileChooser.h"

namespace {
IPictureFileChooser* g_pPictureFileChooser = nullptr;
}

IPictureFileChooser* GetPictureFileChooser() { return g_pPictureFileChooser; }

IPictureFileChooser* SetPictureFileChooser(IPictureFileChooser* pChooser)
{
    IPictureFileChooser* pOld = g_pPictureFileChooser;
    g_pPictureFileChooser = pChooser;
    return pOld;
}
