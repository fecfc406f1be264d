// The rich edit library, which registers the window class "RichEdit20A".
#pragma once

#include <windows.h>

// Loads it (once more) from the system folder, never from wherever the
// search path would find a file of that name first; it is never freed.
// FALSE when it cannot be loaded.
BOOL LoadRichEditLibrary();
